// The build keeps includes from going up a layer; this keeps the folders of one layer from
// depending on each other in a circle, which the build cannot see.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders under the source directory whose includes are read. A listed folder that does not exist
// becomes a node with no edges.
const std::vector<std::string> kSourceFolders = {
    "base",   "link",   "protocol", "toolkit", "scope", "calib", "monitor",  "record",
    "config", "access", "print",    "review",  "publish", "app", "sim", "headless", "demo"};

using Graph = std::map<std::string, std::set<std::string>>;

Graph FolderIncludes() {
    // Captures the first path part of a quoted include, such as link from "link/TcpLink.h".
    // Angle-bracket includes and includes with no folder do not match.
    const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z_]+)/)");
    Graph graph;
    for (const std::string& folder : kSourceFolders) {
        const fs::path dir = fs::path(ORVIX_SOURCE_DIR) / folder;
        // Creates the node even without includes, so FindCycle's graph.at finds every listed
        // folder.
        graph[folder];
        if (!fs::is_directory(dir))
            continue;
        // Only files directly in the folder are read, not those in subfolders.
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line))
                if (std::regex_search(line, match, include) && match[1] != folder)
                    graph[folder].insert(match[1]);
        }
    }
    return graph;
}

// Depth-first search; returns the first cycle found as "a -> b -> a", or "".
std::string FindCycle(const Graph& graph) {
    std::map<std::string, int> state; // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        for (const std::string& next : graph.at(node)) {
            // An include of a folder outside the list gives an edge to a node that does not exist,
            // and it is skipped.
            if (!graph.count(next))
                continue;
            if (state[next] == 1) {
                // The cycle runs from next's place on the path to the end, then closes with next.
                // Path a, b, c meeting a again gives "a -> b -> c -> a".
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    cycle += *it + " -> ";
                cycle += next;
                return true;
            }
            if (state[next] == 0 && visit(next))
                return true;
        }
        path.pop_back();
        state[node] = 2;
        return false;
    };
    // The map is iterated in name order, so the search starts from the alphabetically first node.
    // In CycleIsFound, d is never reached.
    for (const auto& [node, edges] : graph)
        if (state[node] == 0 && visit(node))
            break;
    return cycle;
}

TEST(FolderGraph, HasNoCycle) {
    EXPECT_EQ(FindCycle(FolderIncludes()), "");
}

TEST(FolderGraph, CycleIsFound) {
    const Graph graph = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(FindCycle(graph), "a -> b -> c -> a");
}

} // namespace

// What stays program-wide is declared where it is listed with its reason: one header per
// layer (one per subsystem in the core), and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The headers that declare program-wide variables, with the names they declare.
const std::map<std::string, std::vector<std::string>> kListedGlobals = {
    {"base/Globals.h", {"target", "poll", "comecho", "proj_dir", "file_name"}},
    {"link/Globals.h", {"szWriteBuf", "sensorDisconnected"}},
    {"protocol/FrameCodec.h", {"carriedHead"}},
    {"config/ConfigurationModel.h", {"configurationModel"}},
    {"monitor/RecordingSession.h", {"recordingSession"}},
    {"access/PasswordState.h", {"passWord"}},
    {"scope/LiveData.h", {"gfRawShown"}},
};

// The names of the mutable variables that `text` declares extern.
std::vector<std::string> ExternNames(const std::string& text) {
    const std::regex declaration(R"(^\s*extern\s+(?!const\b)[^;(]*?\b(\w+)\s*(\[[^\]]*\])?\s*;)");
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_search(line, match, declaration))
            names.push_back(match[1]);
    return names;
}

// Every header of the program's folders (not the tests, not the build) by its path from the
// source directory, with the mutable variables it declares extern.
std::map<std::string, std::vector<std::string>> DeclaredGlobals() {
    std::map<std::string, std::vector<std::string>> declared;
    const fs::path root(ORVIX_SOURCE_DIR);
    for (const auto& folder : fs::directory_iterator(root)) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || name == "tests" || name == "bench" || name[0] == '.' ||
            name.starts_with("build"))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            if (std::vector<std::string> names = ExternNames(text); !names.empty())
                declared[fs::relative(entry.path(), root).generic_string()] = std::move(names);
        }
    }
    return declared;
}

TEST(Globals, AreDeclaredOnlyWhereTheyAreListed) {
    EXPECT_EQ(DeclaredGlobals(), kListedGlobals);
}

TEST(Globals, ADeclarationIsFoundWhateverItsType) {
    const std::string header = "extern u16 poll; // why\n"
                               "extern unsigned char szWriteBuf[];\n"
                               "extern Reporter<int> sensorDisconnected;\n"
                               "extern const QString kText;\n"
                               "extern \"C\" int f(int);\n"
                               "  extern PasswordState passWord;\n";
    EXPECT_EQ(ExternNames(header),
              (std::vector<std::string>{"poll", "szWriteBuf", "sensorDisconnected", "passWord"}));
}

} // namespace

// Reading a settings file as the start-up reads StartupFile.cfg, for files of 1,000 to
// 100,000 sections (one item each). When reading is linear the time per byte stays the
// same whatever the size; the last line prints the time per byte of the largest file
// against that of the smallest, both measured in this run (1.0 = linear; a reader that
// compares each section with all before it shows about 100). Each size is measured three
// times and the fastest counts, in CPU time: that is what other work on the machine
// disturbs least. The largest file still comes out somewhat slower per byte, as its
// tables no longer fit the processor's caches.
#include "config/IniStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace orvix;

namespace {

constexpr int kFewestSections = 1000;
constexpr int kMostSections = 100000;

QTemporaryDir* folder = nullptr;

QByteArray FileText(int sections) {
    QByteArray text;
    for (int n = 1; n <= sections; ++n)
        text += "[Section " + QByteArray::number(n) + "]\r\nSensor Enable = 1\r\n\r\n";
    return text;
}

void BM_ReadSettingsFile(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const QString path = folder->filePath(QStringLiteral("sections-%1.cfg").arg(sections));
    const QByteArray text = FileText(sections);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("the file cannot be written");
        return;
    }
    file.close();
    for (auto _ : state) {
        IniText store = Ini_New(0);
        if (Ini_ReadFromFile(store, path) != 0)
            state.SkipWithError("the file was not read");
        int enable = 0;
        benchmark::DoNotOptimize(Ini_GetInt(store, QStringLiteral("section 1"),
                                            QStringLiteral("sensor enable"), &enable));
        Ini_Dispose(store);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_ReadSettingsFile)
    ->RangeMultiplier(10)
    ->Range(kFewestSections, kMostSections)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

// The console report, keeping each file size's fastest time per byte for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto bytes = run.counters.find("bytes");
            if (run.error_occurred || run.run_type != Run::RT_Iteration ||
                bytes == run.counters.end())
                continue;
            const double perByte = run.GetAdjustedCPUTime() / bytes->second.value;
            const auto [at, first] = timePerByte.emplace(bytes->second.value, perByte);
            if (!first)
                at->second = std::min(at->second, perByte);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio() const {
        if (timePerByte.size() < 2)
            return;
        const auto& [fewestBytes, smallest] = *timePerByte.begin();
        const auto& [mostBytes, largest] = *timePerByte.rbegin();
        std::printf("time/size of %.0f bytes against %.0f bytes: %.2f (1.0 = linear)\n", mostBytes,
                    fewestBytes, largest / smallest);
    }

private:
    std::map<double, double> timePerByte;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir temporary;
    folder = &temporary;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}

// Opening a record file of ten million rows (all nine columns, five rows a second, about
// 0.7 GB) as the review window does, against reading the same file with a minimal line
// splitter (4 MiB reads, lines found with memchr, fields counted) in the same run. Reported
// per row: wall time of each, and the review's memory: what its table holds and the growth
// of the process's peak resident memory while it opened the file.
#include "record/RecordFile.h"
#include "review/RecordReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace orvix;

namespace {

constexpr std::int64_t kRows = 10'000'000;
constexpr int kRowsPerSecond = 5;
constexpr qint64 kSplitterChunk = 4 << 20;

QTemporaryDir* folder = nullptr;
QString path;
qint64 fileBytes = 0;

// The record file, written as the recording writes it: header by the program's own writer,
// rows in its row format.
bool WriteRecordFile() {
    SaveColumns columns{};
    for (int c = 1; c <= kRecordColumnCount; ++c)
        columns[c] = 1;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(RecordHeader(QStringLiteral("Line1"), {}, {}, columns));
    std::string block;
    char row[160];
    std::uint32_t seed = 12345;
    for (std::int64_t i = 0; i < kRows; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::int64_t second = i / kRowsPerSecond;
        const int length = std::snprintf(
            row, sizeof row,
            "03-%02d-2026\t%02d:%02d:%02d\t%u\t%u\t%u\t%u\t%u\t%.6f\t%.6f\t%u\t%u\r\n",
            int(1 + second / 86400 % 28), int(second / 3600 % 24), int(second / 60 % 60),
            int(second % 60), 20000 + seed % 20000, 15000 + seed % 9000, 900 + seed % 300,
            1000 + seed % 50, 30000 + seed % 999, 85.0 + (seed % 20) / 10.0, (seed % 50) / 10.0,
            255u, 25 + seed % 3);
        block.append(row, std::size_t(length));
        if (block.size() > std::size_t(kSplitterChunk)) {
            file.write(block.data(), qint64(block.size()));
            block.clear();
        }
    }
    file.write(block.data(), qint64(block.size()));
    fileBytes = file.size();
    return file.error() == QFileDevice::NoError;
}

// Peak resident memory of the process in bytes; ResetPeak starts a new peak from now.
std::int64_t PeakResident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}
std::int64_t Resident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenRecordFile(benchmark::State& state) {
    for (auto _ : state) {
        ResetPeak();
        const std::int64_t before = Resident();
        const auto start = std::chrono::steady_clock::now();
        RecordReader reader(path);
        if (!reader.readToEnd() || reader.table().rows() != std::size_t(kRows))
            state.SkipWithError("the file was not read whole");
        const double seconds = Seconds(start);
        const double rows = double(reader.table().rows());
        state.counters["ns_per_row"] = seconds * 1e9 / rows;
        state.counters["table_bytes_per_row"] = double(reader.table().bytes()) / rows;
        state.counters["peak_growth_bytes_per_row"] = double(PeakResident() - before) / rows;
        state.counters["file_bytes_per_row"] = double(fileBytes) / rows;
        state.counters["peak_growth_per_file_byte"] =
            double(PeakResident() - before) / double(fileBytes);
    }
}

// The bar: what reading the file and finding its lines and fields costs at the least.
void BM_MinimalLineSplitter(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
        std::string buffer(std::size_t(kSplitterChunk), '\0');
        std::int64_t lines = 0, fields = 0;
        std::size_t got = 0;
        while (file && (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
            const char* p = buffer.data();
            const char* end = p + got;
            while (const char* nl =
                       static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))) {
                for (const char* t = p;
                     (t = static_cast<const char*>(std::memchr(t, '\t', std::size_t(nl - t)))); ++t)
                    ++fields;
                ++lines;
                p = nl + 1;
            }
        }
        if (file)
            std::fclose(file);
        benchmark::DoNotOptimize(fields);
        state.counters["ns_per_row"] = Seconds(start) * 1e9 / double(lines);
    }
}

BENCHMARK(BM_OpenRecordFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MinimalLineSplitter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    folder = &dir;
    path = dir.filePath(QStringLiteral("ten-million-rows.dat"));
    if (!WriteRecordFile()) {
        std::fprintf(stderr, "The record file cannot be written in %s\n", qPrintable(dir.path()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Line reading of a large text file (about 8 MiB of CR LF lines of 0 to 160 characters):
// CFileStream on the disk device and in memory, against std::getline on the same file.
//
// Note: the loose-file figures (BM_ReadLinesFileStream and the ratio, which both read the file
// on disk) measure system calls as well as line reading: the device refills its cache with
// read and lseek calls, std::ifstream refills its buffer with reads, and each side does so at
// its own rate. BM_ReadLinesFileStreamInMemory reads the file once at open, so it shows the line
// reader alone.

#include "bench/PairTimer.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/text/Str.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

const std::string& GetTextFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "rpg-core-bench-lines.txt").string();
        std::ofstream out(file, std::ios::binary);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> length(0, 160), letter('a', 'z');
        for (std::size_t written = 0; written < (8u << 20);) {
            std::string line(static_cast<std::size_t>(length(random)), ' ');
            for (char& c : line) c = static_cast<char>(letter(random));
            out << line << "\r\n";
            written += line.size() + 2;
        }
        return file;
    }();
    return path;
}

std::size_t ReadWithStream(UINT flags)
{
    CFileStream stream;
    if (!stream.OpenLiteral(GetTextFile().c_str(), flags)) return 0;
    CStr line;
    std::size_t characters = 0;
    while (stream.ReadLine(line)) characters += static_cast<std::size_t>(line.GetLength());
    return characters;
}

std::size_t ReadWithGetline()
{
    std::ifstream in(GetTextFile(), std::ios::binary);
    std::string line;
    std::size_t characters = 0;
    while (std::getline(in, line)) characters += line.size() - (!line.empty() && line.back() == '\r');
    return characters;
}

void BM_ReadLinesFileStream(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ReadWithStream(kOpenRead));
}
BENCHMARK(BM_ReadLinesFileStream)->Unit(benchmark::kMillisecond);

void BM_ReadLinesFileStreamInMemory(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ReadWithStream(kOpenRead | kOpenIntoMemory));
}
BENCHMARK(BM_ReadLinesFileStreamInMemory)->Unit(benchmark::kMillisecond);

void BM_ReadLinesGetline(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ReadWithGetline());
}
BENCHMARK(BM_ReadLinesGetline)->Unit(benchmark::kMillisecond);

// Loose file against loose file: system calls included (see the note at the top).
void BM_ReadLinesRatio(benchmark::State& state)
{
    ReportSpeedRatio(state, "getline_over_stream", [] { benchmark::DoNotOptimize(ReadWithStream(kOpenRead)); },
                     [] { benchmark::DoNotOptimize(ReadWithGetline()); });
}
BENCHMARK(BM_ReadLinesRatio)->Unit(benchmark::kMillisecond);

} // namespace

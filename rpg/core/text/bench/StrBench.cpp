// CStr copy and append against std::string.
//   copy:   a 40-character name copied 64 times (CStr shares the buffer, std::string allocates);
//   append: a 48-piece text built from short pieces, with and without reserving first.

#include "rpg/core/text/Str.h"
#include "bench/PairTimer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Must stay longer than the buffer that common std::string implementations keep inside the object,
// or the std::string copies would stop allocating and the comparison would change its meaning.
constexpr const char* kName = "Data/Levels/Town/Creatures/Goblin Archer";
constexpr const char* kPieces[] = {"alpha", ", ", "beta", " = ", "gamma", "; "};
constexpr int kCopies = 64;
constexpr int kAppends = 48;

void CopyCStr()
{
    // Building the source is timed too, but its cost is spread over the 64 copies.
    const CStr source(kName);
    for (int i = 0; i < kCopies; ++i) {
        CStr copy(source);
        // Makes the pointer count as used, so the compiler can't drop the copy as dead work.
        benchmark::DoNotOptimize(copy.GetCString());
    }
}

void CopyStdString()
{
    const std::string source(kName);
    for (int i = 0; i < kCopies; ++i) {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}

void AppendCStr(bool reserve)
{
    CStr text;
    // No piece is longer than 5 characters, so 240 is enough: the six pieces add up to 21, and 48
    // pieces make 8 rounds or 168 characters.
    if (reserve) text.Reserve(kAppends * 5);
    for (int i = 0; i < kAppends; ++i) text.Concat(kPieces[i % 6]);
    benchmark::DoNotOptimize(text.GetCString());
}

void AppendStdString(bool reserve)
{
    std::string text;
    if (reserve) text.reserve(kAppends * 5);
    for (int i = 0; i < kAppends; ++i) text += kPieces[i % 6];
    benchmark::DoNotOptimize(text.data());
}

void BM_CStrCopy(benchmark::State& state)
{
    for (auto _ : state) CopyCStr();
}
BENCHMARK(BM_CStrCopy);

void BM_StdStringCopy(benchmark::State& state)
{
    for (auto _ : state) CopyStdString();
}
BENCHMARK(BM_StdStringCopy);

void BM_CopyRatio(benchmark::State& state)
{
    ReportSpeedRatio(state, "std_over_cstr", CopyCStr, CopyStdString);
}
BENCHMARK(BM_CopyRatio);

void BM_CStrAppend(benchmark::State& state)
{
    for (auto _ : state) AppendCStr(state.range(0) != 0);
}
// Registers two runs, without and with the reserve; state.range(0) hands the 0 or 1 to the body.
BENCHMARK(BM_CStrAppend)->ArgName("reserve")->Arg(0)->Arg(1);

void BM_StdStringAppend(benchmark::State& state)
{
    for (auto _ : state) AppendStdString(state.range(0) != 0);
}
BENCHMARK(BM_StdStringAppend)->ArgName("reserve")->Arg(0)->Arg(1);

void BM_AppendRatio(benchmark::State& state)
{
    const bool reserve = state.range(0) != 0;
    // The lambdas bind the flag, as the append functions take an argument where the copy functions
    // above take none.
    ReportSpeedRatio(state, "std_over_cstr", [=] { AppendCStr(reserve); }, [=] { AppendStdString(reserve); });
}
BENCHMARK(BM_AppendRatio)->ArgName("reserve")->Arg(0)->Arg(1);

} // namespace

// A 640 x 480 movie frame step (decode, then copy into a 1024-pixel-wide 32-bit texture) against
// a plain memcpy of the frame's pixels.

#include "platform/bink/Bink.h"
#include "platform/bink/MovieWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The pitch is in bytes: 1024 pixels of 4 bytes make 4096, while a frame row fills 2560 of them,
// so the copy has to step over 1536 bytes after each row.
constexpr std::uint32_t kWidth = 640, kHeight = 480, kTexturePitch = 1024 * 4;

const std::string& MovieBytes()
{
    // Built once, on the first call, outside the timed loop. The string lives until the program
    // ends, so the pointer handed to BinkOpen stays valid for the whole run.
    static const std::string bytes = [] {
        binkMovieDesc movie;
        movie.width = kWidth;
        movie.height = kHeight;
        movie.frameRate = 30;
        movie.frameCount = 8;
        return binkMovieBytes(movie);
    }();
    return bytes;
}

void BM_MovieFrameStep(benchmark::State& state)
{
    BINKMEMORY memory;
    memory.data = MovieBytes().data();
    memory.size = static_cast<std::uint32_t>(MovieBytes().size());
    BINK* bink = BinkOpen(reinterpret_cast<const char*>(&memory), BINKFROMMEMORY);
    std::vector<std::uint8_t> texture(std::size_t(kTexturePitch) * 512);
    // Runs far more often than the movie has frames; BinkNextFrame goes back to the first after
    // the eighth.
    for (auto _ : state) {
        BinkDoFrame(bink);
        BinkCopyToBuffer(bink, texture.data(), kTexturePitch, kHeight, 0, 0, BINKSURFACE32);
        BinkNextFrame(bink);
        benchmark::DoNotOptimize(texture.data());
    }
    BinkClose(bink);
    // 640 x 480 x 4 = 1,228,800 bytes a step, the same as BM_FrameMemcpy, so the two throughputs
    // compare directly.
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4);
}
BENCHMARK(BM_MovieFrameStep);

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<std::uint8_t> from(std::size_t(kWidth) * kHeight * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(from.size()));
}
BENCHMARK(BM_FrameMemcpy);

} // namespace

// Loading frames, per image of 256 x 256 pixels.
//
// LoadChainTo16BitRunLength: a 32-bit image (an opaque disc, a ring of falling alpha around it,
// a transparent border of 24 pixels, colours premultiplied) through the standard load chain of a
// 16-bit screen (alpha threshold, trim, un-premultiply, dithered conversion to 5-6-5, run-length
// encoding) to a 16-bit alpha run-length frame. sdl_time_over_ours: against SDL2 converting the
// same image to RGB565 (SDL_ConvertSurfaceFormat) and encoding its runs with colour key 0
// (SDL_SetSurfaceRLE, encoded at the first blit, here onto a 1 x 1 surface). SDL neither trims,
// nor un-premultiplies, nor dithers, nor keeps the translucent pixels apart, so it does less.
//
// FrameFileRead: reading a frame file of the chain's output (argument 0) or of the unpacked
// 16-bit image (argument 1). raw_time_over_ours: against opening the same file and reading its
// bytes into a buffer, through the same file stream.
//
// FrameRecordFromMemory: reading the record from a file image in memory, copying its blocks
// (argument 0) or borrowing them in place (argument 1). memcpy_time_over_ours: against one
// memcpy of the record's bytes.
//
// Every ratio is the reference's time over ours: above 1.0 ours is faster. Both sides take turns
// at running first (ReportSpeedRatio) and read inputs the compiler cannot see through.

#include "bench/PairTimer.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/loading/FrameFilter.h"

#include <SDL.h>
#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Side = 256;

void MakeDiscImage(CFrame* frame)
{
    frame->Create(Side, Side, 32);
    for (std::uint32_t y = 24; y < Side - 24; ++y)
        for (std::uint32_t x = 24; x < Side - 24; ++x) {
            const double  d     = std::hypot(x - 128.0, y - 128.0);
            const double  a     = d < 70 ? 255 : d < 100 ? 255 - (d - 70) * 8.5 : 0;
            const auto    alpha = static_cast<std::uint8_t>(a);
            std::uint8_t* p     = frame->GetPixels() + (std::size_t{y} * Side + x) * 4;
            p[0]                = static_cast<std::uint8_t>(alpha * x / Side);
            p[1]                = static_cast<std::uint8_t>(alpha * y / Side);
            p[2]                = static_cast<std::uint8_t>(alpha / 2);
            p[3]                = alpha;
        }
}

// Screen depth 16 for one benchmark.
class Screen16 {
public:
    Screen16() : m_previous(GetScreenBitsPerPixel()) { SetScreenBitsPerPixel(16); }
    ~Screen16() { SetScreenBitsPerPixel(m_previous); }

private:
    std::uint32_t m_previous;
};

void LoadChainTo16BitRunLength(benchmark::State& state)
{
    Screen16 screen;
    CFrame   source, frame;
    MakeDiscImage(&source);
    SDL_Surface* sdlSource = SurfaceOver(source, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdlTarget = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 16, SDL_PIXELFORMAT_RGB565);
    bool         encoded   = true;
    const double oursSeconds = ReportSpeedRatio(
        state, "sdl_time_over_ours",
        [&] {
            HiddenPixels(source);
            frame.CopyFrom(&source);
            GetStandardFrameFilter()->Run(&frame);
            benchmark::DoNotOptimize(frame.GetPixels());
        },
        [&] {
            HiddenPixels(source);
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(sdlSource, SDL_PIXELFORMAT_RGB565, 0);
            SDL_SetColorKey(converted, SDL_TRUE, 0);
            SDL_SetSurfaceRLE(converted, 1);
            SDL_BlitSurface(converted, nullptr, sdlTarget, nullptr);
            encoded = encoded && (converted->flags & SDL_RLEACCEL) != 0;
            SDL_FreeSurface(converted);
        });
    if (frame.GetFormatFlags() != (FrameAlphaRunLength | FrameDepth16) || !encoded)
        state.SkipWithError("a side did not reach a 16-bit run-length image");
    state.counters["our_images_per_second"] = oursSeconds > 0 ? state.iterations() / oursSeconds : 0;
    SDL_FreeSurface(sdlSource);
    SDL_FreeSurface(sdlTarget);
}
BENCHMARK(LoadChainTo16BitRunLength);

// The record of the chain's output (runLength) or of the image converted to unpacked 16 bits.
std::string RecordOf(bool runLength)
{
    Screen16 screen;
    CFrame   frame;
    MakeDiscImage(&frame);
    CFrameFilter chain;
    chain.AddStep(FrameFilterConvertDepth);
    if (runLength)
        chain.AddStep(FrameFilterRunLength);
    chain.Run(&frame);
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    frame.WriteFrameRecord(&stream);
    std::string bytes(static_cast<std::size_t>(stream.GetSize()), '\0');
    stream.Seek(0);
    stream.Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

void FrameFileRead(benchmark::State& state)
{
    const std::string record = RecordOf(state.range(0) == 0);
    const std::string path   = (std::filesystem::temp_directory_path() / "rpg-graphics2d-bench.frm16").string();
    {
        CFileStream out;  // a file the program names itself, outside the data folder
        if (!out.OpenLiteral(path.c_str(), kOpenWrite | kOpenCreate) ||
            out.Write(record.data(), static_cast<int>(record.size())) != static_cast<int>(record.size()) ||
            !out.Close()) {
            state.SkipWithError("cannot write the frame file");
            return;
        }
    }
    std::vector<std::uint8_t> raw(record.size());
    CFrame                    frame;
    bool                      read = true;
    ReportSpeedRatio(
        state, "raw_time_over_ours",
        [&] {
            CFileStream stream;
            read = read && stream.OpenLiteral(path.c_str(), kOpenRead) && frame.ReadFrameRecord(&stream);
            benchmark::DoNotOptimize(frame.GetPixels());
            frame.FreePixels();
        },
        [&] {
            CFileStream stream;
            read = read && stream.OpenLiteral(path.c_str(), kOpenRead) &&
                   stream.Read(raw.data(), stream.GetSize()) == static_cast<int>(raw.size());
            benchmark::DoNotOptimize(raw.data());
            benchmark::ClobberMemory();
        });
    if (!read)
        state.SkipWithError("a side did not read the file");
    state.SetLabel(state.range(0) == 0 ? "run-length" : "unpacked");
    std::filesystem::remove(path);
}
BENCHMARK(FrameFileRead)->Arg(0)->Arg(1);

void FrameRecordFromMemory(benchmark::State& state)
{
    const std::string         record = RecordOf(true);
    const bool                borrow = state.range(0) != 0;
    std::vector<std::uint8_t> copy(record.size());
    CFileStream               stream;
    stream.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    stream.Write(record.data(), static_cast<int>(record.size()));
    stream.SetMapInPlace(borrow);
    CFrame frame;
    bool   read = true;
    ReportSpeedRatio(
        state, "memcpy_time_over_ours",
        [&] {
            stream.Seek(0);
            read = read && frame.ReadFrameRecord(&stream);
            benchmark::DoNotOptimize(frame.GetPixels());
            frame.FreePixels();
        },
        [&] {
            const char* bytes = record.data();
            bench::Hide(bytes);
            std::memcpy(copy.data(), bytes, record.size());
            benchmark::ClobberMemory();
        });
    if (!read)
        state.SkipWithError("the record did not read");
    state.SetLabel(borrow ? "borrowed" : "copied");
}
BENCHMARK(FrameRecordFromMemory)->Arg(0)->Arg(1);

}  // namespace

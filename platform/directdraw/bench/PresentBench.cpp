// What a flip costs as the share of the screen that changes grows: an 800 x 600 16-bit flip chain
// with two back buffers on the headless back end, whose program reports its writes
// (DirectDrawTrackWrites), against the same flips presenting the whole buffer (writes not
// reported). Each frame both sides write 0 %, 5 %, 25 % or 100 % of the screen's 32 x 32 squares
// in a new colour into the back buffer, as a game that keeps its buffers alike does; ours reports
// them; then both flip. Only the flips are timed. full_over_tracked is the reference's flip time
// over ours (how many times cheaper a flip is for presenting only what changed); pixels_per_flip
// is what our flips converted on average. Both sides make the same calls through the same
// objects, with inputs out of the compiler's sight, and take turns at running first.

#include "platform/directdraw/DirectDraw.h"
#include "platform/directdraw/DirectDrawTesting.h"
#include "platform/win32/Backend.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/ui/Window.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kWidth = 800, kHeight = 600, kSquare = 32;

LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

struct SScreen {
    IDirectDraw*        dd = nullptr;
    IDirectDrawSurface* primary = nullptr;
    IDirectDrawSurface* back = nullptr;

    SScreen()
    {
        SelectBackend("headless");
        WNDCLASSA c{};
        c.lpfnWndProc = Default;
        c.lpszClassName = "PresentBench";
        RegisterClassA(&c);
        HWND window = CreateWindowExA(0, "PresentBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr,
                                      nullptr, nullptr);
        DirectDrawCreate(nullptr, &dd, nullptr);
        dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        dd->SetDisplayMode(kWidth, kHeight, 16);
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
        d.dwBackBufferCount = 2;
        dd->CreateSurface(&d, &primary, nullptr);
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        primary->GetAttachedSurface(&caps, &back);
    }
    ~SScreen()
    {
        back->Release();
        primary->Release();
        dd->Release();
    }
};

// The squares of the share, spread over the screen.
std::vector<RECT> SquaresOf(int percent)
{
    std::vector<RECT> squares;
    int n = 0;
    for (DWORD y = 0; y + kSquare <= kHeight; y += kSquare)
        for (DWORD x = 0; x + kSquare <= kWidth; x += kSquare, ++n)
            if ((n * 37) % 100 < percent)
                squares.push_back(RECT{LONG(x), LONG(y), LONG(x + kSquare), LONG(y + kSquare)});
    return squares;
}

// Writes the squares into the back buffer with a colour of the frame, reports them when asked,
// and flips; answers the seconds of the flip.
double DrawAndFlip(SScreen& screen, const std::vector<RECT>& squares, std::uint16_t colour, bool report)
{
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    screen.back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    auto* pixels = static_cast<std::uint8_t*>(d.lpSurface);
    bench::Hide(pixels);
    for (const RECT& r : squares)
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                std::memcpy(pixels + y * d.lPitch + 2 * x, &colour, 2);
    screen.back->Unlock(nullptr);
    if (report)
        for (const RECT& r : squares)
            DirectDrawAddWrittenRect(screen.back, &r);
    const auto start = std::chrono::steady_clock::now();
    screen.primary->Flip(nullptr, 0);
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FlipAgainstWholePresent(benchmark::State& state)
{
    static SScreen screen;
    const std::vector<RECT> squares = SquaresOf(static_cast<int>(state.range(0)));
    double ours = 0, reference = 0;
    std::uint64_t converted = 0, flips = 0;
    std::uint16_t colour = 0;
    bool oursFirst = true;
    // Three frames of each side, so that every buffer gets the side's squares once.
    auto side = [&](bool tracked) {
        DirectDrawTrackWrites(screen.primary, tracked);
        DrawAndFlip(screen, squares, ++colour, tracked);  // the switch presents whole: not timed
        DrawAndFlip(screen, squares, colour, tracked);
        DrawAndFlip(screen, squares, colour, tracked);
        for (int frame = 0; frame < 3; ++frame) {
            (tracked ? ours : reference) += DrawAndFlip(screen, squares, ++colour, tracked);
            if (tracked) {
                converted += DirectDrawLastPresentedPixels();
                ++flips;
            }
        }
    };
    for (auto _ : state) {
        side(oursFirst);
        side(!oursFirst);
        oursFirst = !oursFirst;
    }
    state.counters["full_over_tracked"] = ours > 0 ? reference / ours : 0;
    state.counters["pixels_per_flip"] = flips ? static_cast<double>(converted) / static_cast<double>(flips) : 0;
    char label[32];
    std::snprintf(label, sizeof label, "%d%% of the screen changed", static_cast<int>(state.range(0)));
    state.SetLabel(label);
}
BENCHMARK(BM_FlipAgainstWholePresent)->Arg(0)->Arg(5)->Arg(25)->Arg(100);

}  // namespace

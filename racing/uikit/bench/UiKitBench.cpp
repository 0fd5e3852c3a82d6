// The widget kit's test screen (the central menu sliding in with 3 blur copies, the icon menu, a
// 100-row list, the keyboard and the perimeter) updated and drawn into the recorders on the memory
// renderer, reported against a 1/60 s frame; and a menu line's text drawn for every blur copy of
// a slide from one layout per pass (a glyph list) against a layout per drawn copy, both with their
// inputs hidden from the compiler, timed by the pair timer with its control (PairTimer.h): ours_ns,
// per_copy_ns, ours_over_per_copy; before timing, one pass of each must record as many draws and
// quads.

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/direct3d9/Recorder.h"
#include "racing/uikit/bench/MemoryRenderer.h"
#include "racing/uikit/frame/Perimeter.h"
#include "racing/uikit/tests/TestScreen.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/text/GlyphList.h"
#include "racing/zel/src/text/tests/TextTestSupport.h"
#include "racing/zel/src/ui/Base.h"

namespace {

constexpr int kCopies = 5;   // three blur copies, the shadow and the main frame

void SaveMenuFont()
{
    std::vector<TestGlyph> glyphs;
    for (std::uint32_t c = 32; c < 127; ++c)
        glyphs.push_back({c, 0, 0, 8, 12, 0, 0});
    FontFile(1.02f, 16, 1, 6, glyphs, {static_cast<std::uint32_t>(glyphs.size())}).Save("navigator_largest.fonttex");
}

void BM_TestScreenFrame(benchmark::State& state)
{
    SaveMenuFont();
    MemoryRenderer renderer;
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 60.0f);
    {
        uiRef<uiBase>        root(new uiBase);
        uiRef<vlUiPerimeter> perimeter(new vlUiPerimeter);
        uiRef<vlTestScreen>  screen(new vlTestScreen(100));
        root->Build();
        perimeter->SetEnabled(true);
        screen->Show();
        screen->icons->StartSlideIn();
        for (auto _ : state) {
            if (screen->central->GetAnimType() == kCentralMenuNone)
                screen->central->StartInitialSlide();   // sliding in every frame measured
            datClock::Update();
            root->Update();
            d3dGetRecorder().Start();
            gfxRecorded().draws.clear();
            root->DoRendering();
        }
        // What the last frame drew: text batches and device calls.
        state.counters["texts"] = static_cast<double>(gfxRecorded().draws.size());
        state.counters["calls"] = static_cast<double>(d3dGetRecorder().Calls().size());
        // The share of a 1/60 s frame that one update and draw takes.
        state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        screen->Destroy();
        perimeter->Destroy();
    }
    datClock::SetVariableFrameTime();
}
BENCHMARK(BM_TestScreenFrame)->Unit(benchmark::kMicrosecond);

// One menu line ("Options" at the largest size) drawn once per copy at the copies' positions.
struct SlideLine {
    SlideLine() : font(txtGetFontTex("navigator_largest", false)) {}
    ~SlideLine() { txtFreeFontTex(font); }
    txtFontTex*         font;
    const std::uint16_t text[16] = {'C', 'a', 'r', 'e', 'e', 'r', ' ', 'O', 'p', 't', 'i', 'o', 'n', 's', 0};
    float               x[kCopies] = {12.0f, 18.5f, 25.0f, 31.5f, 38.0f};
    float               y[kCopies] = {100.0f, 100.0f, 100.0f, 102.0f, 100.0f};
    float               scale = 0.9f;
};

// The copies drawn from one layout of the line, the glyph list kept for the next pass.
void LaidOutOncePerPass(SlideLine& line, txtGlyphList& glyphs)
{
    glyphs.Free();
    line.font->Draw(0.0f, 0.0f, line.text, line.scale, line.scale, nullptr, false, &glyphs);
    for (int f = kCopies - 1; f >= 0; --f)
        glyphs.Draw(line.x[f], line.y[f], 0xFF808080u);
}

BENCH_OUT_OF_LINE void LaidOutPerCopy(SlideLine& line, txtDrawParams& params)
{
    for (int f = kCopies - 1; f >= 0; --f)
        line.font->Draw(line.x[f], line.y[f], line.text, line.scale, line.scale, &params, false, nullptr);
}

// The quads one pass records.
std::size_t QuadsRecorded()
{
    std::size_t quads = 0;
    for (const gfxRecordedQuads& draw : gfxRecorded().draws)
        quads += draw.quads.size();
    return quads;
}

void BM_SlideLine(benchmark::State& state)
{
    SaveMenuFont();
    MemoryRenderer renderer;
    {
        SlideLine     line;
        txtGlyphList  glyphs;
        txtDrawParams params;
        params.colour = 0xFF808080u;
        gfxRecorded().draws.clear();
        LaidOutOncePerPass(line, glyphs);
        const std::size_t draws = gfxRecorded().draws.size(), quads = QuadsRecorded();
        gfxRecorded().draws.clear();
        LaidOutPerCopy(line, params);
        if (gfxRecorded().draws.size() != draws || QuadsRecorded() != quads || quads == 0) {
            state.SkipWithError("the two ways draw different quads");
            return;
        }
        ComparePair(
            state, 1,
            [&] {
                bench::Hide(line.x);
                bench::Hide(line.scale);
                gfxRecorded().draws.clear();
                LaidOutOncePerPass(line, glyphs);
            },
            [&] {
                bench::Hide(line.x);
                bench::Hide(line.scale);
                gfxRecorded().draws.clear();
                LaidOutPerCopy(line, params);
            },
            "per_copy");
        state.counters["quads"] = static_cast<double>(quads);
    }
}
BENCHMARK(BM_SlideLine);

}  // namespace

// The client render AIs against their budgets and plain alternatives:
//   - the show-through's pixel count of 16-bit run-length sprites into a 16-bit frame, against
//     drawing the same sprites with the "Normal" blit type ("normal_over_count");
//   - one drawn frame of 50 floating-text stacks of three lines and 200 health bars, against the
//     1/30 s a frame may take ("frame_over_step").
#include "bench/PairTimer.h"
#include "rpg/ai/rendering/ClientRenderHoverEffectAndHealthBar.h"
#include "rpg/ai/rendering/showthrough/PixelCountBlitType.h"
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"
#include "rpg/graphics2d/runlength/RunLengthEncode.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A 96 x 128 sprite: a disc of two colours with transparent corners, as characters are drawn.
void MakeSprite(CFrame& sprite)
{
    // The disc is painted as plain 16-bit pixels in a scratch frame first, because the run-length
    // stream is encoded from them.
    CFrame pixels;
    pixels.Create(96, 128, 16);
    for (std::int32_t y = 0; y < 128; ++y)
        for (std::int32_t x = 0; x < 96; ++x) {
            // Scaling dy by 3/4 stretches the disc to fit the taller sprite: at x = 48, row 2
            // gives dy = -46 and is still inside, while row 1 gives -47 and stays transparent. It
            // spans columns 2 to 94 and rows 2 to 126, filled with 8-pixel checks.
            const std::int32_t dx = x - 48, dy = (y - 64) * 3 / 4;
            const std::uint16_t value = dx * dx + dy * dy > 46 * 46 ? 0 : ((x / 8 + y / 8) % 2 ? 0x7BEF : 0x1234 + x);
            // The pitch counts bytes, so the row offset uses it as it is while x is doubled for
            // 16-bit pixels.
            std::memcpy(pixels.GetPixels() + (y * pixels.GetPitch() + 2 * x), &value, 2);
        }
    // The size and depth must match the scratch frame, whose rows the stream describes.
    sprite.Create(96, 128, 16);
    sprite.TakeRunLengthStream(EncodeRunLengthStream(pixels, RunLengthMember::Pixel16), FrameAlphaRunLength);
}

void BM_PixelCountAgainstNormalBlit(benchmark::State& state)
{
    SetScreenBitsPerPixel(16);
    BuildBlitScaleTables();
    CFrame sprite, screen;
    MakeSprite(sprite);
    screen.Create(800, 600, 16);
    const CColor grey(90, 90, 90, 255);
    screen.Fill(&grey);
    // Both sides run this same list of 100 blits, so they differ in the blit type and not in
    // sprites or positions.
    const auto drawAll = [&](CBlitType* type) {
        for (std::int32_t i = 0; i < 100; ++i) {
            RECT source{0, 0, 96, 128};
            // The remainders keep each target wholly on the 800 x 600 screen: left is at most 699,
            // so right is at most 795, and bottom is at most 469 + 128 = 597. Sprite 20 lands at
            // (40, 120).
            RECT target{(i * 37) % 700, (i * 53) % 470, 0, 0};
            target.right = target.left + 96;
            target.bottom = target.top + 128;
            screen.BlitPixels(&sprite, &source, &target, type);
        }
    };
    CPixelCountBlitType* counting = GetPixelCountBlitType();
    ReportSpeedRatio(
        state, "normal_over_count",
        [&] {
            // The counters are shared by the class, so without this reset the matches would add up
            // from one run to the next.
            CPixelCountBlitType::ResetCounters();
            drawAll(counting);
            benchmark::DoNotOptimize(CPixelCountBlitType::GetMatches());
        },
        [&] { drawAll(GetNormalBlitType()); });
}
BENCHMARK(BM_PixelCountAgainstNormalBlit)->Unit(benchmark::kMillisecond);

void BM_FiftyTextStacksAndTwoHundredBars(benchmark::State& state)
{
    // The process id keeps two runs at the same time out of each other's folder.
    const std::string folder = "/tmp/render-ai-bench-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    MountBenchDataFolder(folder);
    std::filesystem::create_directories(folder + "/Resources/Fonts");
    // The temporary stream closes at the end of this statement, so the font file is complete
    // before the font list is pointed at its folder.
    std::ofstream(folder + "/Resources/Fonts/Floating.FONT.TXT") << "CFont\n{\nPoint Size=10\n}\n";
    GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    BuildMathTables();
    CQurnStatBar statBar(nullptr);
    statBar.SetQuickStatusShown(true);
    CFrame screen;
    screen.Create(800, 600, 16);

    std::vector<std::unique_ptr<CSimpleLayerPart>> parts;
    std::vector<std::unique_ptr<CAIFloatingText>>  stacks;
    std::vector<std::unique_ptr<CClientRenderHoverEffectAndHealthBar>> bars;
    for (int i = 0; i < 200; ++i) {
        auto part = std::make_unique<CSimpleLayerPart>();
        part->ResetToDefaults();
        // Parts spread over x 40 to 759 and y 40 to 559, inside the screen; part 20 stands at (60,
        // 60).
        part->SetPosition(static_cast<float>(40 + (i * 37) % 720), static_cast<float>(40 + (i * 53) % 520));
        auto bar = std::make_unique<CClientRenderHoverEffectAndHealthBar>();
        bar->ResetToDefaults();
        // Fill levels run from 0 to 100 percent, then start again at part 101.
        bar->m_nHealthPercent = i % 101;
        bar->m_bMayShowHealthBar = 1;
        bars.push_back(std::move(bar));
        parts.push_back(std::move(part));
    }
    for (int i = 0; i < 50; ++i) {
        auto stack = std::make_unique<CAIFloatingText>();
        stack->ResetToDefaults();
        stack->m_fInitialHold = 1e9f;  // the lines stay for the whole run
        stack->m_bCalculateVerticalOffset = 0;
        for (const char* line : {"-12", "Healed 5", "Lock picked"}) stack->InsertLine(line);
        stack->m_fBottomLineOffset = 0;
        stacks.push_back(std::move(stack));
    }
    double seconds = 0;
    int    steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Stack i borrows part i, which also carries bar i, so there must be at least as many
        // parts as stacks.
        for (std::size_t i = 0; i < stacks.size(); ++i) {
            stacks[i]->DrawOnMap(parts[i].get(), &screen);
            stacks[i]->Update(parts[i].get(), 1.0f / 30);
        }
        for (std::size_t i = 0; i < bars.size(); ++i) bars[i]->Render({parts[i].get(), &screen});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
        benchmark::ClobberMemory();
    }
    // The frame budget over the mean frame time: a mean of 2 ms gives about 16.7, and below 1 the
    // drawing overruns the frame.
    state.counters["frame_over_step"] = seconds > 0 ? (1.0 / 30) / (seconds / steps) : 0;
    UnmountAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FiftyTextStacksAndTwoHundredBars)->Unit(benchmark::kMicrosecond);

}  // namespace

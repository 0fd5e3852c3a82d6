// Speed of one frame of the window tree: 200 windows (100 buttons and 100 static texts in ten
// panels) updated and drawn into an 800 x 600 16-bit screen frame. Reported as the frame budget
// of 1/30 s over the frame's time (`frames_per_budget`, above 1.0 the frame fits the budget)
// and as one memcpy of the whole frame against the frame (`memcpy_over_frame`, the reference's
// time over ours). The font is DejaVu Sans at 12 points (installed with the build
// dependencies), copied into a scratch data folder.

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/bench/WindowBenchSupport.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

void PrepareDataFolder()
{
    static const PrivateScratchFolder folder("window-bench");
    static const bool ready = [] {
        MountBenchDataFolder(folder.Path().string());
        return true;
    }();
    (void)ready;
}

// The screen window over its frame with ten panels of ten labelled buttons each.
struct Tree {
    std::unique_ptr<CFont>  font = std::make_unique<CFont>();
    std::unique_ptr<CFrame> frame = std::make_unique<CFrame>();
    CScreenWindow*          screen = nullptr;

    Tree()
    {
        PrepareDataFolder();
        font->SetPointSize(12.0f);
        frame->Create(800, 600, 16);
        screen = new CScreenWindow(frame.get(), font.get());
        char text[32];
        for (int p = 0; p < 10; ++p) {
            auto* panel = new CJWindow(screen, "Panel");
            panel->SetRect({(p % 5) * 160, (p / 5) * 300, (p % 5) * 160 + 150, (p / 5) * 300 + 290});
            screen->AddChildAtBack(panel, 0, nullptr, 0, 0, kPlaceNoGrow);
            for (int i = 0; i < 10; ++i) {
                std::snprintf(text, sizeof text, "Setting %d", p * 10 + i);
                auto* label = new CJStaticText(panel, text);
                panel->AddChildAtBack(label, 8, nullptr, 0, 0, kPlaceNoGrow | kPlacePixels);
                std::snprintf(text, sizeof text, "Change %d", i);
                auto* button = new CJButton(panel, text);
                panel->AddChildAtBack(button, 13, label, 4, 0, kPlaceNoGrow | kPlacePixels);
            }
        }
    }
    ~Tree() { screen->Destroy(); }

    void RunFrame()
    {
        screen->Update(static_cast<float>(FrameBudget));
        screen->DrawToScreen();
        benchmark::ClobberMemory();
    }
};

void BM_WindowTreeFrame(benchmark::State& state)
{
    Tree tree;
    tree.RunFrame();  // glyphs made once
    ReportScreenFrame(state, *tree.frame, [&] { tree.RunFrame(); }, 200);
}
BENCHMARK(BM_WindowTreeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// copy_time_over_hud: one frame of the in-game HUD (the stat bar with all its children and both
// targeting windows open, the button bar showing a hover text in DejaVu Sans, and eight status
// icons): the bars' lower rows composed and put into a session's back buffer, the rest drawn into
// an 800 x 600 16-bit frame, against a memcpy of such a frame (800 x 600 x 2 bytes), which is what
// presenting a whole back buffer costs at least. Both sides take their inputs
// through values hidden from the compiler; the pair timer alternates their order.
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/common/ScrollingStaticText.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarCrestWindow.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/screens/hud/status/AffectingPlayerArray.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kScreenWidth = 800;
constexpr std::uint32_t kScreenHeight = 600;
constexpr std::int32_t  kIcons = 8;
constexpr const char*   kHoverText =
    "This is your currently equipped spell.  To equip a spell, click on a spell from within a skill branch, or "
    "left click on a spell you have previously placed in the quick slots to the left.";

// A picture in the data folder's frame cache: a colour ramp of the size, placed at (x, y) of the
// screen.
void PutPicture(const std::string& name, std::uint32_t width, std::uint32_t height, std::int32_t x = 0,
                std::int32_t y = 0)
{
    CFrame frame;
    frame.Create(width, height, 16);
    for (std::uint32_t row = 0; row < height; ++row) {
        const CColor colour(static_cast<std::uint8_t>(row * 3), static_cast<std::uint8_t>(row + 40), 90, 255);
        RECT line{0, static_cast<LONG>(row), static_cast<LONG>(width), static_cast<LONG>(row + 1)};
        frame.FillRect(&line, &colour);
    }
    frame.SetOffset(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    CFileStream file;
    const std::string path = "Cache/Resources/" + name + ".frm16";
    if (!file.Open(path.c_str(), kOpenCreate | kOpenWrite | kOpenMakeFolders)) return;
    frame.WriteFrameRecord(&file);
    file.Close();
}

// The lower HUD's pictures, the buttons' (a row along the panels' top edges), the body parts' (in
// the crest), the event log's tabs and the icons'.
void PutHudPictures()
{
    PutPicture("Hud Background", kScreenWidth, kScreenHeight);
    PutPicture("HUD Text Window Top", kScreenWidth, 40, 0, 0);
    PutPicture("HUD Text Window Bottom", kScreenWidth, kScreenHeight);
    std::int32_t x = 20;
    for (const char* button : {"Target", "Menu", "Quick Save", "Quick Load", "Search Traps", "Pick Lock",
                               "Player Attack", "Paused", "Show Quick Status", "Center on Character", "Sneak",
                               "NonPlayer Follow"}) {
        for (const char* state : {" Pressed", " Hover"}) PutPicture(std::string(button) + state, 26, 26, x, 440);
        x += 28;
    }
    std::int32_t y = 442;
    for (const char* button : {"Attributes", "Journal", "Perks", "Skills", "AutoMap", "Help"}) {
        for (const char* state : {" Pressed", " Hover"}) PutPicture(std::string(button) + state, 42, 24, 752, y);
        y += 26;
    }
    x = 160;
    for (const char* part : {"Arms", "Head", "Legs", "Torso"}) {
        for (const char* state : {" Pressed", " Hover"}) PutPicture(std::string(part) + state, 20, 20, x, 480);
        x += 20;
    }
    for (const char* tab : {"Combat Dialog", "Dialog", "MChat", "Mplayer01", "Mplayer02", "Mplayer03", "Mplayer04"})
        for (const char* state : {" Normal", " Pressed", " Hover"}) PutPicture(std::string(tab) + state, 40, 16);
    for (std::int32_t icon = 0; icon < kIcons; ++icon) PutPicture("Icon " + std::to_string(icon), 24, 24);
    GetFrameList().Refresh();
}

// The HUD of a running game under a plain root window: the stat bar with targeting open (the
// crest at rest on its target picture), the button bar with a hover text, and the icon strip.
struct Hud {
    Hud()
    {
        static const PrivateScratchFolder folder("hud-bench");
        static const bool mounted = [] {
            MountBenchDataFolder(folder.Path().string());
            PutHudPictures();
            return true;
        }();
        (void)mounted;
        font = std::make_unique<CFont>();
        font->SetPointSize(12.0f);
        GetToolkitState().defaultFont = font.get();
        root = std::make_unique<CJWindow>(nullptr, "Screen");
        root->SetFont(font.get());
        root->SetSize(static_cast<std::int32_t>(kScreenWidth), static_cast<std::int32_t>(kScreenHeight));
        statBar = new CQurnStatBar(root.get());
        root->AddChildAtBack(statBar, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        statBar->MoveTo(0, CQurnStatBar::kTop);
        buttonBar = new CStatBarHoverTextWindow(root.get());
        root->AddChildAtBack(buttonBar, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        buttonBar->MoveTo(CStatBarHoverTextWindow::kLeft, 436);
        statBar->GetTargetButton()->Click();
        statBar->GetCrestWindow()->SetState(CStatBarCrestWindow::kTargeting);
        buttonBar->GetHoverLabel()->SetCaption(kHoverText);
        root->Update(0.0f);
        icons.ResetToDefaults();
        for (std::int32_t icon = 0; icon < kIcons; ++icon)
            icons.AddOrRefresh(GetFrameList().FindIndexByName(("Icon " + std::to_string(icon)).c_str(), 0),
                               10.0f + static_cast<float>(icon), CStr("Blessed"));
        screen.Create(kScreenWidth, kScreenHeight, 16);
    }
    ~Hud()
    {
        root.reset();
        GetToolkitState().defaultFont = nullptr;
    }

    CTestLayerHolder          session{kScreenWidth, kScreenHeight};  // the back buffer of the lower rows
    std::unique_ptr<CFont>    font;
    std::unique_ptr<CJWindow> root;
    CQurnStatBar*             statBar = nullptr;    // a child of the root
    CStatBarHoverTextWindow*  buttonBar = nullptr;  // a child of the root
    CAffectingPlayerArray     icons;
    CFrame                    screen;
};

void HudFrameAgainstFrameCopy(benchmark::State& state)
{
    Hud hud;
    const std::size_t          bytes = std::size_t{kScreenWidth} * kScreenHeight * 2;
    std::vector<std::uint8_t>  copy(bytes);
    CJWindow*                  root = hud.root.get();
    CQurnStatBar*              statBar = hud.statBar;
    CStatBarHoverTextWindow*   buttonBar = hud.buttonBar;
    CFrame*                    screen = &hud.screen;
    const CAffectingPlayerArray* icons = &hud.icons;
    const std::uint8_t*        source = hud.screen.GetPixels();
    std::uint8_t*              target = copy.data();
    ReportSpeedRatio(
        state, "copy_time_over_hud",
        [&] {
            bench::Hide(root);
            bench::Hide(statBar);
            bench::Hide(buttonBar);
            bench::Hide(screen);
            statBar->DrawBackgroundIntoMapFrame();
            buttonBar->DrawIntoMapFrame();
            bench::Hide(icons);
            COffsetClippedProxyFrame frame(screen);
            root->Draw(frame);
            icons->Draw(*screen);
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(source);
            bench::Hide(target);
            std::memcpy(target, source, bytes);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(HudFrameAgainstFrameCopy);

}  // namespace

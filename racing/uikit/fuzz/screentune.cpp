// UI tune files read into a test screen (texts, a table, a heading and its input, the keyboard and
// the perimeter bar) and into the kit's test screen (central and icon menus, navigator, list),
// which are then updated, moved and drawn for a few frames. Malformed values end in a caught
// fatal report.
// Inputs up to 64 KiB: the tune file of one screen.

#include <cstdint>

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/processes/Process.h"
#include "racing/uikit/Group.h"
#include "racing/uikit/frame/Perimeter.h"
#include "racing/uikit/tests/TestScreen.h"
#include "racing/uikit/widgets/Heading.h"
#include "racing/uikit/widgets/Keyboard.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Table.h"
#include "racing/zel/src/ui/Text.h"

namespace {

const PrivateScratchFolder& Folder()
{
    static const PrivateScratchFolder folder("vl-uikit-screentune-fuzz");
    return folder;
}

class FuzzScreen : public vlUiGroup {
public:
    FuzzScreen() : vlUiGroup("Fuzz", 0) {}
    void BuildContents() override
    {
        vlUiGroup::BuildContents();
        new uiDynamicText("Score", 10, 10, 1, "12345", 8);
        new uiTranslatedText("Title", "FUZZ_TITLE", 20, 20, 2);
        auto* grid = new uiTable("Grid", 3, 3, 0, 0);
        auto* cell = new uiDynamicText("Cell", 0, 0, 3, "x", 1);
        grid->SetCell(cell, 1, 1);
        heading = new vlUiHeading("Heading", "FUZZ_TITLE", -10);
        keyboard = new vlUiKeyboard("Keyboard", 0);
        new vlUiPerimeter("Perimeter", 0);
    }
    void UnbuildContents() override { vlUiGroup::UnbuildContents(); }
    vlUiHeading*  heading = nullptr;   // borrowed: the screen's master owns it
    vlUiKeyboard* keyboard = nullptr;  // borrowed; stays hidden: its box needs a device
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    static datAssetManagerFlat assets;
    datAssetManager::SetBasePath((Folder().Path().string() + "/").c_str());
    // The flat asset manager ignores the tune folder; the keyboard and the perimeter keep their
    // own files.
    for (const char* file : {"Fuzz.ui", "Keyboard.ui", "Perimeter.ui", "TS_Central.ui", "TS_Icons.ui", "TS_List.ui"})
        Folder().WriteFile(file, data, size);
    datClock::Reset();
    datClock::SetFixedFrameTime(0.25f);

    uiRef<uiBase> root(new uiBase("~Base"));
    uiRef<FuzzScreen> screen(new FuzzScreen);
    uiRef<vlTestScreen> menus(new vlTestScreen);
    screen->SetEnabled(true);
    root->Build();
    CatchProcessExit([&] { root->LoadTune(); });
    menus->Show();
    menus->list->SetEnabled(false);   // the list's scissor and the keyboard's box need a device
    menus->keyboard->Hide(true);
    screen->heading->StartInitialSlide(false);
    menus->central->StartInitialSlide();
    menus->icons->StartSlideIn();
    for (int frame = 0; frame < 8; ++frame) {
        datClock::Update();
        root->Update();
        root->DoRendering();
        if (frame == 4) {
            screen->heading->StartExitSlide(false);
            menus->navigator->Navigate(vlUiFlowControl::kNextItem, 2);
        } else if (frame == 6) {
            menus->navigator->Navigate(vlUiFlowControl::kNextColumn, 1);
        }
    }
    menus->Destroy();
    screen->Destroy();
    screen.Reset();
    root.Reset();
    datClock::SetVariableFrameTime();
    return 0;
}

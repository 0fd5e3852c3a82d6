// The smoke's, the backdrop's and a vehicle view's UI tune file read into a test screen on the
// memory renderer, then updated and drawn for a few frames (the picture redrawn, shown and
// tinted; the view's selection moved, a variant asked for and its exit begun). Malformed values
// end in a caught fatal report, after which nothing is drawn; values out of range are held or
// ignored where read, and the smoke's grid stays finite.
// Inputs up to 64 KiB: the tune file of one screen.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/processes/Process.h"
#include "racing/uikit/Group.h"
#include "racing/uikit/frame/Backdrop.h"
#include "racing/uikit/frame/Smoke.h"
#include "racing/uikit/fuzz/FuzzRenderer.h"
#include "racing/uikit/icons/Vehicle3d.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/ui/Base.h"

namespace {

const PrivateScratchFolder& Folder()
{
    static const PrivateScratchFolder folder("vl-uikit-smoketune-fuzz");
    return folder;
}

gfxImage* Picture(const char*, bool, bool) { return gfxImage::Create(16, 16, gfxImage::kRGBA32, 0); }

// The memory renderer, started once for the process.
void StartRenderer()
{
    static const bool started = [] {
        argParseString("vl2 -window");
        StartFuzzRenderer();
        gfxLoadImage = Picture;
        return true;
    }();
    (void)started;
}

// No tune value may turn the grid to infinities or NaN: the picture would be lost for good.
void AbortOnNonFiniteCell(const vlUiSmoke& smoke)
{
    for (int j = 0; j < vlUiSmoke::kRows; ++j)
        for (int i = 0; i < vlUiSmoke::kColumns; ++i) {
            const vlUiSmoke::Cell& cell = smoke.GetCell(i, j);
            for (float value : {cell.T, cell.u, cell.v, cell.p, cell.pPrev, cell.div, cell.s, cell.t})
                if (!std::isfinite(value))
                    std::abort();
        }
}

class FuzzScreen : public vlUiGroup {
public:
    FuzzScreen() : vlUiGroup("Fuzz", 0) {}
    void BuildContents() override
    {
        vlUiGroup::BuildContents();
        new vlUiBackground("Backdrop", 0);
        smoke = new vlUiSmoke("Smoke", 1);
        // Two cars of one level, each with its own icon record and display type.
        group = new vlUiFlowControl::SelectionGroup(100, 1);
        for (int car = 0; car < 2; ++car)
            group->AddItemWithText("car", "icon", car, nullptr, car, false);
        flow = new vlUiFlowControl;
        flow->SetFirstGroup(group.Get());
        flow->Restart();
        cars = new vlUiVehicle3d("Cars", 2);
        cars->SetFlowControl(flow.Get());
        cars->AddDisplayType("Regular");
        cars->AddDisplayType("Small");
        cars->AddIcon(1, "first", 0, 0);
        cars->AddIcon(1, "second", 1, 1);
        cars->PrepareForUsage();
        cars->EnableTune(true);
    }
    // Moves the view to the other car, or back.
    void Select(int car) { cars->SetCurrentIcon(group.Get(), group->GetEntry(car)->item.Get(), car == 0); }

    vlUiSmoke*                             smoke = nullptr;   // borrowed: the screen's master owns it
    vlUiVehicle3d*                         cars = nullptr;    // borrowed, the same
    uiRef<vlUiFlowControl::SelectionGroup> group;
    uiRef<vlUiFlowControl>                 flow;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    coreSetOutputMask(0);
    StartRenderer();
    static datAssetManagerFlat assets;
    datAssetManager::SetBasePath((Folder().Path().string() + "/").c_str());
    for (const char* file : {"Fuzz.ui", "Smoke.ui", "Backdrop.ui", "Cars.ui"})
        Folder().WriteFile(file, data, size);
    datClock::Reset();
    datClock::SetFixedFrameTime(0.25f);

    uiRef<uiBase>     root(new uiBase("~Base"));
    uiRef<FuzzScreen> screen(new FuzzScreen);
    screen->SetEnabled(true);
    root->Build();
    // A file that ends the program in a fatal report is not drawn.
    const bool ended = CatchProcessExit([&] { root->LoadTune(); }).has_value();
    const float tint[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    if (!ended) {
        screen->cars->SetEnabled(true);
        screen->cars->Reset();
    }
    for (int frame = 0; !ended && frame < 4; ++frame) {
        datClock::Update();
        root->Update();
        root->DoRendering();
        if (screen->smoke) {
            screen->smoke->GetTintedPicture(tint);
            AbortOnNonFiniteCell(*screen->smoke);
        }
        screen->Select(frame % 2);
        screen->cars->SetVariant(frame - 2);
    }
    if (!ended)
        screen->cars->BeginExit();
    screen->Destroy();
    screen.Reset();
    root.Reset();
    datClock::SetVariableFrameTime();
    return 0;
}

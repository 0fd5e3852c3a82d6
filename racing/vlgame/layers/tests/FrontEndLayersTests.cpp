// The front-end, race-editor and car-viewer layers through the layer manager: the loading
// picture, the front end's resource file, and what each creates on load and gives back on unload.

#include "racing/uikit/frame/Perimeter.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/frontend/cars/CarViewer.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Base.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Layers = vlLayerManager;

class FrontEndLayers : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The flag is shared by the whole process, so its value is kept here and put back in
        // TearDown for the tests that follow.
        firstFrontEnd = vlFirstFrontEndAfterLegal();
        vlLayerManager::Create();
    }
    void TearDown() override
    {
        // Destroying the manager unloads whatever a test left loaded, such as the front end in the
        // first test below. The flag is restored after that, once no layer is left.
        vlLayerManager::Destroy();
        vlFirstFrontEndAfterLegal() = firstFrontEnd;
        ShellTest::TearDown();
    }
    vlLayerManager&  Manager() { return *vlLayerManager::GetInstance(); }
    vlLayerFrontend& FrontEnd() { return static_cast<vlLayerFrontend&>(*Manager().GetLayer(Layers::kFrontEnd)); }
    // An empty resource file and name index: no entries.
    void WriteFrontEndResources()
    {
        // Sized explicitly, so that the zero bytes are part of the string.
        std::string header(12, '\0');
        header[8] = 12;   // the closing offset: the file's end
        Write("resource_x/frontend.rsc", header);
        Write("resource_x/frontend.rnt", std::string(24, '\0'));
    }

    bool firstFrontEnd = true;
};

TEST_F(FrontEndLayers, OnlyTheFirstFrontEndAfterTheLegalScreenLoadsWithoutAPicture)
{
    vlFirstFrontEndAfterLegal() = true;
    Manager().LoadLayer(Layers::kFrontEnd);
    // The test supplies no picture, so an attempt to show one leaves its name in the console in a
    // failure message; silence means that no attempt was made.
    EXPECT_FALSE(Printed(">ui_loadfrontend<"));
    Manager().UnloadLayer(Layers::kFrontEnd);

    vlFirstFrontEndAfterLegal() = false;
    Manager().LoadLayer(Layers::kFrontEnd);
    EXPECT_TRUE(Printed("unable to load image: >ui_loadfrontend<"));
}

TEST_F(FrontEndLayers, FrontEndHoldsItsResourceFileOnlyWhenTheRaceAsksAndTheFileIsThere)
{
    // The file is held when the race asks for it, it exists and -noferesources is absent. Paging
    // follows other conditions: the game must run packed and without that option, while the race's
    // byte and the file itself make no difference. The missing file case therefore holds nothing
    // but still pages, and the loose files case does the reverse.
    const struct {
        const char* name;
        bool        resources;      // the loaded race's resources byte
        bool        packed;         // the game runs from its packed archive
        const char* options;
        bool        filePresent;
        bool        held;
        bool        carsPaged;      // the hub's loader pages cars in rather than loading all at once
    } cases[] = {
        {"resources", true, true, "", true, true, true},
        {"noferesources", true, true, "-noferesources", true, false, false},
        {"race without resources", false, true, "", true, false, true},
        {"missing file", true, true, "", false, false, true},
        {"loose files", true, false, "", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote, so that the missing file case finds nothing.
        std::filesystem::remove_all(folder / "resource_x");
        if (c.filePresent)
            WriteFrontEndResources();
        // Parsed options stay set until freed; without this, -noferesources from the second case
        // would carry over to the third.
        argFreeAll();
        argParseString((std::string("vl2.exe ") + c.options).c_str());
        VLCONFIG.mLoadedRaceConfig.mResources = c.resources ? 1 : 0;
        VLCONFIG.mPackedResources = c.packed ? 1 : 0;

        Manager().LoadLayer(Layers::kFrontEnd);
        EXPECT_TRUE(FrontEnd().IsLoaded());
        EXPECT_NE(FrontEnd().GetHub(), nullptr);
        EXPECT_EQ(FrontEnd().GetResources() != nullptr, c.held);
        // Slot 3 and the layer must agree in every case: both give the same header when the file
        // is held and both give null when it is not.
        EXPECT_EQ(datResourceHeader::InSlot(3), FrontEnd().GetResources());
        ASSERT_NE(vlUiAsyncIo::GetInstance(), nullptr);
        EXPECT_EQ(vlUiAsyncIo::GetInstance()->LoadsUpFront(), !c.carsPaged);

        Manager().UnloadLayer(Layers::kFrontEnd);
        EXPECT_EQ(FrontEnd().GetResources(), nullptr);
        // The freed header is no longer reachable through its slot.
        EXPECT_EQ(datResourceHeader::InSlot(3), nullptr);
    }
}

TEST_F(FrontEndLayers, FrontEndUnloadShutsTheHubDownAndGivesEverythingBack)
{
    Manager().LoadLayer(Layers::kFrontEnd);
    // The hub's root holds the built perimeter bar, which takes labels and runs in the frame.
    vlFeHUB* hub = FrontEnd().GetHub();
    ASSERT_NE(hub, nullptr);
    auto* perimeter = hub->GetRoot()->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter");
    ASSERT_EQ(perimeter, hub->GetPerimeter());
    // The last image is looked up because it shows that the bar was built through to its end.
    ASSERT_NE(perimeter->GetImage(vlUiPerimeter::kImages - 1), nullptr);
    // The new label does not appear at once: after one update the button is still swapping its old
    // text out. Reaching that state shows that the hub's update runs the bar.
    perimeter->SetButton(0, "Back", false, nullptr, 0, nullptr);
    hub->Update();
    EXPECT_EQ(perimeter->GetButton(0)->GetState(), vlUiButtonText::kSwappingOut);
    EXPECT_EQ(vlFeHUB::Get(), hub);

    Manager().UnloadLayer(Layers::kFrontEnd);
    EXPECT_FALSE(FrontEnd().IsLoaded());
    EXPECT_EQ(FrontEnd().GetHub(), nullptr);
    // The string table goes with the layer as well, not just the hub.
    EXPECT_FALSE(STRINGTABLE.IsReady());
    EXPECT_EQ(vlFeHUB::Get(), nullptr);
}

TEST_F(FrontEndLayers, EnteringTheFrontEndAgainShutsTheFirstHubDown)
{
    // The sanitizer's leak check sees a first hub left behind.
    Manager().LoadLayer(Layers::kFrontEnd);
    // Loads again with no unload in between, so the layer itself has to shut the first hub down
    // before it makes another. The global pointer must then name the new hub, not the old one.
    Manager().LoadLayer(Layers::kFrontEnd);
    ASSERT_NE(FrontEnd().GetHub(), nullptr);
    EXPECT_EQ(vlFeHUB::Get(), FrontEnd().GetHub());
    EXPECT_TRUE(FrontEnd().IsLoaded());
    Manager().UnloadLayer(Layers::kFrontEnd);
    EXPECT_EQ(FrontEnd().GetHub(), nullptr);
}

TEST_F(FrontEndLayers, FrontEndLayerDestroyedWhileLoadedDeletesItsHub)
{
    // The sanitizer's leak check sees a hub left behind.
    {
        // The layer stands outside the manager and goes out of scope without an Unload call,
        // leaving its destructor to delete the hub.
        vlLayerFrontend layer;
        layer.Load();
        EXPECT_NE(layer.GetHub(), nullptr);
    }
    // Unload would have released the string table, but it did not run here, so the test releases
    // the table to leave none for later tests.
    STRINGTABLE.Unload();
}

TEST_F(FrontEndLayers, RaceEditorLoadsItsPictureAndSoundBankAndGivesThemBack)
{
    // The bank file and the audio manager must both be in place before the layer loads, since
    // loading the layer brings in the bank.
    TestBankFile().Write(folder, "ui", "TD_FILE 2.0\nNUMPROG 1\nPROGRAM ui NUMSPLIT 2\ndown 60 0 0\nfloat_nav 60 0 1\n");
    vlAudioManager::Create(true);
    sndBankMgr& banks = vlAudioManager::GetInstance()->BankMgr();
    Manager().LoadLayer(Layers::kRaceEditor);
    EXPECT_TRUE(Printed("unable to load image: >ui_loadscreen_raceeditor<"));
    EXPECT_NE(vlRaceEditor::GetInstance(), nullptr);
    EXPECT_NE(banks.FindSound("ui:down"), nullptr);

    Manager().UnloadLayer(Layers::kRaceEditor);
    EXPECT_EQ(vlRaceEditor::GetInstance(), nullptr);
    EXPECT_EQ(banks.FindBank("ui"), nullptr);
    EXPECT_FALSE(STRINGTABLE.IsReady());
    EXPECT_FALSE(Manager().IsLoaded(Layers::kRaceEditor));
    // Comes after the last use of banks, which refers to an object inside the audio manager.
    vlAudioManager::Destroy();
}

TEST_F(FrontEndLayers, CarViewerExistsWhileItsLayerIsLoaded)
{
    Manager().LoadLayer(Layers::kCarViewer);
    EXPECT_NE(vlCarViewer::GetInstance(), nullptr);
    EXPECT_TRUE(Manager().IsLoaded(Layers::kCarViewer));
    Manager().UnloadLayer(Layers::kCarViewer);
    // The viewer belongs to its layer, so the unload has to delete the instance and clear the
    // pointer.
    EXPECT_EQ(vlCarViewer::GetInstance(), nullptr);
}

} // namespace

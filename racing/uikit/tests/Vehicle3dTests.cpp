// The 3-D vehicle view: its tables' limits, which car a selection shows and how it keeps turning,
// variants wrapped into the car's, a fade-in that waits for the loader, and the shared target
// that outlives all but the last view.

#include "racing/uikit/AsyncIo.h"
#include "racing/uikit/Vehicle3d.h"
#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/snd_control/BankMgr.h"
#include "racing/zel/src/snd_control/Control.h"
#include "racing/zel/src/snd_control/Sound.h"
#include "racing/zel/src/snd_control/SoundSystem.h"

#include <filesystem>
#include <fstream>

namespace {

// Holds one built view on top of the menu fixture. Writing the car's files and showing it are
// separate helpers, because the loader must be made after the files exist, while the view can be
// shown before or after that.
class Vehicle3d : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        view = new vlUiVehicle3d("Cars", 3);
        fixture.root->Build();
    }
    void ReleaseWidgets() override
    {
        // Some tests destroy and reset the view themselves, so it may be null by the time TearDown
        // calls this.
        if (view)
            view->Destroy();
        view.Reset();
    }
    // A loose car "car" whose body has one textured material: every texture is a picture here,
    // so all five variants are found.
    void WriteLooseCar()
    {
        // The smallest body that will do: one triangle of three vertices with texture coordinates.
        // Call this before making a vlUiAsyncIo, which has the car loaded as soon as it is
        // constructed.
        ModelText body;
        body.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Tex(0, 0).Tex(1, 0).Tex(0, 1);
        body.Material("paint", 1, "car_paint").Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
        const auto folder = std::filesystem::path(content.scratch.folder) / "model";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (std::string("car_BODY_UI_H.") + gfxModelExtension)) << body.Text();
    }
    // The view shows vehicle 0 as the only item of a one-level flow, with the display type's
    // delays given.
    void ShowCar(float startFadeInDelay = 3.0f, float fadeInDelay = 0.3f)
    {
        MakeFlow({2});
        view->SetFlowControl(flow.Get());
        view->SetEnabled(true);
        view->AddDisplayType("Regular");
        view->GetDisplayType(0).StartFadeInDelay = startFadeInDelay;
        view->GetDisplayType(0).FadeInDelay = fadeInDelay;
        view->AddIcon(static_cast<int>(groups[0]->GetId()), "car", 0, 0);   // vehicle 0
        // The item's second value is the vehicle number that is matched against the last argument
        // of AddIcon, here 0 for both.
        groups[0]->GetEntry(0)->item->SetSecondValue(0);
        // Preparation and reset come last, so that the view starts from the icon and delays set
        // above.
        view->PrepareForUsage();
        view->Reset();
    }

    uiRef<vlUiVehicle3d> view;
};

TEST_F(Vehicle3d, TablesRefuseEntriesPastTheirLimits)
{
    EXPECT_EQ(view->AddDisplayType("Regular"), 0);
    EXPECT_EQ(view->AddDisplayType("Small"), 1);
    EXPECT_EQ(view->AddDisplayType("Third"), -1);
    EXPECT_TRUE(Printed("vlUiVehicle3d::AddDisplayType: 'Third' refused"));
    // AddIcon answers the number of icons held, not an index. Type 2 does not exist, so the icon
    // is refused and the count stays 0; the first good one then answers 1, and a refusal on a full
    // table repeats kMaxIcons.
    EXPECT_EQ(view->AddIcon(1, "no type", 2, 0), 0);
    for (int i = 0; i < vlUiVehicle3d::kMaxIcons; ++i)
        ASSERT_EQ(view->AddIcon(1, "car", i % 2, i % 32), i + 1);
    EXPECT_EQ(view->AddIcon(1, "one_too_many", 0, 0), vlUiVehicle3d::kMaxIcons);
    EXPECT_TRUE(Printed("vlUiVehicle3d::AddIcon: 'one_too_many' refused"));
}

TEST_F(Vehicle3d, ASelectionStartsItsCarAtItsAngleAndTheOldOneFadesOut)
{
    MakeFlow({3});
    view->AddDisplayType("Regular");
    view->GetDisplayType(0).AngleY = 0.5f;
    vlUiFlowControl::SelectionGroup* group = groups[0].Get();
    const int id = static_cast<int>(group->GetId());
    view->AddIcon(id, "second", 0, 1);
    // Vehicle -1 fits any item. Entry 1, given the value 1 below, fits both icons and gets
    // "second"; entry 0 has no value set and falls to "any".
    view->AddIcon(id, "any", 0, -1);
    view->PrepareForUsage();
    group->GetEntry(1)->item->SetSecondValue(1);
    view->SetCurrentIcon(group, group->GetEntry(1)->item.Get(), false);
    EXPECT_STREQ(view->GetIcon(view->GetCurrentIcon()).name, "second");
    EXPECT_EQ(view->GetAngle(), 0.5f);
    view->SetVariant(3);   // not loaded: kept
    EXPECT_EQ(view->GetVariant(), 3);
    // With no car loaded there is no count to wrap into, so a negative variant becomes 0 while a
    // positive one is kept.
    view->SetVariant(-2);
    EXPECT_EQ(view->GetVariant(), 0);
    view->SetCurrentIcon(group, group->GetEntry(0)->item.Get(), false);
    EXPECT_STREQ(view->GetIcon(view->GetCurrentIcon()).name, "any");
    EXPECT_STREQ(view->GetIcon(view->GetPreviousIcon()).name, "second");
    // A disabled item shows no car at all, although "any" would fit it.
    group->GetEntry(2)->item->SetDisabled(true);
    view->SetCurrentIcon(group, group->GetEntry(2)->item.Get(), false);
    EXPECT_EQ(view->GetCurrentIcon(), -1);
}

TEST_F(Vehicle3d, TuneFieldsAreNamedByTheirDisplayTypeAndIcon)
{
    view->AddDisplayType("Regular");
    view->AddIcon(1, "car", 0, 0);
    // Field names are built from the names given to AddDisplayType and AddIcon, so both calls must
    // come before LoadTune.
    content.Tune("en", "Cars", "dt.Regular.StartFadeInDelay 1.5\ndt.Regular.FovY 55\nid.car.ViewerHeight 3\n");
    view->EnableTune(true);
    view->LoadTune();
    EXPECT_EQ(view->GetDisplayType(0).StartFadeInDelay, 1.5f);
    EXPECT_EQ(view->GetDisplayType(0).FovY, 55.0f);
    EXPECT_EQ(view->GetIcon(0).ViewerHeight, 3.0f);
}

TEST_F(Vehicle3d, AnIconTunedToADisplayTypeNotAddedIsNotShown)
{
    WriteLooseCar();
    vlUiAsyncIo loader({"car"}, false);
    // With both delays at zero and the car loaded, an opacity of 0 cannot be put down to waiting.
    ShowCar(0.0f, 0.0f);
    // AddIcon refuses a type that does not exist, but a tune file writes the index directly, so
    // drawing has to cope with 7 itself.
    content.Tune("en", "Cars", "id.car.DisplayTypeIdx 7\n");
    view->EnableTune(true);
    view->LoadTune();
    ASSERT_EQ(view->GetIcon(0).displayType, 7);
    // The first pass looks at the view while it is shown, the second after BeginExit, so both
    // directions of the fade meet the bad index.
    for (const bool exiting : {false, true}) {
        Frames(8);
        EXPECT_EQ(view->GetCurrentOpacity(), 0.0f) << exiting;
        view->BeginExit();
    }
}

TEST_F(Vehicle3d, VariantsWrapIntoTheLoadedCarsAndTheFadeInWaitsForIt)
{
    WriteLooseCar();
    ShowCar();
    EXPECT_EQ(view->GetVariantCount(), 0);
    EXPECT_FALSE(view->IsIconReady(0, true));   // no loader yet
    {
        // The loader lives only in this block, so the view also has to survive its going away
        // before TearDown destroys the view.
        vlUiAsyncIo loader({"car"}, false);
        ASSERT_TRUE(loader.IsVehicleLoaded(0));
        EXPECT_TRUE(view->IsIconReady(0, true));
        EXPECT_EQ(view->GetVariantCount(), vlUiAsyncIo::kVariantCount);
        // Five variants wrap both ways: -1 + 5 = 4, 7 - 5 = 2 and 5 - 5 = 0.
        for (const auto& [asked, chosen] : {std::pair{-1, 4}, {7, 2}, {0, 0}, {5, 0}}) {
            view->SetVariant(asked);
            EXPECT_EQ(view->GetVariant(), chosen) << asked;
        }
        // 3.5 seconds at 1/64 second a frame are 224 frames, which is past the 3-second delay
        // before the fade-in starts.
        Frames(int(3.5f / kFrameTime));
        EXPECT_GT(view->GetCurrentOpacity(), 0.0f);
        EXPECT_LT(view->GetAngle(), 0.0f);   // turning at DefaultSpin
    }
}

TEST_F(Vehicle3d, ACarThatFadesInPlaysItsStreamFromTheBankTheViewsShare)
{
    // Declared first and so destroyed last, after the loader and the views that use its banks.
    sndSystem system(true, false, 0);
    WriteLooseCar();
    vlUiAsyncIo loader({"car"}, false);
    view->Destroy();   // made before the sound system and the loader: made again with them
    view = new vlUiVehicle3d("Cars", 3);
    uiRef<vlUiVehicle3d> second(new vlUiVehicle3d("More", 4));
    ShowCar(0.0f, 0.5f);
    // 16 frames are 0.25 seconds, half of the FadeInDelay of 0.5. The 32 frames that follow bring
    // the total to 0.75, by when the stream must have been found.
    Frames(int(0.25f / kFrameTime));
    EXPECT_EQ(view->GetSound()->GetSound(), nullptr);   // not before FadeInDelay
    Frames(int(0.5f / kFrameTime));
    ASSERT_NE(view->GetSound()->GetSound(), nullptr);
    EXPECT_STREQ(view->GetSound()->GetSound()->GetName(), "frontend\\car");
    EXPECT_EQ(view->GetSound()->GetVolume(), 0.3f);

    view->BeginExit();
    EXPECT_FALSE(view->GetSound()->IsActive());
    // Dropping one of two views must leave the shared bank loaded; it goes only when the remaining
    // view does, as the last check shows.
    second->Destroy();
    second.Reset();
    EXPECT_NE(system.BankMgr().FindSound("Stream:frontend\\car"), nullptr);   // still the first view's
    view->Destroy();
    view.Reset();
    EXPECT_EQ(system.BankMgr().FindBank("fesequence"), nullptr);
}

TEST_F(Vehicle3d, TheSharedTargetGoesWithTheLastView)
{
    ASSERT_NE(vlUiVehicle3d::SharedTarget(), nullptr);
    gfxTexture* shared = vlUiVehicle3d::SharedTarget();
    uiRef<vlUiVehicle3d> second(new vlUiVehicle3d("More", 4));
    EXPECT_EQ(vlUiVehicle3d::SharedTarget(), shared);
    // The view made first goes first, which shows that the target belongs to whichever views
    // remain and not to the one that created it.
    view->Destroy();
    view.Reset();
    EXPECT_EQ(vlUiVehicle3d::SharedTarget(), shared);
    second->Destroy();
    second.Reset();
    EXPECT_EQ(vlUiVehicle3d::SharedTarget(), nullptr);
}

} // namespace

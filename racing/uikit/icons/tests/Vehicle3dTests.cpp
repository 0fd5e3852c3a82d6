// The 3-D vehicle view: its tables' limits, which car a selection shows and how it keeps turning,
// variants wrapped into the car's, a fade-in that waits for the loader, and the shared target
// that outlives all but the last view.

#include "racing/uikit/frame/Smoke.h"
#include "racing/uikit/icons/Vehicle3d.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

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
        if (view)
            view->Destroy();
        view.Reset();
    }
    // A loose car "car" whose body has one textured material: every texture is a picture here,
    // so all five variants are found.
    void WriteLooseCar()
    {
        ModelText body;
        body.Position(-2, -1, 0).Position(2, -1, 0).Position(0, 2, 0).Tex(0, 0).Tex(1, 0).Tex(0, 1);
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
        groups[0]->GetEntry(0)->item->SetSecondValue(0);
        view->PrepareForUsage();
        view->Reset();
    }

    // Every picture but the variants "-d" and "-e": a car's paint has three variants.
    static gfxImage* ThreeVariants(const char* name, bool wantMipmaps, bool quiet)
    {
        const std::string text = name;
        if (text.size() > 2 && (text.substr(text.size() - 2) == "-d" || text.substr(text.size() - 2) == "-e"))
            return nullptr;
        return Picture(name, wantMipmaps, quiet);
    }

    uiRef<vlUiVehicle3d> view;
};

TEST_F(Vehicle3d, TablesRefuseEntriesPastTheirLimits)
{
    EXPECT_EQ(view->AddDisplayType("Regular"), 0);
    EXPECT_EQ(view->AddDisplayType("Small"), 1);
    EXPECT_EQ(view->AddDisplayType("Third"), -1);
    EXPECT_TRUE(Printed("vlUiVehicle3d::AddDisplayType: 'Third' refused"));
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
    view->AddIcon(id, "any", 0, -1);
    view->PrepareForUsage();
    group->GetEntry(1)->item->SetSecondValue(1);
    view->SetCurrentIcon(group, group->GetEntry(1)->item.Get(), false);
    EXPECT_STREQ(view->GetIcon(view->GetCurrentIcon()).name, "second");
    EXPECT_EQ(view->GetAngle(), 0.5f);
    view->SetVariant(3);   // not loaded: kept
    EXPECT_EQ(view->GetVariant(), 3);
    view->SetVariant(-2);
    EXPECT_EQ(view->GetVariant(), 0);
    view->SetCurrentIcon(group, group->GetEntry(0)->item.Get(), false);
    EXPECT_STREQ(view->GetIcon(view->GetCurrentIcon()).name, "any");
    EXPECT_STREQ(view->GetIcon(view->GetPreviousIcon()).name, "second");
    group->GetEntry(2)->item->SetDisabled(true);
    view->SetCurrentIcon(group, group->GetEntry(2)->item.Get(), false);
    EXPECT_EQ(view->GetCurrentIcon(), -1);
}

TEST_F(Vehicle3d, TuneFieldsAreNamedByTheirDisplayTypeAndIcon)
{
    view->AddDisplayType("Regular");
    view->AddIcon(1, "car", 0, 0);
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
    ShowCar(0.0f, 0.0f);
    content.Tune("en", "Cars", "id.car.DisplayTypeIdx 7\n");
    view->EnableTune(true);
    view->LoadTune();
    ASSERT_EQ(view->GetIcon(0).displayType, 7);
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
    gfxLoadImage = ThreeVariants;
    {
        vlUiAsyncIo loader({"car"}, false);
        ASSERT_TRUE(loader.IsVehicleLoaded(0));
        EXPECT_TRUE(view->IsIconReady(0, true));
        EXPECT_EQ(view->GetVariantCount(), 3);
        for (const auto& [asked, chosen] : {std::pair{-1, 2}, {7, 1}, {0, 0}, {3, 0}}) {
            view->SetVariant(asked);
            EXPECT_EQ(view->GetVariant(), chosen) << asked;
        }
        Frames(int(3.5f / kFrameTime));
        EXPECT_GT(view->GetCurrentOpacity(), 0.0f);
        EXPECT_LT(view->GetAngle(), 0.0f);   // turning at DefaultSpin
    }
}

TEST_F(Vehicle3d, ACarThatFadesInPlaysItsStreamFromTheBankTheViewsShare)
{
    sndSystem system(true, false, 0);
    WriteLooseCar();
    vlUiAsyncIo loader({"car"}, false);
    view->Destroy();   // made before the sound system and the loader: made again with them
    view = new vlUiVehicle3d("Cars", 3);
    uiRef<vlUiVehicle3d> second(new vlUiVehicle3d("More", 4));
    ShowCar(0.0f, 0.5f);
    Frames(int(0.25f / kFrameTime));
    EXPECT_EQ(view->GetSound()->GetSound(), nullptr);   // not before FadeInDelay
    Frames(int(0.5f / kFrameTime));
    ASSERT_NE(view->GetSound()->GetSound(), nullptr);
    EXPECT_STREQ(view->GetSound()->GetSound()->GetName(), "frontend\\car");
    EXPECT_EQ(view->GetSound()->GetVolume(), 0.3f);

    view->BeginExit();
    EXPECT_FALSE(view->GetSound()->IsActive());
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
    view->Destroy();
    view.Reset();
    EXPECT_EQ(vlUiVehicle3d::SharedTarget(), shared);
    second->Destroy();
    second.Reset();
    EXPECT_EQ(vlUiVehicle3d::SharedTarget(), nullptr);
}

// The car drawn on the screen through OpenGL, its textures opaque white.
class Vehicle3dPicture : public Vehicle3d {
protected:
    static gfxImage* WhitePicture(const char*, bool, bool)
    {
        gfxImage* image = gfxImage::Create(20, 20, gfxImage::kRGBA32, 0);
        std::memset(image->pixels, 255, std::size_t(image->stride) * 20);
        return image;
    }
    void SetUp() override
    {
        driver = "gl";
        Vehicle3d::SetUp();
        gfxLoadImage = WhitePicture;
    }
    // The screen cleared to black, then `draw`; the brightest channel of each pixel asked for.
    template <class Draw>
    std::vector<int> DrawnAt(const std::vector<std::pair<int, int>>& points, Draw draw)
    {
        PIPE.BeginFrame();
        gfxSetViewport(PIPE.DefaultViewport());
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        draw();
        std::vector<int> out;
        for (const auto& [x, y] : points) {
            const D3DCOLOR c = Pixel(x, y);
            out.push_back(int(std::max({c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu})));
        }
        PIPE.EndFrame();
        return out;
    }
};

// The display type puts the car's 320 x 320 picture at (100, 50): its centre is (260, 210).
TEST_F(Vehicle3dPicture, TheCarIsDrawnAtItsPlaceWithItsOpacityAndTheStatesComeBack)
{
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context";
    WriteLooseCar();
    vlUiAsyncIo loader({"car"}, false);
    uiRef<vlUiVehicle3d> second(new vlUiVehicle3d("More", 4));
    ShowCar(0.0f, 0.0f);
    vlUiVehicle3d::DisplayType& type = view->GetDisplayType(0);
    type.PosX = 100;
    type.PosY = 50;
    type.Width = 320;
    type.AmbientLight[0] = type.AmbientLight[1] = type.AmbientLight[2] = 1.0f;
    const std::vector<std::pair<int, int>> points = {{260, 210}, {105, 55}, {500, 210}};

    // States of the frame's own, which the icon must leave as it found them.
    gfxRenderStateRecord after;
    float                cameraZ = 0.0f;
    const std::vector<int> full = DrawnAt(points, [&] {
        gfxSetZFunc(D3DCMP_LESS);
        gfxSetBlendMode(gfxBlendAdd, 0);
        gfxSetLighting(false);
        Matrix44 camera;
        camera.Identity();
        camera.m[3][2] = 7.0f;
        gfxSetCameraMatrix44(camera);
        view->RenderIcon(0, 1.0f, true);
        after = gfxState();
        cameraZ = gfxTransforms().camera.m[3][2];
    });
    EXPECT_GT(full[0], 100);   // the car
    EXPECT_EQ(full[1], 0);     // the target's clear colour is transparent
    EXPECT_EQ(full[2], 0);     // right of the picture
    EXPECT_EQ(after.zFunc, DWORD(D3DCMP_LESSEQUAL));   // not always-pass: less-or-equal
    EXPECT_EQ(after.blendMode, gfxBlendAdd);
    EXPECT_FALSE(after.lighting);
    EXPECT_EQ(cameraZ, 7.0f);

    const std::vector<int> half = DrawnAt(points, [&] { view->RenderIcon(0, 0.5f, true); });
    EXPECT_NEAR(half[0], full[0] / 2, 2);

    // The other view's going leaves this one drawing through the shared target.
    second->Destroy();
    second.Reset();
    EXPECT_EQ(DrawnAt(points, [&] { view->RenderIcon(0, 1.0f, true); }), full);

    // With the menus' smoke mirrored into the reflection the car still shows.
    uiRef<vlUiSmoke> smoke(new vlUiSmoke("Smoke", 0));
    fixture.root->Build();
    view->smokeName = "Smoke";
    EXPECT_GT(DrawnAt(points, [&] { view->RenderIcon(0, 1.0f, true); })[0], 100);
    smoke->Destroy();
}

} // namespace

// A car in stealth seen from its own player's view and from another's: the player keeps the
// headlight cone of pass 256 and the lamp glows of pass 64, no one else sees them. A car its own camera hides casts no ground
// shadow in its player's view; another hidden car still does.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/tests/EffectsView.h"
#include "racing/vlrace/players/Player.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/direct3d9/Recorder.h"

#include <cstring>

namespace {

using CarStealthTest = GameCarFixture;

TEST_F(CarStealthTest, OnlyItsOwnPlayerKeepsTheHeadlightConeAndTheGlowsOfACarInStealth)
{
    WriteFile("geometry/vp_civica_tlight0.mtx", PivotBytes({0.6f, 0.8f, 2.1f}));
    vlCarModel& own = *PlayerWithView().GetCar()->GetCarModel();
    BuildCar();
    // The second car built is player 1's: another car in player 0's view.
    vlCarModel& other = *BuildCar("vp_civica").GetCarModel();
    ASSERT_FALSE(vlSpotlight::ShadersAvailable());
    const auto queues = [](vlCarModel& model) {
        model.Draw(kCarPassProjection);
        const int queued = vlSpotlight::QueuedCount();
        vlSpotlight::DrawQueuedCones();
        return queued;
    };
    for (vlCarModel* model : {&own, &other}) {
        model->headlights = false;
        EXPECT_EQ(queues(*model), 0);
        model->headlights = true;
        EXPECT_EQ(queues(*model), 1);
        model->stealth = true;
    }
    EXPECT_EQ(queues(own), 1);
    EXPECT_EQ(queues(other), 0);

    // The glows go through the immediate-mode vertex ring that a frame's pipeline makes.
    vglSetFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 2, 1024);
    const auto glows = [](vlCarModel& model) {
        const Vector3& at = model.GetPosition();
        SetEffectsView(640, 480, {at.x, at.y + 2.0f, at.z + 10.0f});
        d3dGetRecorder().Start();
        model.Draw(kCarPassLights);
        d3dGetRecorder().Stop();
        int draws = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            draws += std::strcmp(call.name, "DrawPrimitive") == 0;
        return draws;
    };
    EXPECT_GT(glows(own), 0);
    EXPECT_EQ(glows(other), 0);
    other.stealth = false;
    EXPECT_GT(glows(other), 0);
    vglShutdown();
}

TEST_F(CarStealthTest, ACarItsOwnCameraHidesCastsNoGroundShadowInItsPlayersView)
{
    // A fresh model table: earlier tests' cars found no shadow model of this name.
    gfxModelInitTable();
    ModelText shadow;
    shadow.Position(0, 0, 0).Position(1, 0, 0).Position(0, 0, 1).Material("shadow", 1);
    shadow.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    WriteFile("model/vp_civica_shadow_l.mod", shadow.Text());
    vlCar&      ownCar = *PlayerWithView().GetCar();
    vlCarModel& own = *ownCar.GetCarModel();
    BuildCar();
    vlCarModel& other = *BuildCar("vp_civica").GetCarModel();
    GameFrames(10);
    const auto shadowDraws = [](vlCarModel& model) {
        model.Update();
        const Vector3& at = model.GetPosition();
        SetEffectsView(640, 480, {at.x, at.y + 2.0f, at.z + 10.0f});
        model.Draw(kCarPassGlows);
        d3dGetRecorder().Start();
        model.Draw(kCarPassShadows);
        d3dGetRecorder().Stop();
        int draws = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            draws += std::strncmp(call.name, "DrawPrimitive", 13) == 0 || std::strncmp(call.name, "DrawIndexedPrimitive", 20) == 0;
        return draws;
    };
    // Seen from behind, not from inside.
    own.visibleToOwnPlayer = 1;
    ASSERT_GT(shadowDraws(own), 0);
    const int otherShadow = shadowDraws(other);
    ASSERT_GT(otherShadow, 0);
    own.visibleToOwnPlayer = 0;
    EXPECT_EQ(shadowDraws(own), 0);
    own.visibleToOwnPlayer = 1;
    own.visible = 0;
    EXPECT_EQ(shadowDraws(own), 0);
    other.visible = 0;
    other.visibleToOwnPlayer = 0;
    EXPECT_EQ(shadowDraws(other), otherShadow);
}

} // namespace

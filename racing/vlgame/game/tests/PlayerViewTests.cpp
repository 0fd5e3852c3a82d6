// The players' cameras in the running game: the race layer's player 0 gets a camera set, the
// race frame steps it and the game's draw hands its chase camera's matrix and projection to the
// device every frame, and draws the effects that the city layer's managers hold in its view:
// particles and tracks, the rain, glass panes and software particles under the headlight, and the
// pane of a glass prop that the car breaks.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/impacts/GlassManager.h"
#include "racing/vleffects/impacts/GlassPane.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"
#include "racing/zel/src/gfx/view/CubeMapReflection.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/particles/PtxSystem.h"
#include "racing/zel/src/particles/Track.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/Recorder.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class PlayerView : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Begun, as in the game: the draw's effects write into the immediate-mode ring.
        ASSERT_TRUE(PIPE.Begin());
        begun = true;
        phArchetype::SetRefCounting(true);
        vlResourceLoader::Destroy();
        vlGame::GetInstance()->Init();
    }
    void TearDown() override
    {
        d3dGetRecorder().Stop();
        WorldTest::TearDown();
        phArchetype::SetRefCounting(false);
    }
    void FirstPlayerViews()
    {
        vlPlayerConfig& first = VLCONFIG.mRaceConfig.mPlayers[0];
        first.mLocalController = first.mView = first.mSettingsSlot = 0;
    }
    // The city's only prop: a crate-sized window 20 m ahead of a car at (40, 1, 0) facing -z,
    // its 2 x 2 pane 1.5 m above the prop, facing -z.
    void WriteWindowProp()
    {
        ModelText pane;
        pane.Position(-1, 0.5f, 0).Position(-1, 2.5f, 0).Position(1, 2.5f, 0).Position(1, 0.5f, 0);
        pane.Tex(0, 0).Tex(0, 1).Tex(1, 1).Tex(1, 0).Material("glass", 1, "fx_glass");
        pane.Packet(RigidPacket(4, 2, "tri 0 1 2\ntri 0 2 3\n"));
        Write(std::string("model/window_glass_0.") + gfxModelExtension, pane.Text());
        Write("bound/window.bnd", "version: 1.10\ntype: box\nsize: 1 1 1\n");
        Write("tune/phys/window.phys", "version: 100\ntype: BREAK\nmass: 20\n");
        Write("city/testphysics/testphysics.prop",
              "prop_count: 1 fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 1\n"
              "prop_template window { animation: 0 numparts: 1 part 0 { name: window_glass offset: 0 0 0 } }\n"
              "prop 0 { matrix { 1 0 0 0 1 0 0 0 1 40 0.5 -20 } prop_template: window }\n");
    }
    static int Count(const char* name, std::uint64_t state)
    {
        int n = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            n += std::strcmp(call.name, name) == 0 && call.args[0] == state;
        return n;
    }
};

TEST_F(PlayerView, ChaseThreeFollowsACarAtTwentyThroughTheFrameLoop)
{
    // Player 0 plays here with the whole screen, as the command line's defaults have it.
    FirstPlayerViews();
    VLCONFIG.mPlayerSettings.SetDefaultCamera(0, vlPlayerCamera::kChase3);
    EnterGame();
    vlPlayer* player = vlGetPlayer(0);
    ASSERT_NE(player, nullptr);
    vlPlayerCamera* cameras = player->GetCamera();
    ASSERT_NE(cameras, nullptr);
    ASSERT_NE(cameras->Viewport(), nullptr);
    auto& chase = static_cast<vlChaseCS&>(cameras->GetCamera(vlPlayerCamera::kChase3));
    ASSERT_EQ(cameras->View().current, &chase);

    // Clear of the crates: 20 m to the side, driving 200 m along -z.
    vlCarSim& sim = *player->GetCar()->GetCarSim();
    Matrix34  start;
    start.Identity();
    start.d.Set(20.0f, 1.0f, 190.0f);
    sim.SetMatrix(start);
    for (int frame = 0; frame < 600; ++frame) {
        phRigidBody& body = *sim.GetBody();
        body.SetVelocity(-body.GetMatrix().c * 20.0f);
        d3dGetRecorder().Start();
        Frame();
        vlGame::GetInstance()->Draw();
        ASSERT_EQ(cameras->View().current, &chase) << frame;

        const Matrix34& car = *player->GetCar()->GetMatrix();
        ASSERT_GT((chase.matrix.d - car.d).Dot(car.c), 1.0f) << frame;
        const float distance = (chase.matrix.d - chase.lookPoint).Mag();
        ASSERT_GE(distance, chase.MinDist - 1e-3f) << frame;
        ASSERT_LE(distance, chase.MaxDist + 1e-3f) << frame;
        ASSERT_GE(chase.goal.d.y, chase.lookPoint.y) << frame;

        // The device got the camera (as its inverse, the view) and the projection this frame.
        ASSERT_GE(Count("SetTransform", D3DTS_VIEW), 1) << frame;
        ASSERT_GE(Count("SetTransform", D3DTS_PROJECTION), 1) << frame;
        const D3DMATRIX& view = d3dGetTransform(PIPE.Device(), D3DTS_VIEW);
        // The view's translation row is -d times the camera's rotation transposed.
        ASSERT_NEAR(view.m[3][0], -chase.matrix.d.Dot(chase.matrix.a), 1e-2f) << frame;
        ASSERT_NEAR(view.m[3][2], -chase.matrix.d.Dot(chase.matrix.c), 1e-2f) << frame;
        const D3DMATRIX& projection = d3dGetTransform(PIPE.Device(), D3DTS_PROJECTION);
        ASSERT_NEAR(projection.m[1][1], 1.0f / std::tan(chase.CameraFOV * 0.008726646f), 1e-3f) << frame;
        ASSERT_NEAR(cameras->Viewport()->farZ, 2000.0f, 1e-3f);
    }
    EXPECT_NEAR(sim.GetSpeed(), 20.0f, 1.0f);
    EXPECT_LT(player->GetCar()->GetMatrix()->d.z, 0.0f);
    Manager().UnloadAll();
}

TEST_F(PlayerView, EffectsOfTheCityLayerDrawInThePlayersView)
{
    FirstPlayerViews();
    Write("puff.ptx", "type: a\nptx {\nLife 1\nRate 30\nNumInitialParticles 64\n}\n");
    EnterGame();
    ASSERT_NE(vlGetPlayer(0), nullptr);
    vlSwPtxManager* manager = vlSwPtxManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(fxTrackList::GetInstance(), nullptr);
    swPtxSystem* puff = manager->CreateSystem("puff", 0);
    ASSERT_NE(puff, nullptr);
    fxTrack track;
    track.Init(0.5f, 32);
    for (int i = 0; i < 7; ++i)
        track.AddPoint({0.5f * float(i), 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, fxTrackTireTexture);

    // The game frame updates the system (23 live after 45 steps of 1/60 s); the draw that
    // follows sends its one list of 23 six-vertex quads, and the track's strip.
    for (int frame = 0; frame < 45; ++frame)
        Frame();
    EXPECT_EQ(puff->LiveCount(), 23);
    d3dGetRecorder().Start();
    vlGame::GetInstance()->Draw();
    d3dGetRecorder().Stop();
    std::vector<std::uint64_t> lists;
    int                        strips = 0;
    for (const d3dCall& call : d3dGetRecorder().Calls()) {
        if (std::strcmp(call.name, "DrawPrimitive") != 0)
            continue;
        if (call.args[0] == D3DPT_TRIANGLELIST)
            lists.push_back(call.args[2] * 3);
        strips += call.args[0] == D3DPT_TRIANGLESTRIP;
    }
    EXPECT_EQ(lists, std::vector<std::uint64_t>{138}) << d3dGetRecorder().Dump();
    EXPECT_EQ(strips, 1);
    Manager().UnloadAll();
}

TEST_F(PlayerView, GlassAndParticlesDrawUnderTheHeadlight)
{
    FirstPlayerViews();
    WriteWindowProp();
    Write("puff.ptx", "type: a\nptx {\nLife 1\nRate 30\nNumInitialParticles 64\n}\n");
    EnterGame();
    ASSERT_NE(vlGetPlayer(0), nullptr);
    ASSERT_TRUE(vlSpotlight::ShadersAvailable());
    ASSERT_NE(vlSwPtxManager::GetInstance()->CreateSystem("puff", 0), nullptr);
    Matrix34 start;
    start.Identity();
    start.d.Set(40.0f, 1.0f, 0.0f);
    vlGetPlayer(0)->GetCar()->GetCarSim()->SetMatrix(start);
    for (int frame = 0; frame < 45; ++frame)
        Frame();
    d3dGetRecorder().Start();
    vlGame::GetInstance()->Draw();
    d3dGetRecorder().Stop();
    // The pane's strip and the particles' list, each drawn with the headlight's pixel program.
    const IDirect3DPixelShader9* pixel = nullptr;
    std::vector<std::uint64_t>   lit;
    for (const d3dCall& call : d3dGetRecorder().Calls()) {
        if (std::strcmp(call.name, "SetPixelShader") == 0)
            pixel = reinterpret_cast<const IDirect3DPixelShader9*>(call.args[0]);
        else if (std::strcmp(call.name, "DrawPrimitive") == 0 && pixel && pixel->program == d3dProgramProjectedMask)
            lit.push_back(call.args[0]);
    }
    EXPECT_EQ(lit, (std::vector<std::uint64_t>{D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLELIST})) << d3dGetRecorder().Dump();
    EXPECT_EQ(vlSpotlight::ProjectionMode(), vlSpotlight::kModeNone);
    Manager().UnloadAll();
}

}   // namespace

TEST_F(PlayerView, RainFallsAheadOfThePlayerUnderItsHeadlightThroughTheFrameLoop)
{
    FirstPlayerViews();
    VLCONFIG.mRaceConfig.mWeather = kWeatherRainy;
    EnterGame();
    vlPlayer* player = vlGetPlayer(0);
    ASSERT_NE(player, nullptr);
    vlRain* rain = player->GetRain();
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(vlRain::CurrentActive());
    ASSERT_TRUE(vlSpotlight::ShadersAvailable());   // made with the city layer
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        d3dGetRecorder().Start();
        vlGame::GetInstance()->Draw();
        d3dGetRecorder().Stop();
        // The view's world was bracketed: the projection's pixel shader was set and taken off.
        ASSERT_GE(d3dGetRecorder().Count("SetPixelShader"), 2) << frame;
        ASSERT_EQ(vlSpotlight::ProjectionMode(), vlSpotlight::kModeNone) << frame;
    }
    // The car stands (it settles on its wheels, hence the tolerance): drops spawn 10 ahead of
    // the camera.
    EXPECT_GT(rain->NextDrop(), 0);
    const Matrix34& camera = player->GetCamera()->View().current->matrix;
    if (!rain->Covered()) {
        EXPECT_NEAR(rain->SpawnCentre().x, camera.d.x - 10.0f * camera.c.x, 0.05f);
        EXPECT_NEAR(rain->SpawnCentre().z, camera.d.z - 10.0f * camera.c.z, 0.05f);
    }
    // The pattern matrix follows the player's own headlight: it was built this view.
    EXPECT_NE(vlSpotlight::PatternMatrix().m[2][3], 0.0f);
    Manager().UnloadAll();
    VLCONFIG.mRaceConfig.mWeather = kWeatherClear;
}

TEST_F(PlayerView, CarBodyDrawsUnderTheHeadlightAndTheReflectionThroughTheFrameLoop)
{
    // The player's car has a body: the view's draw brackets it for car bodies, so it is drawn
    // with the headlight vertex program and the car pixel program, with its own paint texture,
    // and the bracket is undone; so is its reflection. The view clears its colour and depth before it draws anything.
    FirstPlayerViews();
    // Four times as wide as high, which nothing else drawn here is (the texture quality may
    // scale it down).
    std::string paint("\0\0\2\0\0\0\0\0\0\0\0\0\x20\0\x08\0\x20\x08", 18);
    paint.append(32 * 8 * 4, '\x7f');
    Write(std::string(gfxTextureFolderName()) + "/bodypaint.tga", paint);
    ModelText body;
    body.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Tex(0, 0).Tex(1, 0).Tex(0, 1).Material("paint", 1,
                                                                                                        "bodypaint");
    body.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    // Under the extension the program's configuration chose.
    Write(std::string("model/") + kTestPhysicsCar + "_body_h." + gfxModelExtension, body.Text());
    EnterGame();
    ASSERT_NE(vlGetPlayer(0), nullptr);
    ASSERT_TRUE(vlSpotlight::ShadersAvailable());   // made with the city layer
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        d3dGetRecorder().Start();
        vlGame::GetInstance()->Draw();
        d3dGetRecorder().Stop();
        // The shaders each draw ran with (all of them live as long as the city).
        const IDirect3DVertexShader9* vertex = nullptr;
        const IDirect3DPixelShader9*  pixel = nullptr;
        IDirect3DTexture9*            stage0 = nullptr;
        int                           bodies = 0, painted = 0, draws = 0;
        bool                          clearedFirst = false;
        for (const d3dCall& call : d3dGetRecorder().Calls()) {
            if (std::strcmp(call.name, "SetVertexShader") == 0)
                vertex = reinterpret_cast<const IDirect3DVertexShader9*>(call.args[0]);
            else if (std::strcmp(call.name, "SetPixelShader") == 0)
                pixel = reinterpret_cast<const IDirect3DPixelShader9*>(call.args[0]);
            else if (std::strcmp(call.name, "SetTexture") == 0 && call.args[0] == 0)
                stage0 = reinterpret_cast<IDirect3DTexture9*>(call.args[1]);
            else if (std::strcmp(call.name, "Clear") == 0 && draws == 0)
                clearedFirst = clearedFirst || (call.args[0] & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER)) ==
                                                   (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
            else if (std::strncmp(call.name, "Draw", 4) == 0 && ++draws && vertex && pixel &&
                     vertex->program == d3dProgramFresnelHeadlights && pixel->program == d3dProgramProjectedMaskCar) {
                ++bodies;
                D3DSURFACE_DESC desc{};
                painted += stage0 && stage0->GetLevelDesc(0, &desc) == D3D_OK && desc.Width == 4 * desc.Height;
            }
        }
        EXPECT_TRUE(clearedFirst) << frame << "\n" << d3dGetRecorder().Dump();
        // Once on the car and once mirrored in the ground under it.
        EXPECT_EQ(bodies, 2) << frame << "\n" << d3dGetRecorder().Dump();
        EXPECT_EQ(painted, 2) << frame << "\n" << d3dGetRecorder().Dump();
        EXPECT_EQ(vlSpotlight::ProjectionMode(), vlSpotlight::kModeNone) << frame;
        EXPECT_FALSE(gfxCubeMapReflectionOn()) << frame;
    }
    Manager().UnloadAll();
}

TEST_F(PlayerView, ACarDrivenIntoAGlassPropShattersItsPaneThroughTheFrameLoop)
{
    FirstPlayerViews();
    WriteWindowProp();
    EnterGame();
    vlPlayer* player = vlGetPlayer(0);
    ASSERT_NE(player, nullptr);
    vlBangerManager* props = vlBangerManager::GetInstance();
    ASSERT_NE(props, nullptr);
    ASSERT_EQ(props->DynamicCount(), 1) << console;
    const vlBanger&    prop = props->Dynamic(0);
    ASSERT_NE(prop.glass, nullptr) << console;
    const vlGlassPane* pane = vlGlassManager::GetInstance()->FindPane(&prop);
    ASSERT_NE(pane, nullptr);
    const auto shardLists = [] {
        d3dGetRecorder().Start();
        vlGame::GetInstance()->Draw();
        d3dGetRecorder().Stop();
        int lists = 0;   // 120 shards of two triangles in one list
        for (const d3dCall& call : d3dGetRecorder().Calls())
            lists += std::strcmp(call.name, "DrawPrimitive") == 0 && call.args[0] == D3DPT_TRIANGLELIST &&
                     call.args[2] == 2 * vlGlassPane::kShardsPerSlot;
        return lists;
    };

    vlCarSim& sim = *player->GetCar()->GetCarSim();
    Matrix34  start;
    start.Identity();
    start.d.Set(40.0f, 1.0f, 0.0f);
    sim.SetMatrix(start);
    for (int frame = 0; frame < 120 && !prop.IsBroken(); ++frame) {
        phRigidBody& body = *sim.GetBody();
        body.SetVelocity(-body.GetMatrix().c * 20.0f);
        Frame();
    }
    ASSERT_TRUE(prop.IsBroken());
    EXPECT_EQ(vlGlassPane::ShardCount(pane->GetSlot()), vlGlassPane::kShardsPerSlot);
    EXPECT_EQ(pane->shatterRadius, 1.5f);         // from the car's hit
    EXPECT_LT(pane->impactVelocity.z, -5.0f);     // with the car's push along -z
    Frame();
    EXPECT_EQ(shardLists(), 1);
    // The shards are gone three seconds after the break.
    for (int frame = 0; frame < 190; ++frame)
        Frame();
    EXPECT_GT(prop.TimeSinceBreak(), vlGlassPane::kLifeSeconds);
    EXPECT_EQ(shardLists(), 0);
    Manager().UnloadAll();
}

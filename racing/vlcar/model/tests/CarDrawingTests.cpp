// Drawing a car in the car passes: the level of detail by distance (level 0 in a replay), the
// body of every level from the one body there is, the 500 m limit, the right wheels turned to
// face out, stealth, the reflection shaders of the device a body is drawn on, the suspension
// limits' checks, the shared list of model types and the panels that fly off an exploded car
// (thrown alike under the replay's seed), the tune values' checks, the resources all cars share
// and the icon and name label floating over a car, and the brake discs' heat.

#include "racing/vleffects/tests/GameCarEffectsTest.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"

#include "racing/vlai/car/CarFactory.h"
#include "racing/vlcar/icons/CarLabel.h"
#include "racing/vlcar/icons/CarModelShared.h"
#include "racing/vlcar/icons/IconGlobal.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/lights/Glow.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/texture/tests/GreyTarga.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <bit>

#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace {

class CarDrawingTest : public GameCarEffectsTest {
protected:
    void SetUp() override
    {
        GameCarEffectsTest::SetUp();
        gfxModelInitTable();
        // The test car: its low body and one wheel model for each pair.
        for (const char* part : {"vp_test_body_l", "vp_test_whl0_l", "vp_test_whl2_l"})
            WritePart(part);
    }
    // A one-triangle part, with its texture when one is named.
    void WritePart(const std::string& name, const std::string& texture = "")
    {
        ModelText text;
        text.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("paint", 1, texture);
        text.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
        WriteFile("model/" + name + ".mod", text.Text());
    }
    // A 2 x 2 grey Targa.
    void WriteTexture(const std::string& name)
    {
        WriteFile("texture/" + name + ".tga", GreyTarga2x2());
    }
    // The camera `distance` behind the car, looking at it.
    static void CameraBehind(const vlCarModel& model, float distance)
    {
        const Vector3& at = model.GetPosition();
        SetEffectsView(640, 480, {at.x, at.y, at.z + distance});
    }
    // Draw calls of one frame's pass 1 (which chooses the level) and then `pass`.
    static int PassDraws(vlCarModel& model, int pass)
    {
        model.Draw(kCarPassGlows);
        return Draws([&] { model.Draw(pass); });
    }
    static int ModelDraws(const char* name)
    {
        gfxModel* part = gfxModel::Get(name);
        const int draws = part ? Draws([&] { part->Draw(part->shaders); }) : -1;
        gfxModel::Release(part);
        return draws;
    }
};

TEST_F(CarDrawingTest, TheLevelFollowsTheDistanceExceptInAReplay)
{
    vlCarModel&     model = *BuildCar().GetCarModel();
    const vlCarSim& sim = *gameCars.back()->GetCarSim();
    const Vector3&  at = model.GetPosition();
    const struct {
        float distance;
        int   level;
    } kCases[] = {{sim.Medium_Lod + 4.0f, 0}, {sim.Medium_Lod + 4.5f, 1}, {sim.Low_Lod + 4.0f, 2},
                  {sim.Very_Low_Lod + 3.5f, 2}, {sim.Very_Low_Lod + 4.0f, 3}};
    for (const auto& c : kCases)
        EXPECT_EQ(model.ChooseLod({at.x, at.y, at.z + c.distance}), c.level) << c.distance;

    std::uint8_t recorded[] = {'R', 'P', 'Y', '0', 0, 0, 0, 0};
    ASSERT_TRUE(datReplay::StartPlaying(recorded, sizeof recorded));
    EXPECT_EQ(model.ChooseLod({at.x, at.y, at.z + sim.Very_Low_Lod + 10.0f}), 0);
    datReplay::Stop();
}

TEST_F(CarDrawingTest, EveryLevelDrawsTheLowBodyAndLevelsUpToTwoTheWheels)
{
    vlCarModel&     model = *BuildCar().GetCarModel();
    const vlCarSim& sim = *gameCars.back()->GetCarSim();
    const int       body = ModelDraws("vp_test_body_l");
    const int       wheel = ModelDraws("vp_test_whl0_l");
    ASSERT_GT(body, 0);
    ASSERT_GT(wheel, 0);
    const struct {
        float distance;
        int   level;
    } kCases[] = {{sim.Medium_Lod, 0}, {sim.Low_Lod, 1}, {sim.Very_Low_Lod, 2}, {sim.Very_Low_Lod + 4.0f, 3}};
    for (const auto& c : kCases) {
        CameraBehind(model, c.distance);
        const int draws = PassDraws(model, kCarPassBody);
        EXPECT_EQ(model.Lod(), c.level) << c.distance;
        EXPECT_EQ(draws, body + (c.level <= 2 ? 4 * wheel : 0)) << "level " << c.level;
    }
}

TEST_F(CarDrawingTest, TheDriverEngineAndSuspensionPartsLoadAndTheEngineAndDriverDraw)
{
    const char* const parts[] = {"vp_test_shock0_h", "vp_test_shock3_h", "vp_test_arm1_h", "vp_test_axle0_h",
                                 "vp_test_axle1_h", "vp_test_engine_h", "vp_test_driver_h", "vp_test_body_one_m"};
    for (const char* part : parts)
        WritePart(part);
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    ASSERT_NE(car.GetDriver(), nullptr);
    // The player's car, with every level of its own: the parts it has, none of those it lacks.
    const vlCarModelType& type = model.Type();
    EXPECT_NE(type.Shock(0), nullptr);
    EXPECT_NE(type.Shock(3), nullptr);
    EXPECT_EQ(type.Shock(1), nullptr);
    EXPECT_NE(type.Arm(1), nullptr);
    EXPECT_EQ(type.Arm(0), nullptr);
    EXPECT_NE(type.Axle(0), nullptr);
    EXPECT_NE(type.Axle(1), nullptr);
    EXPECT_NE(type.Engine(), nullptr);
    EXPECT_NE(type.Driver(0), nullptr);   // no medium driver: the high one is looked up
    EXPECT_EQ(type.Driver(1), nullptr);
    EXPECT_EQ(type.Shock(4), nullptr);
    EXPECT_EQ(type.Axle(2), nullptr);

    const vlCarSim& sim = *car.GetCarSim();
    const int       part = ModelDraws("vp_test_engine_h");
    ASSERT_GT(part, 0);
    const auto bodyPass = [&](float distance) {
        CameraBehind(model, distance);
        return PassDraws(model, kCarPassBody);
    };
    // The engine comes and goes with the two nearest levels.
    const int own[3] = {bodyPass(sim.Medium_Lod), bodyPass(sim.Low_Lod), bodyPass(sim.Very_Low_Lod)};
    EXPECT_EQ(own[1] - own[2], part);
    // An opponent's car, with its one-piece body: at the nearest level its driver is drawn too,
    // which the player's car, without that body, does not draw.
    model.Setup(car.GetCarSim(), "vp_test", false, false);
    ASSERT_NE(model.Type().OnePieceBody(), nullptr);
    const int opponent[2] = {bodyPass(sim.Medium_Lod), bodyPass(sim.Low_Lod)};
    EXPECT_EQ((opponent[0] - opponent[1]) - (own[0] - own[1]), part);
}

TEST(BrakeHeat, BrakingAbove10HeatsTheDiscsWhichCoolFasterAtOrBelow5)
{
    const struct {
        float heat, brake, speed, next;
    } kCases[] = {
        {0.0f, 1.0f, 20.0f, 0.012f},  {0.995f, 1.0f, 20.0f, 1.0f},  {0.5f, 0.5f, 10.01f, 0.506f},
        {0.5f, 1.0f, 10.0f, 0.4988f}, {0.5f, 0.0f, 20.0f, 0.4988f}, {0.5f, 0.0f, 5.0f, 0.495f},
        {0.003f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(vlCarModel::NextBrakeHeat(c.heat, c.brake, c.speed), c.next, 1e-6f)
            << c.heat << ' ' << c.brake << ' ' << c.speed;
}

TEST_F(CarDrawingTest, ACarIsDrawnUpTo500Metres)
{
    vlCarModel& model = *BuildCar().GetCarModel();
    CameraBehind(model, 500.0f);
    EXPECT_GT(PassDraws(model, kCarPassBody), 0);
    CameraBehind(model, 500.01f);
    EXPECT_EQ(PassDraws(model, kCarPassBody), 0);
}

TEST_F(CarDrawingTest, StealthHidesTheBodyAndWheels)
{
    vlCarModel& model = *BuildCar().GetCarModel();
    CameraBehind(model, 10.0f);
    model.stealth = true;
    EXPECT_EQ(PassDraws(model, kCarPassBody), 0);
    model.stealth = false;
    model.visible = 0;
    EXPECT_EQ(PassDraws(model, kCarPassBody), 0);
}

// A car body drawn before any headlight projection exists reflects with the fresnel shaders
// of the device it is drawn on, not with those of a device gone before it (the memory one of
// the fixture, which a car mode of the projection left as the default).
TEST_F(CarDrawingTest, ABodyDrawnOnANewDeviceReflectsWithThatDevicesShaders)
{
    vlSpotlight::BeginProjection(vlSpotlight::kModeCar);
    vlSpotlight::EndProjection();
    PIPE.End();
    PIPE.Shutdown();
    ASSERT_TRUE(d3dSelectDriver("gl"));
    ASSERT_TRUE(PIPE.Init());
    ASSERT_TRUE(PIPE.Begin());
    vlCarModel& model = *BuildCar().GetCarModel();
    CameraBehind(model, 10.0f);
    model.Draw(kCarPassGlows);
    d3dGetRecorder().Start();
    model.Draw(kCarPassBody);
    d3dGetRecorder().Stop();
    if (!PIPE.PixelShader11())
        GTEST_SKIP() << "the device offers no pixel shader 1.1: bodies reflect without shaders";
    std::vector<std::uint64_t> vertexShaders;
    for (const d3dCall& call : d3dGetRecorder().Calls())
        if (std::strcmp(call.name, "SetVertexShader") == 0 && call.args[0] != 0)
            vertexShaders.push_back(call.args[0]);
    const auto fresnel = reinterpret_cast<std::uintptr_t>(gfxShaders().cubeMapFresnelShader);
    ASSERT_NE(fresnel, 0u);
    EXPECT_EQ(vertexShaders, std::vector<std::uint64_t>(vertexShaders.size(), fresnel));
    EXPECT_FALSE(vertexShaders.empty());
}

TEST_F(CarDrawingTest, RightWheelsOfAFourWheelerTurnAboutTheirUpAxis)
{
    vlCarModel&     model = *BuildCar().GetCarModel();
    const vlCarSim& sim = *gameCars.back()->GetCarSim();
    ASSERT_EQ(sim.GetNumWheels(), 4);
    for (int wheel = 0; wheel < 4; ++wheel) {
        // Level 2 does not spin the wheel: only the turn is left.
        const Matrix34& simulated = sim.GetWheel(wheel).GetMatrix();
        const Matrix34  drawn = model.WheelPlacement(wheel, 2);
        const float     side = wheel % 2 == 1 ? -1.0f : 1.0f;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((&drawn.a.x)[k], side * (&simulated.a.x)[k], 1e-5f) << "wheel " << wheel;
            EXPECT_NEAR((&drawn.b.x)[k], (&simulated.b.x)[k], 1e-5f) << "wheel " << wheel;
            EXPECT_NEAR((&drawn.c.x)[k], side * (&simulated.c.x)[k], 1e-5f) << "wheel " << wheel;
        }
        EXPECT_NEAR(drawn.d.Dist2(simulated.d), 0.0f, 1e-8f) << "wheel " << wheel;
    }
}

TEST_F(CarDrawingTest, SwitchingTheLightsOnFlipsTheCopLightsAndResetLightsEveryHalf)
{
    vlCarModel& model = *BuildCar().GetCarModel();
    EXPECT_EQ(model.lightFlags, vlCarModel::kAllLights);
    model.SetLightFlag(2, false);
    EXPECT_EQ(model.lightFlags, 13);
    model.SetLightFlag(1024, true);
    EXPECT_EQ(model.lightFlags, 1024 + 13);
    model.stealth = true;
    model.Reset();
    EXPECT_EQ(model.lightFlags, vlCarModel::kAllLights);
    EXPECT_FALSE(model.stealth);

    const struct {
        bool on;
        bool copLights;
    } kSteps[] = {{true, true}, {true, true}, {false, true}, {false, true}, {true, false}};
    for (const auto& step : kSteps) {
        model.SetHeadlights(step.on);
        EXPECT_EQ(model.headlights, step.on);
        EXPECT_EQ(model.copLightsOn, step.copLights);
    }
}

TEST_F(CarDrawingTest, TheLightPartsSitAtTheirLocatorsThePoliceLightsFlashAndTurnAndTheBrakeLightsFollow)
{
    const Vector3 copLights[2] = {{-0.3f, 1.4f, 0.0f}, {0.3f, 1.4f, 0.0f}};
    for (int i = 0; i < 2; ++i) {
        WriteFile("geometry/vp_test_coplightgeom" + std::to_string(i) + ".mtx", PivotBytes(copLights[i]));
        WritePart("vp_test_coplightgeom" + std::to_string(i) + "_h");
    }
    WriteFile("geometry/vp_test_tlightgeom0.mtx", PivotBytes({0.6f, 0.8f, 2.1f}));
    WritePart("vp_test_tlightgeom0_h");
    // A rear police light without its model keeps its place and is not drawn.
    WriteFile("geometry/vp_test_coplightrear0.mtx", PivotBytes({0.0f, 1.0f, 2.0f}));
    vlCar&                car = BuildCar();
    vlCarModel&           model = *car.GetCarModel();
    const vlCarModelType& type = model.Type();
    ASSERT_EQ(type.Lights(vlCarModelType::kCopLights).size(), 2u);
    ASSERT_EQ(type.Lights(vlCarModelType::kTaillights).size(), 1u);
    ASSERT_EQ(type.Lights(vlCarModelType::kRearCopLights).size(), 1u);
    EXPECT_EQ(type.Lights(vlCarModelType::kRearCopLights)[0].model, nullptr);
    EXPECT_TRUE(type.Lights(vlCarModelType::kHeadlights).empty());
    // The second police light faces a quarter turn from the first, at its own locator.
    const Matrix34& second = type.Lights(vlCarModelType::kCopLights)[1].at;
    EXPECT_NEAR(second.a.x, 0.0f, 1e-5f);
    EXPECT_NEAR(second.d.x, 0.3f, 1e-5f);
    EXPECT_NEAR(model.copLightMatrices[1].a.x, 0.0f, 1e-5f);

    // Lit, the police lights turn 1.5 rad and flash 0.9 of a light along each 0.1 s frame.
    model.copLightsOn = true;
    model.copLightPhase = -1.0f;
    for (int frame = 0; frame < 4; ++frame)
        model.Update();
    EXPECT_NEAR(model.copLightPhase, 2.6f, 1e-5f);
    EXPECT_NEAR(model.copLightMatrices[0].a.x, std::cos(6.0f), 1e-4f);
    CameraBehind(model, 10.0f);
    model.Draw(kCarPassLights);
    EXPECT_NEAR(model.copLightPhase, 2.6f, 1e-5f);
    model.Update();
    model.Draw(kCarPassLights);
    // Past two lights and one more: the flash starts again.
    EXPECT_EQ(model.copLightPhase, -1.0f);

    // The brake lights go 0.65 of the way each drawn frame; stealth draws no light geometry.
    car.GetCarSim()->brake = 1.0f;
    EXPECT_GT(PassDraws(model, kCarPassBody), 0);
    EXPECT_FLOAT_EQ(model.BrakeLights(), 0.65f);
    PassDraws(model, kCarPassBody);
    EXPECT_FLOAT_EQ(model.BrakeLights(), 0.8775f);
    model.stealth = true;
    EXPECT_EQ(PassDraws(model, kCarPassBody), 0);
}

TEST(CarLampGlows, TheLightFlagsLightHalfTheHeadlightGlowsEachFromTheFirstOrTheSecond)
{
    const struct {
        int           glows;
        std::uint16_t flags;
        int           first, count;
    } kCases[] = {{4, 3, 0, 4}, {4, 1, 0, 2}, {4, 2, 1, 2}, {4, 0, 1, 0}, {2, 2, 1, 1}, {3, 3, 0, 2},
                  {1, 3, 0, 0}, {0, 2, 1, 0}, {8, 15 | 1024, 0, 8}};
    for (const auto& c : kCases) {
        const vlCarModel::LitRun run = vlCarModel::LitHeadlights(c.glows, c.flags);
        EXPECT_EQ(run.first, c.first) << c.glows << " glows, flags " << c.flags;
        EXPECT_EQ(run.count, c.count) << c.glows << " glows, flags " << c.flags;
    }
}

TEST_F(CarDrawingTest, GlowsShineAtTheLampsTheFlagsLightAndNotInStealthOrBeyondTheirRange)
{
    for (int i = 0; i < 4; ++i)
        WriteFile("geometry/vp_test_hlightglow" + std::to_string(i) + ".mtx",
                  PivotBytes({i < 2 ? -0.6f : 0.6f, 0.7f, -2.0f - 0.1f * float(i)}));
    // The first glow's colour is its model's; the others have none and glow white.
    ModelText glowModel;
    glowModel.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("glow", 1, "", "diffuse", "1 0.5 0.25");
    glowModel.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    WriteFile("model/vp_test_hlightglow0_l.mod", glowModel.Text());
    WriteFile("geometry/vp_test_tlight0.mtx", PivotBytes({0.6f, 0.8f, 2.1f}));
    vlCar&                car = BuildCar();
    vlCarModel&           model = *car.GetCarModel();
    const vlCarModelType& type = model.Type();
    ASSERT_EQ(type.HeadlightGlows().size(), 4u);
    EXPECT_NEAR(type.HeadlightGlows()[2].d.x, 0.6f, 1e-5f);
    const Vector4& first = type.HeadlightGlowColours()[0];
    EXPECT_FLOAT_EQ(first.y, 0.5f);
    EXPECT_FLOAT_EQ(first.z, 0.25f);
    EXPECT_FLOAT_EQ(type.HeadlightGlowColours()[1].y, 1.0f);
    ASSERT_EQ(type.TaillightPoints().size(), 1u);
    EXPECT_NEAR(type.TaillightPoints()[0].z, 2.1f, 1e-5f);

    // The first pass: a sprite over every headlight glow and tail lamp; the glow pass: the lit
    // headlights' glows and the tail lamp's. The test car has no exhaust flames.
    model.reflectionEnabled = false;
    CameraBehind(model, 10.0f);
    model.lightFlags = vlCarModel::kAllLights;
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassGlows); }), 5);
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassLights); }), 5);
    model.lightFlags = 2;
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassLights); }), 3);
    // A missile in flight glows at its tail.
    model.FireMissile(false);
    ASSERT_TRUE(model.GetMissile().flying);
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassLights); }), 4);
    model.Reset();

    // Stealth hides the sprites, and another player's view its glows; so does an explosion.
    model.stealth = true;
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassGlows); }), 0);
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassLights); }), 0);
    model.stealth = false;
    // Beyond the glow range a car within the drawing range shows no glow.
    CameraBehind(model, vlGlow::Level().range + 10.0f);
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassGlows); }), 0);
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassLights); }), 0);
    CameraBehind(model, 10.0f);
    model.Type().SetAllPanelsDamaged();
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassLights); }), 0);
}

TEST(CarFeathers, TheAirBrakesOpenByTheBrakeOrTheSteeringAndTheFeathersAimBehindByTheThrottle)
{
    const struct {
        float throttle, steering, brake;
        float left, right;   // openings
        float reach;         // the aim points' third coordinate
    } kCases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 6.222f},     {0.0f, -0.3f, 0.1f, 0.6f, 0.2f, 6.222f},
        {0.0f, 0.8f, 0.0f, 0.0f, 1.0f, 6.222f},     {1.0f, 0.0f, 0.2f, 0.4f, 0.4f, 3.111f},
        {0.5f, -0.1f, 0.3f, 0.6f, 0.6f, 4.6665f},
    };
    for (const auto& c : kCases) {
        const vlCarModel::FeatherPose pose = vlCarModel::PoseFeathers(c.throttle, c.steering, c.brake);
        EXPECT_NEAR(pose.openings[0], c.left, 1e-5f) << c.steering << " " << c.brake;
        EXPECT_NEAR(pose.openings[1], c.right, 1e-5f) << c.steering << " " << c.brake;
        EXPECT_NEAR(pose.aims[0].x, 0.5f * c.steering - 0.319f, 1e-5f);
        EXPECT_NEAR(pose.aims[1].x, 0.5f * c.steering + 0.319f, 1e-5f);
        EXPECT_NEAR(pose.aims[1].y, 0.721f, 1e-5f);
        EXPECT_NEAR(pose.aims[0].z, c.reach, 1e-4f);
    }
}

TEST_F(CarDrawingTest, ACarWithEveryFeatherLocatorDrawsFeathersFlapsAndPistonsAndAimsItsFlames)
{
    // Every locator of the feathers and air brakes, the feather, flap and piston parts, and one
    // exhaust pipe.
    const auto locator = [&](const std::string& name, const Vector3& at) {
        WriteFile("geometry/vp_test_" + name + ".mtx", PivotBytes(at));
    };
    for (const char side : {'a', 'b'}) {
        const float x = side == 'a' ? -0.5f : 0.5f;
        for (const char row : {'o', 'i'})
            for (int i = 0; i < 8; ++i)
                locator(std::string("tfeather_") + side + row + std::to_string(i), {x, 0.9f, 2.0f + 0.01f * float(i)});
        for (int flap = 0; flap < 2; ++flap) {
            const std::string name = std::string("airbrake_") + side + std::to_string(flap);
            locator(name, {x, 0.8f, 2.2f});
            for (const char* piston : {"upper", "lower"}) {
                locator(name + "_piston" + piston + "0", {x, 0.6f, 2.0f});
                locator(name + "_piston" + piston + "1", {x, 0.8f, 2.4f});
            }
            WritePart("vp_test_" + name + "_h");
        }
    }
    for (const char* part : {"vp_test_tfeather_ao0_h", "vp_test_tfeather_ai0_h", "vp_test_airbrake_a0_pistonupper0_h",
                             "vp_test_airbrake_b0_pistonlower0_h"})
        WritePart(part);
    locator("flame0", {-0.4f, 0.3f, 2.3f});
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    ASSERT_TRUE(model.Type().HasFeathers());
    ASSERT_TRUE(model.HasFlames());

    // 32 feathers, 4 flaps and 8 pistons besides the body and wheels.
    CameraBehind(model, 10.0f);
    const int feathered = PassDraws(model, kCarPassBody);
    model.stealth = true;
    EXPECT_EQ(PassDraws(model, kCarPassBody), 0);
    model.stealth = false;
    vlCarSim& sim = *car.GetCarSim();
    sim.throttle = 1.0f;
    sim.steering = -1.0f;
    const int    wheels = 4 * ModelDraws("vp_test_whl0_l");
    const int    body = ModelDraws("vp_test_body_l");
    EXPECT_EQ(feathered, body + wheels + 44);
    PassDraws(model, kCarPassBody);
    // Frames of 0.1 s: the throttle and steering came half the way, the brake none.
    EXPECT_NEAR(model.FollowedThrottle(), 0.5f, 1e-5f);
    EXPECT_NEAR(model.FollowedSteering(), -0.5f, 1e-5f);
    EXPECT_EQ(model.FollowedBrake(), 0.0f);
    // The first flame points at the left aim point, sized and coloured by the throttle.
    const vlCarModel::FeatherPose pose = vlCarModel::PoseFeathers(0.5f, -0.5f, 0.0f);
    Vector3 toAim = pose.aims[0] - Vector3{-0.4f, 0.3f, 2.3f};
    toAim.Normalize();
    const Matrix34& flame = model.Exhaust().Pipe(0);
    EXPECT_NEAR(flame.c.x, toAim.x, 1e-4f);
    EXPECT_NEAR(flame.c.y, toAim.y, 1e-4f);
    EXPECT_NEAR(flame.c.z, toAim.z, 1e-4f);
    EXPECT_NEAR(model.Exhaust().Scale().x, 0.75f, 1e-5f);
    EXPECT_NEAR(model.Exhaust().Scale().z, 1.5f, 1e-5f);
    EXPECT_NEAR(model.Exhaust().colorMultiplier.x, 0.275f, 1e-5f);
}

TEST_F(CarDrawingTest, ACarMissingOneFeatherLocatorHasNoFeathers)
{
    for (const char side : {'a', 'b'})
        for (const char row : {'o', 'i'})
            for (int i = 0; i < 8; ++i)
                WriteFile(std::string("geometry/vp_test_tfeather_") + side + row + std::to_string(i) + ".mtx",
                          PivotBytes({0.0f, 1.0f, 2.0f}));
    EXPECT_FALSE(BuildCar().GetCarModel()->Type().HasFeathers());
}

TEST_F(CarDrawingTest, TheLowBodyShowsMirroredUnderACarOnItsWheelsSeenFromAbove)
{
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    GameFrames(30);
    CameraBehind(model, 10.0f);
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassGlows); }), 1);
    const struct {
        const char* what;
        bool        stealth, reflection;
        float       cameraDrop;   // below the car
    } kHidden[] = {{"in stealth", true, true, 0.0f}, {"switched off", false, false, 0.0f},
                   {"seen from under the ground", false, true, 5.0f}};
    for (const auto& c : kHidden) {
        model.stealth = c.stealth;
        model.reflectionEnabled = c.reflection;
        const Vector3& at = model.GetPosition();
        SetEffectsView(640, 480, {at.x, at.y - c.cameraDrop, at.z + 10.0f});
        EXPECT_EQ(Draws([&] { model.Draw(kCarPassGlows); }), 0) << c.what;
    }
    // A wheel off the ground: no reflection.
    model.stealth = false;
    model.reflectionEnabled = true;
    CameraBehind(model, 10.0f);
    car.GetCarSim()->GetWheel(0).SetContact(false);
    EXPECT_EQ(Draws([&] { model.Draw(kCarPassGlows); }), 0);
}

TEST_F(CarDrawingTest, TheCityLightsNearestToTheCarLightItsReflectionAndTheSceneLightsComeBack)
{
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    GameFrames(30);
    CameraBehind(model, 10.0f);
    // The lights set before the body's reflection is drawn, and after it.
    const auto lightsSet = [&](std::vector<DWORD>& before, std::vector<DWORD>& after) {
        d3dGetRecorder().Start();
        model.Draw(kCarPassGlows);
        d3dGetRecorder().Stop();
        bool drawn = false;
        for (const d3dCall& call : d3dGetRecorder().Calls()) {
            drawn = drawn || std::strncmp(call.name, "DrawIndexedPrimitive", 20) == 0;
            if (std::strcmp(call.name, "SetLight") == 0)
                (drawn ? after : before).push_back(DWORD(call.args[0]));
        }
        return drawn;
    };
    std::vector<DWORD> before, after;
    ASSERT_TRUE(lightsSet(before, after));
    EXPECT_TRUE(before.empty());   // no city: the scene's lights

    const Vector3& at = model.GetPosition();
    vlCityLevel&   city = *vlCityLevel::Create();
    city.AddLight({{at.x + 40.0f, at.y + 5.0f, at.z}, {0.0f, 0.0f, 1.0f}});
    city.AddLight({{at.x + 3.0f, at.y + 5.0f, at.z}, {1.0f, 0.0f, 0.0f}});
    city.AddLight({{at.x - 6.0f, at.y + 5.0f, at.z}, {0.0f, 1.0f, 0.0f}});
    ASSERT_TRUE(lightsSet(before, after));
    EXPECT_EQ(before, (std::vector<DWORD>{0, 1}));
    EXPECT_EQ(after, (std::vector<DWORD>{0, 1}));
    // Afterwards light 0 is the scene's again, light 1 dark.
    const D3DLIGHT9& first = d3dGetLight(PIPE.Device(), 0);
    EXPECT_EQ(first.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(d3dGetLight(PIPE.Device(), 1).Diffuse.r, 0.0f);
    vlCityLevel::Destroy();
}

TEST_F(CarDrawingTest, TuneValuesOutOfRangeKeepTheirDefault)
{
    const struct {
        const char* value;
        float       kept, scale;
    } kCases[] = {{"0.1", 0.1f, 0.1f}, {"-1", 0.0f, 1.0f}, {"1e30", 0.0f, 1.0f}};
    for (const auto& c : kCases) {
        WriteFile("tune/vehicle/vp_test.vehModel", std::string("type: a\nvehModel {\n SuspensionLimitFront ") + c.value +
                                                       "\n SuspensionLimitRear 0.2\n m_iconScale " + c.value +
                                                       "\n m_iconHeight 2.5\n m_lightningNumberOfForks 7\n}\n");
        vlCarModel& model = *BuildCar().GetCarModel();
        EXPECT_FLOAT_EQ(model.SuspensionLimitFront, c.kept) << c.value;
        EXPECT_FLOAT_EQ(model.SuspensionLimitRear, 0.2f) << c.value;
        EXPECT_FLOAT_EQ(model.m_iconScale, c.scale) << c.value;
        EXPECT_FLOAT_EQ(model.m_iconHeight, 2.5f) << c.value;
        EXPECT_FLOAT_EQ(model.m_iconStartHeight, 1.0f) << c.value;
        EXPECT_EQ(model.m_lightningNumberOfForks, 7) << c.value;
    }
}

TEST_F(CarDrawingTest, TheSharedIconsAndEffectTexturesAreFetchedOnceAndAllReleased)
{
    WritePart("hud_opponent_icon");
    WriteFile("model/bomb_icon_em.mod", Box{{-1, -1, -1}, {1, 1, 1}}.ModelText());
    WriteTexture("fx_noise");
    vlCarModelLoadShared();
    vlCarModelLoadShared();
    const vlCarModelSharedIcons& shared = vlCarModelShared();
    ASSERT_NE(shared.models[vlCarModelSharedIcons::kOpponent], nullptr);
    EXPECT_EQ(shared.models[vlCarModelSharedIcons::kOpponent]->refCount, 1);
    EXPECT_EQ(shared.models[vlCarModelSharedIcons::kFlag], nullptr);
    EXPECT_EQ(shared.outlines[vlCarModelSharedIcons::kFlag].faceCount, 0);
    EXPECT_GT(shared.outlines[vlCarModelSharedIcons::kBomb].faceCount, 0);
    EXPECT_NE(shared.textures[vlCarModelSharedIcons::kIconNoise], nullptr);
    EXPECT_EQ(shared.textures[vlCarModelSharedIcons::kRain], nullptr);
    vlCarModelFreeShared();
    EXPECT_EQ(shared.models[vlCarModelSharedIcons::kOpponent], nullptr);
    EXPECT_EQ(shared.outlines[vlCarModelSharedIcons::kBomb].faceCount, 0);
    EXPECT_EQ(shared.textures[vlCarModelSharedIcons::kIconNoise], nullptr);
}

TEST_F(CarDrawingTest, TheCarPaintsOneOfAllButTheLastVariantAndASingleVariantNone)
{
    // Each case paints with a texture of its own: a texture found missing stays missing.
    const struct {
        const char* texture;
        const char* variants;
        int         lowest, highest;
    } kCases[] = {{"vp_one", "a", 0, 0}, {"vp_three", "abc", 1, 2}};
    for (const auto& c : kCases) {
        WritePart("vp_test_body_l", c.texture);
        WriteTexture(c.texture);
        for (const char* letter = c.variants; *letter; ++letter)
            WriteTexture(std::string(c.texture) + "-" + *letter);
        for (int car = 0; car < 4; ++car) {
            const int variant = BuildCar().GetCarModel()->paintVariant;
            EXPECT_GE(variant, c.lowest) << c.variants;
            EXPECT_LE(variant, c.highest) << c.variants;
        }
        gameCars.clear();
    }
}

TEST_F(CarDrawingTest, EachCarHasItsOwnTypeInTheSharedListWhileAnyCarLives)
{
    vlCar& first = BuildCar();
    vlCar& second = BuildCar();
    vlCarModelTypeList* list = vlCarModelTypeList::GetInstance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AttachedCount(), 2);
    EXPECT_NE(&first.GetCarModel()->Type(), &second.GetCarModel()->Type());
    EXPECT_EQ(first.GetCarModel()->Type().Name(), "vp_test_high_dmg");

    vlCarModel model;
    model.Setup(first.GetCarSim(), "vp_test", false, true);
    EXPECT_EQ(model.Type().Name(), "vp_test_high_nodmg");
    EXPECT_EQ(list->AttachedCount(), 3);
    gameCars.clear();
    EXPECT_EQ(list->AttachedCount(), 1);
}

TEST_F(CarDrawingTest, OpponentsLoadNeitherDamageNorHighDetailAndADeactivatedCarIsNoLongerDrawn)
{
    gameCars.push_back(aiCarFactory("vp_test", 0).Assemble());
    vlCar& opponent = *gameCars.back();
    opponent.GetCarSim()->SetStartPosition({0.0f, 1.0f, 0.0f});
    opponent.Reset();
    vlCarModel& model = *opponent.GetCarModel();
    EXPECT_EQ(model.Type().Name(), "vp_test_nodmg");

    CameraBehind(model, 10.0f);
    model.Type().Draw(kCarPassGlows);
    EXPECT_GT(Draws([&] { model.Type().Draw(kCarPassBody); }), 0);
    opponent.Deactivate();
    model.Type().Draw(kCarPassGlows);
    EXPECT_EQ(Draws([&] { model.Type().Draw(kCarPassBody); }), 0);
}

TEST_F(CarDrawingTest, AnExplosionThrowsTheFrontPanelsIntoTheLevelAndARepairTakesThemBack)
{
    // The front bumper's place, and a model and a physics form for it, the front fenders, the
    // hood and the left middle panel (which never flies); the trunk has neither.
    std::string pivot;
    for (float v : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, -2.0f})
        pivot.append(reinterpret_cast<const char*>(&v), sizeof v);
    WriteFile("geometry/vp_test_pnl_bmp_frt_udmg.mtx", pivot);
    for (const char* part : {"bmp_frt", "lft_frt", "rgt_frt", "hd", "lft_mid"}) {
        WritePart(std::string("vp_test_pnl_") + part + "_udmg_h");
        WriteFile(std::string("bound/vp_test_pnl_") + part + "_dmg.bnd",
                  "version: 1.10\ntype: geometry\n" + BoxGeometryText({-0.5f, -0.1f, -0.2f}, {0.5f, 0.1f, 0.2f}));
    }
    vlCar&          car = BuildCar();
    vlCarModel&     model = *car.GetCarModel();
    vlCarModelType& type = model.Type();
    EXPECT_EQ(type.Panel(0).health, vlCarPanel::kStartHealth);
    ASSERT_NE(type.Panel(0).Archetype(), nullptr);
    EXPECT_EQ(type.Panel(9).Archetype(), nullptr);

    model.Update();
    EXPECT_FALSE(type.Panel(0).Flying());
    car.GetCarDamage()->Explode();
    const Matrix34 carAt = *car.GetCarSim()->GetInstance()->GetMatrix();
    coreSrand(7);
    model.Update();
    for (int panel = 0; panel < vlCarModelType::kPanels; ++panel)
        EXPECT_EQ(type.Panel(panel).Flying(), panel < 4) << panel;
    // It leaves from a little outside its place on the car.
    Vector3 expected;
    carAt.Transform({0.0f, 0.5f, -3.0f}, expected);
    EXPECT_LT((type.Panel(0).FlightMatrix().d - expected).Mag(), 0.01f);
    EXPECT_LT((type.PanelMatrix(0, carAt).d - expected).Mag(), 0.01f);

    const Vector3  spin = type.Panel(0).Body().GetAngVelocity();
    const Matrix34 turned = type.Panel(0).FlightMatrix();

    model.RepairPanels();
    for (int panel = 0; panel < vlCarModelType::kPanels; ++panel)
        EXPECT_FALSE(type.Panel(panel).Flying()) << panel;
    Vector3 onCar;
    carAt.Transform({0.0f, 0.5f, -2.0f}, onCar);
    EXPECT_LT((type.PanelMatrix(0, carAt).d - onCar).Mag(), 0.01f);

    // A flying panel is a body in the level, so its throw draws from the generator a replay
    // reseeds: thrown again from the same seed, whatever the effects drew meanwhile, it spins and
    // turns as before.
    vlEffectsRandom().Next();
    car.GetCarDamage()->Explode();
    coreSrand(7);
    model.Update();
    EXPECT_EQ((type.Panel(0).Body().GetAngVelocity() - spin).Mag(), 0.0f);
    EXPECT_EQ((type.Panel(0).FlightMatrix().a - turned.a).Mag(), 0.0f);
    EXPECT_EQ((type.Panel(0).FlightMatrix().b - turned.b).Mag(), 0.0f);
}

TEST_F(CarDrawingTest, APanelKeepsOneReferenceOnItsArchetypeAndLeavesTheLevelAlone)
{
    auto* archetype = new phArchetypePhys;
    archetype->AddRef();
    {
        vlCarPanel panel;
        panel.SetArchetype(archetype);
        panel.SetArchetype(archetype);
        EXPECT_EQ(archetype->RefCount(), 2);
        EXPECT_FALSE(panel.Flying());
    }
    EXPECT_EQ(archetype->RefCount(), 1);
    archetype->Release(true);
}

TEST_F(CarDrawingTest, TheLastCarTakesTheListWithIt)
{
    BuildCar();
    EXPECT_NE(vlCarModelTypeList::GetInstance(), nullptr);
    gameCars.clear();
    EXPECT_EQ(vlCarModelTypeList::GetInstance(), nullptr);
}

// The opponent sign and the checkpoint flag, each a box with the box as its outline, and the
// shared icon settings, for one test.
class CarIconTest : public CarDrawingTest {
protected:
    void SetUp() override
    {
        CarDrawingTest::SetUp();
        const std::string box = BoxModel();
        for (const char* name : {"hud_opponent_icon", "checkpoint_flag", "checkpoint_flag_em"})
            WriteFile(std::string("model/") + name + ".mod", box);
        vlCarModelLoadShared();
        vlIconGlobal::Create();
    }
    void TearDown() override
    {
        vlIconGlobal::Destroy();
        vlCarModelFreeShared();
        CarDrawingTest::TearDown();
    }
    // A 2 m box that draws as a model and reads as an outline.
    static std::string BoxModel()
    {
        const Box  box{{-1, -1, -1}, {1, 1, 1}};
        ModelText  text;
        std::string triangles;
        for (const auto& corner : box.Corners())
            text.Position(corner[0], corner[1], corner[2]);
        for (const auto& t : Box::Triangles())
            triangles += "tri " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) + "\n";
        text.Material("paint", 1, "");
        text.Packet(RigidPacket(8, 12, triangles));
        // The outline's reader sizes its tables by the header's counts.
        std::string model = text.Text();
        const std::string none = "adjuncts: 0\nprimitives: 0\n";
        model.replace(model.find(none), none.size(), "adjuncts: 8\nprimitives: 12\n");
        return model;
    }
};

TEST_F(CarIconTest, TheOpponentSignDrawsRaysToItsOutlineAndTheFlagOnlyItsModel)
{
    vlCarModel& model = *BuildCar().GetCarModel();
    CameraBehind(model, 20.0f);
    // The icon 3 m above the point it is seen from: the bottom's four edges are its outline.
    model.m_iconHeight = 3.0f;
    const int sign = ModelDraws("hud_opponent_icon");
    const int flag = ModelDraws("checkpoint_flag");
    ASSERT_GT(sign, 0);
    const auto icon = [&](int entry, int kind) {
        return Draws([&] { model.DrawIcon(entry, kind, nullptr, false, false, false); });
    };
    // A ray and a fan to each of the four outline edges, and the outline's four lines.
    ASSERT_GT(vlCarModelShared().outlines[vlCarModel::kIconOpponent].edgeCount, 0);
    EXPECT_EQ(icon(1, vlCarModel::kIconOpponent), sign + 4 * 2 + 4);
    EXPECT_EQ(vlCarModelShared().outlines[vlCarModel::kIconOpponent].silhouetteCount, 4);
    EXPECT_EQ(icon(0, vlCarModel::kIconFlag), flag);
    // The bomb has no model here; entries and kinds out of range draw nothing.
    EXPECT_EQ(icon(0, vlCarModel::kIconBomb), 0);
    EXPECT_EQ(icon(5, vlCarModel::kIconOpponent), 0);
    EXPECT_EQ(icon(-1, vlCarModel::kIconOpponent), 0);
    EXPECT_EQ(icon(0, vlCarModel::kIconKinds), 0);
    // Stealth hides the icon, forced or not.
    model.iconVisible = false;
    EXPECT_EQ(Draws([&] { model.DrawIcon(0, vlCarModel::kIconOpponent, nullptr, true, true, true); }), 0);
}

TEST_F(CarIconTest, AnOutlineWithNoEdgeSeenFromAboveTheCarDrawsNothing)
{
    vlCarModel& model = *BuildCar().GetCarModel();
    CameraBehind(model, 20.0f);
    // The point above the car lies inside the icon's box: no edge is on its outline.
    model.m_iconHeight = 0.0f;
    const std::uint16_t label[] = {'A', 0};
    EXPECT_EQ(Draws([&] { model.DrawIcon(0, vlCarModel::kIconOpponent, label, false, false, true); }), 0);
}

TEST(CarLabel, SizeAndFadeFollowDistanceAndScreenWidth)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float       projected[4];
        int         width;
        bool        shown;
        float       scale, alpha;
    } kCases[] = {
        {"40 m", {320, 240, 0.5f, 0.025f}, 640, true, 0.5f, 1.0f},
        {"80 m: faded, at the smallest size", {320, 240, 0.5f, 0.0125f}, 640, true, 0.5f, 0.5f},
        {"100 m: too faint", {320, 240, 0.5f, 0.01f}, 640, false, 0, 0},
        {"40 m on a screen twice as wide", {320, 240, 0.5f, 0.025f}, 1280, true, 1.0f, 1.0f},
        {"a screen narrower than 640", {320, 240, 0.5f, 0.025f}, 639, false, 0, 0},
        {"6.7 m: fading out near", {320, 240, 0.5f, 0.15f}, 640, true, 3.0f, 0.642857f},
        {"5 m: faded out", {320, 240, 0.5f, 0.2f}, 640, false, 0, 0},
        {"very close", {320, 240, 0.5f, 0.5f}, 2560, false, 0, 0},
        {"behind the camera", {320, 240, 0.5f, -0.025f}, 640, false, 0, 0},
        {"on the left edge", {0, 240, 0.5f, 0.025f}, 640, false, 0, 0},
        {"on the right edge", {640, 240, 0.5f, 0.025f}, 640, false, 0, 0},
        {"below the screen", {320, 480, 0.5f, 0.025f}, 640, false, 0, 0},
        {"beyond the far plane", {320, 240, 1.0f, 0.025f}, 640, false, 0, 0},
        {"not a number", {kNaN, 240, 0.5f, 0.025f}, 640, false, 0, 0},
    };
    for (const auto& c : kCases) {
        const vlCarLabelLook look = vlCarLabelLookFor(c.projected, c.width, 480);
        EXPECT_EQ(look.shown, c.shown) << c.what;
        if (!look.shown || !c.shown)
            continue;
        EXPECT_FLOAT_EQ(look.scale, c.scale) << c.what;
        EXPECT_NEAR(look.alpha, c.alpha, 1e-5f) << c.what;
        EXPECT_EQ(look.x, c.projected[0]) << c.what;
    }
}

TEST_F(CarIconTest, ALabel40MetresAwayProjectsToTheSmallestFullyOpaqueSize)
{
    vlCarModel& model = *BuildCar().GetCarModel();
    CameraBehind(model, 40.0f);
    Vector3     above = model.GetPosition();
    const float point[4] = {above.x, above.y + 2.2f, above.z, 1.0f};
    float       projected[4];
    gfxProjectPoint(projected, point);
    EXPECT_NEAR(projected[3], 0.025f, 1e-4f);
    const vlCarLabelLook look = vlCarLabelLookFor(projected, 640, 480);
    EXPECT_TRUE(look.shown);
    EXPECT_FLOAT_EQ(look.scale, 0.5f);
    EXPECT_FLOAT_EQ(look.alpha, 1.0f);
}

} // namespace

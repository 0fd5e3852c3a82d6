// The player's camera set and the game's cameras on a vehicles II car: the chase camera behind
// a moving car and in front of a wall, choosing cameras, blends and their locks, the wipeout
// camera, the cinematic camera's situations, look-back, split-screen viewports and the chase
// camera's speed-dependent field of view and limits, and the track camera turning round while
// the car reverses.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <cmath>

#include "racing/vlcar/model/CarModel.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include "platform/direct3d9/Control.h"

namespace {

class PlayerCameraTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_test");
        vlRaceStateNow() = vlRaceStateValues();
        vlRaceStateNow().state = 4;   // racing: the camera buttons act
        vlRaceStateNow().frameTime = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        cameras.reset();
        if (wall.GetArchetype())
            scene->level->DeleteObject(&wall);
        wall.SetArchetype(nullptr);
        vlRaceStateNow() = vlRaceStateValues();
        GameCarFixture::TearDown();
    }
    // Player 0's car with its input, and a camera set on chosen camera `chosen`.
    vlPlayerCamera& Make(int chosen, int viewport = -1, int split = 0)
    {
        car = &BuildCar("vp_test", 0);
        VLCONFIG.mPlayerSettings.SetDefaultCamera(0, chosen);
        cameras = std::make_unique<vlPlayerCamera>(*car, "vp_test", viewport, 0, split);
        cameras->Reset();
        return *cameras;
    }
    void CameraFrame()
    {
        cameras->UpdateWipeout();
        cameras->Update();
        cameras->HandleInput();
    }
    void Press(int action)
    {
        ioValue& value = static_cast<vehInput*>(car->GetControls())->Control().Value(action);
        value.value = 255;
        value.previous = 0;
        cameras->HandleInput();
        value.value = 0;
    }
    void DriveAt(float speed)
    {
        phRigidBody& body = *car->GetCarSim()->GetBody();
        body.SetVelocity(-body.GetMatrix().c * speed);
    }
    // A fixed wall across the car's back at z = 2.5, 20 m wide and 10 m high.
    void AddWall()
    {
        auto* archetype = BoxArchetype({-10.0f, 0.0f, 2.4f}, {10.0f, 10.0f, 2.6f}, 1);
        wall.SetArchetype(archetype);
        wall.OwnMatrix().Identity();
        scene->level->AddFixedObject(&wall);
    }

    vlCar*                          car = nullptr;
    std::unique_ptr<vlPlayerCamera> cameras;
    phInst                          wall;
};

TEST_F(PlayerCameraTest, ChaseThreeStaysBehindTheMovingCarWithinItsLimits)
{
    vlPlayerCamera& set = Make(vlPlayerCamera::kChase3);
    auto& chase = static_cast<vlChaseCS&>(set.GetCamera(vlPlayerCamera::kChase3));
    ASSERT_EQ(set.View().current, &chase);
    for (int frame = 0; frame < 600; ++frame) {
        DriveAt(20.0f);
        GameFrame();
        CameraFrame();
        ASSERT_EQ(set.View().current, &chase);
        const Matrix34& m = *car->GetMatrix();
        const Vector3   toCamera = chase.matrix.d - m.d;
        ASSERT_GT(toCamera.Dot(m.c), 1.0f) << frame;   // behind: along the car's back axis
        const float distance = (chase.matrix.d - chase.lookPoint).Mag();
        ASSERT_GE(distance, chase.MinDist - 1e-3f) << frame;
        ASSERT_LE(distance, chase.MaxDist + 1e-3f) << frame;
        ASSERT_GE(chase.goal.d.y, chase.lookPoint.y) << frame;
        ASSERT_TRUE(chase.matrix.a.IsFinite() && chase.matrix.d.IsFinite());
    }
    EXPECT_NEAR(car->GetCarSim()->GetSpeed(), 20.0f, 1.0f);
    EXPECT_LT(car->GetMatrix()->d.z, -150.0f);   // it did drive
}

// The sounds are heard from the shown camera: its rows, its position 2 m behind it and its
// hearing 1 m ahead, so a car sound is heard at full strength from the chase camera.
TEST_F(PlayerCameraTest, TheListenerFollowsTheShownCamera)
{
    vlPlayerCamera& set = Make(vlPlayerCamera::kChase3);
    for (int frame = 0; frame < 60; ++frame) {
        DriveAt(20.0f);
        GameFrame();
        CameraFrame();
    }
    vlAudioManager::Create(true);
    sndEndListenerFrame();
    set.PlaceListener();
    ASSERT_EQ(sndListenerCount(), 1);
    const Matrix34&    camera = set.View().current->matrix;
    const sndListener& listener = sndGetListener(0);
    EXPECT_LT((listener.forward - camera.c).Mag(), 1e-5f);
    EXPECT_LT((listener.position - (camera.d + camera.c * 2.0f)).Mag(), 1e-4f);
    EXPECT_LT((listener.hearing - (camera.d - camera.c)).Mag(), 1e-4f);
    // Inside a car sound's 15 m of full strength.
    EXPECT_LT((listener.hearing - car->GetMatrix()->d).Mag(), 15.0f);
    sndEndListenerFrame();
    vlAudioManager::Destroy();
}

TEST_F(PlayerCameraTest, WallBetweenCarAndGoalKeepsTheCameraOnTheCarsSide)
{
    AddWall();
    vlPlayerCamera& set = Make(vlPlayerCamera::kChase3);
    camBaseCS& chase = set.GetCamera(vlPlayerCamera::kChase3);
    for (int frame = 0; frame < 120; ++frame) {
        GameFrame();
        CameraFrame();
        // Pulled in to the wall, never left on its far side (past z = 2.6).
        if (frame > 0) {
            ASSERT_LT(chase.matrix.d.z, 2.6f) << frame;
        }
    }
    // The goal lies 5 m behind the car, beyond the wall.
    EXPECT_GT(chase.goal.d.z, 4.0f);
}

TEST_F(PlayerCameraTest, CamUpOnChaseFourTakesThePovAtOnceAndHidesTheCar)
{
    vlPlayerCamera& set = Make(vlPlayerCamera::kChase4);
    CameraFrame();
    Press(vlControl::CAM_UP);
    EXPECT_EQ(set.Chosen(), vlPlayerCamera::kPov);
    EXPECT_EQ(set.View().current, &set.GetCamera(vlPlayerCamera::kPov));
    EXPECT_EQ(car->GetCarModel()->visibleToOwnPlayer, 0);
    EXPECT_EQ(VLCONFIG.mPlayerSettings.GetDefaultCamera(0), 0);

    Press(vlControl::CAM_UP);   // POV to chase 1: a blend of kind 3 over chase 1's BlendTime
    EXPECT_EQ(car->GetCarModel()->visibleToOwnPlayer, 1);
    EXPECT_EQ(set.View().current, &set.Director());
    EXPECT_EQ(set.View().ease, camViewCS::kSmoothEase);
    EXPECT_EQ(set.View().transitionTime, set.GetCamera(vlPlayerCamera::kChase1).BlendTime);
    Press(vlControl::CAM_UP);   // nothing during a blend
    Press(vlControl::CAM_DOWN);
    EXPECT_EQ(set.Chosen(), vlPlayerCamera::kChase1);
    int frames = 0;
    while (set.View().current == &set.Director() && frames < 100) {
        CameraFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 20);   // 0.33 s
    Press(vlControl::CAM_DOWN);
    EXPECT_EQ(set.Chosen(), vlPlayerCamera::kPov);
}

TEST_F(PlayerCameraTest, ChaseToChaseBlendsAndLookBackSwitchesAtOnce)
{
    vlPlayerCamera& set = Make(vlPlayerCamera::kChase2);
    CameraFrame();
    Press(vlControl::CAM_UP);
    EXPECT_EQ(set.View().director->to, &set.GetCamera(vlPlayerCamera::kChase3));
    EXPECT_EQ(set.View().transitionTime, set.GetCamera(vlPlayerCamera::kChase3).BlendTime);
    for (int i = 0; i < 40; ++i)
        CameraFrame();
    set.LookBack(true);
    EXPECT_EQ(set.View().current, &set.GetCamera(vlPlayerCamera::kReverse));
    CameraFrame();
    set.LookBack(false);
    EXPECT_EQ(set.View().current, &set.GetCamera(vlPlayerCamera::kChase3));
}

TEST_F(PlayerCameraTest, WipeoutBlendsInAndFliesAboveTheCrash)
{
    vlPlayerCamera& set = Make(vlPlayerCamera::kChase3);
    for (int i = 0; i < 30; ++i) {
        GameFrame();
        CameraFrame();
    }
    car->GetCarSim()->GetBody()->SetVelocity({20.0f, 0.0f, 0.0f});
    const float crashHeight = car->GetMatrix()->d.y;
    car->GetCarSim()->SetState(vlCarSim::kWipedOut);
    car->GetCarDamage()->recoveryTimer = 10.0f;   // the car stays wiped out while the test flies
    CameraFrame();
    vlWipeoutCS& wipeout = set.Wipeout();
    EXPECT_EQ(set.View().director->to, &wipeout);
    EXPECT_EQ(set.View().ease, camViewCS::kSmoothEase);
    EXPECT_EQ(set.View().transitionTime, 0.5f);
    EXPECT_EQ(wipeout.CameraFOV, 35.0f);
    EXPECT_EQ(wipeout.velocity.y, 0.0f);
    // A fifth of its sideways speed goes each frame.
    const float before = wipeout.velocity.x;
    CameraFrame();
    EXPECT_NEAR(wipeout.velocity.x, before * 0.8f, 1e-4f);
    Press(vlControl::CAM_UP);   // the camera buttons wait for the wipeout
    EXPECT_EQ(set.Chosen(), vlPlayerCamera::kChase3);
    for (int i = 0; i < 60; ++i) {
        car->GetCarSim()->GetBody()->SetVelocity({0.0f, -30.0f, 0.0f});   // the car falls away
        GameFrame();
        CameraFrame();
        ASSERT_GE(wipeout.matrix.d.y, crashHeight + 3.0f - 1e-4f) << i;
    }
    EXPECT_EQ(set.View().current, &wipeout);
    car->GetCarSim()->SetState(vlCarSim::kDriving);
    CameraFrame();
    EXPECT_EQ(set.View().current, &set.GetCamera(vlPlayerCamera::kChase3));
}

TEST_F(PlayerCameraTest, SplitModesPlaceTheViewports)
{
    const int w = 640, h = 480;
    const struct {
        int   split, index;
        int   x, y, width, height;
        float far;
    } cases[] = {{0, 0, 0, 0, w, h, 2000.0f},         {1, 0, 0, 0, w / 2, h, 800.0f},
                 {1, 1, w / 2, 0, w / 2, h, 800.0f},  {2, 1, 0, h / 2, w, h / 2, 800.0f},
                 {3, 3, w / 2, h / 2, w / 2, h / 2, 500.0f}};
    car = &BuildCar("vp_test", 0);
    // Placing a viewport sets the device's scissor: the memory driver stands in for the screen.
    argParseString("vl2 -window");
    gfxSetDisplayOptions(w, h, 32, 32);
    ASSERT_TRUE(d3dSelectDriver("memory"));
    ASSERT_TRUE(PIPE.Init());
    for (const auto& c : cases) {
        vlPlayerCamera set(*car, "vp_test", c.index, -1, c.split);
        const gfxViewport& v = *set.Viewport();
        EXPECT_EQ(v.x, c.x) << c.split << c.index;
        EXPECT_EQ(v.y, c.y) << c.split << c.index;
        EXPECT_EQ(v.width, c.width) << c.split << c.index;
        EXPECT_EQ(v.height, c.height) << c.split << c.index;
        EXPECT_EQ(v.farZ, c.far) << c.split << c.index;
        EXPECT_EQ(v.nearZ, 0.25f);
        EXPECT_TRUE(set.View().UseGlobalClip);
        EXPECT_EQ(set.View().ClipFar, c.far);
    }
    PIPE.Shutdown();
    d3dSelectDriver("gl");
    argFreeAll();
}

TEST_F(PlayerCameraTest, ChaseWidensWithSpeedAndTakesItsLimitsFromTheFile)
{
    car = &BuildCar("vp_test", 0);
    vlChaseCS chase;
    chase.SetTarget(car->GetCarSim(), nullptr);
    chase.SSFilter = 0.0f;   // hold the filtered speed at 35 m/s
    chase.filteredSpeed = 35.0f;
    chase.Update();
    EXPECT_NEAR(chase.CameraFOV, 45.86f, 0.01f);
    EXPECT_NEAR(chase.MinDist, 5.0f * 0.9121f, 1e-3f);
    EXPECT_NEAR(chase.MaxDist, 7.0f * 0.9121f, 1e-3f);
    EXPECT_TRUE(chase.collisionFlags & vlChaseCS::kPassAtSpeed);   // the car itself stands still

    // An empty speed span never divides; a zero SSDistMin takes MinDist, which the file cannot set.
    WriteFile("tune/camera/flat.camTrackCS",
              "type: a\ncamTrackCS {\nSSSpeedMin 20\nSSSpeedMax 20\nSSDistMin 0\nSSFilter 3\nMinDist 9\n}\n");
    vlChaseCS flat;
    flat.SetTarget(car->GetCarSim(), "flat");
    EXPECT_EQ(flat.SSDistMin, 1.0f);
    EXPECT_EQ(flat.SSFilter, 0.1f);
    for (const float speed : {19.0f, 20.0f, 21.0f}) {
        flat.SSFilter = 0.0f;
        flat.filteredSpeed = speed;
        flat.Update();
        EXPECT_EQ(flat.CameraFOV, speed < 20.0f ? flat.SSFovMin : flat.SSFovMax) << speed;
    }
}

TEST_F(PlayerCameraTest, SituationsMirrorWithTheTurnAndSnapOnlyOnChange)
{
    car = &BuildCar("vp_test", 0);
    vlSituationChaseCS cinematic;
    cinematic.SetTarget(car->GetCarSim(), nullptr);
    car->GetCarSim()->steering = -0.5f;   // left: mirrored to the other side
    cinematic.SetSituation(vlSituationChaseCS::kSide, 1.0f);
    EXPECT_EQ(cinematic.GetSituation(), vlSituationChaseCS::kSide);
    EXPECT_EQ(cinematic.Offset.y, 3.0f);
    EXPECT_EQ(cinematic.snap, 1);
    cinematic.snap = 0;
    cinematic.SetSituation(vlSituationChaseCS::kSide, 1.0f);
    EXPECT_EQ(cinematic.snap, 0);
    car->GetCarSim()->steering = 0.5f;   // burnout turning right: +steering, mirrored
    cinematic.SetSituation(vlSituationChaseCS::kBurnout, 1.0f);
    EXPECT_EQ(cinematic.Offset.x, -2.5f);
    cinematic.SetSituation(vlSituationChaseCS::kWheelie, 2.0f);
    EXPECT_EQ(cinematic.Offset.z, 1.8f);
    EXPECT_EQ(cinematic.SSDistMax, 2.0f);
    cinematic.SetSituation(vlSituationChaseCS::kNone, 1.0f);
    EXPECT_EQ(cinematic.GetSituation(), vlSituationChaseCS::kNone);
}

TEST_F(PlayerCameraTest, ChaseFileCannotMakeTheSetTurnRound)
{
    WriteFile("tune/camera/vp_test_chase2.camTrackCS", "type: a\ncamTrackCS {\nReverseOn 1\n}\n");
    WriteFile("tune/camera/vp_test_POV.camPovCS", "type: a\ncamPovCS {\nOffset 0 1 -9\n}\n");
    vlPlayerCamera& set = Make(vlPlayerCamera::kChase2);
    EXPECT_EQ(static_cast<vlChaseCS&>(set.GetCamera(vlPlayerCamera::kChase2)).ReverseOn, 0);
    // An offset behind the rear axle is pulled to the rear wheels.
    EXPECT_EQ(static_cast<vlPovCS&>(set.GetCamera(vlPlayerCamera::kPov)).Offset.z, -kTestWheelZ);
}

TEST_F(PlayerCameraTest, TrackCameraTurnsRoundAfterReversingAndBackOnDrive)
{
    car = &BuildCar("vp_test", 0);
    vlCarSim& sim = *car->GetCarSim();
    camTrackCS track;
    track.SetTarget(&sim, nullptr);
    track.ReverseOn = 1;
    track.Reset();
    sim.SelectDirection(-1);
    sim.throttle = 1.0f;
    sim.steering = 0.0f;
    int frames = 0;
    while (!track.reversing && frames < 200) {
        track.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);   // RevDelay 2 s
    for (int i = 0; i < 30; ++i)
        track.Step();
    EXPECT_NEAR(track.orbit[2], 1.0f, 0.05f);   // turning via +pi at 2 rad/s
    for (int i = 0; i < 90; ++i)
        track.Step();
    EXPECT_NEAR(track.orbit[2], 3.1415927f, 1e-4f);
    // Looking back: the camera stands ahead of the car (along its forward, -c).
    EXPECT_LT((track.matrix.d - car->GetMatrix()->d).Dot(car->GetMatrix()->c), 0.0f);

    sim.SelectDirection(1);
    sim.steering = 0.5f;   // steering right at the shift: the turn back starts from +pi
    track.Step();
    EXPECT_FALSE(track.reversing);
    EXPECT_GT(track.orbit[2], 3.0f);
    for (int i = 0; i < 60; ++i)
        track.Step();
    EXPECT_NEAR(track.orbit[2], 0.0f, 1e-4f);   // 4 rad/s back
}

} // namespace

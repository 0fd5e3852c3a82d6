// The car viewer: turning and moving the car from the keys, the camera with Shift, auto-rotate,
// and what Setup leaves.

#include "racing/vlcar/Car.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/cars/CarViewer.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/vlgame/tests/TestPhysicsCity.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <set>

namespace {

// Keys given as a fixed set in place of a keyboard. Held and WasHeld answer from the same set, so
// a key in it reads as down both now and before, and one object can serve many updates.
class HeldKeys : public vlKeys {
public:
    explicit HeldKeys(std::set<int> keys) : held(std::move(keys)) {}
    bool Held(int key) const override { return held.count(key) != 0; }
    std::set<int> held;

protected:
    bool WasHeld(int key) const override { return held.count(key) != 0; }
};

// Gives each test a freshly set up viewer, driven by Run with a set of keys held for a number of
// frames. Position, angles and auto-rotate carry over from one Run to the next within a test.
class CarViewer : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The car's files have to be in place before Setup, which puts the player's car together.
        for (const auto& [path, bytes] : TestCarFiles(kTestPhysicsCar, {0, 1, 2, 3}))
            Write(path, bytes);
        vlCarViewer::Create();
        vlCarViewer::GetInstance()->Setup();
    }
    void TearDown() override
    {
        vlCarViewer::Destroy();
        ShellTest::TearDown();
    }
    vlCarViewer& Viewer() { return *vlCarViewer::GetInstance(); }
    void         Run(std::set<int> keys, int frames)
    {
        const HeldKeys held(std::move(keys));
        for (int i = 0; i < frames; ++i)
            Viewer().Update(held);
    }
};

TEST_F(CarViewer, AnglesWrapIntoTheirCircle)
{
    // Auto-rotate would add its own degree to y each frame and spoil the counts below.
    Run({vlKey::kS}, 1);   // auto-rotate off
    // One degree a frame: 400 - 360 = 40.
    Run({vlKey::kDelete}, 400);
    EXPECT_FLOAT_EQ(Viewer().Angles().y, 40.0f);
    // From 0 one degree down is -1, which comes back in as 359.
    Run({vlKey::kHome}, 1);
    EXPECT_FLOAT_EQ(Viewer().Angles().x, 359.0f);
    Run({vlKey::kInsert, vlKey::kDelete}, 1);   // the first of a pair wins
    EXPECT_FLOAT_EQ(Viewer().Angles().y, 39.0f);
}

TEST_F(CarViewer, AutoRotateTurnsADegreeAFrameAndWrapsOnTheNextUpdate)
{
    EXPECT_TRUE(Viewer().AutoRotates());
    // The automatic degree is added after the fold, and 360 itself is not folded: update 361 goes
    // from 360 to 361. The next one folds 361 to 1 and adds one, giving 2.
    Run({}, 361);
    EXPECT_FLOAT_EQ(Viewer().Angles().y, 361.0f);
    Run({}, 1);
    EXPECT_FLOAT_EQ(Viewer().Angles().y, 2.0f);
    Run({vlKey::kS}, 1);
    Run({vlKey::kR, vlKey::kS}, 1);   // R wins
    EXPECT_TRUE(Viewer().AutoRotates());
}

TEST_F(CarViewer, KeysMoveTheCarOrWithShiftTheCamera)
{
    // Left and Right are held together and Left wins, so x goes to -0.1 rather than staying at 0.
    Run({vlKey::kLeft, vlKey::kRight, vlKey::kUp, vlKey::kPageDown}, 1);
    EXPECT_FLOAT_EQ(Viewer().CarPosition().x, -0.1f);
    EXPECT_FLOAT_EQ(Viewer().CarPosition().y, -0.9f);
    EXPECT_FLOAT_EQ(Viewer().CarPosition().z, -5.2f);
    // Two frames of 0.1 each go to the camera's offset, while the car keeps the x of the first
    // run.
    Run({vlKey::kRightShift, vlKey::kRight, vlKey::kDown}, 2);
    EXPECT_FLOAT_EQ(Viewer().CarPosition().x, -0.1f);
    EXPECT_FLOAT_EQ(Viewer().CameraOffset().x, 0.2f);
    EXPECT_FLOAT_EQ(Viewer().CameraOffset().y, -0.2f);
    // The car is placed at the viewer's position.
    const vlCar& car = *vlGetPlayer(0)->GetCar();
    // Read from the simulation's own matrix, whose d row is the position, so this checks that the
    // move reached the car and not just the viewer's stored value.
    EXPECT_FLOAT_EQ(car.GetSim()->GetInstance()->GetMatrix()->d.z, -5.2f);
}

TEST_F(CarViewer, DrawsFromTheCameraAtItsOffset)
{
    // A player at a pad has a view, and so a camera.
    vlCarViewer::Destroy();
    // The controller is set between Destroy and Create because the player is made from this
    // configuration; the fixture's viewer was set up without it.
    VLCONFIG.mLoadedRaceConfig.mPlayers[0].mLocalController = 0;
    vlCarViewer::Create();
    Viewer().Setup();
    ASSERT_NE(vlGetPlayer(0)->GetCamera(), nullptr);
    Run({vlKey::kLeftShift, vlKey::kRight, vlKey::kUp}, 3);   // the camera to (0.3, 0.3, 0)
    // The eye is read back from the renderer, so Draw has to run first to put the camera there.
    vlCarViewer::Draw();
    const Vector3 eye = gfxCameraPosition();
    EXPECT_FLOAT_EQ(eye.x, 0.3f);
    EXPECT_FLOAT_EQ(eye.y, 0.3f);
    EXPECT_FLOAT_EQ(eye.z, 0.0f);
}

TEST_F(CarViewer, SetupLeavesNoPhysicsLevelNoControllerAndStiffWheels)
{
    const vlCar& car = *vlGetPlayer(0)->GetCar();
    EXPECT_EQ(vlPhysWorld::level, nullptr);
    EXPECT_EQ(car.GetControls()->index, -1);
    ASSERT_EQ(car.GetSim()->GetNumWheels(), 4);
    // An extent this small leaves the wheels next to no suspension travel.
    for (int wheel = 0; wheel < 4; ++wheel)
        EXPECT_FLOAT_EQ(car.GetSim()->GetWheel(wheel).Tune().SuspensionExtent, 0.001f);
    // Destroying the viewer takes the player manager with it. The viewer is created again
    // afterwards so that TearDown has one to destroy.
    vlCarViewer::Destroy();
    EXPECT_EQ(vlPlayerManager::GetInstance(), nullptr);
    vlCarViewer::Create();
}

// Built on ShellTest rather than the CarViewer fixture, so the viewer found here can only come
// from the request.
TEST_F(ShellTest, Request20OpensTheCarViewerAndDeleteTurnsIt)
{
    vlLayerManager::Create();
    vlGameState::Create();
    // Posting only queues the request; the state changes in ProcessRequests.
    vlGameState::GetInstance()->PostRequest(kRequestCarViewer);
    vlGameState::GetInstance()->ProcessRequests();
    EXPECT_EQ(vlGameState::GetInstance()->GetState(), kStateCarViewer);
    ASSERT_NE(vlCarViewer::GetInstance(), nullptr);
    const HeldKeys stop({vlKey::kS}), turn({vlKey::kDelete});
    vlCarViewer::GetInstance()->Update(stop);
    for (int i = 0; i < 400; ++i)
        vlCarViewer::GetInstance()->Update(turn);
    EXPECT_FLOAT_EQ(vlCarViewer::GetInstance()->Angles().y, 40.0f);
    // The viewer is not destroyed by name here: it has to be gone once the game state and the
    // layers are.
    vlGameState::Destroy();
    vlLayerManager::Destroy();
    EXPECT_EQ(vlCarViewer::GetInstance(), nullptr);
}

} // namespace

// The turntable: the yaw folded into -pi..pi, Page Up / Page Down turning at 0.8 of the turn
// speed (and the drawn car by that plus the view's spin), pad axes with their dead zone and opposite pads cancelling, the colour table's
// vehicle lights, and the base's class name.

#include "racing/vlgame/frontend/cars/FeVehicle3d.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/zel/src/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

TEST(FeWrap, FoldsValuesIntoTheRange)
{
    struct Case {
        float v, lo, hi, expected;
    } cases[] = {
        {3.2f, -kPi, kPi, 3.2f - 2 * kPi},  {-3.2f, -kPi, kPi, 2 * kPi - 3.2f}, {1.0f, -kPi, kPi, 1.0f},
        {kPi, -kPi, kPi, kPi},              {5.0f, 2.0f, 1.0f, 5.0f},            {5.0f, 1.0f, 1.0f, 1.0f},
        {10.5f, 0.0f, 4.0f, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Wrap(c.v, c.lo, c.hi), c.expected, 1e-5f) << c.v << " in " << c.lo << ".." << c.hi;
}

class FeVehicle3dTest : public HubTest {
protected:
    void TearDown() override
    {
        if (view)
            view->Destroy();
        view.Reset();
        HubTest::TearDown();
    }
    // The pipeline's input started again with `pads` analog pads whose third axis reads the given values (0..65535).
    void Start(std::initializer_list<LONG> pads)
    {
        ioShutdown();
        di8HeadlessReset();
        for (LONG z : pads) {
            di8JoystickInfo info;
            info.product = "Pad";
            info.axes = 6;
            di8HeadlessJoystick joystick{info};
            joystick.state.lX = joystick.state.lY = joystick.state.lRz = 32768;
            joystick.state.lZ = z;
            di8Headless().joysticks.push_back(joystick);
        }
        ioInit(nullptr);
        ioUpdate();
        Build(false);
        view = new vlFeVehicle3d("Turntable", 20);
    }
    float PerSecond() { return view->TurnInput() / datClock::GetFrameTime(); }

    uiRef<vlFeVehicle3d> view;
};

TEST_F(FeVehicle3dTest, PageKeysTurnAtFourFifthsOfTheSpeedAndPageUpWins)
{
    Start({});
    EXPECT_STREQ(view->GetClassName(), "vlUiVehicle3d");
    EXPECT_FLOAT_EQ(PerSecond(), 0.0f);
    di8Headless().Key(0xD1, true);
    ioUpdate();
    EXPECT_NEAR(PerSecond(), -0.8f * kPi, 1e-4f);
    di8Headless().Key(0xC9, true);
    ioUpdate();
    EXPECT_NEAR(PerSecond(), 0.8f * kPi, 1e-4f);
    // A second of Page Up: 0.8 pi; a yaw past pi comes back in from -pi.
    const float dt = datClock::GetFrameTime();
    float       yaw = 0.0f;
    for (int frame = 0; frame < static_cast<int>(1.0f / dt + 0.5f); ++frame)
        yaw = view->StepYaw(yaw);
    EXPECT_NEAR(yaw, 0.8f * kPi, 1e-3f);
    EXPECT_NEAR(view->StepYaw(3.2f), 3.2f - 2 * kPi + 0.8f * kPi * dt, 1e-4f);

    // Drawn for a second with Page Up held, the car turns by 0.8 pi plus the view's own spin.
    ASSERT_EQ(view->AddIcon(1, "car", 0, 0), 1);   // on the view's own display type
    const float from = view->GetAngle();
    const int   frames = static_cast<int>(1.0f / dt + 0.5f);
    for (int frame = 0; frame < frames; ++frame)
        view->RenderIcon(0, 1.0f, true);
    EXPECT_NEAR(view->GetAngle() - from, (0.8f * kPi + view->DefaultSpin) * static_cast<float>(frames) * dt, 1e-3f);
}

TEST_F(FeVehicle3dTest, PadsTurnOutsideTheDeadZoneAndOppositePadsCancel)
{
    Start({32768 + 6000, 65535});
    // The first pad sits in the dead zone, the second is pushed fully: pi per second.
    EXPECT_NEAR(PerSecond(), kPi, 1e-3f);
    EXPECT_TRUE(view->stickSeen);
    di8Headless().joysticks[0].state.lZ = 0;
    ioUpdate();
    EXPECT_NEAR(PerSecond(), 0.0f, 1e-3f);
}

TEST_F(FeVehicle3dTest, TheDisplayTypeTakesTheVehicleColoursOfTheTable)
{
    Start({});
    view->SetEnabled(true);
    view->Update();
    const vlFeColor ambient = hub->GetColors()->GetColor(33, false), smoke = hub->GetColors()->GetColor(37, false);
    const vlUiVehicle3dType& type = view->GetDisplayType(0);
    EXPECT_FLOAT_EQ(type.AmbientLight[0], ambient.r);
    EXPECT_FLOAT_EQ(type.smokeColor[3], smoke.a);
    for (int light = 0; light < 3; ++light)
        EXPECT_FLOAT_EQ(type.LightColor[light][1], hub->GetColors()->GetColor(34 + light, false).g);
}

}  // namespace

// The view and its director: immediate and timed switches, the completion callback, queueing
// and reversing, the short way round, the view's own clip planes and the missing-end reports.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "racing/zel/src/camera/Director.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Scalar.h"

#include "platform/win32/system/output/Console.h"

namespace {

// A camera that stays where the test puts it.
class FixedCam : public camBaseCS {
public:
    // The counter lets a test see that Transition resets the camera it is about to blend to.
    void Reset() override { ++resets; }
    void Update() override { ++updates; }
    int  resets = 0;
    int  updates = 0;
};

int g_calls = 0;
// Starts as a non-null value, so that a null found later must have been passed by the callback.
void* g_argument = reinterpret_cast<void*>(1);
void Done(void* argument)
{
    ++g_calls;
    g_argument = argument;
}

// Every test starts with camera a current, the director attached to the view and a fixed step of
// 1/60 s, so blend times translate directly into frame counts.
class Director : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        view.SetDirector(&director);
        view.SetCamera(&a);
        g_calls = 0;
        g_argument = reinterpret_cast<void*>(1);
    }
    // The capture points at the fixture's own string and must be detached before that string is
    // destroyed.
    void TearDown() override { SetConsoleCapture(nullptr); }
    // Frames until the view no longer blends (at most `limit`).
    int Run(int limit)
    {
        int frames = 0;
        // The view leaves the director when a blend ends, which is what stops the loop. The limit
        // turns a blend that never ends into a failed check instead of a hang.
        while (view.current == &director && frames < limit) {
            view.Update();
            ++frames;
        }
        return frames;
    }
    static float Yaw(const Matrix34& m)
    {
        Vector3 e;
        m.GetEulers(e, "zxy");
        return e.y;
    }

    std::string console;
    camViewCS   view;
    camDirector director;
    FixedCam    a, b, c;
};

TEST(DirectorEase, CurvesAndRatioHoldAtTheEndsAndNeverDivideByZero)
{
    // Worked values: CosEase at 0.5 is 1 - cos(pi/4) = 0.29289, SinEase is sin(pi/4) = 0.70711,
    // and SmoothEase at 0.25 is (1 - cos(pi/4)) / 2 = 0.14645. Weights outside 0 to 1 are clamped,
    // NaN gives 0, and kImmediate passes the weight through.
    const struct {
        int   kind;
        float w, eased;
    } cases[] = {{camViewCS::kLinear, 0.25f, 0.25f},       {camViewCS::kCosEase, 0.5f, 0.29289f},
                 {camViewCS::kSinEase, 0.5f, 0.70711f},    {camViewCS::kSmoothEase, 0.25f, 0.14645f},
                 {camViewCS::kSmoothEase, -1.0f, 0.0f},    {camViewCS::kCosEase, 2.0f, 1.0f},
                 {camViewCS::kSinEase, NAN, 0.0f},         {camViewCS::kImmediate, 0.4f, 0.4f}};
    for (const auto& c : cases)
        EXPECT_NEAR(camEase(c.kind, c.w), c.eased, 1e-5f) << c.kind << " " << c.w;
    // (35 - 15) / (55 - 15) = 0.5.
    EXPECT_EQ(Ratio(35.0f, 15.0f, 55.0f), 0.5f);
    EXPECT_EQ(Ratio(5.0f, 5.0f, 5.0f), 1.0f);   // an empty span: a step at its point
    EXPECT_EQ(Ratio(4.9f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Ratio(NAN, 0.0f, 1.0f), 0.0f);
}

TEST_F(Director, ZeroTimeSwitchesAtOnceAndKeepsTheCallbackUncalled)
{
    // The answer is 1 even though no frame is blended: a zero time still goes through the
    // director, unlike kImmediate below.
    EXPECT_EQ(view.Transition(&b, camViewCS::kSmoothEase, 0.0f, datCallback(Done)), 1);
    // A blend of no length hands over at its start.
    EXPECT_EQ(view.current, &b);
    EXPECT_TRUE(view.callback.IsSet());
    // A further frame shows that the stored callback is not called late either.
    view.Update();
    EXPECT_EQ(g_calls, 0);
    // The kind decides here, not the time: one second is asked for and the switch is still
    // immediate.
    EXPECT_EQ(view.Transition(&c, camViewCS::kImmediate, 1.0f, datCallback(Done)), 0);
    EXPECT_EQ(view.current, &c);
    EXPECT_EQ(view.ease, camViewCS::kImmediate);
}

TEST_F(Director, BlendEndsAfterItsTimeAndCallsBackOnceWithZero)
{
    ASSERT_EQ(view.Transition(&b, camViewCS::kSmoothEase, 0.5f, datCallback(Done)), 1);
    EXPECT_EQ(view.current, &director);
    EXPECT_EQ(view.pending, &b);
    EXPECT_EQ(b.resets, 1);
    EXPECT_TRUE(a.IsBlending());
    // While the director is current, both ends of the blend answer -1, the source as well as the
    // target.
    EXPECT_EQ(view.IsCurrent(&a), -1);
    EXPECT_EQ(view.IsCurrent(&b), -1);
    EXPECT_EQ(view.IsCurrent(&c), 0);
    const int frames = Run(100);
    // 0.5 s at 60 frames per second is 30 updates, with the hand-over to b inside the last one.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(view.current, &b);
    EXPECT_EQ(view.IsCurrent(&b), 1);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_argument, nullptr);
    view.Update();
    EXPECT_EQ(view.ease, camViewCS::kLinear);
}

TEST_F(Director, ThirdCameraIsQueuedAndBlendedToWithSinEase)
{
    view.Transition(&b, camViewCS::kSmoothEase, 0.5f, datCallback(Done));
    view.Update();
    // A request for a third camera does not disturb the running blend: c waits in next while the
    // director carries on towards b.
    EXPECT_EQ(view.Transition(&c, camViewCS::kSmoothEase, 0.5f, datCallback(Done)), 1);
    EXPECT_EQ(director.next, &c);
    EXPECT_EQ(director.to, &b);
    // The source changes from a to b when the first leg ends, and the second leg starts in the
    // same update, so the view never rests on b.
    while (director.from == &a)
        view.Update();
    EXPECT_EQ(director.from, &b);
    EXPECT_EQ(director.to, &c);
    // The queued leg runs with SinEase although SmoothEase was requested.
    EXPECT_EQ(view.ease, camViewCS::kSinEase);
    // Each leg reports its own end: one call on reaching b, a second on reaching c.
    EXPECT_EQ(g_calls, 1);
    Run(100);
    EXPECT_EQ(view.current, &c);
    EXPECT_EQ(g_calls, 2);
}

TEST_F(Director, AskingForTheSourceAgainReversesFromWhereTheBlendIs)
{
    view.Transition(&b, camViewCS::kLinear, 1.0f, datCallback());
    for (int i = 0; i < 15; ++i)
        view.Update();
    // 15 of 60 frames with a linear ease put the weight near 0.25.
    const float reached = director.weight;
    ASSERT_GT(reached, 0.2f);
    // The first request only queues a; it takes the second to turn the blend round.
    view.Transition(&a, camViewCS::kLinear, 1.0f, datCallback());
    // The queue held a when it was redirected to a again: the blend runs back.
    view.Transition(&a, camViewCS::kLinear, 1.0f, datCallback());
    EXPECT_EQ(director.from, &b);
    EXPECT_EQ(director.to, &a);
    // With the ends swapped, 0.25 of the way from a to b becomes 0.75 of the way from b to a, so
    // the picture does not jump. What remains is 0.25 of the one-second blend, hence timeLeft
    // equals the weight reached.
    EXPECT_NEAR(director.weight, 1.0f - reached, 1e-6f);
    EXPECT_NEAR(director.timeLeft, reached, 1e-6f);
    Run(100);
    EXPECT_EQ(view.current, &a);
}

TEST_F(Director, YawTakesTheShortWayThroughPi)
{
    a.matrix.Identity();
    // Between 3.0 and -3.0 the short way is 2 pi - 6 = 0.283 rad through pi, against 6 rad through
    // 0.
    a.matrix.FromEulersZXY({0.0f, 3.0f, 0.0f});
    b.matrix.FromEulersZXY({0.0f, -3.0f, 0.0f});
    a.matrix.d.Zero();
    b.matrix.d.Zero();
    view.Transition(&b, camViewCS::kLinear, 1.0f, datCallback());
    float nearest = 10.0f;
    // One frame fewer than the full second, so the director is still current and its matrix is the
    // one being blended.
    for (int i = 0; i < 59; ++i) {
        view.Update();
        // The yaw never comes near 0: it passes through pi.
        const float yaw = Yaw(director.matrix);
        EXPECT_GT(std::fabs(yaw), 2.9f) << i;
        nearest = std::fmin(nearest, std::fabs(std::fabs(yaw) - 3.1415927f));
    }
    EXPECT_LT(nearest, 0.05f);
}

TEST_F(Director, BlendPivotsAboutTheTargetsOrTheOrigin)
{
    // Two cameras 10 m from the origin on either side, both looking at it: halfway the director
    // stands 10 m from the origin, looking at it from a quarter turn.
    a.matrix.LookAt({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    b.matrix.LookAt({10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    view.Transition(&b, camViewCS::kLinear, 1.0f, datCallback());
    for (int i = 0; i < 30; ++i)
        view.Update();
    EXPECT_NEAR(director.weight, 0.5f, 1e-3f);
    // Mixing the positions in a straight line would give (5, 0, 5), only 7.07 m from the origin.
    // Staying at 10 m shows that the distance is blended apart from the direction.
    EXPECT_NEAR(director.matrix.d.Mag(), 10.0f, 1e-3f);
    EXPECT_NEAR(director.matrix.d.x, director.matrix.d.z, 1e-3f);
}

TEST_F(Director, GlobalClipPlanesHoldDuringAndAfterTheBlend)
{
    gfxViewport viewport;
    view.SetViewport(&viewport);
    view.UseGlobalClip = true;
    view.ClipNear = 0.25f;
    view.ClipFar = 800.0f;
    // The cameras' planes differ from the view's, so taking them by mistake would show. Only the
    // field of view may come from a camera.
    a.CameraNear = 1.0f;
    a.CameraFar = 100.0f;
    b.CameraFOV = 40.0f;
    view.Transition(&b, camViewCS::kLinear, 0.5f, datCallback());
    view.Update();
    EXPECT_EQ(viewport.nearZ, 0.25f);
    EXPECT_EQ(viewport.farZ, 800.0f);
    Run(100);
    // What SetView asks of the viewport once the blend is over (the camera hand-over needs a device).
    view.SetPerspective(b.CameraFOV, b.CameraNear, b.CameraFar);
    EXPECT_EQ(viewport.nearZ, 0.25f);
    EXPECT_EQ(viewport.farZ, 800.0f);
    EXPECT_EQ(viewport.fieldOfView, 40.0f);
}

TEST_F(Director, MissingEndsAreReportedAndResolvedToTheOneThatExists)
{
    // With neither end the view stays on the director; with one, it goes to that camera at once,
    // whichever end it was.
    const struct {
        camBaseCS*  from;
        camBaseCS*  to;
        const char* message;
        camBaseCS*  after;
    } cases[] = {{nullptr, nullptr, "Error: OPK - TRANSITION FROM/TO NULL CAMCS's!!!", &director},
                 {nullptr, &b, "Warning: OPK - TRANSITION FROM NULL CAMCS!!!", &b},
                 {&a, nullptr, "Error: OPK - TRANSITION TO NULL CAMCS!!!", &a}};
    for (const auto& c : cases) {
        console.clear();
        // The director is made current directly, without Transition, so that its ends can be set
        // to null by hand.
        view.SetCamera(&director);
        director.from = c.from;
        director.to = c.to;
        view.Update();
        EXPECT_NE(console.find(c.message), std::string::npos) << c.message;
        EXPECT_EQ(view.current, c.after) << c.message;
    }
}

} // namespace

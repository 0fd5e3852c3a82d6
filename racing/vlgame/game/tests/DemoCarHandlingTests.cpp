// The demo car as its archive tunes it, on the flat test level: a player holding a key steers
// full lock at once, so the car has to stay on its wheels through a long full turn at town speed
// and through a short tap of the key on the open road, as a person keeps doing; and it turns the
// way the arrow says, a tap only a little.

#include "racing/vlcar/tests/GameCarTestSupport.h"
#include "racing/vlgame/tests/DemoTestSupport.h"

#include "racing/zel/src/phcore/bodies/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class DemoCarHandling : public GameCarFixture {
protected:
    // The demo car's chassis files (bounds, pivots, tunes) from the committed archive, and the car
    // built from them; the test sets its pedal and steering as the keys would, Up and an arrow
    // each at 1.
    vlCar& DemoCar()
    {
        for (const auto& [member, bytes] : DemoArchiveMembers(ReadWhole(DemoDataFolder() / "assets_d.dat")))
            if (member.find(kDemoCar) != std::string::npos &&
                (member.rfind("bound/", 0) == 0 || member.rfind("geometry/", 0) == 0 || member.rfind("tune/", 0) == 0))
                WriteFile(member, bytes);
        return BuildCar(kDemoCar);
    }
};

TEST_F(DemoCarHandling, FullLockHeldOrTappedAtSpeedKeepsTheCarOnItsWheels)
{
    constexpr float kKmh = 1.0f / 3.6f;
    constexpr int   kAccelerationFrames = 60 * 60;
    // Speed (km/h), steering (-1 left, 1 right), frames the arrow is held (60 a second); then 2 s
    // with it up, Up held throughout.
    const struct {
        float speed, steering;
        int   held;
    } cases[] = {
        {60.0f, 1.0f, 60}, {60.0f, -1.0f, 60}, {100.0f, 1.0f, 9}, {100.0f, -1.0f, 9}, {130.0f, 1.0f, 9}, {130.0f, -1.0f, 9},
    };
    vlCar& car = DemoCar();
    for (const auto& c : cases) {
        // Up held from a standstill at one end of the level until the car is at the speed.
        car.GetCarSim()->SetStartPosition({0.0f, 1.0f, 900.0f});
        car.Reset();
        GameFrames(60);
        vlCarSim&    sim = *car.GetCarSim();
        phRigidBody& body = *sim.GetBody();
        ASSERT_GT(body.GetMatrix().b.y, 0.99f) << "the car settles on its wheels";
        sim.throttle = 1.0f;
        for (int frame = 0; frame < kAccelerationFrames && sim.GetSpeed() < c.speed * kKmh; ++frame)
            GameFrame();
        ASSERT_GE(sim.GetSpeed(), c.speed * kKmh) << "Up held reaches " << c.speed << " km/h";
        float lowestUp = 1.0f;
        for (int frame = 0; frame < c.held + 120; ++frame) {
            sim.steering = frame < c.held ? c.steering : 0.0f;
            GameFrame();
            lowestUp = std::min(lowestUp, body.GetMatrix().b.y);
        }
        EXPECT_GT(lowestUp, 0.8f) << c.speed << " km/h, steering " << c.steering << " for " << c.held << " frames";
    }
}

// The car turns to the side its arrow names, as a person sees it from behind: -1 (Left) to its
// left, against its side row a, +1 (Right) to its right; and a short tap at speed changes its way a
// little and no more, upright.
TEST_F(DemoCarHandling, ArrowsTurnTheCarTheirWayAndATapAtSpeedStaysSmall)
{
    constexpr float kKmh = 1.0f / 3.6f, kDegrees = 57.29578f;
    constexpr int   kAccelerationFrames = 60 * 60;
    // Speed (km/h), steering, frames it is held, then frames with it released (Up held throughout),
    // and the most its nose may have turned by then (degrees): a half second's full lock in town
    // is a street corner's turn, a fifth of a second's tap on the open road a change of lane.
    const struct {
        float speed, steering;
        int   held, after;
        float mostTurn;
    } cases[] = {
        {36.0f, -1.0f, 30, 0, 90.0f},    {36.0f, 1.0f, 30, 0, 90.0f},    {60.0f, -1.0f, 30, 0, 90.0f},
        {60.0f, 1.0f, 30, 0, 90.0f},     {100.0f, -1.0f, 12, 60, 30.0f}, {100.0f, 1.0f, 12, 60, 30.0f},
    };
    vlCar& car = DemoCar();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h, steering " << c.steering << " for " << c.held << " frames");
        car.GetCarSim()->SetStartPosition({0.0f, 1.0f, 900.0f});
        car.Reset();
        GameFrames(60);
        vlCarSim&    sim = *car.GetCarSim();
        phRigidBody& body = *sim.GetBody();
        sim.throttle = 1.0f;
        for (int frame = 0; frame < kAccelerationFrames && sim.GetSpeed() < c.speed * kKmh; ++frame)
            GameFrame();
        ASSERT_GE(sim.GetSpeed(), c.speed * kKmh);
        const Matrix34 start = body.GetMatrix();
        float          lowestUp = 1.0f;
        for (int frame = 0; frame < c.held + c.after; ++frame) {
            sim.steering = frame < c.held ? c.steering : 0.0f;
            GameFrame();
            lowestUp = std::min(lowestUp, body.GetMatrix().b.y);
        }
        const Matrix34& end = body.GetMatrix();
        const Vector3   moved = end.d - start.d;
        // How far it went to its right, and by how much its nose turned right (radians).
        const float sideways = moved.x * start.a.x + moved.z * start.a.z;
        const float turned =
            std::atan2(-(end.c.x * start.a.x + end.c.z * start.a.z), end.c.x * start.c.x + end.c.z * start.c.z);
        EXPECT_GT(sideways * c.steering, 0.1f) << "moved " << sideways << " m to its right";
        EXPECT_GT(turned * c.steering, 0.0f) << "turned " << turned * kDegrees << " degrees right";
        EXPECT_LT(std::fabs(turned) * kDegrees, c.mostTurn) << "turned " << turned * kDegrees << " degrees right";
        EXPECT_GT(lowestUp, 0.8f);
    }
}

} // namespace

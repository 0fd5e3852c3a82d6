// The demo car as its archive tunes it, on the flat test level: a player holding a key steers
// full lock at once, so the car has to stay on its wheels through a long full turn at town speed
// and through a short tap of the key on the open road, as a person keeps doing.

#include "racing/vlcar/tests/GameCarTestSupport.h"
#include "racing/vlgame/tests/DemoTestSupport.h"

#include "racing/zel/src/phcore/bodies/RigidBody.h"

#include <algorithm>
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

} // namespace

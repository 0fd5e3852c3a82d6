/*
 * Tests the simulator's speed cap, contact flattening and car separation, and the ellipsoid
 * geometry under the separation, against values worked out by hand. Spheres play the cars: CarLike
 * reports the car class type, which is what the cap and the flattening look at. The level tests
 * empty the fixture's level at the end of each case, so cases do not meet. The separation cases
 * use bare rigid bodies, since PushApart needs no level.
 */
#include "racing/vlgame/world/physics/Simulator.h"

#include "racing/vlcar/Car.h"
#include "racing/zel/src/phcore/tests/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An object that the level reports as a car.
class CarLike : public phInst {
public:
    int GetClassType() const override { return vlCar::kClassType; }
};

class GameSimulator : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        InitLevel();
        simulator.Init(level.get());
    }
    phRigidBody& AddActive(phInst* instance)
    {
        const std::uint16_t index = level->AddActiveObject(instance, true);
        EXPECT_NE(index, 0xFFFF);
        return *level->GetCollider(index)->GetRigidBody();
    }

    vlSimulator simulator;
};

} // namespace

TEST(EllipsoidSurfacePoint, TheRayLeavesTheEllipsoidOnItsSurface)
{
    const Vector3 car{0.85f, 0.6f, 1.65f};
    const struct {
        Vector3 direction, point;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, {0.85f, 0.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 0.6f, 0.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.65f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.65f}},
        {{1e-7f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.65f}},
    };
    // The 1e-7 in the last case is under the 0.000001 limit and counts as zero, leaving a
    // direction along z, which gives +1.65 even for z = -1.
    for (const auto& c : cases) {
        const Vector3 p = vlEllipsoidSurfacePoint(car, c.direction);
        EXPECT_NEAR(p.x, c.point.x, 1e-5f);
        EXPECT_NEAR(p.y, c.point.y, 1e-5f);
        EXPECT_NEAR(p.z, c.point.z, 1e-5f);
    }
    // An oblique ray ends on the surface.
    const Vector3 p = vlEllipsoidSurfacePoint(car, Vector3{0.3f, 0.4f, 0.5f});
    EXPECT_NEAR(p.x * p.x / (0.85f * 0.85f) + p.y * p.y / (0.36f) + p.z * p.z / (1.65f * 1.65f), 1.0f, 1e-5f);
    EXPECT_NEAR(p.y / p.x, 0.4f / 0.3f, 1e-5f);
}

TEST_F(GameSimulator, CarsAreNotThrownSkyward)
{
    // In the first case the horizontal speed is 10, so the cap is the base 20 and the velocity is
    // scaled by 20 / 25 = 0.8. Horizontal 40 allows 35, more than the climb of 30. Horizontal 30
    // allows 27.5, and 27.5 / 40 = 0.6875 takes 30 down to 20.625.
    const struct {
        const char* what;
        Vector3     velocity, capped;
    } cases[] = {
        {"slow and rising fast", {6.0f, 25.0f, 8.0f}, {4.8f, 20.0f, 6.4f}},
        {"fast enough for its climb", {40.0f, 30.0f, 0.0f}, {40.0f, 30.0f, 0.0f}},
        // Capped once a frame, however many objects are awake.
        {"fast and rising faster", {30.0f, 40.0f, 0.0f}, {20.625f, 27.5f, 0.0f}},
        {"falling", {0.0f, -60.0f, 0.0f}, {0.0f, -60.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        phRigidBody& car = AddActive(Sphere<CarLike>(Vector3{0.0f, 2.0f, 0.0f}, 0.5f, 4.0f));
        // Other objects awake at the same time change nothing.
        phRigidBody& crate = AddActive(Sphere(Vector3{10.0f, 2.0f, 0.0f}));
        AddActive(Sphere(Vector3{20.0f, 2.0f, 0.0f}));
        car.SetVelocity(c.velocity);
        crate.SetVelocity(Vector3{0.0f, 50.0f, 0.0f});

        simulator.CapCarVelocities();
        EXPECT_NEAR(car.GetVelocity().x, c.capped.x, 1e-4f) << c.what;
        EXPECT_NEAR(car.GetVelocity().y, c.capped.y, 1e-4f) << c.what;
        EXPECT_NEAR(car.GetVelocity().z, c.capped.z, 1e-4f) << c.what;
        EXPECT_NEAR(car.GetMomentum().y, c.capped.y * car.GetMass(), 1e-3f) << "momentum follows the velocity";
        EXPECT_FLOAT_EQ(crate.GetVelocity().y, 50.0f) << "only cars are capped";
        // Empties the level for the next case; car and crate must not be used after this.
        level->DeleteAllObjects();
    }
}

TEST_F(GameSimulator, CarsPushEachOtherSidewaysInsteadOfClimbing)
{
    // Upright bodies give k = 0, so (0.6, 0.8, 0) becomes (1, 0, 0). An up axis lying flat makes
    // the product zero and k = 1, which leaves the normal as it was. The crate case shows that one
    // car in the pair is enough.
    const struct {
        const char* what;
        bool        bothCars;
        float       upA, upB;  // the heights of the two bodies' up axes
        Vector3     normal, flattened;
    } cases[] = {
        {"upright cars", true, 1.0f, 1.0f, {0.6f, 0.8f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"a vertical normal is kept", true, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"leaning cars", true, 0.5f, 0.5f, {0.6f, 0.8f, 0.0f}, {0.8f, 0.6f, 0.0f}},
        {"a car on its side", true, 0.0f, 1.0f, {0.6f, 0.8f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {"a car against a crate", false, 1.0f, 1.0f, {0.0f, 0.8f, 0.6f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        phInst* first = Sphere<CarLike>(Vector3{0.0f, 2.0f, 0.0f});
        phInst* second = c.bothCars ? Sphere<CarLike>(Vector3{0.0f, 2.0f, 1.0f}) : Sphere(Vector3{0.0f, 2.0f, 1.0f});
        phCollider* a = level->GetCollider(level->AddActiveObject(first, true));
        phCollider* b = level->GetCollider(level->AddActiveObject(second, true));
        // Writing b.y alone leaves the matrix no true rotation, which does not matter here: the
        // flattening reads no other entry.
        a->GetRigidBody()->GetMatrix().b.y = c.upA;
        b->GetRigidBody()->GetMatrix().b.y = c.upB;
        phImpactList list;
        list.InitColliders(a, b);
        list.AddImpact(Vector3{0.0f, 2.0f, 0.5f}, Vector3{0.0f, 2.0f, 0.5f}, c.normal, 0.01f, 0, 0, 0);
        ASSERT_EQ(list.Count(), 1);

        vlSimulator::FlattenCarContacts(list);
        const Vector3& n = list.Impact(0).normal;
        EXPECT_NEAR(n.x, c.flattened.x, 1e-5f) << c.what;
        EXPECT_NEAR(n.y, c.flattened.y, 1e-5f) << c.what;
        EXPECT_NEAR(n.z, c.flattened.z, 1e-5f) << c.what;
        level->DeleteAllObjects();
    }
}

TEST(CarSeparation, OverlappingCarsArePushedHalfTheOverlapEach)
{
    // Half widths decide, as the bodies are apart along x. Car and motorcycle reach 0.85 + 0.3 =
    // 1.15, overlap by 0.15 at 1 m and get 0.075 each. At 1.8 the reach of 1.7 falls short; 3.2 is
    // the range limit itself, which already counts as out.
    const struct {
        const char*    what;
        const Vector3& other;
        float          apart, push;
    } cases[] = {
        {"two cars side by side", vlSimulator::kCarHalfSizes, 1.0f, 0.35f},
        {"a car and a motorcycle", vlSimulator::kBikeHalfSizes, 1.0f, 0.075f},
        {"clear of each other", vlSimulator::kCarHalfSizes, 1.8f, 0.0f},
        {"out of range", vlSimulator::kCarHalfSizes, 3.2f, 0.0f},
    };
    for (const auto& c : cases) {
        phRigidBody a, b;
        a.SetPosition(Vector3{0.0f, 0.0f, 0.0f});
        b.SetPosition(Vector3{c.apart, 0.0f, 0.0f});
        vlSimulator::PushApart(a, vlSimulator::kCarHalfSizes, b, c.other);
        EXPECT_NEAR(b.GetPush().x, c.push, 1e-5f) << c.what;
        EXPECT_NEAR(a.GetPush().x, -c.push, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(a.GetPush().y, 0.0f) << c.what;
    }
}

/*
 * Checks how the game's simulator treats a car meeting water of different depths. Drive resets a
 * car and readies it to take water; Hit passes a hand-made list of two contacts through
 * NotifyImpacts and returns how many are left: 2 when the engine's own notification ran, 0 when
 * the water was deep. The tests first set the depth on the fixture's surface, then call Hit and
 * read the car's fluid, damage and HUD.
 */
#include "racing/vlgame/world/physics/DeepWater.h"

#include "racing/vlcar/tests/GameCarTestSupport.h"
#include "racing/vlgame/world/physics/Simulator.h"
#include "racing/vlhud/Hud.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"

namespace {

class DeepWaterTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_test");
        Drive(BuildCar());
        // The test holds its own references: the archetype and the instance never free them.
        ground.AddRef();
        ground.SetMaterial(&surface);
        archetype.AddRef();
        archetype.SetBound(&ground);
        groundInst.SetArchetype(&archetype);
    }
    void TearDown() override
    {
        // The instance lets go of the archetype, and the archetype of the bound, while all three
        // still exist.
        groundInst.SetArchetype(nullptr);
        archetype.SetBound(nullptr);
        GameCarFixture::TearDown();
    }
    // The car after its reset, once its water part takes water again (a second later).
    void Drive(vlCar& driven)
    {
        car = &driven;
        car->Reset();
        for (int i = 0; i < 61; ++i)
            Water().Update();
    }
    vehFluid& Water() { return *car->GetCarSim()->GetFluid(); }
    // The car's contact with the ground at height y, seen by the game's simulator.
    int Hit(float y)
    {
        phImpactList list;
        // The ground goes in as an instance without a collider, the car by its collider.
        list.SetInstanceA(&groundInst, &ground);
        list.SetColliderB(car->GetCarSim()->GetCollider());
        list.AddImpact(Vector3{0.0f, y, 0.0f}, Vector3{0.0f, y, 0.0f}, Vector3{0.0f, 1.0f, 0.0f}, 0.01f, 0, 0, 0);
        list.AddImpact(Vector3{1.0f, y, 0.0f}, Vector3{1.0f, y, 0.0f}, Vector3{0.0f, 1.0f, 0.0f}, 0.01f, 0, 1, 1);
        vlSimulator simulator;
        simulator.NotifyImpacts(list);
        return list.Count();
    }

    vlCar*        car = nullptr;
    phSurface     surface;
    phBoundSphere ground{5.0f};
    phArchetype   archetype;
    phInst        groundInst;
};

} // namespace

TEST_F(DeepWaterTest, ShallowWaterIsDrivenThrough)
{
    surface.depth = 0.9f;
    EXPECT_EQ(Hit(-0.5f), 2) << "the impacts are answered as any other";
    EXPECT_FALSE(Water().IsInWater());
    EXPECT_LT(car->GetCarDamage()->total, 1000.0f);
}

TEST_F(DeepWaterTest, ACarThatHitsDeepWaterDrownsOnce)
{
    // 0.9 above still counted as shallow; 1.0 is already deep.
    surface.depth = 1.0f;
    EXPECT_EQ(Hit(-0.5f), 0) << "deep water gets no collision response";
    ASSERT_TRUE(Water().IsInWater());
    EXPECT_FLOAT_EQ(Water().waterHeight, -0.5f) << "the water stands where the car met it";
    EXPECT_EQ(car->GetCarSim()->GetProbeMask() & 1u, 0u);
    EXPECT_TRUE(car->GetCarDamage()->IsDestroyed());
    const float damage = car->GetCarDamage()->total;

    // A second, lower hit: its impacts are dropped too, but height and damage must keep the first
    // hit's values.
    EXPECT_EQ(Hit(-0.6f), 0);
    EXPECT_FLOAT_EQ(Water().waterHeight, -0.5f) << "a car in the water does not drown again";
    EXPECT_FLOAT_EQ(car->GetCarDamage()->total, damage);
}

TEST_F(DeepWaterTest, OnlyALonePlayerOfflineIsToldOfTheLoss)
{
    surface.depth = 2.0f;
    vlPlayer& player = PlayerWithView();
    player.CreateHud();
    const struct {
        int  views;
        bool told;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        VLCONFIG.mRaceConfig.mNumViews = c.views;
        // Each case resets the car, since one still in the water would not drown again.
        Drive(*player.GetCar());
        // Removes what the previous case showed, so the check below sees this hit alone.
        player.GetHud()->StopMessage(9);
        Hit(-0.5f);
        EXPECT_TRUE(Water().IsInWater()) << c.views << " views: the car drowns all the same";
        EXPECT_EQ(player.GetHud()->IsMessageShowing(9), c.told) << c.views << " views";
        if (c.told) {
            EXPECT_STREQ(player.GetHud()->GetMessage(9), "hud_you_lose");
        }
    }
}

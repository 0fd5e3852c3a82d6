/*
 * Checks the turning behaviour with two real movable entities, one aiming at the other, by
 * stepping it in tenths of a second and reading the aiming angle after each step. A separate test
 * covers the class alias and the message ids.
 */
#include "rpg/ai/attack/PointWeaponAtTargetEntityBehavior.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PointWeapon : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        BuildMathTables();
        AddModel("Archer", {{"Idle", 4, 1}});  // turns at the default 180 degrees a second
        archer = Make<CEntityMovable>("Archer");
        target = Make<CEntityMovable>("Archer");
        target->SetMapPositionXY(0.0f, 100.0f);  // a quarter turn from aiming angle 0
        behaviour.ResetToDefaults();
    }
    void TearDown() override
    {
        // The archer may still point at the target, so it goes first, and both go before the base
        // fixture is torn down.
        archer.reset();
        target.reset();
        EntityModels::TearDown();
    }
    std::unique_ptr<CEntityMovable>    archer, target;
    CPointWeaponAtTargetEntityBehavior behaviour;
};

}  // namespace

TEST_F(PointWeapon, TurnsAtTheModelsTurnSpeedAndStopsWithinATenthOfADegree)
{
    EXPECT_TRUE(behaviour.Update(0.1f, archer.get()));  // no target: nothing happens
    EXPECT_EQ(archer->GetAimingAngle(), 0.0f);

    archer->SetTarget(target.get());
    EXPECT_TRUE(behaviour.Update(0.1f, archer.get()));
    // Half a turn per second for 0.1 s is pi / 10, or about 0.314 radians.
    EXPECT_NEAR(archer->GetAimingAngle(), 0.31415927f, 1e-4f);
    int updates = 1;
    // The bound of 100 makes a turn that never settles fail the count below instead of looping
    // forever.
    while (std::fabs(GetAimErrorToPart(*archer, *target)) > 0.00174533f && updates < 100) {
        EXPECT_TRUE(behaviour.Update(0.1f, archer.get()));
        ++updates;
    }
    EXPECT_EQ(updates, 5);  // a quarter turn at 0.314 a step
    const float settled = archer->GetAimingAngle();
    EXPECT_NEAR(settled, kHalfPi, 0.01f);
    behaviour.Update(0.1f, archer.get());
    // Exact equality is meant: within the tolerance the behaviour leaves the angle unwritten.
    EXPECT_EQ(archer->GetAimingAngle(), settled);
    archer->SetTarget(nullptr);
}

TEST(PointWeaponClass, IsFoundUnderItsOlderName)
{
    EXPECT_EQ(CClassRegistry::GetInstance().FindClass("CTurnToTargetEntityBehavior"),
              CPointWeaponAtTargetEntityBehavior::GetStaticClassInfo());
    // Handlers tell messages apart by type id alone, so the two must differ.
    EXPECT_NE(CShootEntitySequenceBeginMessage::TypeId(), CSkeletonUpdatedMessage::TypeId());
}

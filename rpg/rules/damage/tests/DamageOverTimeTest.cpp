// Damage over time on a character: how a newly queued effect merges with the entry of its damage
// type, and the periodic application through the damage coordinator in the profile's frame.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/QueuedDamage.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

class DamageOverTimeTest : public CombatScene {
protected:
    // Queues `amount` of the type over `seconds` on B.
    void Queue(const char* type, float amount, float seconds)
    {
        CQURNDamageOverTime damage;
        ASSERT_TRUE(LoadText(damage, Object("CQURNDamageOverTime", std::string("Damage Type=") + type +
                                                                       "\nDamage Amount=" + Constant(amount) +
                                                                       "Duration=" + Constant(seconds))));
        const CObject* list[] = {&damage};
        m_profileB->QueueDamageOverTime(list, 1);
    }
    const CQueuedDamage* Entry(std::uint32_t i) const
    {
        return static_cast<const CQueuedDamage*>(m_profileB->GetQueuedDamage(i));
    }
    void Frames(int count, float seconds)
    {
        for (int i = 0; i < count; ++i) m_profileB->Update(m_b, seconds);
    }
};

TEST_F(DamageOverTimeTest, ANewEffectReplacesAWeakerOneOfItsSignAndAddsToAnOppositeOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float first, firstSeconds, second, secondSeconds;
        float total, seconds;  // the entry afterwards
    } const cases[] = {
        {20, 4, 10, 2, 20, 4},    // weaker: ignored
        {20, 4, 30, 6, 30, 6},    // stronger: replaces
        {20, 4, -5, 5, 15, 5},    // opposite sign: adds up over the new duration
        {-10, 2, -5, 1, -10, 2},  // weaker healing: ignored
        {-10, 2, -20, 4, -20, 4}, // stronger healing: replaces
        {-10, 2, 25, 5, 15, 5},   // opposite sign
        {20, 4, nan, 5, 20, 4},   // no number: refused
        {20, 4, 0, 5, 20, 4},     // nothing to deal
    };
    for (const Case& c : cases) {
        m_profileB->RemoveQueuedDamageOfType(Type("Cold"));
        Queue("Cold", c.first, c.firstSeconds);
        Queue("Cold", c.second, c.secondSeconds);
        ASSERT_EQ(m_profileB->GetQueuedDamageCount(), 1u) << c.first << " then " << c.second;
        EXPECT_FLOAT_EQ(Entry(0)->m_fSecondsRemaining * Entry(0)->m_fAmountEachSecond, c.total)
            << c.first << " then " << c.second;
        EXPECT_EQ(Entry(0)->m_fSecondsRemaining, c.seconds) << c.first << " then " << c.second;
    }
    Queue("Poison", 4, 2);
    EXPECT_EQ(m_profileB->GetQueuedDamageCount(), 2u) << "one entry per damage type";
}

TEST_F(DamageOverTimeTest, EveryPeriodDealsTheWholePeriodOfEachEntryThroughResistances)
{
    Queue("Cold", 6, 2);  // 3 a second for 2 seconds
    Queue("Fire", 4, 2);  // 2 a second, half of it resisted
    Frames(4, 1.0f);
    EXPECT_EQ(m_b->GetHitPoints(), 100.0f) << "nothing before the period of 5 s";
    Frames(1, 1.0f);
    EXPECT_EQ(m_b->GetHitPoints(), 100.0f - 15.0f - 5.0f) << "15 cold once, and 10 fire resisted to 5";
    EXPECT_EQ(m_profileB->GetQueuedDamageCount(), 0u) << "both ran out";
    Frames(5, 1.0f);
    EXPECT_EQ(m_b->GetHitPoints(), 80.0f);
}

TEST_F(DamageOverTimeTest, AnEffectWithoutADurationLandsOnceAtTheNextApplication)
{
    for (float seconds : {0.0f, -3.0f}) {
        m_b->Heal(m_b->GetCurDamage());
        Queue("Cold", 12, seconds);
        Frames(5, 1.0f);
        EXPECT_EQ(m_b->GetHitPoints(), 88.0f) << "duration " << seconds;
        EXPECT_EQ(m_profileB->GetQueuedDamageCount(), 0u) << "duration " << seconds;
    }
}

TEST_F(DamageOverTimeTest, TheDeadTakeNoQueuedDamage)
{
    Queue("Cold", 50, 10);
    m_b->TakeDamage(100.0f, 0, nullptr, true);
    Frames(6, 1.0f);
    EXPECT_EQ(m_profileB->GetQueuedDamageCount(), 1u);
}

}  // namespace

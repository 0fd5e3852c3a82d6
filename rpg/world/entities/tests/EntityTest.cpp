/*
 * Checks positions, rendering height, shared models and the life and death of animated entities.
 * The Damage fixture activates a barrel with 10 hit points and subscribes a recorder to it, so
 * that deaths can be counted as "Dying" events. Odd inputs such as NaN, infinity and huge amounts
 * go through the same calls as plain ones.
 */
#include "rpg/models/Model.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Records the events an entity publishes.
class CEventRecorder : public CObject {
public:
    // Only the event's name is kept, in order of arrival; which object sent it is not recorded.
    void Notify(CObject*, const char* eventName) override { events.emplace_back(eventName); }
    std::vector<std::string> events;
};

using Entities = EntityModels;

TEST_F(Entities, PositionsRoundToWholePixelsAndBoundWhatNoNumberGives)
{
    AddModel("Crate", {{"Idle", 1, 1}});
    auto crate = Make<CEntityAnimated>("Crate");
    crate->SetPosition(10.4f, 20.6f);
    EXPECT_EQ(crate->GetXInt(), 10);
    EXPECT_EQ(crate->GetYInt(), 21);
    crate->SetPosition(kNaN, 1e30f);
    // NaN has no whole pixel and becomes 0, while 1e30, far beyond a 32-bit integer, is held at 2
    // to the power of 30.
    EXPECT_EQ(crate->GetXInt(), 0);
    EXPECT_EQ(crate->GetYInt(), 1 << 30);
}

TEST_F(Entities, RenderingHeightIgnoresTinyChangesAndNaN)
{
    AddModel("Crate", {{"Idle", 1, 1}});
    auto crate = Make<CEntityAnimated>("Crate");
    EXPECT_FLOAT_EQ(crate->SetRenderingHeightFloat(3.6f), 3.6f);
    EXPECT_EQ(crate->GetRenderingHeight(), 4);
    crate->SetRenderingHeightFloat(3.605f);
    EXPECT_FLOAT_EQ(crate->GetRenderingHeightFloat(), 3.6f) << "within 0.01: nothing changes";
    // NaN is dropped and the last height stays, where a position would have accepted it.
    crate->SetRenderingHeightFloat(kNaN);
    EXPECT_FLOAT_EQ(crate->GetRenderingHeightFloat(), 3.6f);
    // The whole number was 4 already, but the stored 3.6 differs by more than 0.01, so the exact
    // height still moves to 4.0.
    EXPECT_EQ(crate->SetRenderingHeight(4), 4);
    EXPECT_FLOAT_EQ(crate->GetRenderingHeightFloat(), 4.0f);
}

TEST_F(Entities, ModelsAreSharedAndKeptWhenSetAgain)
{
    AddModel("Crate", {{"Idle", 1, 1}, {"Broken", 1, 1}});
    auto first  = Make<CEntityDestructable>("Crate");
    auto second = Make<CEntityDestructable>("Crate");
    first->SetSequenceIndex(1);
    // Setting a different model could reset the sequence; with the same index the call must leave
    // it at 1.
    first->SetModel(first->GetModelIndex());
    EXPECT_EQ(first->GetSequenceIndex(), 1) << "the same model changes nothing";

    ASSERT_NE(first->GetModel(), nullptr);
    ASSERT_EQ(first->GetModel(), second->GetModel());
    first->SetSortingY(12);
    EXPECT_EQ(second->GetSortingY(), 12) << "the sorting y belongs to the model";
    EXPECT_STREQ(first->GetModelName(), "Crate");
}

// Maximum 10 hit points; no death behaviours, so a death flags the entity for deletion.
class Damage : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Ghost", {{"Idle", 1, 1}});
        AddModel("Barrel", {{"Idle", 1, 1}}, {{"Max Hit Points", "10"}});
        m_barrel = Make<CEntityAnimated>("Barrel");
        m_barrel->Activate();
        m_barrel->AddSubscriber(&m_recorder, -1, "");
    }
    void TearDown() override
    {
        // The barrel goes first, while its model and the recorder it reports to still exist.
        m_barrel.reset();
        EntityModels::TearDown();
    }

    std::unique_ptr<CEntityAnimated> m_barrel;
    CEventRecorder                   m_recorder;
};

TEST_F(Damage, UsingUpTheHitPointsKillsOnce)
{
    EXPECT_TRUE(m_barrel->HasFlags(LayerPartFlags::kHasHitPoints));
    m_barrel->TakeDamage(8.0f, 0, nullptr, false);
    // Hit points are the maximum less the damage so far: 10 - 8 = 2.
    EXPECT_FLOAT_EQ(m_barrel->GetHitPoints(), 2.0f);
    EXPECT_TRUE(m_recorder.events.empty());

    m_barrel->TakeDamage(5.0f, 0, nullptr, false);
    // Damage stops at the maximum of 10, so 8 + 5 does not leave negative hit points.
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 10.0f) << "not 13";
    EXPECT_TRUE(m_barrel->HasDoneDeathProcessing());
    EXPECT_FALSE(m_barrel->HasFlags(LayerPartFlags::kHasHitPoints));
    EXPECT_TRUE(m_barrel->HasFlags(LayerPartFlags::kMarkedForDeletion));
    EXPECT_EQ(m_recorder.events, std::vector<std::string>{"Dying"});

    // Further damage, a direct call to Die and an update each try to bring on a second death; the
    // finished death processing holds them all off.
    m_barrel->TakeDamage(5.0f, 0, nullptr, false);
    m_barrel->Die(nullptr);
    m_barrel->UpdateAIs(1.0f / 30);
    EXPECT_EQ(m_recorder.events, std::vector<std::string>{"Dying"}) << "dying happens once";
}

TEST_F(Damage, AmountsThatAreNoPositiveNumberDoNothingAndHugeOnesKillOnce)
{
    const struct {
        float amount;
        float damage;
        bool  dies;
    } cases[] = {
        {kNaN, 0.0f, false}, {-5.0f, 0.0f, false}, {0.0f, 0.0f, false}, {-kInf, 0.0f, false},
        {kInf, 10.0f, true}, {1e30f, 10.0f, true}, {3.0f, 6.0f, false},
    };
    for (const auto& c : cases) {
        auto barrel = Make<CEntityAnimated>("Barrel");
        barrel->Activate();
        CEventRecorder recorder;
        barrel->AddSubscriber(&recorder, -1, "");
        barrel->TakeDamage(c.amount, 0, nullptr, false);
        // The same amount twice: 3 adds up to 6, and an amount that kills must still give one
        // event.
        barrel->TakeDamage(c.amount, 0, nullptr, false);
        EXPECT_FLOAT_EQ(barrel->GetCurDamage(), c.damage) << c.amount;
        EXPECT_EQ(recorder.events.size(), c.dies ? 1u : 0u) << c.amount;
        barrel->Heal(c.amount);  // no number heals nothing; a huge one heals to twice the maximum
        EXPECT_FALSE(std::isnan(barrel->GetCurDamage())) << c.amount;
        // Healing stops at a damage of -10, which stands for twice the maximum of 10.
        EXPECT_GE(barrel->GetCurDamage(), -10.0f) << c.amount;
        // The recorder is declared after the barrel and destroyed before it, so it has to be
        // unsubscribed first.
        barrel->RemoveSubscriber(&recorder);
    }
}

TEST_F(Damage, HealingLiftsTheHitPointsUpToTwiceTheMaximumAndAllowsAnotherDeath)
{
    m_barrel->Heal(30.0f);
    // Damage below zero is extra health: 10 - (-10) = 20 hit points, although 30 were given.
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), -10.0f);
    EXPECT_FLOAT_EQ(m_barrel->GetHitPoints(), 20.0f);

    m_barrel->TakeDamage(100.0f, 0, nullptr, false);
    // The death left the damage at 10, so healing 1 makes it 9. That leaves one hit point, which
    // ends the death and lets the next blow publish a second event.
    m_barrel->Heal(1.0f);
    EXPECT_FALSE(m_barrel->HasDoneDeathProcessing());
    EXPECT_TRUE(m_barrel->HasFlags(LayerPartFlags::kHasHitPoints));
    m_barrel->TakeDamage(100.0f, 0, nullptr, false);
    EXPECT_EQ(m_recorder.events, (std::vector<std::string>{"Dying", "Dying"}));
}

TEST_F(Damage, WithoutHitPointsNothingIsHurt)
{
    // This model sets no "Max Hit Points", so damage is ignored and the zero hit points do not
    // count as a death.
    auto ghost = Make<CEntityAnimated>("Ghost");
    ghost->Activate();
    ghost->TakeDamage(5.0f, 0, nullptr, false);
    ghost->UpdateAIs(1.0f / 30);
    EXPECT_FLOAT_EQ(ghost->GetCurDamage(), 0.0f);
    // With a maximum of zero the fraction is given as 0 instead of the NaN that 0 / 0 would yield.
    EXPECT_FLOAT_EQ(ghost->GetHealthFraction(), 0.0f);
    EXPECT_FALSE(ghost->HasDoneDeathProcessing());
}

}  // namespace

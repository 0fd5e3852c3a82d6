/*
 * Tests the behaviour stack through a real entity, mostly with fake behaviours that log their
 * calls, so that order and number of begins, updates and releases can be compared as lists.
 * Turning and waiting behaviours cover stepping and copying, and a patched save covers reading.
 * The fixture owns both the entity and the log, and the entity has to go first.
 */
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/behaviors/EntityBehavior.h"
#include "rpg/world/behaviors/EntityBehaviorTurn.h"
#include "rpg/world/behaviors/EntityBehaviorWait.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

// Writes "<name> begin", "<name> update" and "<name> release" into a shared log; begins and
// updates answer what it is told.
class CLoggedBehavior : public CEntityBehavior {
public:
    // `updates` is the number of the Update call that answers false: with 1 it is the first, with
    // 2 the second.
    CLoggedBehavior(std::vector<std::string>& log, const char* name, bool begins = true, int updates = 1)
        : m_log(log), m_name(name), m_bBegins(begins), m_nUpdates(updates)
    {
    }
    bool Begin(CEntityAnimated*) override
    {
        m_log.push_back(m_name + " begin");
        return m_bBegins;
    }
    bool Update(float, CEntityAnimated*) override
    {
        m_log.push_back(m_name + " update");
        return --m_nUpdates > 0;
    }
    void Release(CEntityAnimated* entity) override
    {
        // Logged before the base release, which may delete this object and its name.
        m_log.push_back(m_name + " release");
        CEntityBehavior::Release(entity);
    }

private:
    // Refers to the fixture's log, which therefore has to outlive every logged behaviour.
    std::vector<std::string>& m_log;
    std::string               m_name;
    bool                      m_bBegins;
    int                       m_nUpdates;
};

class Behaviors : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Walker", {{"Walk", 8, 8}});
        m_entity = Make<CEntityAnimated>("Walker");
    }
    void TearDown() override
    {
        // Destroying the entity releases what is left on its stack, and that writes to m_log.
        // Members are destroyed in reverse order, so m_log would go before m_entity if the entity
        // were not reset here.
        m_entity.reset();
        EntityModels::TearDown();
    }
    CEntityBehaviorStack& Stack() { return m_entity->GetBehaviorStack(); }
    // Pushes a logged behaviour that begins and finishes at its first update; null means it was
    // refused.
    CEntityBehavior*      Offer(const char* name, std::int32_t priority)
    {
        return Stack().Push(*m_entity, new CLoggedBehavior(m_log, name), priority);
    }

    std::unique_ptr<CEntityAnimated> m_entity;
    std::vector<std::string>         m_log;
};

TEST_F(Behaviors, BlockingPrioritiesDecideAndRefusedOffersAreReleased)
{
    using namespace BlockingPriority;
    const struct {
        std::int32_t held, offered;
        bool         accepted;
    } cases[] = {
        {kInterruptable, kIdle, false},          {kInterruptable, kInterruptable, true},
        {kIdle, kMustComplete, true},            {kShouldComplete, kMustComplete, true},
        {kMustComplete, kMustComplete, false},   {kMustComplete, kIdle, false},
        {kShouldComplete, kInterruptable, false},
    };
    for (const auto& c : cases) {
        // Empties the stack and so returns the priority to Idle; otherwise a MustComplete left by
        // the case before would refuse the next "held".
        Stack().Clear(*m_entity);
        ASSERT_TRUE(Offer("held", c.held));
        // Drops the releases logged by Clear, so that only the offer's effects are compared.
        m_log.clear();
        const bool accepted = Offer("offered", c.offered) != nullptr;
        EXPECT_EQ(accepted, c.accepted) << c.held << " " << c.offered;
        // Exactly one of the two is released, and no begin appears, since Push leaves that to the
        // update.
        EXPECT_EQ(m_log, std::vector<std::string>{accepted ? "held release" : "offered release"})
            << c.held << " " << c.offered;
        EXPECT_EQ(Stack().GetPriority(), accepted ? c.offered : c.held);
        EXPECT_EQ(Stack().GetCount(), 1u);
    }
    // A null offer is answered with null before any priority is looked at.
    EXPECT_EQ(Stack().Push(*m_entity, nullptr, kMustComplete), nullptr);
}

TEST_F(Behaviors, TheTopBeginsLazilyAndTheNextBeginsInTheSameUpdate)
{
    Stack().Push(*m_entity, new CLoggedBehavior(m_log, "lower", true, 1), BlockingPriority::kInterruptable);
    // Append ignores priorities and keeps what lies below, which builds a stack of three with
    // "top" uppermost.
    Stack().Append(new CLoggedBehavior(m_log, "never", false));
    Stack().Append(new CLoggedBehavior(m_log, "top", true, 1));
    EXPECT_TRUE(m_log.empty());
    Stack().Update(*m_entity, 0.1f);
    // The first update begins the top without stepping it, and the two below are not touched.
    EXPECT_EQ(m_log, std::vector<std::string>{"top begin"});
    Stack().Update(*m_entity, 0.1f);
    // One update does all of this: "top" finishes and is released, "never" fails to begin and is
    // released unstepped, and "lower" begins but waits for the next update.
    EXPECT_EQ(m_log, (std::vector<std::string>{"top begin", "top update", "top release", "never begin",
                                                "never release", "lower begin"}));
    // "lower" finishes at its first step, which empties the stack and drops the priority to Idle.
    Stack().Update(*m_entity, 0.1f);
    EXPECT_EQ(Stack().GetCount(), 0u);
    EXPECT_EQ(Stack().GetPriority(), BlockingPriority::kIdle);
}

TEST_F(Behaviors, TurningTakesTheShortWayInStepsOfTheTurnSpeed)
{
    auto* turn = new CEntityBehaviorTurnToAngle;
    turn->ResetToDefaults();
    turn->SetAngleToTurnTo(10 * kDegree);
    // Start and goal lie on either side of 0, so a turn that ignored the wrap would go 340 degrees
    // the long way.
    m_entity->SetMovingAngle(350 * kDegree, true);
    m_entity->AddFlags(LayerPartFlags::kStationary);
    Stack().Push(*m_entity, turn, BlockingPriority::kInterruptable);

    float previous = m_entity->GetMovingAngle();
    int   updates  = 0;
    // The cap ends the loop if the turn never finishes.
    while (Stack().GetCount() > 0 && updates < 100) {
        Stack().Update(*m_entity, 1.0f / 30);
        // Checked only while the turn is on the stack, as the update that finishes it puts the
        // flag back.
        if (Stack().GetCount() > 0) { EXPECT_FALSE(m_entity->HasFlags(LayerPartFlags::kStationary)); }
        float step = m_entity->GetMovingAngle() - previous;
        // Crossing 0 from 356 to 2 degrees looks like -354; adding a full turn gives the true step
        // of 6.
        if (step < -std::numbers::pi_v<float>) step += 2 * std::numbers::pi_v<float>;
        EXPECT_GE(step, 0.0f) << "through 0, never back through 180";
        EXPECT_LE(step, 6 * kDegree + 1e-4f);
        previous = m_entity->GetMovingAngle();
        ++updates;
    }
    // With full steps of 6 it takes four updates: one to begin, then 356, 2 and 8 degrees, where
    // the turn ends within the tolerance.
    EXPECT_LE(updates, 6) << "one update to begin, then 20 degrees in steps of 6";
    // The turn stops near its goal, not on it: 8 degrees is about 0.035 radians short.
    EXPECT_NEAR(m_entity->GetMovingAngle(), 10 * kDegree, 0.1f);
    EXPECT_TRUE(m_entity->HasFlags(LayerPartFlags::kStationary)) << "stationary again";
}

TEST_F(Behaviors, ACopyOfTheEntityCarriesItsBehavioursInProgress)
{
    auto* wait = new CEntityBehaviorWait;
    wait->ResetToDefaults();
    wait->SetNumSeconds(3.0f);
    Stack().Push(*m_entity, wait, BlockingPriority::kShouldComplete);
    // This update only begins the wait, which is what sets the in-process state expected of the
    // copy.
    Stack().Update(*m_entity, 0.5f);
    std::unique_ptr<CEntityAnimated> copy(static_cast<CEntityAnimated*>(m_entity->Clone(0, 0)));
    ASSERT_NE(copy, nullptr);
    CEntityBehaviorStack& copied = copy->GetBehaviorStack();
    ASSERT_EQ(copied.GetCount(), 1u);
    // The copy must own a behaviour of its own; with a shared one, both stacks would release the
    // same object.
    EXPECT_NE(copied.GetTop(), wait);
    EXPECT_TRUE(copied.GetTop()->IsKindOf(CEntityBehaviorWait::GetStaticClassInfo()));
    EXPECT_EQ(copied.GetPriority(), BlockingPriority::kShouldComplete);
    EXPECT_TRUE(copied.IsInProcess());
}

TEST_F(Behaviors, DeathAndDestructionReleaseEveryBehaviour)
{
    Offer("first", BlockingPriority::kMustComplete);
    // Append gets past the MustComplete priority that would make Push refuse.
    Stack().Append(new CLoggedBehavior(m_log, "second"));
    m_entity->OnDeath();
    // Released from the top down, although neither had begun.
    EXPECT_EQ(m_log, (std::vector<std::string>{"second release", "first release"}));
    Offer("last", BlockingPriority::kIdle);
    // Destroys the entity while the log can still be read; the reset in TearDown then finds
    // nothing to do.
    m_entity.reset();
    EXPECT_EQ(m_log.back(), "last release");
}

// A saved stack with an empty slot (a pointer saved without a class) reads without the slot, so
// nothing later calls through it.
TEST_F(Behaviors, AnEmptySlotInASavedStackIsLeftOut)
{
    std::string bytes = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { Stack().WriteBinary(s); });
    // The empty stack: tag, the reference list's place, id, version, a word of the base, "InProcess",
    // the priority, the behaviour count, then the reference list at 29.
    ASSERT_EQ(bytes.size(), 37u);
    ASSERT_EQ(bytes[4], 29);
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    bytes.replace(25, 4, std::string("\x01\0\0\0", 4));   // one behaviour ...
    bytes.insert(29, 4, '\0');                              // ... saved without a class name
    // The four inserted bytes push the reference list from 29 to 33, so its stored place has to
    // follow.
    bytes[4] = 33;
    std::unique_ptr<CEntityAnimated> other = Make<CEntityAnimated>("Walker");
    CEntityBehaviorStack&            read = other->GetBehaviorStack();
    // The read must succeed despite the empty slot, which is dropped rather than treated as an
    // error.
    ASSERT_TRUE(ReadFromMemory(bytes, StreamMode::SavedGame, [&](CObjectFileStream& s) { return read.ReadBinary(s); }));
    EXPECT_EQ(read.GetCount(), 0u);
    // With the slot still in the list, this update would call Begin through a null pointer.
    read.Update(*other, 0.1f);
    EXPECT_EQ(read.GetTop(), nullptr);
}

}  // namespace

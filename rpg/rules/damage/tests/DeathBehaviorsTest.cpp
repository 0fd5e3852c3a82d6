/*
 * Runs the deaths of destructable entities through definitions loaded from text and looks at what
 * each death leaves on the entity. The fixture writes three definitions and points the shared list
 * at their folder; a test then turns a name into an index, stores it as the entity's default death
 * type and calls RunDeathBehaviors. The result is read from the behaviour activity attached to the
 * entity and from its deletion flag. Labels on the behaviours show their order, and pointers tell
 * a copy from the definition's own object.
 */
#include "rpg/ai/paths/BehaviorActivity.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/rules/damage/DeathBehaviors.h"
#include "rpg/world/behaviors/EntityBehavior.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

#include "rpg/core/tests/DataFolderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A behaviour that only carries a label, to tell copies apart.
class CLabelledDeathBehavior : public CEntityBehavior {
    DECLARE_CLASS_INFO(CLabelledDeathBehavior)

public:
    ~CLabelledDeathBehavior() override { DestroyOwnFields(); }
    CStr m_label;  // "Label"
};

IMPLEMENT_CLASS_INFO(CLabelledDeathBehavior, CEntityBehavior, 1.0f)

void CLabelledDeathBehavior::RegisterProperties(CClassInfo& info)
{
    // The name given here is the key that Behavior() writes as "Label="; change both together, or
    // the labels compared by the tests are no longer loaded.
    info.AddProperty(new CStringProperty("Label", MemberOffset(&CLabelledDeathBehavior::m_label), sizeof(CStr), 1, "",
                                         nullptr));
}

namespace {

std::string Behavior(const char* label)
{
    return std::string("\t\tDeath Behaviors=CLabelledDeathBehavior\n\t\t{\n\t\t\tLabel=") + label + "\n\t\t}\n";
}

class DeathBehaviors : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The tests count on this entry having index 0, since unknown names and indices past the
        // end fall back to it.
        Put("Data/Death Behaviors/!None.txt", "CDeathBehaviorListDefinition\n{\n}\n");
        Put("Data/Death Behaviors/Quiet.txt", "CDeathBehaviorListDefinition\n{\n}\n");
        Put("Data/Death Behaviors/Explode.txt", "CDeathBehaviorListDefinition\n{\n\tBehaviors=Array\n\t{\n" +
                                                    Behavior("A") + Behavior("B") + "\t}\n}\n");
        GetDeathBehaviorList().SetFolder("Death Behaviors", "Death Behaviors", 0);
    }
    void TearDown() override
    {
        GetDeathBehaviorList().SetFolder("Death Behaviors", "", 0);
        DataFolderTest::TearDown();
    }

    // An unknown name gives 0 and no error, so a misspelt name in a test would quietly use !None.
    static std::uint32_t IndexOf(const char* name) { return GetDeathBehaviorList().FindIndexOrFirst(name); }
    static std::vector<std::string> LabelsOf(const CBehaviorActivity& activity)
    {
        std::vector<std::string> labels;
        // The cast is unchecked: it holds because the only behaviours the fixture's files contain
        // are CLabelledDeathBehavior objects.
        for (std::uint32_t i = 0; i < activity.GetBehaviorCount(); ++i)
            labels.emplace_back(static_cast<CLabelledDeathBehavior*>(activity.GetBehavior(i))->m_label.GetCString());
        return labels;
    }
    static CBehaviorActivity* ActivityOf(const CLayerPart& part)
    {
        return static_cast<CBehaviorActivity*>(part.FindAI(CBehaviorActivity::GetStaticClassInfo(), false));
    }
};

TEST_F(DeathBehaviors, UnknownNamesGiveTheFirstEntry)
{
    EXPECT_EQ(IndexOf("!None"), 0u);
    EXPECT_NE(IndexOf("Explode"), 0u);
    for (const char* name : {"No Such Death", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(IndexOf(name), 0u);
}

TEST_F(DeathBehaviors, ADeathRunsCopiesInOrderAndTheDefinitionServesTheNext)
{
    CDeathBehaviorListDefinition* explode = GetDeathBehaviorList().GetAt(IndexOf("Explode"));
    ASSERT_NE(explode, nullptr);
    ASSERT_EQ(explode->GetBehaviorCount(), 2u);

    // The second round uses the same definition with a new entity. If the first death had moved
    // the behaviours out instead of copying them, the labels would no longer be A, B here.
    for (int death = 0; death < 2; ++death) {
        CEntityDestructable entity;
        entity.SetDefaultDeathType(IndexOf("Explode"));
        RunDeathBehaviors(entity);
        const CBehaviorActivity* activity = ActivityOf(entity);
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(LabelsOf(*activity), (std::vector<std::string>{"A", "B"}));
        EXPECT_NE(activity->GetBehavior(0), explode->GetBehavior(0)) << "the definition keeps its own behaviours";
        EXPECT_FALSE(entity.HasFlags(LayerPartFlags::kMarkedForDeletion));

        // The activity from the first call is still attached, so the count of AIs stays 1 and does
        // not become 2.
        RunDeathBehaviors(entity);  // still running its activity: nothing more
        EXPECT_EQ(entity.GetAICount(), 1u);
    }
    EXPECT_EQ(explode->GetBehaviorCount(), 2u);
}

TEST_F(DeathBehaviors, NoDeathBehavioursFlagsForDeletionButAnEmptyDefinitionDoesNot)
{
    struct SCase {
        std::uint32_t deathType;
        bool          flagged;
    } cases[] = {
        {0, true},                  // the first entry: no death behaviours
        {9999, true},               // past the end stands for the first entry
        {IndexOf("Quiet"), false},  // an empty list runs nothing and leaves the entity be
    };
    // None of the cases may attach an activity, so the deletion flag is the only thing that tells
    // a missing list of behaviours from an empty one.
    for (const SCase& c : cases) {
        CEntityDestructable entity;
        entity.SetDefaultDeathType(c.deathType);
        RunDeathBehaviors(entity);
        EXPECT_EQ(entity.HasFlags(LayerPartFlags::kMarkedForDeletion), c.flagged) << c.deathType;
        EXPECT_EQ(entity.GetAICount(), 0u) << c.deathType;
    }
}

}  // namespace

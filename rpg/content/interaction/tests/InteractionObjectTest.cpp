// Interaction specifiers on their own: running the action once or every time, highlighting,
// the messages they answer, the type they read (also from an empty type list), and the two
// script actions and GoToCombat that change them.
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its runs.
class CTestCountingAction : public CAction {
    // The text reader creates the action by this class name, so the tests can write it into a
    // specifier's "Action=" body.
    DECLARE_CLASS_INFO(CTestCountingAction)
public:
    // Counts and reports success in one expression: the first run makes the counter 1, and 1 > 0
    // is true.
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override { return ++s_nRuns > 0; }
    // Static because the reader builds the action inside the specifier and a test holds no pointer
    // to it. All instances share the count, so SetUp sets it back to 0.
    static inline int s_nRuns = 0;
};
IMPLEMENT_CLASS_INFO(CTestCountingAction, CAction, 1.0f)
void CTestCountingAction::RegisterProperties(CClassInfo&) {}

class InteractionSpecifierTest : public RolePlayingDataTest {
protected:
    // The order matters: the base fixture comes first, then the files are put in place, then the
    // rescan finds them, and only then can the category bits be looked up by name.
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // A type that differs from a fresh one in both switches the tests read: paths may lead
        // through it, and it does not cancel sneaking.
        Put("Resources/Interaction Types/Passage.InteractionType",
            Object("CAIInteractionSpecifierType", "Can Path Through=1\nCancels Sneaking=0\n"));
        // These are the categories whose bits GoToCombat sets, checks or hands to the skeleton as
        // targets.
        for (const char* category : {"Player", "Player Friend", "Enemy"})
            Put(std::string("Categories/Entity Categories/") + category + ".txt", Object("CCategoryDefinition", ""));
        Rescan();
        CLayerHolder::LookUpCategoryBits();
        CTestCountingAction::s_nRuns = 0;
    }
    void TearDown() override
    {
        // The parts own the specifiers and skeletons added to them, so deleting the parts is
        // enough. It happens while the base fixture's data is still in place.
        for (CLayerPart* part : m_Parts) m_Map.DeleteLayerPart(part);
        RolePlayingDataTest::TearDown();
    }

    // A part on the map with a specifier read from the text's body lines.
    template <typename Part = CEntityBase>
    CAIInteractionSpecifier* AddObject(const std::string& body, Part** made = nullptr)
    {
        auto* part = new Part;
        part->ResetToDefaults();
        m_Map.AddLayerPart(part);
        m_Parts.push_back(part);
        auto* specifier = new CAIInteractionSpecifier;
        // Defaults go in before the text, so a body names just the properties its test cares about
        // and an empty body gives a plain specifier.
        specifier->ResetToDefaults();
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot stand in a function that returns one.
        EXPECT_TRUE(LoadText(*specifier, Object("CAIInteractionSpecifier", body)));
        part->AddAI(specifier);
        if (made) *made = part;
        return specifier;
    }
    CEntityBase* AddPart()
    {
        auto* part = new CEntityBase;
        part->ResetToDefaults();
        m_Map.AddLayerPart(part);
        m_Parts.push_back(part);
        return part;
    }
    // Looks the index up by name at each call, so no test depends on the order in which the list
    // holds its types.
    static std::uint32_t Type(const char* name) { return GetInteractionSpecifierTypeList().FindIndexByName(name, 0); }

    CLayer                   m_Map;
    // Whatever is added here is deleted by TearDown; a part created on a test's own stack must
    // stay out of it.
    std::vector<CLayerPart*> m_Parts;  // on the map
};

}  // namespace

TEST_F(InteractionSpecifierTest, ATriggerOnlyOnceSpecifierRunsItsActionOnceAndThenAsksToGo)
{
    CEntityBase*             chest = nullptr;
    CAIInteractionSpecifier* once = AddObject("Trigger Only Once=1\nAction=CTestCountingAction\n{\n}\n", &chest);
    CEntityBase*             hero = AddPart();
    EXPECT_TRUE(once->Interact(chest, hero));
    EXPECT_TRUE(once->IsMarkedForDeletion());
    // The marked specifier is still there, but refuses: the second attempt answers false and the
    // count below stays at 1.
    EXPECT_FALSE(once->Interact(chest, hero));
    EXPECT_EQ(CTestCountingAction::s_nRuns, 1);

    CAIInteractionSpecifier* always = AddObject("Highlight Until Clicked=1\nAction=CTestCountingAction\n{\n}\n");
    // Lives on the stack and is never added to m_Map, which makes it an instigator without a map
    // and keeps it out of TearDown's deletions.
    CEntityBase              offTheMap;
    offTheMap.ResetToDefaults();
    EXPECT_FALSE(always->Interact(chest, &offTheMap)) << "an instigator on no map";
    EXPECT_FALSE(always->m_bHighlightUntilClicked) << "cleared by any attempt";
    // Two successes in a row show that a specifier without "Trigger Only Once" stays usable, and
    // that the refused attempt before them did no lasting harm.
    EXPECT_TRUE(always->Interact(chest, hero));
    EXPECT_TRUE(always->Interact(chest, hero));
    EXPECT_FALSE(always->IsMarkedForDeletion());
    CAIInteractionSpecifier* empty = AddObject("");
    EXPECT_FALSE(empty->Interact(chest, hero)) << "no action";
}

TEST_F(InteractionSpecifierTest, HighlightingLastsItsTimeOrUntilClickedAndThenAboutASecond)
{
    CEntityBase* hero = AddPart();
    // Two players with one character between them: the highlight counter starts from the player
    // count, so a lit part begins at 2.
    CLayerHolder::SetPlayers(2, {hero});
    // Seconds of 0.1 s updates after which the part was to be drawn highlighted; each update is
    // followed by the refreshes that use up the counter.
    const auto highlightedSeconds = [](CAIInteractionSpecifier& specifier, CLayerPart& part, int updates) {
        float lit = 0.0f;
        for (int i = 0; i < updates; ++i) {
            specifier.Update(&part, 0.1f);
            if (specifier.GetHighlightCounter() == 2) lit += 0.1f;
            for (int refresh = 0; refresh < 2; ++refresh) specifier.UpdateSyncedData(&part);
            EXPECT_EQ(specifier.GetHighlightCounter(), 0u);
        }
        return lit;
    };
    CEntityBase*             lamp = nullptr;
    CAIInteractionSpecifier* timed = AddObject("Highlight Self Time=3\n", &lamp);
    // The tolerance of 0.15 allows for one update of 0.1 more or less, plus the rounding of the
    // float sum.
    EXPECT_NEAR(highlightedSeconds(*timed, *lamp, 100), 3.0f, 0.15f);

    CEntityBase*             lever = nullptr;
    CAIInteractionSpecifier* untilClicked = AddObject("Highlight Until Clicked=1\n", &lever);
    // All 100 updates are lit, which is the whole 10 seconds measured: without a click this
    // highlight has no end.
    EXPECT_NEAR(highlightedSeconds(*untilClicked, *lever, 100), 10.0f, 0.15f);
    // There is neither an object nor an action here, yet the attempt counts as the click. About
    // ten more lit updates follow it.
    untilClicked->Interact(nullptr, hero);
    EXPECT_NEAR(highlightedSeconds(*untilClicked, *lever, 100), 1.0f, 0.15f);

    // Starts the highlight without an Update, so the counter is seen before any refresh has used
    // it up.
    untilClicked->StartHighlight();
    EXPECT_EQ(untilClicked->GetHighlightCounter(), 2u) << "one refresh per player";
}

TEST_F(InteractionSpecifierTest, MessagesUnlockAndMarkTalkingAndObjectsNeverBlockPathSearches)
{
    CEntityBase*             door = nullptr;
    CAIInteractionSpecifier* lock = AddObject("Is Locked=1\nDistance=80\n", &door);
    EXPECT_EQ(lock->m_fXRadius, 80.0f) << "the older name of the radius";
    CMessage unlock("Unlock Door");
    // The answer tells whether the message was used: true while there is a lock to open, false
    // once it is open.
    EXPECT_TRUE(lock->HandleMessage(door, &unlock));
    EXPECT_FALSE(lock->IsLocked());
    EXPECT_FALSE(lock->HandleMessage(door, &unlock)) << "an open door leaves it to others";

    CStopToTalkMessage stop(door, nullptr);
    lock->HandleMessage(door, &stop);
    EXPECT_TRUE(lock->IsBusyTalking());
    CDoneTalkingMessage done(door, nullptr);
    lock->HandleMessage(door, &done);
    EXPECT_FALSE(lock->IsBusyTalking());

    CAIInteractionSpecifier* passage = AddObject("Interaction Type=Passage\n");
    EXPECT_EQ(passage->GetInteractionType(), Type("Passage"));
    EXPECT_FALSE(passage->GetCancelsSneaking());
    const struct {
        CAIInteractionSpecifier* specifier;
        bool                     placing;
        // The lock's type does not let paths through. The passage's does, but not when the query
        // is also marked for placing an item.
        bool                     passes;
    } cases[] = {{lock, false, false}, {passage, false, true}, {passage, true, false}};
    for (const auto& c : cases) {
        CLineCollisionQuery query;
        query.SetPathTest();
        // Added to the path test, this is what tells a placing query from a plain path search.
        if (c.placing) query.SetSolidCharacters();
        CWasCollision_CheckIfShouldPassThrough_Message pass(nullptr, &query);
        EXPECT_TRUE(c.specifier->HandleMessage(door, &pass));
        EXPECT_EQ(pass.ShouldPassThrough(), c.passes);
        // Passing through raises the cost to 5, so a path through the object is possible but
        // dearer; a refusal leaves the cost at 1.
        EXPECT_EQ(query.GetPassThroughCost(), c.passes ? 5.0f : 1.0f);
        CCheckIfShouldCalculateCollision_Message calculate(nullptr, &query);
        EXPECT_TRUE(c.specifier->HandleMessage(door, &calculate));
        // True in the third case alone. For the two plain path searches the collision is not even
        // calculated, whatever the type says.
        EXPECT_EQ(calculate.ShouldCalculate(), c.placing) << "only placing an item meets the object";
    }
}

// Every specifier then reads the switches of a fresh type; the folder is named on standard error.
TEST_F(InteractionSpecifierTest, AnEmptyTypeListIsReportedAndReadsAsAFreshType)
{
    // Points the shared list at a folder for which the fixture has put no files, so it ends up
    // without a type.
    GetInteractionSpecifierTypeList().SetFolder("Interaction Specifier Types", "No Types|Interaction Types", 0);
    CAIInteractionSpecifier specifier;  // constructed, not reset: no type name to look up
    testing::internal::CaptureStderr();
    // A fresh type cancels sneaking, unlike "Passage", so this value cannot come from the
    // fixture's own type.
    EXPECT_TRUE(specifier.GetCancelsSneaking());
    EXPECT_FALSE(specifier.GetFightWhenClose());
    EXPECT_TRUE(specifier.GetInteractionFilter().IsEmpty());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("No Types/Interaction Types"), std::string::npos) << said;
    // Searches again from one character past the first hit. Finding nothing means that three reads
    // gave one report between them.
    EXPECT_EQ(said.find("No Types", said.find("No Types") + 1), std::string::npos) << "reported once";
    // The list is shared by the whole program, so it must be set up again before another test
    // looks up a type.
    SetUpInteractionSpecifierTypeList();
}

TEST_F(InteractionSpecifierTest, GoingToCombatMakesAFighterOnceAndLeavesPlayersAlone)
{
    CEntityBase*             guard = nullptr;
    CAIInteractionSpecifier* talk = AddObject("Action=CTestCountingAction\n{\n}\n", &guard);
    auto* skeleton = new CQURNSkeletonAI;
    skeleton->ResetToDefaults();
    guard->AddAI(skeleton);
    // Starts in a state other than kAny, so the check after GoToCombat proves that the call reset
    // it.
    skeleton->ChangeState(guard, SkeletonState::kPatrol);

    EXPECT_TRUE(GoToCombat(guard));
    EXPECT_EQ(talk->GetInteractionType(), Type("GetCloseThenTriggerAndFight"));
    EXPECT_EQ(talk->GetAction(), nullptr);
    EXPECT_NE(guard->GetFlags() & CLayerHolder::GetEnemyCategoryBit(), 0u);
    // Exact equality: the new enemy aims at players and their friends, and at no other category.
    EXPECT_EQ(skeleton->GetValidTargets(),
              CLayerHolder::GetPlayerCategoryBit() | CLayerHolder::GetPlayerFriendCategoryBit());
    EXPECT_EQ(skeleton->GetState(), SkeletonState::kAny);

    // Once only: a second call changes nothing.
    talk->SetInteractionType("GetCloseThenTrigger");
    EXPECT_TRUE(GoToCombat(guard));
    EXPECT_EQ(talk->GetInteractionType(), Type("GetCloseThenTrigger"));

    CEntityBase*             hero = nullptr;
    CAIInteractionSpecifier* heroTalk = AddObject("", &hero);
    hero->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    // The player bit alone makes the call refuse, and both the flags and the interaction stay as
    // they were.
    EXPECT_FALSE(GoToCombat(hero));
    EXPECT_EQ(hero->GetFlags() & CLayerHolder::GetEnemyCategoryBit(), 0u);
    EXPECT_EQ(heroTalk->GetInteractionType(), Type("GetCloseThenTrigger"));

    // A dead character (no hit points) keeps its interaction but becomes an enemy.
    CEntityDestructable*     corpse = nullptr;
    CAIInteractionSpecifier* corpseTalk = AddObject<CEntityDestructable>("", &corpse);
    // The call still answers true, since the part did change sides, even though its type was left
    // alone.
    EXPECT_TRUE(GoToCombat(corpse));
    EXPECT_EQ(corpseTalk->GetInteractionType(), Type("GetCloseThenTrigger"));
    EXPECT_NE(corpse->GetFlags() & CLayerHolder::GetEnemyCategoryBit(), 0u);
}

TEST_F(InteractionSpecifierTest, TheActionsSetATypeWithACopyOfTheirActionAndSendTargetsToCombat)
{
    CEntityBase*             lever = nullptr;
    CAIInteractionSpecifier* specifier = AddObject("Action=CTestCountingAction\n{\n}\n", &lever);
    CEntityBase*             plain = AddPart();
    CSetInteractionSpecifierTypeAction setType;
    ASSERT_TRUE(LoadText(setType, Object("CSetInteractionSpecifierTypeAction",
                                         "Interaction Type=Passage\nAction=CTestCountingAction\n{\n}\n")));
    EXPECT_FALSE(setType.Execute(&m_Map, plain, nullptr, nullptr)) << "no specifier: skipped";
    EXPECT_TRUE(setType.Execute(&m_Map, lever, nullptr, nullptr));
    EXPECT_EQ(specifier->GetInteractionType(), Type("Passage"));
    ASSERT_NE(specifier->GetAction(), nullptr);
    // With an object of its own, the specifier can later lose its action, as it does below,
    // without touching the script's.
    EXPECT_NE(specifier->GetAction(), setType.m_pAction) << "a copy";

    // A default action carries a type and no action. Executing it replaces both, so the null
    // clears the specifier's action instead of leaving the old one.
    CSetInteractionSpecifierTypeAction clear;
    clear.ResetToDefaults();
    EXPECT_TRUE(clear.Execute(&m_Map, lever, nullptr, nullptr));
    EXPECT_EQ(specifier->GetInteractionType(), Type("GetCloseThenTriggerAndFight"));
    EXPECT_EQ(specifier->GetAction(), nullptr);

    CGoToCombatAction fight;
    fight.ResetToDefaults();
    // The plain part has no specifier, which made the type action fail above, but it can still be
    // turned into an enemy.
    EXPECT_TRUE(fight.Execute(&m_Map, plain, nullptr, nullptr));
    EXPECT_NE(plain->GetFlags() & CLayerHolder::GetEnemyCategoryBit(), 0u);
}

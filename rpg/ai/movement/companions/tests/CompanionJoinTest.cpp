// Joining and releasing a companion: what joining rewires and release puts back, the refusals,
// the leader's deletion, a canned patrol AI of the wrong class, a saved manager's flags, and the
// guard that wanders from rest.

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/movement/companions/CompanionActions.h"
#include "rpg/ai/movement/companions/CompanionManagerAI.h"
#include "rpg/ai/movement/patrol/GaurdNearMovingPosAI.h"
#include "rpg/ai/movement/patrol/PatrolAreaAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/content/profile/CompanionFollowMessage.h"
#include "rpg/content/tests/InteractionTypesData.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Wraps an object's text as the Object property of a canned object file. Nested braces must bring
// their own line breaks and tabs, as the callers' strings do.
std::string Can(const char* object) { return std::string("CCannedObject\r\n{\r\n\tObject=") + object + "\r\n}\r\n"; }

// The data folder holds the interaction types, since every monster carries a specifier.
struct CompanionFiles : InteractionTypesTest {
    // The category files must be written before the bits are looked up, since the tests build and
    // compare flags with those bits. The patrol AI file is left to each test, because its class is
    // what the tests vary.
    void SetUp() override
    {
        InteractionTypesTest::SetUp();
        for (const char* category : {"Player", "Player Friend", "Enemy"})
            Put(std::string("Data/Categories/Entity Categories/") + category + ".TXT", "CCategoryDefinition\r\n{\r\n}\r\n");
        CLayerHolder::LookUpCategoryBits();
        Put("Data/Canned/Companion AI Interaction Specifier.can", Can("CAIInteractionSpecifier\r\n\t{\r\n\t}"));
    }
    // The canned objects and categories sit in lists that outlive a test. They are emptied here
    // and the bits looked up once more, so that the next test does not start with this one's
    // categories.
    void TearDown() override
    {
        GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);
        GetCannedObjectList().UnloadAll();
        GetCategoryDefinitionList().SetFolder("Entity Categories", "Categories/None", 0);
        GetCategoryDefinitions().UnloadAll();
        CLayerHolder::LookUpCategoryBits();
        InteractionTypesTest::TearDown();
    }
    void UseCannedFolder() { GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0); }

    // A monster: an enemy with a skeleton AI patrolling its area and an interaction specifier.
    struct SMonster {
        // Only the part is held by a smart pointer. The raw pointers are handed on in MakeMonster
        // and kept here so that a test can check that release brings back the very same objects,
        // not equal ones.
        std::unique_ptr<CEntityWalking> part = std::make_unique<CEntityWalking>();
        CSkeletonAI*                    skeleton = new CSkeletonAI;
        CAIInteractionSpecifier*        specifier = new CAIInteractionSpecifier;
        CLayerPartAI*                   patrol = new CPatrolAreaAI;
    };
    static SMonster MakeMonster()
    {
        SMonster monster;
        monster.part->ResetToDefaults();
        monster.part->AddFlags(CLayerHolder::GetEnemyCategoryBit());
        monster.part->SetMapPositionXY(100.0f, 100.0f);
        monster.specifier->ResetToDefaults();
        monster.skeleton->ResetToDefaults();
        monster.patrol->ResetToDefaults();
        monster.skeleton->SetPatrolAI(monster.part.get(), monster.patrol);
        monster.skeleton->SetTargetType(monster.part.get(), CLayerHolder::GetPlayerCategoryBit(), "");
        // Differs from both companion leashes, 130 with the guard and 300 without, so a leash that
        // was not put back shows up.
        monster.skeleton->m_fMaxDistFromHome = 500.0f;
        // Added before the skeleton AI, which makes it AI 0; the tests read the specifier through
        // GetAI(0).
        monster.part->AddAI(monster.specifier);
        monster.part->AddAI(monster.skeleton);
        return monster;
    }
    // Joins through the action, as a script would: the companion is the second argument and the
    // leader the fourth. The result is false when joining is refused.
    static bool SetCompanion(CLayerPart& player, CLayerPart& companion)
    {
        CSetCompanionAction action;
        action.ResetToDefaults();
        return action.Execute(nullptr, &companion, nullptr, &player);
    }
    static bool ReleaseCompanion(CLayerPart& companion)
    {
        CReleaseCompanionAction action;
        action.ResetToDefaults();
        return action.Execute(nullptr, &companion, nullptr, nullptr);
    }
};

// The cast relies on FindAI having searched by this class. Null means that the part has no
// manager.
CCompanionManagerAI* ManagerOf(const CLayerPart& part)
{
    return static_cast<CCompanionManagerAI*>(part.FindAI(CCompanionManagerAI::GetStaticClassInfo(), false));
}

}  // namespace

TEST_F(CompanionFiles, JoiningRewiresTheCompanionAndReleasePutsEverythingBack)
{
    // The radius of 100 is what the expected leash of 130 below is worked out from.
    Put("Data/Canned/Companion Patrol AI.can",
        Can("CGaurdNearMovingPosAI\r\n\t{\r\n\t\tCPatrolAreaAI/Patrol Area AI=CPatrolAreaAI\r\n\t\t{\r\n\t\t\tRadius=100\r\n\t\t}\r\n\t}"));
    UseCannedFolder();
    const std::uint32_t enemy = CLayerHolder::GetEnemyCategoryBit();
    const std::uint32_t friendBit = CLayerHolder::GetPlayerFriendCategoryBit();
    // With a bit of 0 the flag checks below would prove nothing.
    ASSERT_NE(enemy, 0u);
    CEntityWalking player;
    player.ResetToDefaults();
    player.SetMapPositionXY(300.0f, 200.0f);
    SMonster monster = MakeMonster();
    CEntityWalking& companion = *monster.part;

    ASSERT_TRUE(SetCompanion(player, companion));
    CCompanionManagerAI* manager = ManagerOf(companion);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetPartToFollow(), &player);
    CLayerPartAI* guard = monster.skeleton->m_pPatrolAI;
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->IsKindOf(CGaurdNearMovingPosAI::GetStaticClassInfo()));
    EXPECT_EQ(monster.skeleton->GetValidTargets(), enemy);
    EXPECT_EQ(monster.skeleton->m_fMaxDistFromHome, 130.0f) << "the guard's radius + 30";
    EXPECT_FALSE(companion.HasFlags(enemy));
    EXPECT_TRUE(companion.HasFlags(friendBit));
    ASSERT_NE(companion.GetAI(0), nullptr);
    EXPECT_NE(companion.GetAI(0), monster.specifier) << "the companion specifier stands in its place";
    ASSERT_TRUE(companion.GetAI(0)->IsKindOf(CAIInteractionSpecifier::GetStaticClassInfo()));
    EXPECT_FALSE(static_cast<CAIInteractionSpecifier*>(companion.GetAI(0))->m_bAllowInteractIfHasTarget)
        << "no interaction while the companion has a target";

    // A refused second join must leave the first one whole: same guard, same manager. Saving the
    // originals again would replace them with the companion's own parts.
    EXPECT_FALSE(SetCompanion(player, companion)) << "a companion already";
    EXPECT_EQ(monster.skeleton->m_pPatrolAI, guard) << "and nothing changed";
    EXPECT_EQ(ManagerOf(companion), manager);

    // Following off: the leash goes back and the guard stays where it stands; on again: the
    // guard range.
    CCompanionFollowMessage stop(&player, false), follow(&player, true);
    // Sent to the companion rather than to its manager, so this also covers the way from the part
    // to its AIs.
    EXPECT_TRUE(companion.HandleMessage(&stop));
    EXPECT_EQ(monster.skeleton->m_fMaxDistFromHome, 500.0f);
    EXPECT_EQ(companion.GetHomePosition().x, 100.0f);
    EXPECT_TRUE(companion.HandleMessage(&follow));
    EXPECT_EQ(monster.skeleton->m_fMaxDistFromHome, 130.0f);

    // Released while following is on and the leash is 130. Getting 500 back shows that the off and
    // on above did not overwrite the saved leash.
    ASSERT_TRUE(ReleaseCompanion(companion));
    EXPECT_EQ(monster.skeleton->m_pPatrolAI, monster.patrol);
    EXPECT_EQ(monster.skeleton->GetValidTargets(), CLayerHolder::GetPlayerCategoryBit());
    EXPECT_EQ(monster.skeleton->m_fMaxDistFromHome, 500.0f);
    EXPECT_EQ(companion.GetAI(0), monster.specifier);
    EXPECT_TRUE(companion.HasFlags(enemy));
    EXPECT_FALSE(companion.HasFlags(friendBit));
    // Release only marks the manager, so the pointer can still be read here; the update below is
    // what removes it from the companion.
    EXPECT_TRUE(manager->IsMarkedForDeletion());
    EXPECT_EQ(manager->GetPartToFollow(), nullptr);
    EXPECT_FALSE(ReleaseCompanion(companion)) << "nothing left to release";
    companion.UpdateAIs(0.1f);
    // A slot may be null, hence the check before the class is asked for.
    for (std::uint32_t i = 0; i < companion.GetAICount(); ++i)
        EXPECT_FALSE(companion.GetAI(i) && companion.GetAI(i)->IsKindOf(CCompanionManagerAI::GetStaticClassInfo()));
}

// A companion sent to combat stops being one first: its own patrol AI and specifier come back,
// and it turns on the players and their friends.
TEST_F(CompanionFiles, GoingToCombatReleasesACompanionFirst)
{
    Put("Data/Canned/Companion Patrol AI.can", Can("CPatrolAreaAI\r\n\t{\r\n\t}"));
    UseCannedFolder();
    CEntityWalking player;
    player.ResetToDefaults();
    SMonster monster = MakeMonster();
    ASSERT_TRUE(SetCompanion(player, *monster.part));
    CCompanionManagerAI* manager = ManagerOf(*monster.part);
    ASSERT_NE(manager, nullptr);

    ASSERT_TRUE(GoToCombat(monster.part.get()));
    EXPECT_TRUE(manager->IsMarkedForDeletion());
    EXPECT_EQ(monster.skeleton->m_pPatrolAI, monster.patrol);
    EXPECT_EQ(monster.part->GetAI(0), monster.specifier);
    // Release alone would give back the player category as the only target; the friends' bit comes
    // from going to combat.
    EXPECT_EQ(monster.skeleton->GetValidTargets(),
              CLayerHolder::GetPlayerCategoryBit() | CLayerHolder::GetPlayerFriendCategoryBit());
    EXPECT_TRUE(monster.part->HasFlags(CLayerHolder::GetEnemyCategoryBit()));
    EXPECT_FALSE(monster.part->HasFlags(CLayerHolder::GetPlayerFriendCategoryBit()));
}

TEST_F(CompanionFiles, TheLeadersDeletionReleasesTheCompanion)
{
    Put("Data/Canned/Companion Patrol AI.can", Can("CPatrolAreaAI\r\n\t{\r\n\t}"));
    UseCannedFolder();
    // Held by pointer so that the leader can be deleted in the middle of the test.
    auto      player = std::make_unique<CEntityWalking>();
    SMonster monster = MakeMonster();
    player->ResetToDefaults();
    ASSERT_TRUE(SetCompanion(*player, *monster.part));
    EXPECT_EQ(monster.skeleton->m_fMaxDistFromHome, 300.0f) << "a patrol AI that is no guard";
    CCompanionManagerAI* manager = ManagerOf(*monster.part);
    // The release happens during the deletion itself: the checks below run without any update in
    // between.
    player.reset();
    EXPECT_TRUE(manager->IsMarkedForDeletion());
    EXPECT_EQ(monster.skeleton->m_pPatrolAI, monster.patrol);
    EXPECT_TRUE(monster.part->HasFlags(CLayerHolder::GetEnemyCategoryBit()));
}

TEST_F(CompanionFiles, ACannedPatrolAIOfTheWrongClassEndsTheProgram)
{
    // An action loads as a canned object but is no part AI, so the class check has to stop it.
    Put("Data/Canned/Companion Patrol AI.can", Can("CCountingAction\r\n\t{\r\n\t}"));
    UseCannedFolder();
    CEntityWalking player;
    player.ResetToDefaults();
    SMonster monster = MakeMonster();
    // Clears earlier boxes, so that the caption and text read below belong to this join.
    ResetMessageBoxRecord();
    EXPECT_EQ(CatchProcessExit([&] { SetCompanion(player, *monster.part); }), static_cast<UINT>(-1));
    EXPECT_NE(LastMessageBox().caption.find("Fatal Error"), std::string::npos);
    EXPECT_EQ(LastMessageBox().text, "The 'Companion Patrol AI' must be a valid LayerPartAI.");
}

TEST_F(CompanionFiles, ASavedManagerGivesBackOnlyTheEnemyCategory)
{
    // No canned patrol AI is written: a companion without a skeleton AI has nowhere to put one.
    UseCannedFolder();
    CEntityWalking player, companion;
    player.ResetToDefaults();
    companion.ResetToDefaults();
    ASSERT_TRUE(SetCompanion(player, companion)) << "a companion without a skeleton AI joins as well";
    CCompanionManagerAI* manager = ManagerOf(companion);
    ASSERT_NE(manager, nullptr);
    // A doctored save says the companion had every category.
    const CProperty* flags = CCompanionManagerAI::GetStaticClassInfo()->FindProperty("Debug/Original Type Flags");
    ASSERT_NE(flags, nullptr);
    // 65535 sets the low sixteen bits. This companion was no enemy before it joined, so the Enemy
    // bit found after release comes from this value, and the other categories in it must be
    // dropped.
    flags->ReadValueText(manager, "65535", nullptr);
    manager->Release();
    EXPECT_EQ(companion.GetFlags() & LayerPartFlags::kCategoryBits, CLayerHolder::GetEnemyCategoryBit());
}

TEST(GuardNearMovingPos, AtRestItWandersWithTheChanceOfItsAverageSeconds)
{
    CTestAnimatedEntity part;
    part.ResetToDefaults();
    CGaurdNearMovingPosAI guard;
    guard.ResetToDefaults();
    guard.m_fAverageSecondsToMove = 2.0f;
    g_FirstRandom.Seed(1234);
    constexpr int kSeconds = 2000;
    int           wanders = 0;
    for (int i = 0; i < kSeconds; ++i) {
        // Begin puts the guard back to rest before each one-second trial, so the trials do not
        // build on each other.
        guard.Begin(&part);  // stands where it is, at home
        // Zeroed so that any other value after the update means that a new point was sought.
        guard.m_PatrolArea.m_fRetryNewPoint = 0.0f;
        guard.Update(&part, 1.0f);
        if (guard.m_PatrolArea.m_fRetryNewPoint != 0.0f) ++wanders;  // a new point was sought
    }
    // 0.5^(1/2) is about 0.707, which leaves 0.293. Over 2000 trials the standard deviation is
    // about 0.01, so the tolerance is some three of them, and the fixed seed keeps the result the
    // same on each run.
    EXPECT_NEAR(static_cast<double>(wanders) / kSeconds, 0.29, 0.03) << "1 - 0.5^(1/2)";

    guard.m_fAverageSecondsToMove = 0.0f;
    guard.Begin(&part);
    guard.m_PatrolArea.m_fRetryNewPoint = 0.0f;
    // No Begin in between: a single wander in the fifty updates would leave the retry time
    // changed.
    for (int i = 0; i < 50; ++i) guard.Update(&part, 1.0f);
    EXPECT_EQ(guard.m_PatrolArea.m_fRetryNewPoint, 0.0f) << "0: never by itself";
}

TEST_F(CompanionFiles, AnUpdateKeepsTheLeaderAsCreatorAndTheCompanionAFriend)
{
    UseCannedFolder();
    CEntityWalking player, companion;
    player.ResetToDefaults();
    companion.ResetToDefaults();
    player.SetMapPositionXY(40.0f, 60.0f);
    ASSERT_TRUE(SetCompanion(player, companion));
    CCompanionManagerAI* manager = ManagerOf(companion);
    ASSERT_NE(manager, nullptr);

    manager->Update(&companion, 0.1f);
    EXPECT_EQ(companion.GetCreatedBy(), nullptr) << "a companion the leader did not make keeps no creator";
    companion.SetCreatedBy(&player);
    // This update sees the leader as creator and remembers it; without it the manager would have
    // no reason to restore the link below.
    manager->Update(&companion, 0.1f);
    companion.SetCreatedBy(nullptr);  // something else took the link away
    companion.RemoveFlags(CLayerHolder::GetPlayerFriendCategoryBit());
    // One update has to mend both losses, the creator link and the friend category.
    manager->Update(&companion, 0.1f);
    EXPECT_EQ(companion.GetCreatedBy(), &player) << "the leader made it: the link comes back";
    EXPECT_TRUE(companion.HasFlags(CLayerHolder::GetPlayerFriendCategoryBit()));
    EXPECT_EQ(companion.GetHomePosition().x, 40.0f) << "home on the leader";
    EXPECT_EQ(companion.GetHomePosition().y, 60.0f);
}

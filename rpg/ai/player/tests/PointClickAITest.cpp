// The point-and-click controller on the monster tests' map (the L-shaped wall and its way-point
// graph) with a closed room east of the wall: the player's walker carries a profile, a default
// weapon that reaches 40 pixels and the controller, read from its text form as the game's data
// gives it (its dummy target carries a "WalkHere" specifier). Mouse reports go in through
// StoreMouseData, as the session delivers them; the map runs as the game's frame runs it.

#include "rpg/ai/player/AnimatedCursorStub.h"
#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/ai/player/PointClickHitTest.h"
#include "rpg/ai/rendering/tests/LoopbackCalls.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/screens/common/AnimatedCursorManager.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/parts/WayPointsPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace SkeletonState;
using Input = CPointClickAI;

constexpr const char* kController = "CPointClickAI\n{\nDummy Target=CEntityBase\n{\nActivity=Array\n{\n"
                                    "Activity=CAIInteractionSpecifier\n{\nInteraction Type=WalkHere\nX Radius=4\n}\n}\n}\n}\n";

class PointClickScene : public MonsterScene {
protected:
    void SetUp() override
    {
        MonsterScene::SetUp();
        // Entry 0 of the cursor list stands for "no cursor" in an interaction type: "!None" sorts first.
        for (const char* cursor : {"!None", "Walk Here", "Cant Walk Here", "Attack", "Pick Up", "Use", "Unlock", "Lock Pick"})
            Put(std::string("Data/Resources/Interaction Types/") + cursor + ".Cursor.txt",
                "CMouseOverAnimatedCursor\n{\n}\n");
        GetAnimatedCursorList().Refresh();
        const std::pair<const char*, const char*> types[] = {
            {"WalkHere", "Player Interaction/Never Try Secondary Interact=1\n"},
            {"GetCloseThenTrigger", "Cursor=Use\nUnlock Cursor=Unlock\nLock Pick Cursor=Lock Pick\n"
                                    "Player Interaction/Need Explicit Downclick=1\n"},
            {"GetCloseThenPickUp", "Cursor=Pick Up\nPlayer Interaction/Need Explicit Downclick=1\n"
                                   "Player Interaction/Forget Once Triggered=1\n"},
            {"GetCloseThenTriggerAndFight", "Fight When Close=1\nFight When Attack Is Forced=1\nCursor=Attack\n"
                                            "Force Attack Cursor=Attack\n"},
        };
        for (const auto& [type, body] : types)
            Put(std::string("Data/Resources/Interaction Types/") + type + ".InteractionType",
                std::string("CAIInteractionSpecifierType\n{\n") + body + "}\n");
        SetUpInteractionSpecifierTypeList();
        // A closed room east of the wall: open ground inside that no path reaches.
        scene.AddWall(480, 200, 600, 210);
        scene.AddWall(480, 290, 600, 300);
        scene.AddWall(480, 200, 490, 300);
        scene.AddWall(590, 200, 600, 300);
        scene.Build();
        // No fog of war hides the scene (one test turns it on).
        scene.map.GetSaveData().GetTerrain()->DisableFogOfWar();

        PutCharacterDerivedAttributes();
        hero = AddPlayer(200, 240);
        hero->AddAI(new CAICharacterProfile);
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        ASSERT_TRUE(LoadText(*inventory, "CAIInventory\n{\nDefault Inventory Item=CInventoryItem\n{\n"
                                         "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CPlugInBehaviorAttack\n{\n"
                                         "Max Attack Range=40\n}\nPlugIn Behavior=CMonsterBowPlugIn\n{\n}\n}\n}\n}\n"));
        hero->AddAI(inventory);
        controller = new CPointClickAI;
        controller->ResetToDefaults();
        ASSERT_TRUE(LoadText(*controller, kController));
        hero->AddAI(controller);
        Run(1);
        Release(200, 240);  // the mouse comes over the map with no button held
    }

    void TearDown() override
    {
        MonsterScene::TearDown();
        SetUpInteractionSpecifierTypeList();  // forgets this test's types
        PutCharacterDerivedAttributes();      // and its derived attributes
    }

    // A part with a specifier of the interaction type and radius, standing at the point.
    CEntityWalking* AddObject(float x, float y, const char* type, float xRadius, std::uint32_t categories)
    {
        CEntityWalking* part = AddWalker(x, y, 3.1415927f, categories);
        auto*           specifier = new CAIInteractionSpecifier;
        specifier->ResetToDefaults();
        specifier->SetInteractionType(type);
        specifier->m_fXRadius = xRadius;
        part->AddAI(specifier);
        return part;
    }
    // The mouse held at the map point for the steps (input bits), then released for one step.
    void Press(float x, float y, std::uint32_t input, int steps = 1, bool overMap = true)
    {
        for (int i = 0; i < steps; ++i) {
            controller->StoreMouseData(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), input, overMap);
            Run(1);
        }
        Release(x, y);
    }
    void Release(float x, float y, bool overMap = true)
    {
        controller->StoreMouseData(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0, overMap);
        Run(1);
    }
    void Hover(float x, float y, int steps)
    {
        for (int i = 0; i < steps; ++i) Release(x, y);
    }
    // The mouse rests on the point past the path test's throttle, then the button is clicked.
    void Click(float x, float y, std::uint32_t input)
    {
        Hover(x, y, 10);
        Press(x, y, input);
    }
    float DistanceTo(float x, float y) const
    {
        SFloatPoint at;
        hero->GetMapPosition(at);
        return std::hypot(at.x - x, at.y - y);
    }
    // Runs until the hero stands still (its controller back in its standing state) or the steps run out.
    void RunUntilStanding(int limit)
    {
        for (int i = 0; i < limit && (controller->GetInteraction() || controller->GetState() != kInvestigate); ++i)
            Release(-1000, -1000, false);
    }
    std::uint32_t Cursor(const char* name) { return GetAnimatedCursorList().FindIndexByName(name, 0); }

    CEntityWalking* hero = nullptr;
    CPointClickAI*  controller = nullptr;
};

TEST_F(PointClickScene, AClickBehindTheWallWalksAroundItToThePoint)
{
    Click(420, 240, Input::kPrimaryButton);
    ASSERT_NE(controller->GetInteraction(), nullptr);
    EXPECT_EQ(controller->GetInteraction()->GetPrimaryObject(), controller->GetDummyTarget());
    RunUntilStanding(900);
    EXPECT_LE(DistanceTo(420, 240), 4.0f);
    EXPECT_EQ(controller->GetInteraction(), nullptr);
    EXPECT_EQ(controller->GetState(), kInvestigate);
}

// The wanted cursor over reachable ground, inside the closed room (open, but no path), and far
// outside the map's walls within the search radius of nothing.
TEST_F(PointClickScene, TheCursorSaysWhetherTheCharacterCanWalkThere)
{
    const struct {
        float       x, y;
        const char* cursor;
    } cases[] = {{420, 240, "Walk Here"}, {540, 250, "Cant Walk Here"}, {100, 100, "Walk Here"}};
    for (const auto& c : cases) {
        Hover(c.x, c.y, 12);  // past the throttle of the path test
        EXPECT_EQ(controller->GetWantedCursor(), Cursor(c.cursor)) << c.x << ", " << c.y;
    }
    // A click in the closed room does not walk.
    Click(540, 250, Input::kPrimaryButton);
    Hover(540, 250, 30);
    EXPECT_NE(controller->GetState(), kPursue);
    EXPECT_LE(DistanceTo(200, 240), 1.0f);
}

// Only clicks set the hero's target: another player's hero 60 pixels away, in reach of the
// sight that the skeleton's search would use, and a shot it fires leave the hero standing with
// no target while the mouse rests over the map with no button held.
TEST_F(PointClickScene, AnotherPlayersHeroCloseByIsNeverTakenAsATarget)
{
    CEntityWalking* other = AddPlayer(200, 300);
    Hover(420, 240, 30);  // a second of searches
    CWeaponDischargedMessage shot(*other);
    hero->HandleMessage(&shot);
    Hover(420, 240, 30);
    EXPECT_EQ(hero->GetTarget(), nullptr);
    EXPECT_NE(controller->GetState(), kPursue);
    EXPECT_NE(controller->GetState(), kAttack);
    EXPECT_LE(DistanceTo(200, 240), 1.0f);
}

// A press that begins over a window does nothing, even while it is still held over the map;
// the next press over the map walks.
TEST_F(PointClickScene, APressBegunOverAWindowDoesNothingUntilReleased)
{
    controller->StoreMouseData(260, 240, Input::kPrimaryButton, false);
    Run(1);
    Press(260, 240, Input::kPrimaryButton, 10);
    EXPECT_EQ(controller->GetInteraction(), nullptr);
    EXPECT_LE(DistanceTo(200, 240), 1.0f);
    Click(260, 240, Input::kPrimaryButton);
    RunUntilStanding(300);
    EXPECT_LE(DistanceTo(260, 240), 4.0f);
}

// A click on a monster walks into the weapon's reach and attacks: the skeleton enters Attack
// with the monster as target, and the monster goes to combat.
TEST_F(PointClickScene, AMonsterClickWalksIntoRangeAndAttacks)
{
    CEntityWalking* monster = AddObject(200, 150, "GetCloseThenTriggerAndFight", 0.0f, enemyBit);
    Hover(201, 150, 2);
    EXPECT_EQ(controller->GetWantedCursor(), Cursor("Attack"));
    Click(201, 150, Input::kPrimaryButton);
    ASSERT_NE(controller->GetInteraction(), nullptr);
    EXPECT_EQ(controller->GetInteraction()->GetPrimaryObject(), monster);
    EXPECT_FLOAT_EQ(controller->GetInteraction()->m_fInteractionRadius, 40.0f);
    for (int i = 0; i < 300 && controller->GetState() != kAttack; ++i) Release(-1000, -1000, false);
    EXPECT_EQ(controller->GetState(), kAttack);
    EXPECT_EQ(hero->GetTarget(), monster);
    EXPECT_LE(DistanceTo(200, 150), 40.0f * 1.45f);
}

// A cast at a part that fights sends it to combat as the cast's pursuit starts, before any spell
// is cast: a secondary click with a spell selected on a part of no category has it told
// "GoToCombat" while the hero still stands where it was.
TEST_F(PointClickScene, ACastAtAnObjectSendsItToCombatFirst)
{
    Put("Data/Resources/Skills/Aura.Skill", "CSkillDescription\n{\n}\n");  // entry 0: no skill selected
    // A selected skill without a value would be unselected by the hero's next update.
    Put("Data/Resources/Skills/Zap.Skill", "CSkillDescription\n{\nInitial Value=CConstant\n{\nConstant Value=5\n}\n"
                                           "Initial Minimum & Maximum=0,100\n}\n");
    GetSkillDescriptionList().SetFolder("Skills", "Resources|Skills", 0);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(hero);
    ASSERT_TRUE(LoadText(*profile, "CAICharacterProfile\n{\nQURN/Selected Skill=Zap\n}\n"));
    profile->InitializeSkillValues();
    ASSERT_NE(profile->GetSelectedSkill(), 0u);
    ASSERT_GE(profile->GetSkillValue(profile->GetSelectedSkill()), 1);
    CEntityWalking*          bystander = AddObject(200, 120, "GetCloseThenTriggerAndFight", 0.0f, 0);
    std::vector<std::string> told;
    bystander->AddAI(MakeLoggingAI(told, "bystander"));
    Click(201, 120, Input::kSecondaryButton);
    ASSERT_NE(controller->GetInteraction(), nullptr);
    EXPECT_EQ(controller->GetInteraction()->m_nMode, CInteraction::kSecondaryWeapon);
    EXPECT_EQ(controller->GetInteraction()->GetSecondaryObject(), bystander);
    EXPECT_NE(std::find(told.begin(), told.end(), "bystander:msg GoToCombat"), told.end());
    EXPECT_GT(DistanceTo(200, 120), 100.0f) << "before the hero has gone anywhere near it";
    GetSkillDescriptionList().SetFolder("Skills", "Resources|Skills", 0);
}

// Clicks that start nothing: a secondary click on the monster while no spell is selected, a
// ground click with the hold-position input held.
TEST_F(PointClickScene, ClicksThatStartNothing)
{
    AddObject(200, 150, "GetCloseThenTriggerAndFight", 0.0f, enemyBit);
    const struct {
        float         x, y;
        std::uint32_t input;
    } cases[] = {{201, 150, Input::kSecondaryButton}, {260, 240, Input::kPrimaryButton | Input::kHoldPosition}};
    for (const auto& c : cases) {
        Click(c.x, c.y, c.input);
        Hover(c.x, c.y, 30);
        EXPECT_EQ(controller->GetInteraction(), nullptr) << c.x << ", " << c.y;
        EXPECT_LE(DistanceTo(200, 240), 1.0f) << c.x << ", " << c.y;
    }
}

// A click on an object that is not a fight walks to it and runs its specifier's action once.
TEST_F(PointClickScene, AnObjectClickWalksThereAndRunsItsActionOnce)
{
    CEntityWalking* sword = AddObject(120, 300, "GetCloseThenPickUp", 30.0f, 0);
    CCountingAction::s_nRuns = 0;
    auto*           picked = new CCountingAction;
    picked->ResetToDefaults();
    static_cast<CAIInteractionSpecifier*>(sword->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), false))
        ->SetAction(picked);
    Click(121, 300, Input::kPrimaryButton);
    ASSERT_NE(controller->GetInteraction(), nullptr);
    RunUntilStanding(300);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_LE(DistanceTo(120, 300), 30.0f * 1.45f);
}

// A repeated click on the object being attacked keeps the forced attack and the attack going,
// as does a primary click on another object (both leave the secondary slot empty); a switch to
// the secondary slot stops it.
TEST_F(PointClickScene, ARepeatedClickKeepsTheForcedAttack)
{
    CEntityWalking* monster = AddObject(200, 150, "GetCloseThenTriggerAndFight", 0.0f, enemyBit);
    CEntityWalking* other = AddObject(100, 150, "GetCloseThenTriggerAndFight", 0.0f, enemyBit);
    const auto make = [](CLayerPart* object, bool forced, bool secondary) {
        auto* interaction = new CInteraction;
        interaction->ResetToDefaults();
        if (secondary)
            interaction->SetSecondaryObject(object);
        else
            interaction->SetPrimaryObject(object);
        interaction->m_bForceAttack = forced ? 1 : 0;
        return interaction;
    };
    controller->SetInteraction(make(monster, true, false));
    controller->ChangeState(hero, kAttack);
    controller->SetInteraction(make(monster, false, false));
    EXPECT_TRUE(controller->GetInteraction()->m_bForceAttack);
    EXPECT_EQ(controller->GetState(), kAttack);
    controller->SetInteraction(make(other, false, false));
    EXPECT_FALSE(controller->GetInteraction()->m_bForceAttack);
    EXPECT_EQ(controller->GetState(), kAttack);
    EXPECT_EQ(hero->GetTarget(), other);
    controller->SetInteraction(make(monster, false, true));
    EXPECT_EQ(controller->GetState(), kInvestigate);
    EXPECT_EQ(hero->GetTarget(), monster);
}

// Over a locked object the cursor says how the hero would open it: "Use" without its key,
// "Unlock" while he carries the key, "Lock Pick" while he picks locks (key or not); unlocked, the
// type's own cursor again.
TEST_F(PointClickScene, ALockedObjectShowsTheUnlockOrLockPickCursor)
{
    CEntityWalking* chest = AddObject(200, 150, "GetCloseThenTrigger", 30.0f, 0);
    auto* lock = static_cast<CAIInteractionSpecifier*>(chest->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), false));
    lock->SetLocked(true);
    lock->m_nKeyItem = 7;
    const auto cursorOverChest = [this] {
        Hover(201, 150, 2);
        return controller->GetWantedCursor();
    };
    EXPECT_EQ(cursorOverChest(), Cursor("Use")) << "no key";
    auto* key = new CInventoryItem;
    key->ResetToDefaults();
    key->SetOriginalItem(7);
    CAIInventory::GetFromLayerPart(hero)->AddItem(key, hero);
    EXPECT_EQ(cursorOverChest(), Cursor("Unlock")) << "the key carried";
    SetTryingToPickLock(*hero, true);
    EXPECT_EQ(cursorOverChest(), Cursor("Lock Pick")) << "picking locks";
    lock->Unlock();
    EXPECT_EQ(cursorOverChest(), Cursor("Use")) << "unlocked";
}

// Under the fog of war an object is picked only once a corner of its tile was seen: until then
// the cursor over it is the ground's.
TEST_F(PointClickScene, AnObjectOnATileTheFogHidesWholeIsNotPicked)
{
    AddObject(200, 150, "GetCloseThenTrigger", 30.0f, 0);
    CPlasmaTileMap& terrain = *scene.map.GetSaveData().GetTerrain();
    terrain.EnableFogOfWar();
    Hover(201, 150, 2);
    EXPECT_NE(controller->GetWantedCursor(), Cursor("Use")) << "never seen";
    terrain.SetFog(4, 3, 128);  // the bottom-right corner of its tile
    Hover(201, 150, 2);
    EXPECT_EQ(controller->GetWantedCursor(), Cursor("Use")) << "partly seen";
}

// Each update hands the wanted cursor to the hero's player through the cursor stub: a changed
// cursor is sent once, an unchanged one not again until a restart is asked for (the mouse off
// the map view asks for one).
TEST_F(PointClickScene, TheWantedCursorIsSentToThePlayerWhenItChanges)
{
    hero->SetOwningPlayer(0);
    CLoopbackCalls calls;
    calls.players = 1;
    SetRemoteCallSession(&calls);
    const auto received = [&calls] { return calls.Deliver().size(); };
    CMouseAnimatedCursorManager& manager = GetMouseAnimatedCursorManager();
    const auto latest = [&manager] { return manager.GetPending() ? manager.GetPending() : manager.GetCurrent(); };
    Hover(420, 240, 12);
    EXPECT_GE(received(), 1u);
    EXPECT_EQ(latest(), Cursor("Walk Here"));
    Hover(540, 250, 12);
    EXPECT_GE(received(), 1u);
    EXPECT_EQ(latest(), Cursor("Cant Walk Here"));
    Hover(540, 250, 5);
    EXPECT_EQ(received(), 0u) << "an unchanged cursor is not sent again";
    Release(540, 250, false);
    EXPECT_EQ(received(), 1u) << "off the map view the cursor is sent again";
    EXPECT_EQ(manager.GetPending(), 0u) << "as a restart";
    EXPECT_EQ(manager.GetState(), CMouseAnimatedCursorManager::kStartPending);
    SetRemoteCallSession(nullptr);
}

TEST(PointClickCursors, ScrollDirectionsPickTheirCursor)
{
    CPointClickAI controller;
    for (std::uint32_t i = 0; i < 8; ++i) controller.m_nScrollCursors[i] = 100 + i;
    const struct {
        std::uint32_t directions, cursor;
    } cases[] = {{0, CPointClickAI::kNoCursor}, {4, 100}, {8, 101}, {1, 102}, {2, 103}, {5, 104}, {6, 105},
                 {9, 106},                      {10, 107}, {3, CPointClickAI::kNoCursor}, {12, CPointClickAI::kNoCursor}};
    for (const auto& c : cases) EXPECT_EQ(controller.GetScrollCursor(c.directions), c.cursor) << c.directions;
}

}  // namespace

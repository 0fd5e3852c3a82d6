// The character script actions: a map script's "Strike Current Target" with a sword of 12 Fire
// and 3 Cold (plain, forced critical, evaded, and queued by the script and run by a hosted game's
// frame loop), scripted damage with and without defence, the display-name, gender and race
// actions' answers, removing critical hits, cancelling damage over time, the weapon mode's
// fallback, the pick-up plug-in, and the credits that end the game.
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryMessages.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/actions/CharacterScriptActions.h"
#include "rpg/rules/actions/RaceScripting.h"
#include "rpg/rules/critical/CriticalHitEffect.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/items/PlugInBehaviorPickUpAction.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/script/flow/DelayActions.h"
#include "rpg/session/ingame/EndGameCreditsWindow.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/themes/SkinTheme.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::pair<int, std::string>>;

// Arms A of the combat scene with a sword loaded from text and runs the strike action against B. B
// stands at 100 hit points before a blow, so the tests read damage straight from what is left.
class ScriptActions : public CombatScene {
protected:
    // A gives B the sword's blow through the action a map script runs.
    void GiveASword(const char* hitOrMiss)
    {
        // The inventory has to be on A before AddItemToCharacter below can put the sword into it.
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        m_a->AddAI(inventory);
        auto* sword = new CInventoryItem;
        sword->ResetToDefaults();
        // Constant() supplies its own line end: the closing brace follows it directly. The two
        // amounts add up to a blow of 15.
        const std::string damage = "Damage=CQURNDamage\n{\nDamage Type=Fire\nDamage Amount=" + Constant(12) +
                                   "}\nDamage=CQURNDamage\n{\nDamage Type=Cold\nDamage Amount=" + Constant(3) + "}\n";
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with an unarmed A.
        ASSERT_TRUE(LoadText(*sword, Object("CInventoryItem",
                                            "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CPlugInBehaviorAttack\n{\n}\n"
                                            "PlugIn Behavior=CPlugInBehaviorDamage\n{\nHit Or Miss=" +
                                                std::string(hitOrMiss) + "\nDamages=Array\n{\n" + damage + "}\n}\n}\n")));
        ASSERT_TRUE(CAIInventory::AddItemToCharacter(sword, m_a));
        // "Strike Current Target" takes its victim from A's target, so without this the strike
        // would have nobody to hit.
        m_a->SetTarget(m_b);
    }
    // The caller owns the returned action. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    static CActionExecutePlugInBehaviorMethod* NewStrike()
    {
        auto* strike = new CActionExecutePlugInBehaviorMethod;
        EXPECT_TRUE(LoadText(*strike, Object("CActionExecutePlugInBehaviorMethod",
                                             "Method to execute=Strike Current Target\n")));
        return strike;
    }
    bool StrikeCurrentTarget()
    {
        const std::unique_ptr<CActionExecutePlugInBehaviorMethod> strike(NewStrike());
        // A is the instigator, and there is neither a trigger part nor a trigger AI, so the
        // striker can come only from the instigator.
        return strike->Execute(m_map, nullptr, nullptr, m_a);
    }
};

TEST_F(ScriptActions, AMapScriptsStrikeTakesNineHitPointsAndLogsTheLine)
{
    GiveASword("Sword");
    EXPECT_TRUE(StrikeCurrentTarget());
    // Of the 15 points 6 are resisted, which leaves 9 and takes B from 100 to 91.
    EXPECT_EQ(m_b->GetHitPoints(), 91.0f);
    // The line names Cold before Fire although the sword lists Fire first, so the order of the
    // types is part of what is checked.
    EXPECT_EQ(CombatLines(), (Lines{{7, "A hit B for 15 (3 Cold, 12 Fire) (Resisted 6) INFLICTED 9"}}));

    // Forcing the critical takes chance out of the second strike. Only the line's number, now 5
    // instead of 7, and the bonus text are compared, not the damage.
    g_ForceEveryHitCritical.SetValue(true);
    EXPECT_TRUE(StrikeCurrentTarget());
    // ASSERT, because the checks below read the second line and would run past the end if it were
    // absent.
    ASSERT_EQ(CombatLines().size(), 2u);
    EXPECT_EQ(CombatLines()[1].first, 5);
    EXPECT_NE(CombatLines()[1].second.find(" +50%"), std::string::npos) << CombatLines()[1].second;
}

TEST_F(ScriptActions, TheGamesFrameLoopRunsTheMapScriptsStrike)
{
    GiveASword("Sword");
    CDelayAction script;
    script.ResetToDefaults();
    // The delay is longer than one test frame and runs out within four: B is untouched after the
    // first update and struck after three more.
    script.m_fDelay = 0.1f;
    script.m_pNextAction = NewStrike();
    {
        // The game has its own block so that it is destroyed, and the map with it, before m_map is
        // cleared below. Otherwise the fixture would be left holding a deleted map.
        CTestGame game;
        game.AddLayer(m_map);
        // A hosted game's player 0 keeps the combat log.
        ASSERT_TRUE(HostGame(game, "127.0.0.1", "Combat"));
        game.GetPlayerCharacters().Add(m_a);
        ASSERT_TRUE(script.Execute(m_map, nullptr, nullptr, m_a));
        game.Update(kTestFrameSeconds);
        EXPECT_EQ(m_b->GetHitPoints(), 100.0f) << "the script's delay has not run out";
        for (int frame = 0; frame < 3; ++frame) game.Update(kTestFrameSeconds);
        EXPECT_EQ(m_b->GetHitPoints(), 91.0f);
        EXPECT_EQ(CombatLines(), (Lines{{7, "A hit B for 15 (3 Cold, 12 Fire) (Resisted 6) INFLICTED 9"}}));
        // Ten further frames would show a strike that stayed queued and ran again.
        for (int frame = 0; frame < 10; ++frame) game.Update(kTestFrameSeconds);
        EXPECT_EQ(m_b->GetHitPoints(), 91.0f) << "the script strikes once";
    }
    m_map = nullptr;  // the game deleted it with its maps, and A with its players
}

TEST_F(ScriptActions, ASecondChanceToMissEvadesTheScriptedStrike)
{
    // With 10 for the attacker against 5 for the defender the blow would land, so it is the value
    // 1 of "Try to miss again if we hit" that has to turn it away.
    Put("Resources/Damage Types/Damage Hit Or Miss/Evasive.DamageHitOrMiss",
        Object("CDamageHitOrMiss", "Attackers Hit Or Miss Value=" + Constant(10.0f) + "Defenders Hit Or Miss Value=" +
                                       Constant(5.0f) + "Try to miss again if we hit=" + Constant(1.0f)));
    // The new file must be known before GiveASword loads a sword that refers to "Evasive" by name.
    Rescan();
    GiveASword("Evasive");
    EXPECT_TRUE(StrikeCurrentTarget());
    EXPECT_EQ(m_b->GetHitPoints(), 100.0f);
    EXPECT_EQ(CombatLines(), (Lines{{8, "B evaded a blow!"}}));
}

TEST_F(ScriptActions, TheStrikeNeedsAnAnimatedObjectWithAWeapon)
{
    // This runs before GiveASword, while A has nothing to strike with.
    EXPECT_FALSE(StrikeCurrentTarget()) << "no weapon";
    CActionExecutePlugInBehaviorMethod strike;
    ASSERT_TRUE(LoadText(strike, Object("CActionExecutePlugInBehaviorMethod", "Target Selection=9\n")));
    // With the sword and a target in place, the bad selection is the one thing left that can make
    // the strike fail.
    GiveASword("Sword");
    EXPECT_FALSE(strike.Execute(m_map, nullptr, nullptr, m_a)) << "no such target selection";
    EXPECT_EQ(m_b->GetHitPoints(), 100.0f);
}

TEST_F(ScriptActions, ScriptedDamageDefendsOnlyWhenAsked)
{
    // B is passed as the instigator and is also the one who gets hurt; "Orc" is merely the
    // attacker's name for the log line.
    const auto damage = [&](bool defend) {
        CActionDoDamage action;
        EXPECT_TRUE(LoadText(action, Object("CActionDoDamage",
                                            std::string("Defend Against=") + (defend ? "1" : "0") +
                                                "\nCharacter Doing Damage=Orc\nDamages=Array\n{\nDamage=CQURNDamage\n{\n"
                                                "Damage Type=Fire\nDamage Amount=" + Constant(10) + "}\n}\n")));
        return action.Execute(m_map, nullptr, nullptr, m_b);
    };
    EXPECT_TRUE(damage(true));
    // Defence takes 5 of the 10 Fire, so 100 falls to 95. The undefended call then costs the full
    // 10 and leaves 85.
    EXPECT_EQ(m_b->GetHitPoints(), 95.0f);
    EXPECT_TRUE(damage(false));
    EXPECT_EQ(m_b->GetHitPoints(), 85.0f);
    // The undefended blow is logged without a "Resisted" part.
    EXPECT_EQ(CombatLines().back(), (std::pair<int, std::string>{6, "Orc hit B for 10 (10 Fire) "}))
        << "the defender is a player; the attacker is not";
}

TEST_F(ScriptActions, NameGenderAndRaceActionsAnswerFalseEvenWhenTheyChangedTheTarget)
{
    m_profileB->SetUserAssignedName("Ann");
    CSetCharacterDisplayNameAction rename;
    rename.ResetToDefaults();
    EXPECT_FALSE(rename.Execute(m_map, nullptr, nullptr, m_b));
    // A second run adds the default prefix again instead of noticing that it is already there,
    // hence "Dr. Dr. Ann".
    EXPECT_FALSE(rename.Execute(m_map, nullptr, nullptr, m_b));
    EXPECT_EQ(std::string(m_profileB->GetUserAssignedName().GetCString()), "Dr. Dr. Ann");
    CSetCharacterGenderAction gender;
    ASSERT_TRUE(LoadText(gender, Object("CSetCharacterGenderAction", "Gender=Female\n")));
    EXPECT_FALSE(gender.Execute(m_map, nullptr, nullptr, m_b));
    // The changed gender shows that the false above does not mean failure; "Female" is stored as
    // index 1.
    EXPECT_EQ(m_profileB->GetGender(), 1u);
    CSetCharacterRaceAction race;
    race.ResetToDefaults();
    EXPECT_FALSE(race.Execute(m_map, nullptr, nullptr, m_b));
}

TEST_F(ScriptActions, RemovingCriticalHitsAndPendingDamage)
{
    // The effects need no content, since the test uses them by name alone.
    for (const char* name : {"Dazed", "Bleeding"})
        Put(std::string("Resources/Critical Hits/") + name + ".CriticalHitEffect.txt", Object("CCriticalHitEffect", ""));
    Rescan();
    // Indexes are looked up by name, because their order in the list is not the order in which the
    // files were written.
    const std::uint32_t bleeding = GetCriticalHitEffectList().FindIndexByName("Bleeding", 0);
    const std::uint32_t dazed = GetCriticalHitEffectList().FindIndexByName("Dazed", 0);
    m_profileB->AppendCriticalHit(dazed);
    m_profileB->AppendCriticalHit(bleeding);
    CActionRemoveCriticalHits remove;
    // "Remove All=0" is needed for the specific name to count: of the two hits only Dazed goes,
    // leaving one.
    ASSERT_TRUE(LoadText(remove, Object("CActionRemoveCriticalHits", "Remove All=0\nRemove Specific=Dazed\n")));
    EXPECT_TRUE(remove.Execute(m_map, nullptr, nullptr, m_b));
    EXPECT_EQ(m_profileB->GetCriticalHitsApplied().GetCount(), 1u);
    // Loading an empty text into the same action has to bring "Remove All" back to its default. If
    // the earlier 0 and "Dazed" stayed, Bleeding would not be removed.
    ASSERT_TRUE(LoadText(remove, Object("CActionRemoveCriticalHits", "")));
    EXPECT_TRUE(remove.Execute(m_map, nullptr, nullptr, m_b));
    EXPECT_EQ(m_profileB->GetCriticalHitsApplied().GetCount(), 0u);

    CQURNDamageOverTime poison;
    ASSERT_TRUE(LoadText(poison, Object("CQURNDamageOverTime", "Damage Type=Poison\nDamage Amount=" + Constant(10) +
                                                                   "Duration=" + Constant(5))));
    // The null in the middle must be stepped over: three pointers go in and one entry comes out.
    const CObject* queued[] = {&poison, nullptr, &poison};
    m_profileB->QueueDamageOverTime(queued, 3);
    ASSERT_EQ(m_profileB->GetQueuedDamageCount(), 1u) << "the same effect twice is one entry";
    CActionCancelPendingDamageOverTime cancel;
    ASSERT_TRUE(LoadText(cancel, Object("CActionCancelPendingDamageOverTime", "Damage Type=Poison\n")));
    EXPECT_TRUE(cancel.Execute(m_map, nullptr, nullptr, m_b));
    EXPECT_EQ(m_profileB->GetQueuedDamageCount(), 0u);
}

TEST_F(ScriptActions, TheWeaponModeFallsBackOnThePlugInUser)
{
    CActionSetWeaponMode mode;
    ASSERT_TRUE(LoadText(mode, Object("CActionSetWeaponMode", "Weapon Mode To Set=Secondary Weapon\nCharacter To Set=Nobody\n")));
    // "Nobody" names no character and no plug-in user is set yet, so there is nothing to fall back
    // on, although A is the instigator.
    EXPECT_FALSE(mode.Execute(m_map, nullptr, nullptr, m_a));
    SetCurrentPlugInUser(m_profileA);
    // B is the instigator here while A is the plug-in user, so the mode found on A can come only
    // from the fallback.
    EXPECT_TRUE(mode.Execute(m_map, nullptr, nullptr, m_b));
    // The plug-in user is global state; cleared here, it cannot reach a later test as a pointer to
    // a deleted profile.
    SetCurrentPlugInUser(nullptr);
    EXPECT_EQ(m_profileA->GetWeaponMode(), 1);
}

TEST_F(ScriptActions, PickingUpAnItemRunsItsAction)
{
    CPlugInBehaviorPickUpAction plugIn;
    ASSERT_TRUE(LoadText(plugIn, Object("CPlugInBehaviorPickUpAction",
                                        "Pick Up Action=CSetCharacterDisplayNameAction\n{\n}\n")));
    m_profileA->SetUserAssignedName("Ann");
    // A put-down message must not run the action. Had it done so, the name at the end would carry
    // two prefixes.
    CPutDownMessage other(m_a, nullptr);
    EXPECT_FALSE(plugIn.HandleMessage(&other));
    CPickUpMessage message(m_a, nullptr);
    // Both calls answer false, so the changed name is the only proof that the action ran.
    EXPECT_FALSE(plugIn.HandleMessage(&message)) << "the action's answer";
    EXPECT_EQ(std::string(m_profileA->GetUserAssignedName().GetCString()), "Dr. Ann");
}

TEST_F(ScriptActions, ShowingTheCreditsOpensTheirModalWindowAndEndsTheGameAtTheNextUpdate)
{
    // The action names the primary skin theme, which the data must list.
    Put("Resources/Skin Themes/QURN Primary Skin Theme.property", Object("CJWindowClassicTheme", ""));
    GetSkinThemeList().SetFolder("Skin Themes", "Resources|Skin Themes", 0);
    const std::unique_ptr<CFont> font = MakeFont();
    // The toolkit borrows the font as its default: it lets go before the font goes.
    struct SDefaultFontRelease {
        // Locals are destroyed in reverse order: the game first, then this object, which clears
        // the pointer, and the font last. Moving one of the three declarations breaks that order.
        ~SDefaultFontRelease() { GetToolkitState().defaultFont = nullptr; }
    } const release;
    struct CEndingGame : CTestQurnGame {
        void EndGame() override
        {
            // Counts the calls and still lets the base class end the game, so the request is
            // handled as usual.
            ++ends;
            CTestQurnGame::EndGame();
        }
        int ends = 0;
    } game;
    game.InitWindows(game.GetBackBuffer(), nullptr, nullptr, font.get(), nullptr);
    CScreenWindow* screen = game.GetScreenWindow();
    ASSERT_NE(screen, nullptr);

    CShowCreditsAction show;
    show.ResetToDefaults();
    // The action gets no map, part or instigator: it has to find the running game and its screen
    // window by itself.
    EXPECT_TRUE(show.Execute(nullptr, nullptr, nullptr, nullptr));
    // The cast gives null if the first child is some other kind of window, and the ASSERT below
    // stops the test there.
    auto* credits = dynamic_cast<CEndGameCreditsWindow*>(screen->GetFirstChild());
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->IsModal());
    EXPECT_STREQ(credits->GetCaptionText(), "EndGameCreditsWindow");
    EXPECT_TRUE(game.IsEndGameRequested());
    EXPECT_EQ(game.ends, 0) << "the game ends at its next update, not inside the script";

    game.Update(kTestFrameSeconds);
    // The second update shows that the request was used up by the first: one end, not two.
    game.Update(kTestFrameSeconds);
    EXPECT_EQ(game.ends, 1);
    EXPECT_FALSE(game.IsEndGameRequested());
    // The theme list outlives this test, so its themes are unloaded here.
    GetSkinThemeList().UnloadAll();
}

}  // namespace

// The demo's fireball played in the game object's frame loop on a game folder whose first map is
// the fireball scene ("Demo/Fireball": the hero with a goblin 50 and one 170 pixels east of him).
// The hero casts the fireball at the near goblin (the cast's launch frame run directly); the game
// is saved while the ball of fire flies and loaded into a new game object, where the ball lands
// and bursts into its ring of fire. The screen on the first frame the ring has grown to 55 pixels
// equals the kept one (its digest in tests/data/FireballScreen.txt; UPDATE_QURN_SCREENSHOT
// rewrites it), and the goblins' hit points come back alike from a second save in yet another
// game object. The program itself, headless, plays the scene twice, its quick save loaded here
// each time: once with a scripted cast, once with the player's right click on the far goblin.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/ScriptedProgram.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/rules/actions/CharacterScriptActions.h"
#include "rpg/rules/damage/QURNDamageExpandingRadiusAI.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr DWORD kFrameMilliseconds = 100;  // three updates of 1/30 s and one draw
constexpr DWORD kUpdateMilliseconds = 33;  // at most one update of 1/30 s, and one draw

CLayerPart* FindPart(CLayer& map, const char* name)
{
    CObjectList found;
    map.GetSortList().NameQuery(found, name, 0, 0, 0);
    CLayerPart* part = found.GetCount() ? static_cast<CLayerPart*>(found[0]) : nullptr;
    found.Clear();
    return part;
}

// A cast scripted in the fireball scene, for the program run: 2.5 s after the map's first load
// (the hero's mana full by then), "Player1" readies the fireball and launches it at the near
// goblin, with no mouse input at all.
constexpr const char* kScriptedCast = R"(First Load Action=CDelayAction
{
Delay=2.5
Next Action=CImpersonateAction
{
Trigger=Near Goblin
Instigator=Player1
Action=CMultipleActionsAction
{
Action=Array
{
Action=CActionSelectSkill
{
Skill to select=Fireball
}
Action=CActionSetWeaponMode
{
Weapon Mode To Set=Secondary Weapon
}
Action=CActionExecutePlugInBehaviorMethod
{
Method to execute=Launch At Current Target
Target Selection=Trigger Layer Part
}
}
}
}
}
)";

class DemoFireball : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
        // The test game folder starts its games on the fireball scene.
        const fs::path rules = m_root / "Data" / "Rules.txt";
        std::string    text = ReadText(rules);
        Replace(text, std::string("First Map Name=") + demo::kTownMap, std::string("First Map Name=") + demo::kFireballMap);
        Replace(text, std::string("First Map Spawn Point=") + demo::kTownStart,
                std::string("First Map Spawn Point=") + demo::kFireballStart);
        std::ofstream(rules) << text;
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }
    static std::string ReadText(const fs::path& file)
    {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    // A new game object as at start-up, its main menu gone and its random numbers seeded.
    void NewGameObject()
    {
        delete GetGame();
        CreateGameSession();
        if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
        g_FirstRandom.Seed(1);
        g_SecondRandom.Seed(2);
        Game().SetActive(true);
        CMousePointer::GetInstance().SetPosition(400, 300);
    }
    CQURNLayerHolder& Game() { return *static_cast<CQURNLayerHolder*>(GetGame()); }
    CLayer&           Map() { return *Game().GetCurrentActiveLayer(); }
    CEntityWalking&   Hero() { return *static_cast<CEntityWalking*>(Game().GetFirstPlayerCharacter()); }
    CEntityWalking*   Goblin(const char* name) { return static_cast<CEntityWalking*>(FindPart(Map(), name)); }
    float             HitPoints(const char* name) { return Goblin(name) ? Goblin(name)->GetHitPoints() : -1.0f; }
    CQURNDamageExpandingRadiusAI* Ring()
    {
        CLayerPart* burst = FindPart(Map(), "Fireball Burst");
        return burst ? static_cast<CQURNDamageExpandingRadiusAI*>(
                           burst->FindAI(CQURNDamageExpandingRadiusAI::GetStaticClassInfo(), false))
                     : nullptr;
    }
    void Frames(int count, DWORD milliseconds = kFrameMilliseconds)
    {
        for (int i = 0; i < count; ++i) {
            Sleep(milliseconds);
            Game().RunFrame();
        }
    }
    template <typename Condition>
    bool FramesUntil(int limit, Condition done, DWORD milliseconds = kFrameMilliseconds)
    {
        for (int i = 0; i < limit && !done(); ++i) Frames(1, milliseconds);
        return done();
    }
    // Runs the program of the test game folder through the script to its end, which must close
    // it with 0.
    void Run(const SessionScript& script)
    {
        fs::copy_file(QURN_PROGRAM, m_root / "QURN");
        ASSERT_NO_FATAL_FAILURE(RunScriptedProgram(script, m_root, ""));
    }
    // Writes the game, then brings it back in a new game object.
    void SaveAndLoadInANewGameObject(const char* file)
    {
        ASSERT_TRUE(Game().SaveGame(file));
        NewGameObject();
        ASSERT_TRUE(Game().LoadGame(file));
        ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr);
        ASSERT_NE(Game().GetFirstPlayerCharacter(), nullptr);
    }
};

TEST_F(DemoFireball, TheBallOfFireFliesAcrossASaveBurnsTheNearGoblinAndTheHitPointsSurviveALoad)
{
    NewGameObject();
    ASSERT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr);
    EXPECT_STREQ(Map().GetName(), demo::kFireballMap);
    ASSERT_NE(Goblin(demo::kNearGoblin), nullptr);
    ASSERT_NE(Goblin(demo::kFarGoblin), nullptr);
    const float goblinHitPoints = HitPoints(demo::kNearGoblin);
    ASSERT_GT(goblinHitPoints, 0.0f);
    ASSERT_EQ(HitPoints(demo::kFarGoblin), goblinHitPoints);

    // The hero readies the fireball and waits for his mana to fill (10 a second up to 20).
    CAICharacterProfile& hero = *CAICharacterProfile::GetFromLayerPart(&Hero());
    const std::uint32_t fireball = GetSkillDescriptionList().FindIndexByName(demo::kFireballSpell, 0);
    ASSERT_GT(hero.GetSkillValue(fireball), 0);
    hero.SelectSkill(fireball);
    hero.SetWeaponMode(CAICharacterProfile::kSecondaryWeapon);
    ASSERT_TRUE(FramesUntil(40, [&] { return hero.GetManaAvailable() >= 20.0f; }));

    // The cast's launch frame: one mana payment and the recast timer, and a ball of fire flying.
    auto cast = std::make_unique<CActionExecutePlugInBehaviorMethod>();
    cast->ResetToDefaults();
    cast->SetPropertyFromText("Method to execute", "Launch At Current Target", nullptr);
    Hero().SetTarget(Goblin(demo::kNearGoblin));
    ASSERT_TRUE(cast->Execute(&Map(), nullptr, nullptr, &Hero()));
    EXPECT_EQ(hero.GetManaAvailable(), 15.0f);
    EXPECT_NEAR(GetSpellCastTimeTracker(&Hero())->GetRemainingTime(fireball), 3.0f, 0.01f);
    Frames(1);
    EXPECT_EQ(HitPoints(demo::kNearGoblin), goblinHitPoints) << "the ball is still on its way";
    EXPECT_EQ(Ring(), nullptr);

    // Saved in flight and loaded into a new game object, the ball lands and bursts.
    ASSERT_NO_FATAL_FAILURE(SaveAndLoadInANewGameObject("SaveGames/Fireball In Flight.sav"));
    EXPECT_EQ(HitPoints(demo::kNearGoblin), goblinHitPoints);
    const FloatPoint at = Hero().GetMapPosition();
    Game().MoveViewTo(at.x, at.y, 0, 0);
    ASSERT_TRUE(FramesUntil(
        60, [&] { return Ring() && Ring()->GetCurrentRadius() >= 55.0f; }, kUpdateMilliseconds))
        << "the ball of fire did not burst after the load";
    EXPECT_NEAR(Ring()->GetCurrentRadius(), 55.0f, 3.0f) << "the ring grows 3 pixels a frame here";
    EXPECT_LT(HitPoints(demo::kNearGoblin), goblinHitPoints) << "the ring burns the goblin it burst on";
    EXPECT_EQ(HitPoints(demo::kFarGoblin), goblinHitPoints) << "120 pixels from the burst, out of its reach";
    EXPECT_GT(Hero().GetHitPoints(), 0.0f);
    const float heroHitPoints = Hero().GetHitPoints();

    ASSERT_TRUE(Game().GetBackBuffer()->SaveTga("Fireball.tga", 0));
    ExpectDigestMatches(ReadBytes(m_root / "Data" / "Fireball.tga"), "FireballScreen.txt", "qurn-fireball.tga");

    // The hit points the ring has left, and its radius, come back from a save in another new
    // game object.
    const float nearHitPoints = HitPoints(demo::kNearGoblin);
    const float radius = Ring()->GetCurrentRadius();
    ASSERT_NO_FATAL_FAILURE(SaveAndLoadInANewGameObject("SaveGames/Fireball Burning.sav"));
    ASSERT_NE(Ring(), nullptr);
    EXPECT_EQ(Ring()->GetCurrentRadius(), radius) << "the ring goes on from where it was";
    EXPECT_EQ(HitPoints(demo::kNearGoblin), nearHitPoints);
    EXPECT_EQ(HitPoints(demo::kFarGoblin), goblinHitPoints);
    EXPECT_EQ(Hero().GetHitPoints(), heroHitPoints);
}

// The program itself, started headless on the test game folder with the scene's scripted cast: the
// session script takes the ready-made Aldric from the menu and begins; the ball bursts on the
// near goblin, and the screen 102 passes after Begin, when the ring has grown to 55 px, equals the
// kept one (its digest in tests/data/FireballProgramScreen.txt; the virtual clock makes it the
// same each run). The quick save (F9) the session makes then, loaded by this process, holds the
// burst with its ring at that radius, the burnt near goblin, the untouched far goblin and the
// unhurt hero.
TEST_F(DemoFireball, TheProgramPlaysTheScenesCastAndItsQuickSaveLoadsInAnotherProcess)
{
    const fs::path level = m_root / "Data" / "Levels" / demo::kFireballMap;
    std::string    map = ReadText(level.string() + ".kiv");
    Replace(map, "Height=480\n", std::string("Height=480\n") + kScriptedCast);
    std::ofstream(level.string() + ".kiv") << map;
    const fs::path shot = m_root / "fireball.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565);  // Start Game, Aldric, Begin
    script.Wait(102).Screenshot(shot).Key("F9").Wait(10).Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));
    ExpectDigestMatches(ReadBytes(shot), "FireballProgramScreen.txt", "qurn-fireball-program.tga");

    NewGameObject();
    ASSERT_TRUE(Game().LoadGame("SaveGames/QuickSave.sav"));
    ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr);
    EXPECT_STREQ(Map().GetName(), demo::kFireballMap);
    ASSERT_NE(Ring(), nullptr) << "the ball of fire did not burst";
    // The save follows the screenshot by about a pass, in which the ring grows 3 px.
    EXPECT_NEAR(Ring()->GetCurrentRadius(), 55.0f, 3.0f) << "the ring as the screenshot showed it";
    ASSERT_NE(Goblin(demo::kFarGoblin), nullptr);
    const float full = HitPoints(demo::kFarGoblin);
    EXPECT_LT(HitPoints(demo::kNearGoblin), full) << "the ring burns the goblin it burst on";
    EXPECT_GT(full, 0.0f);
    ASSERT_NE(Game().GetFirstPlayerCharacter(), nullptr);
    EXPECT_EQ(Hero().GetHitPoints(), Hero().GetMaxHitPoints()) << "the caster is spared";
}

// Screen points of the scene at 800 x 600 (the map lies at the screen's top left): the button
// bar's Skills button, the fireball's button, first in the skills page's first row, and the far
// goblin's body.
constexpr int kSkillsX = 773, kSkillsY = 532;
constexpr int kFireballButtonX = 500, kFireballButtonY = 130;
constexpr int kFarGoblinX = 410, kFarGoblinY = 226;
constexpr int kRestWhileThePathIsTested = 12;  // passes

// The program itself, headless, played with the mouse as the HUD's spell text says: the session
// script takes the ready-made Aldric from the menu and begins, opens the skills page from the
// button bar, clicks the fireball there, which keeps it equipped (a player begins with his first
// spell equipped), and closes the page; then, his mana full, it rests the pointer on the far
// goblin and right-clicks it. He casts from where he stands, 170 pixels off, within the spell's
// reach, and the ball of fire flies over the near goblin. The quick save (F9) taken 30 passes
// after the click, loaded by this process, holds the burst on the far goblin and the goblin
// burnt, the near goblin untouched (120 pixels from the burst) and the fireball's recast timer
// running, which the cast's payment started.
TEST_F(DemoFireball, ARightClickOnAGoblinCastsTheFireballEquippedInTheSkillsPage)
{
    SessionScript script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(20);  // Start Game, Aldric, Begin
    script.Click(kSkillsX, kSkillsY).Wait(10).Click(kFireballButtonX, kFireballButtonY).Wait(10);
    script.Click(kSkillsX, kSkillsY).Wait(30);
    script.Hover(kFarGoblinX, kFarGoblinY).Wait(kRestWhileThePathIsTested).RightClick(kFarGoblinX, kFarGoblinY);
    script.Wait(30).Key("F9").Wait(10).Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));

    NewGameObject();
    ASSERT_TRUE(Game().LoadGame("SaveGames/QuickSave.sav"));
    ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr);
    EXPECT_STREQ(Map().GetName(), demo::kFireballMap);
    ASSERT_NE(Game().GetFirstPlayerCharacter(), nullptr);
    const CAICharacterProfile* hero = CAICharacterProfile::GetFromLayerPart(&Hero());
    ASSERT_NE(hero, nullptr);
    const std::uint32_t fireball = GetSkillDescriptionList().FindIndexByName(demo::kFireballSpell, 0);
    EXPECT_EQ(hero->GetSelectedSkill(), fireball);
    const float remaining = GetSpellCastTimeTracker(&Hero())->GetRemainingTime(fireball);
    EXPECT_GT(remaining, 0.0f) << "no fireball was paid for";
    EXPECT_LT(remaining, 3.0f);

    CLayerPart* burst = FindPart(Map(), "Fireball Burst");
    ASSERT_NE(burst, nullptr) << "the ball of fire did not burst";
    ASSERT_NE(Goblin(demo::kFarGoblin), nullptr);
    const FloatPoint at = burst->GetMapPosition(), goblin = Goblin(demo::kFarGoblin)->GetMapPosition();
    EXPECT_LT(std::hypot(at.x - goblin.x, at.y - goblin.y), 10.0f) << "the ball burst where the right click was";
    const float full = Goblin(demo::kFarGoblin)->GetMaxHitPoints();
    EXPECT_LT(HitPoints(demo::kFarGoblin), full) << "the ring burns the goblin it burst on";
    EXPECT_EQ(HitPoints(demo::kNearGoblin), full);
    EXPECT_EQ(Hero().GetHitPoints(), Hero().GetMaxHitPoints()) << "the caster is spared";
}

}  // namespace

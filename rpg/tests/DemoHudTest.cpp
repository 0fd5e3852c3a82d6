// The HUD's stat bar in the program itself: QURN, headless, on the generated demo. The session
// script takes the ready-made Aldric from the menu and begins; the stat bar shows along the
// screen's lower left (kept screenshot); a click on its Sneak button has the server switch the
// hero to sneaking, and the button shows down once the next sheet arrives (kept screenshot); F2
// hides the bar for the minimal HUD. The quick save (F9) taken before F2, loaded by this process,
// holds the hero sneaking. The stat bar's Inventory button opens the inventory window, and each
// page button of the button bar the character window on its page (kept screenshots). The Target
// button's body-part buttons aim the hero, and an item carried over the map ends nothing.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/ScriptedProgram.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/QURNLayerHolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

class DemoHud : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
        fs::copy_file(QURN_PROGRAM, m_root / "QURN");
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }
    void Run(const SessionScript& script) { RunScriptedProgram(script, m_root); }
    // The quick save of the run loaded into a new game object of this process.
    void LoadQuickSave()
    {
        delete GetGame();
        CreateGameSession();
        if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
        auto& game = *static_cast<CQURNLayerHolder*>(GetGame());
        game.SetActive(true);
        ASSERT_TRUE(game.LoadGame(CQURNLayerHolder::kQuickSavePath));
    }
    // The pixel (0x00RRGGBB) of a screenshot; 0 when it cannot be read.
    static std::uint32_t Pixel(const fs::path& shot, int x, int y)
    {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = DecodeScreenshot(ReadBytes(shot), width, height);
        return x < width && y < height && !pixels.empty() ? pixels[static_cast<std::size_t>(y * width + x)] : 0u;
    }
};

// The demo's stat bar buttons stand in one row along the panel's top (their pictures place them).
constexpr int kSneakX = 306, kSneakY = 454;
// A point of the bar's decorated top edge, above the map.
constexpr int kEdgeX = 200, kEdgeY = 430;

TEST_F(DemoHud, TheStatBarShowsItsSneakToggleFollowsTheServerAndF2HidesIt)
{
    const fs::path start = m_root / "hud.tga", sneaking = m_root / "sneaking.tga", hidden = m_root / "hidden.tga";
    SessionScript script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(40);  // Start Game, Aldric, Begin
    script.Screenshot(start);
    script.Click(kSneakX, kSneakY).Hover(kSneakX, 300).Wait(30);
    script.Screenshot(sneaking);
    script.Key("F9").Wait(10);
    script.Key("F2").Wait(10);
    script.Screenshot(hidden);
    script.Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));
    ExpectScreenshotMatches(start, "HudScreen.tga");
    ExpectScreenshotMatches(sneaking, "HudSneakingScreen.tga");
    EXPECT_NE(Pixel(sneaking, kSneakX, kSneakY), Pixel(start, kSneakX, kSneakY)) << "the Sneak button is down";
    EXPECT_NE(Pixel(hidden, kEdgeX, kEdgeY), Pixel(start, kEdgeX, kEdgeY)) << "F2 took the bar away";

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    CAICharacterProfile* hero = CAICharacterProfile::GetPlayerProfile(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->IsSneaking()) << "the server switched the hero to sneaking";
}

// The stat bar's Inventory button, and a point of the inventory's item list (over the map while
// the inventory is closed).
constexpr int kInventoryX = 46, kInventoryY = 454;
constexpr int kItemListX = 60, kItemListY = 90;

TEST_F(DemoHud, TheInventoryButtonOpensTheInventoryWindowAndEscapeClosesIt)
{
    const fs::path start = m_root / "hud.tga", inventory = m_root / "inventory.tga", closed = m_root / "closed.tga";
    SessionScript script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(40);  // Start Game, Aldric, Begin
    script.Screenshot(start);
    script.Click(kInventoryX, kInventoryY).Hover(600, 200).Wait(20);
    script.Screenshot(inventory);
    script.Key("Esc").Wait(10);
    script.Screenshot(closed);
    script.Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));
    ExpectScreenshotMatches(inventory, "HudInventoryScreen.tga");
    EXPECT_NE(Pixel(inventory, kItemListX, kItemListY), Pixel(start, kItemListX, kItemListY))
        << "the inventory window covers the map's left half";
    EXPECT_EQ(Pixel(closed, kItemListX, kItemListY), Pixel(start, kItemListX, kItemListY))
        << "Escape closed the inventory";
}

// The stat bar's Target button, and the legs of the crest's target figure once it shows.
constexpr int kTargetX = 20, kTargetY = 454;
constexpr int kLegsX = 199, kLegsY = 557;
// The first item of the inventory's list (the hero's sword).
constexpr int kFirstItemX = 54, kFirstItemY = 74;

// The Target button opens the body-part buttons over the crest, a click on the legs has the server
// aim the hero at them (the quick save holds the choice), and an item of the inventory carried out
// over the map and let go there leaves the game running to its close.
TEST_F(DemoHud, TheTargetButtonAimsAtALegAndAnItemCarriedOverTheMapLeavesTheGameRunning)
{
    const fs::path start = m_root / "hud.tga", aiming = m_root / "aiming.tga";
    SessionScript script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(40);  // Start Game, Aldric, Begin
    script.Screenshot(start);
    script.Click(kTargetX, kTargetY).Hover(600, 200).Wait(60);
    script.Click(kLegsX, kLegsY).Hover(600, 200).Wait(20);
    script.Screenshot(aiming);
    script.Click(kTargetX, kTargetY).Wait(20);
    script.Key("F9").Wait(10);
    script.Click(kInventoryX, kInventoryY).Hover(600, 200).Wait(20);
    script.Hover(kFirstItemX, kFirstItemY).Press().Wait(2).Hover(400, 150).Hover(600, 200).Wait(10);
    script.Release().Wait(20);
    script.Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));
    EXPECT_NE(Pixel(aiming, kLegsX, kLegsY), Pixel(start, kLegsX, kLegsY)) << "the legs' button shows down";

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    CAICharacterProfile* hero = CAICharacterProfile::GetPlayerProfile(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(GetTargetedBodyPartIndex(hero), GetTargetBodyPartList().FindIndexByName("Legs", 0));
}

// The button bar's page buttons (Attributes, Journal, Perks, Skills, a column at the right edge),
// a point of the character window (over the map while it is closed), and the smith's opening
// question, whose "Not now." clears the bar for the event log so that every page button shows.
constexpr int kPageButtonX = 773, kAttributesY = 454, kJournalY = 480, kPerksY = 506, kSkillsY = 532;
constexpr int kCharacterX = 600, kCharacterY = 200;
constexpr int kNotNowX = 480, kNotNowY = 549;

TEST_F(DemoHud, ThePageButtonsOpenTheCharacterWindowOnTheirPagesAndTheShownPagesButtonClosesIt)
{
    const fs::path start = m_root / "hud.tga", closed = m_root / "closed.tga";
    const struct {
        const char* page;
        int         y;
    } pages[] = {{"Attributes", kAttributesY}, {"Journal", kJournalY}, {"Perks", kPerksY}, {"Skills", kSkillsY}};
    SessionScript script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(40);  // Start Game, Aldric, Begin
    script.Click(kNotNowX, kNotNowY).Wait(30).Hover(200, 200).Wait(5);
    script.Screenshot(start);
    for (const auto& page : pages)
        script.Click(kPageButtonX, page.y).Hover(200, 200).Wait(20).Screenshot(m_root / (std::string(page.page) + ".tga"));
    script.Click(kPageButtonX, kSkillsY).Hover(200, 200).Wait(20);
    script.Screenshot(closed);
    script.Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));

    ExpectScreenshotMatches(m_root / "Attributes.tga", "HudCharacterScreen.tga");
    std::map<std::string, std::string> shots;
    for (const auto& page : pages) {
        const fs::path shot = m_root / (std::string(page.page) + ".tga");
        EXPECT_NE(Pixel(shot, kCharacterX, kCharacterY), Pixel(start, kCharacterX, kCharacterY))
            << page.page << ": the character window covers the map's right half";
        shots[page.page] = ReadBytes(shot);
    }
    ExpectDigestsMatch(shots, "HudCharacterPages.txt", "hud-character-");
    EXPECT_EQ(Pixel(closed, kCharacterX, kCharacterY), Pixel(start, kCharacterX, kCharacterY))
        << "the page's button closed the window that showed its page";
}

}  // namespace

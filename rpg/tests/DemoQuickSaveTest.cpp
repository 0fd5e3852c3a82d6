// The quick save and quick load keys as the program handles them on the demo: the game object is
// created and loads its data as at start-up, which opens the main menu. F9 writes
// "SaveGames/QuickSave.sav" only while a game runs and the hero lives; F11 brings the game of that
// file back and closes the pages (replacing windows) over it, on every map of the demo. Both keys
// wait while a modal window is open. Escape's game menu waits while the main menu is shown. Keys reach the game through the
// keyboard's typed characters, one frame each, on the headless back end. Escape opens the in-game
// menu once; its "End Game" right after a start returns to the main menu without asking; Enter
// fast-forwards a playing cut scene unless the game is paused; F4 and F5 open their window and
// leave the key unhandled; H opens no chat line in a single-player game. The end-game credits fill the screen and return to the main menu on a
// key once they have been shown for more than 5 seconds. A restart opens "You Have Died", whose
// "Restart Map" waits for a mission snapshot.

#include "rpg/tests/DemoGame.h"

#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/rules/actions/CharacterScriptActions.h"
#include "rpg/screens/frontend/GameOverWindow.h"
#include "rpg/screens/frontend/LoadSaveWindow.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/ingame/ChatWindow.h"
#include "rpg/session/ingame/EndGameCreditsWindow.h"
#include "rpg/session/ingame/InGameMenu.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/windows/frames/ReplacingWindow.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr std::uint32_t kF4 = 20, kF5 = 2, kF9 = 29, kF11 = 26, kEnter = 13, kEscape = 27;

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DemoQuickSave : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
        CMousePointer::GetInstance().SetPosition(400, 300);
        CreateGameSession();
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }

    CQURNLayerHolder& Game() { return *static_cast<CQURNLayerHolder*>(GetGame()); }
    std::filesystem::path QuickSaveFile() const { return m_root / "Data" / "SaveGames" / "QuickSave.sav"; }
    void Press(std::uint32_t code)
    {
        CKeyboardState::GetInstance().PushTypedChar(code);
        Sleep(100);
        Game().RunFrame();
    }
    float HeroHitPoints()
    {
        const auto* hero = dynamic_cast<const CEntityDestructable*>(Game().GetFirstPlayerCharacter());
        return hero ? hero->GetHitPoints() : -1.0f;
    }
};

TEST_F(DemoQuickSave, F9SavesARunningGameAndF11BringsItBackClosingThePagesOverIt)
{
    ASSERT_NE(CMainMenuBase::GetCurrent(), nullptr);
    EXPECT_TRUE(Game().IsMainMenuShown());
    EXPECT_FALSE(Game().CanOpenGameMenu()) << "game input waits while the main menu is shown";
    CMainMenuBase::GetCurrent()->Destroy();
    EXPECT_FALSE(Game().IsMainMenuShown());
    EXPECT_TRUE(Game().CanOpenGameMenu());

    Press(kF9);
    EXPECT_FALSE(std::filesystem::exists(QuickSaveFile())) << "no game runs";
    Press(kF11);
    EXPECT_FALSE(Game().IsInGame()) << "nothing to load";

    ASSERT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    const float saved = HeroHitPoints();
    ASSERT_GT(saved, 1.0f);
    Press(kF9);
    ASSERT_TRUE(std::filesystem::exists(QuickSaveFile()));
    Game().GetFirstPlayerCharacter()->SetPropertyFromText("Cur Damage", "1", nullptr);
    const float hurt = HeroHitPoints();
    ASSERT_LT(hurt, saved);

    // The keys wait while a modal window (the load window) is open.
    Press(kF5);
    CLoadSaveWindow* load = GetOpenLoadSaveWindow();
    ASSERT_NE(load, nullptr);
    Press(kF11);
    EXPECT_EQ(GetOpenLoadSaveWindow(), load);
    EXPECT_EQ(HeroHitPoints(), hurt);
    load->Close();

    // A page over the game (a replacing window that is not modal) closes once the game is back.
    {
        CJThemedWindow theme("QURN Primary Skin Theme");
        Game().AddWindow(new CJReplacingWindow(&theme, "Page"), false);
    }
    ASSERT_NE(Game().GetScreenWindow()->FindChildByName("Page"), nullptr);
    Press(kF11);
    EXPECT_EQ(HeroHitPoints(), saved);
    EXPECT_TRUE(Game().IsInGame());
    EXPECT_EQ(Game().GetScreenWindow()->FindChildByName("Page"), nullptr);
    EXPECT_NE(CQurnStatBar::GetInstance(), nullptr) << "the HUD is no page and stays";

    // A dead hero is not quick saved: the file keeps the living one. The death opens the game-over
    // window, which takes the keys while it is open; once it is gone F11 loads the living hero.
    const std::string living = FileBytes(QuickSaveFile());
    Game().GetFirstPlayerCharacter()->SetPropertyFromText("Cur Damage", "1000000", nullptr);
    Press(kF9);
    EXPECT_EQ(FileBytes(QuickSaveFile()), living);
    CGameOverWindow* over = CGameOverWindow::GetCurrent();
    ASSERT_NE(over, nullptr) << "the hero's death opened the game-over window";
    over->Destroy();
    Press(kF11);
    EXPECT_EQ(HeroHitPoints(), saved);
}

// F9 and F11 on every map of the demo: a game started there and run for a while (its goblins
// coming for the hero, its doors opening) is saved and comes back on the same map, and goes on.
// The road's start opens the world map, a modal window that the keys wait for: Escape closes it.
// (The network games' start map takes the party on to the town at once.)
TEST_F(DemoQuickSave, EveryDemoMapIsQuickSavedAndLoadedAgain)
{
    CMainMenuBase::GetCurrent()->Destroy();
    const struct {
        const char* map;
        const char* start;
        bool        opensWorldMap;
    } maps[] = {{demo::kTownMap, demo::kTownStart, false},         {demo::kCryptMap, demo::kCryptArrival, false},
                {demo::kMapA, demo::kMapAStart, false},            {demo::kMapB, demo::kMapBArrival, false},
                {demo::kFireballMap, demo::kFireballStart, false}, {demo::kClicksMap, demo::kClicksStart, false},
                {demo::kRoadMap, demo::kRoadStart, true}};
    for (const auto& [map, start, opensWorldMap] : maps) {
        SCOPED_TRACE(map);
        std::filesystem::remove(QuickSaveFile());
        ASSERT_TRUE(Game().StartNewGame(1, map, start, 0));
        for (int frame = 0; frame < 60; ++frame) {
            Sleep(100);
            Game().RunFrame();
        }
        ASSERT_GT(HeroHitPoints(), 0.0f);
        if (opensWorldMap) Press(kEscape);
        Press(kF9);
        ASSERT_TRUE(std::filesystem::exists(QuickSaveFile()));
        const float saved = HeroHitPoints();
        Press(kF11);
        ASSERT_TRUE(Game().IsInGame());
        ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr);
        EXPECT_STREQ(Game().GetCurrentActiveLayer()->GetName(), map);
        EXPECT_EQ(HeroHitPoints(), saved);
        for (int frame = 0; frame < 10; ++frame) {
            Sleep(100);
            Game().RunFrame();
        }
        EXPECT_TRUE(Game().IsInGame()) << "the game goes on";
    }
}

TEST_F(DemoQuickSave, EscapeOpensOneInGameMenuWhoseEndGameRightAfterAStartReturnsToTheMainMenu)
{
    CMainMenuBase::GetCurrent()->Destroy();
    ASSERT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    Press(kEscape);
    ASSERT_TRUE(IsInGameMenuOpen());
    EXPECT_FALSE(Game().OpenInGameMenu()) << "one menu at a time";
    auto* menu = dynamic_cast<CInGameMainMenu*>(Game().GetScreenWindow()->FindChildByName("Menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetBootButton(), nullptr) << "only the host of a network game boots players";
    EXPECT_TRUE(Game().IsPaused()) << "the menu pauses a single-player game";

    // Escape in the menu is its "Resume", which closes it at the next update.
    EXPECT_TRUE(menu->Key(kEscape));
    Sleep(100);
    Game().RunFrame();
    EXPECT_FALSE(IsInGameMenuOpen());
    EXPECT_FALSE(Game().IsPaused());

    Press(kEscape);
    menu = dynamic_cast<CInGameMainMenu*>(Game().GetScreenWindow()->FindChildByName("Menu"));
    ASSERT_NE(menu, nullptr);
    menu->GetEndGameButton()->Click();
    Sleep(100);
    Game().RunFrame();
    EXPECT_FALSE(IsInGameMenuOpen());
    EXPECT_FALSE(Game().IsInGame());
    EXPECT_NE(CMainMenuBase::GetCurrent(), nullptr);
}

TEST(InGameMenu, EndGameAsksOnlyAfterMoreThanFiveSecondsWithoutASave)
{
    EXPECT_FALSE(CInGameMainMenu::NeedsConfirmation(0.0));
    EXPECT_FALSE(CInGameMainMenu::NeedsConfirmation(5.0));
    EXPECT_TRUE(CInGameMainMenu::NeedsConfirmation(5.01));
}

TEST_F(DemoQuickSave, EnterFastForwardsAPlayingCutSceneUnlessPausedAndTheWindowKeysStayUnhandled)
{
    CMainMenuBase::GetCurrent()->Destroy();
    ASSERT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    auto* scene = new CNonInteractiveSequence;
    scene->ResetToDefaults();
    CNonInteractiveSequence::SetActive(scene);

    Game().Pause(false);
    EXPECT_FALSE(Game().OnCharacterTyped(kEnter)) << "a paused game does not fast-forward";
    EXPECT_TRUE(CNonInteractiveSequence::IsPlaying());
    Game().Resume(false);

    // The scene's end, as its end action would bring it, comes with the first update of the
    // fast forward.
    Game().PostDeferredCall(new CFunctionCallback([] {
        CNonInteractiveSequence::FinishFastForward();
        CNonInteractiveSequence::SetActive(nullptr);
    }));
    EXPECT_TRUE(Game().OnCharacterTyped(kEnter));
    EXPECT_FALSE(CNonInteractiveSequence::IsPlaying());
    EXPECT_FALSE(CNonInteractiveSequence::IsFastForwarding());

    EXPECT_FALSE(Game().OnCharacterTyped(kF4));
    CLoadSaveWindow* save = GetOpenLoadSaveWindow();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetMode(), CLoadSaveWindow::kSaveMode);
    save->Close();
    Game().OnCharacterTyped('h');
    EXPECT_FALSE(CChatWindow::IsOpen()) << "no chat line in a single-player game";
    EXPECT_FALSE(Game().OnCharacterTyped(kF5));
    ASSERT_NE(GetOpenLoadSaveWindow(), nullptr);
    EXPECT_EQ(GetOpenLoadSaveWindow()->GetMode(), CLoadSaveWindow::kLoadMode);
    GetOpenLoadSaveWindow()->Close();
}

TEST_F(DemoQuickSave, TheEndGameCreditsFillTheScreenAndAfterFiveSecondsAKeyReturnsToTheMainMenu)
{
    CMainMenuBase::GetCurrent()->Destroy();
    ASSERT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    CShowCreditsAction show;
    show.ResetToDefaults();
    ASSERT_TRUE(show.Execute(nullptr, nullptr, nullptr, nullptr));
    auto* credits =
        dynamic_cast<CEndGameCreditsWindow*>(Game().GetScreenWindow()->FindChildByName("EndGameCreditsWindow"));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->GetWidth(), Game().GetScreenWindow()->GetWidth());
    EXPECT_EQ(credits->GetHeight(), Game().GetScreenWindow()->GetHeight());
    EXPECT_EQ(credits->GetRect().left, 0);
    Sleep(100);
    Game().RunFrame();
    EXPECT_FALSE(Game().IsInGame()) << "the game ended at the update after the action";

    credits->Update(CEndGameCreditsWindow::kSecondsBeforeLeaving - credits->GetElapsed());
    credits->Key('x');
    Sleep(100);
    Game().RunFrame();
    ASSERT_EQ(Game().GetScreenWindow()->FindChildByName("EndGameCreditsWindow"), credits) << "5 seconds are not enough";
    EXPECT_EQ(CMainMenuBase::GetCurrent(), nullptr);

    credits->Update(0.01f);
    EXPECT_TRUE(credits->Key('x'));
    Sleep(100);
    Game().RunFrame();
    EXPECT_EQ(Game().GetScreenWindow()->FindChildByName("EndGameCreditsWindow"), nullptr);
    EXPECT_NE(CMainMenuBase::GetCurrent(), nullptr);
}

TEST_F(DemoQuickSave, ARestartOpensYouHaveDiedWhoseRestartGoesBackToTheNewGamesMissionSnapshot)
{
    CMainMenuBase::GetCurrent()->Destroy();
    ASSERT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    Game().RequestRestart();
    Sleep(100);
    Game().RunFrame();
    auto* died = dynamic_cast<CYouHaveDiedWindow*>(Game().GetScreenWindow()->FindChildByName("You Have Died"));
    ASSERT_NE(died, nullptr);
    EXPECT_TRUE(died->GetRestartButton()->IsEnabled()) << "the demo's new game took its mission snapshot";
}

}  // namespace


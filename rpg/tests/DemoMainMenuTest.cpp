// The main menu as the program opens it on the demo: the game object is created and loads its
// data as at start-up, which opens the animated menu. The pointer on the eye shows the eye's
// frame 242; a click on a fly that wanders the screen swats it, and its splat reaches the
// captured mix once; Enter presses Start Game, which opens the character creator, and the
// accepted character leaves the menu for a new game on the demo's first map. Load Game lists the
// saves; a damaged one brings the menu back under the error box, a sound one runs its map. A
// player's death opens the game-over window, whose load window comes back to it when cancelled
// and whose Exit returns to the main menu, closes the network session, ends the game and closes
// the HUD that the game opened.
// The "Walk Here" cursor that start-up requires loops its icon. Time is the headless back end's
// virtual clock; the generators are seeded.

#include "rpg/tests/DemoGame.h"

#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestStatus.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/character/QuestLogWindow.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/screens/frontend/GameOverWindow.h"
#include "rpg/screens/frontend/LoadSaveWindow.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/screens/frontend/MainMenuScene.h"
#include "rpg/screens/frontend/PlayerDiedAction.h"
#include "rpg/screens/hud/panels/DialogTreeWindow.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/screens/hud/status/AffectingPlayerIconWindow.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/menus/HostOptionsWindow.h"
#include "rpg/session/menus/MultiplayerGamesWindow.h"
#include "rpg/session/net/hosting/MasterServerReporting.h"
#include "rpg/session/players/PlayerListClientData.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/windows/views/SequenceWindow.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/ScriptedNetSession.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/saves/SaveGameStats.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr DWORD kFrameMilliseconds = 100;

// A network session in memory that notes, each time it is closed, whether the main menu is up
// and the HUD still open.
class CExitWatchingSession : public CScriptedNetSession {
public:
    using CScriptedNetSession::CScriptedNetSession;
    static CNetSession* Make(CNetSessionCallbacks& callbacks) { return new CExitWatchingSession(callbacks); }

    void Close() override
    {
        m_Closes.push_back({CMainMenuBase::GetCurrent() != nullptr, CQurnStatBar::GetInstance() != nullptr});
        CScriptedNetSession::Close();
    }

    struct SClose {
        bool menuShown;
        bool hudOpen;
    };
    std::vector<SClose> m_Closes;
};

class DemoMainMenu : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
        ASSERT_NO_FATAL_FAILURE(ChangeDemoData(m_root / "Data"));
        g_FirstRandom.Seed(1);
        g_SecondRandom.Seed(2);
        CMousePointer::GetInstance().SetPosition(400, 300);
        CreateGameSession();
    }
    void TearDown() override
    {
        CMousePointer::GetInstance().m_nButtons = 0;
        delete GetGame();
        ScreenTest::TearDown();
    }

    // What a variant of the fixture changes in the copied demo before the game starts.
    virtual void ChangeDemoData(const std::filesystem::path&) {}
    CLayerHolder& Game() { return *static_cast<CLayerHolder*>(GetGame()); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Sleep(kFrameMilliseconds);
            Game().RunFrame();
        }
    }
    static std::vector<CMainMenuFlyWindow*> Flies(CMainMenuBase& menu)
    {
        std::vector<CMainMenuFlyWindow*> flies;
        for (CJWindow* child = menu.GetFirstChild(); child; child = child->GetNextSibling())
            if (auto* fly = dynamic_cast<CMainMenuFlyWindow*>(child)) flies.push_back(fly);
        return flies;
    }
    // The HUD's windows among the screen's children: the stat bar, the status icons, the
    // button bar.
    int HudWindows()
    {
        int count = 0;
        for (CJWindow* child = Game().GetScreenWindow()->GetFirstChild(); child; child = child->GetNextSibling())
            count += dynamic_cast<CQurnStatBar*>(child) || dynamic_cast<CAffectingPlayerIconWindow*>(child) ||
                     dynamic_cast<CStatBarHoverTextWindow*>(child);
        return count;
    }
    static int LoudSamples()
    {
        int loud = 0;
        for (std::int16_t sample : HeadlessAudioCapture()) loud += std::abs(int{sample}) > 12000;
        return loud;
    }
};

TEST_F(DemoMainMenu, TheEyeFollowsThePointerAClickSwatsAWanderingFlyWithOneSplatAndEnterStartsTheGame)
{
    CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    ASSERT_NE(dynamic_cast<CAnimatedMainMenu*>(menu), nullptr) << "the demo holds the animated scene";
    ASSERT_EQ(Flies(*menu).size(), 15u);

    CMousePointer::GetInstance().SetPosition(demo::kMenuEyeX, demo::kMenuEyeY);
    Frames(2);
    auto* eye = static_cast<CJSequenceWindow*>(menu->FindChildByName("Eye"));
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->GetFrameIndex(), 242);

    // With the pointer by the eye the flies leave the head and wander; the pointer goes onto one.
    CMainMenuFlyWindow* target = nullptr;
    for (CMainMenuFlyWindow* fly : Flies(*menu))
        if (fly->GetState() == CMainMenuFlyWindow::kWandering) target = fly;
    ASSERT_NE(target, nullptr);
    HeadlessAudioClearCapture();
    Frames(1);
    EXPECT_EQ(LoudSamples(), 0) << "the buzzing loop alone is quiet";
    CMousePointer::GetInstance().SetPosition(static_cast<std::int32_t>(target->GetX()),
                                             static_cast<std::int32_t>(target->GetY()));
    CMousePointer::GetInstance().m_nButtons = 1;
    Frames(1);
    CMousePointer::GetInstance().m_nButtons = 0;
    EXPECT_EQ(target->GetState(), CMainMenuFlyWindow::kSwatted);
    int swatted = 0;
    for (CMainMenuFlyWindow* fly : Flies(*menu)) swatted += fly->GetState() == CMainMenuFlyWindow::kSwatted;
    EXPECT_EQ(swatted, 1);
    Frames(3);
    EXPECT_GT(LoudSamples(), 0) << "the splat is in the mix";
    HeadlessAudioClearCapture();
    Frames(5);
    EXPECT_EQ(LoudSamples(), 0) << "and plays once";

    // Enter presses Start Game: the character creator takes the menu's place, and its accepted
    // character leaves the menu for a new game.
    EXPECT_TRUE(static_cast<CQURNLayerHolder&>(Game()).IsMenuBackgroundHidden()) << "the menu's own scene stands in its place";
    CKeyboardState::GetInstance().PushTypedChar(13);
    Frames(2);
    CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen();
    ASSERT_NE(creator, nullptr);
    EXPECT_FALSE(menu->IsShown());
    creator->Accept();
    Frames(3);
    EXPECT_EQ(CCharacterCreatorWindow::GetOpen(), nullptr);
    EXPECT_EQ(CMainMenuBase::GetCurrent(), nullptr);
    ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr);
    EXPECT_STREQ(Game().GetCurrentActiveLayer()->GetName(), demo::kTownMap);
}

}  // namespace

namespace {

// The demo's "Walk Here" cursor, which start-up requires, is a plain cursor: it loops its icon
// and has no enter or leave animation.
TEST_F(DemoMainMenu, TheWalkHereCursorLoopsItsIconWithoutEnterOrLeave)
{
    CNamedResourceList<CMouseAnimatedCursor>& cursors = GetAnimatedCursorList();
    const CMouseAnimatedCursor* walk = cursors.GetAt(cursors.FindIndexByName("Walk Here", 0));
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(walk->GetHoveringSequence(), nullptr);
    EXPECT_EQ(walk->GetHoveringSequence(), GetSequenceByName(GetSequenceList(), "Walk Here Icon"));
    EXPECT_EQ(walk->GetEntersSequence(), nullptr);
    EXPECT_EQ(walk->GetLeavesSequence(), nullptr);
    EXPECT_FALSE(walk->CanInterruptHovering());
}

// The demo's menu with the game's network sessions made in memory.
class DemoMainMenuWithWatchedNetwork : public DemoMainMenu {
    // Made before the game, which makes its session at once.
    CScriptedNetSession::CFactoryScope m_factory{&CExitWatchingSession::Make};
};

TEST_F(DemoMainMenuWithWatchedNetwork, GameOverLeadsToTheLoadWindowAndBackOrToTheMainMenu)
{
    if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
    EXPECT_EQ(HudWindows(), 0);
    ASSERT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    EXPECT_EQ(HudWindows(), 3) << "the game opened the HUD";
    CPlayerDiedAction died;
    died.ResetToDefaults();
    died.m_Message.m_text = "You died.";
    EXPECT_TRUE(died.Execute(nullptr, nullptr, nullptr, nullptr));
    CGameOverWindow* over = CGameOverWindow::GetCurrent();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->GetLoadButton()->GetWidth(), over->GetExitButton()->GetWidth());

    // Cancelling the load window brings the game-over window back as it was.
    const RECT before = over->GetRect();
    over->GetLoadButton()->Click();
    EXPECT_FALSE(over->IsShown());
    auto* load = dynamic_cast<CLoadSaveWindow*>(Game().GetScreenWindow()->FindChildByName("Load Game"));
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsSaveMode());
    load->Close();
    ASSERT_EQ(CGameOverWindow::GetCurrent(), over);
    EXPECT_TRUE(over->IsShown());
    EXPECT_EQ(over->GetRect().left, before.left);
    EXPECT_EQ(over->GetRect().top, before.top);

    // Exit in a hosted network game: the main menu takes its place, then the network session
    // closes, then the game ends and the HUD goes.
    auto* network = dynamic_cast<CExitWatchingSession*>(Game().GetNetSession());
    ASSERT_NE(network, nullptr);
    network->StartHosting();
    over->GetExitButton()->Click();
    Frames(1);
    EXPECT_FALSE(network->IsActive());
    ASSERT_FALSE(network->m_Closes.empty());
    EXPECT_TRUE(network->m_Closes.front().menuShown) << "the menu comes before the session closes";
    EXPECT_TRUE(network->m_Closes.front().hudOpen) << "the HUD goes after the session closes";
    EXPECT_EQ(CGameOverWindow::GetCurrent(), nullptr);
    EXPECT_NE(CMainMenuBase::GetCurrent(), nullptr);
    EXPECT_FALSE(Game().IsInGame());
    EXPECT_EQ(HudWindows(), 0);
    EXPECT_EQ(CQurnStatBar::GetInstance(), nullptr);
    EXPECT_EQ(CAffectingPlayerIconWindow::GetInstance(), nullptr);
    EXPECT_EQ(CStatBarHoverTextWindow::GetInstance(), nullptr);
}

}  // namespace

namespace {

// The display position of the listed save whose file name holds `part`, or -1.
std::int32_t ListedPosition(const CLoadSaveWindow& window, const char* part)
{
    for (std::uint32_t position = 0; position < window.GetSavedGamesList()->GetItemCount(); ++position) {
        const CSaveGameStats* stats = window.GetRowStats(window.GetRowAt(position));
        if (stats && std::strstr(stats->m_SaveGameFileName.GetCString(), part)) return static_cast<std::int32_t>(position);
    }
    return -1;
}

TEST_F(DemoMainMenu, LoadGameListsTheSavesADamagedOneBringsTheMenuBackUnderTheErrorAGoodOneRuns)
{
    // A save made earlier, a copy of it with one damaged byte in its compressed body, and the
    // menu back as after the game ended.
    auto& session = static_cast<CQURNLayerHolder&>(Game());
    CMainMenuBase::GetCurrent()->Destroy();
    ASSERT_TRUE(session.StartNewGame(1, nullptr, nullptr, 0));
    ASSERT_TRUE(session.SaveGame("SaveGames/Town.sav"));
    session.EndGame();
    const std::filesystem::path saves = m_root / "Data" / "SaveGames";
    std::filesystem::copy_file(saves / "Town.sav", saves / "Damaged.sav");
    {
        std::fstream damaged(saves / "Damaged.sav", std::ios::in | std::ios::out | std::ios::binary);
        damaged.seekp(-8, std::ios::end);
        damaged.put('\x5a');
    }
    session.ShowMainMenu();
    CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    ASSERT_NE(menu, nullptr);

    const auto openLoadWindow = [&]() -> CLoadSaveWindow* {
        CMainMenuBase::GetCurrent()->GetButton(CMainMenuBase::kLoadGame)->Click();
        return dynamic_cast<CLoadSaveWindow*>(session.GetScreenWindow()->FindChildByName("Load Game"));
    };
    CLoadSaveWindow* load = openLoadWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsSaveMode());
    EXPECT_FALSE(menu->IsShown()) << "the load window stands in the menu's place";
    const std::int32_t damagedRow = ListedPosition(*load, "Damaged.sav");
    ASSERT_GE(damagedRow, 0);
    ASSERT_GE(ListedPosition(*load, "Town.sav"), 0);

    load->GetSavedGamesList()->SelectIndex(damagedRow, true);
    load->GetLoadButton()->Click();
    Frames(1);
    EXPECT_FALSE(session.IsInGame());
    EXPECT_EQ(HudWindows(), 0);
    EXPECT_EQ(CMainMenuBase::GetCurrent(), menu);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(session.GetScreenWindow()->FindChildByName("Load Game"), nullptr);
    auto* error = dynamic_cast<CJMessageBox*>(session.GetScreenWindow()->GetFirstChild());
    ASSERT_NE(error, nullptr) << "the error box stands in front of the menu";
    error->Close();

    load = openLoadWindow();
    ASSERT_NE(load, nullptr);
    load->GetSavedGamesList()->SelectIndex(ListedPosition(*load, "Town.sav"), true);
    load->GetLoadButton()->Click();
    Frames(1);
    EXPECT_EQ(CMainMenuBase::GetCurrent(), nullptr);
    EXPECT_EQ(session.GetScreenWindow()->FindChildByName("Load Game"), nullptr);
    EXPECT_TRUE(session.IsInGame());
    EXPECT_EQ(HudWindows(), 3) << "the loaded game shows the HUD";
    ASSERT_NE(session.GetCurrentActiveLayer(), nullptr);
    EXPECT_STREQ(session.GetCurrentActiveLayer()->GetName(), demo::kTownMap);
}

}  // namespace

namespace {

CLoadSaveWindow* PressKey(std::uint32_t code, const std::function<void(int)>& frames)
{
    CKeyboardState::GetInstance().PushTypedChar(code);
    frames(1);
    return GetOpenLoadSaveWindow();
}

TEST_F(DemoMainMenu, DuringAGameF4OpensTheSaveWindowAndF5TheLoadWindowInItsPlace)
{
    constexpr std::uint32_t kF4 = 20, kF5 = 2;
    auto&      session = static_cast<CQURNLayerHolder&>(Game());
    const auto frames = [this](int count) { Frames(count); };
    EXPECT_EQ(PressKey(kF5, frames), nullptr) << "not over the main menu";
    CMainMenuBase::GetCurrent()->Destroy();
    ASSERT_TRUE(session.StartNewGame(1, nullptr, nullptr, 0));

    CLoadSaveWindow* save = PressKey(kF4, frames);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->IsSaveMode());
    session.OpenSaveWindow();
    EXPECT_EQ(GetOpenLoadSaveWindow(), save) << "the open save window stays";
    session.OpenLoadWindow();
    CLoadSaveWindow* load = GetOpenLoadSaveWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsSaveMode()) << "the load window took the save window's place";
    EXPECT_EQ(session.GetScreenWindow()->FindChildByName("Save Game"), nullptr);
    load->Close();

    // A save from the window keeps the game running.
    save = PressKey(kF4, frames);
    ASSERT_NE(save, nullptr);
    save->GetDescriptionEdit()->SetCaption("Crypt");
    save->GetSaveButton()->Click();
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(m_root / "Data" / "SaveGames" / "Crypt.sav"));
    EXPECT_EQ(GetOpenLoadSaveWindow(), nullptr);
    EXPECT_TRUE(session.IsInGame());
    EXPECT_EQ(HudWindows(), 3) << "the save's HUD step opens no second HUD";

    // Without hit points there is nothing to save; loading stays open to the player, through the
    // game-over window that the hero's death opens (which takes the keys while it is open).
    session.GetFirstPlayerCharacter()->SetPropertyFromText("Cur Damage", "1000000", nullptr);
    session.OpenSaveWindow();
    EXPECT_EQ(GetOpenLoadSaveWindow(), nullptr);
    Frames(1);
    CGameOverWindow* over = CGameOverWindow::GetCurrent();
    ASSERT_NE(over, nullptr) << "the hero's death opened the game-over window";
    over->GetLoadButton()->Click();
    load = GetOpenLoadSaveWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsSaveMode());
    load->Close();
}

// The town's first load has the smith ask about his sword; a game saved then asks again when it is
// loaded. Taking the quest on starts "Lost Sword" on its state "FindSword": the quest log's
// progress holds it, the HUD flashes its quest-log icon, and "q" opens the quest log (which stops
// the flash) and closes it again.
TEST_F(DemoMainMenu, TheSmithAsksOnTheTownAndTakingTheQuestOnFillsTheQuestLog)
{
    auto& session = static_cast<CQURNLayerHolder&>(Game());
    CMainMenuBase::GetCurrent()->Destroy();
    ASSERT_TRUE(session.StartNewGame(1, nullptr, nullptr, 0));
    Frames(3);
    // The town's first load starts the smith's conversation: the window offers both replies.
    CDialogTreeWindow* talk = CDialogTreeWindow::GetOpen();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(talk->GetReplyButton(0), nullptr);
    ASSERT_NE(talk->GetReplyButton(1), nullptr);
    EXPECT_EQ(talk->GetContinueButton(), nullptr);
    EXPECT_TRUE(CDialogTreeDisplay::IsInDialog(CLayerHolder::GetPlayerCharacter(0)));
    EXPECT_EQ(GetClientQuestStatusManager().GetCount(), 0u);
    // The game runs here: its own sheet is filled without a network session.
    const CAICharacterProfile* hero = CAICharacterProfile::GetPlayerProfile(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_STREQ(GetLocalCharacterClientData().GetName().GetCString(), hero->GetUserAssignedName().GetCString());
    EXPECT_FALSE(GetLocalCharacterClientData().GetName().IsEmpty());
    ASSERT_NE(GetLocalCharacterClientData().GetPlayerList(), nullptr);
    EXPECT_EQ(GetLocalCharacterClientData().GetPlayerList()->GetPlayerCount(), 1u);

    // A game saved in the middle of the question asks it again when it is loaded, with the same
    // replies, after the conversation had ended.
    ASSERT_TRUE(session.SaveGame("SaveGames/Talk.sav"));
    CDialogTreeDisplay::CancelDialogOf(CLayerHolder::GetPlayerCharacter(0));
    Frames(3);
    EXPECT_EQ(CDialogTreeWindow::GetOpen(), nullptr);
    ASSERT_TRUE(session.LoadGame("SaveGames/Talk.sav"));
    Frames(3);
    talk = CDialogTreeWindow::GetOpen();
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(CDialogTreeDisplay::IsInDialog(CLayerHolder::GetPlayerCharacter(0)));
    EXPECT_STREQ(talk->GetCaptionText(), demo::kSmithTree);
    ASSERT_NE(talk->GetReplyButton(0), nullptr);
    ASSERT_NE(talk->GetReplyButton(1), nullptr);
    EXPECT_EQ(talk->GetContinueButton(), nullptr);
    const CQuestStatusManager& progress = GetClientQuestStatusManager();  // the loaded game's

    // The first reply, as its button reports a click: it goes to the session, which takes the
    // quest on, and the window goes half a second later.
    talk->NotifyParent(talk->GetReplyButton(0), kNotifyClicked);
    Frames(3);
    EXPECT_FALSE(CDialogTreeDisplay::IsInDialog(CLayerHolder::GetPlayerCharacter(0)));
    ASSERT_EQ(progress.GetCount(), 1u);
    const CQuestStatus& status = *progress.GetAt(0);
    const CQuestDefinition* quest = GetQuestList().GetAt(status.GetQuest());
    ASSERT_NE(quest, nullptr);
    EXPECT_STREQ(quest->GetName().GetText().GetCString(), demo::kQuest);
    ASSERT_EQ(status.GetActiveStateCount(), 1u);
    EXPECT_STREQ(quest->GetState(status.GetActiveState(0))->GetID().GetCString(), demo::kQuestStartState);
    Frames(60);
    EXPECT_EQ(CDialogTreeWindow::GetOpen(), nullptr);
    CStatBarHoverTextWindow* buttons = CStatBarHoverTextWindow::GetInstance();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->IsQuestLogIconFlashing());

    const auto frames = [this](int count) { Frames(count); };
    PressKey('q', frames);
    ASSERT_NE(CQuestLogWindow::GetOpen(), nullptr);
    EXPECT_FALSE(buttons->IsQuestLogIconFlashing());
    PressKey('Q', frames);
    EXPECT_EQ(CQuestLogWindow::GetOpen(), nullptr);
}

// The demo without the animated scene's head, and with its background as the seven numbered
// backgrounds of the plain menu.
class DemoPlainMainMenu : public DemoMainMenu {
protected:
    void ChangeDemoData(const std::filesystem::path& data) override
    {
        const std::filesystem::path cache = data / "Cache" / "Resources";
        ASSERT_TRUE(std::filesystem::remove(cache / "Menu Head.seq16"));
        for (int n = 1; n <= 7; ++n)
            std::filesystem::copy_file(cache / "Background.seq16", cache / ("Background " + std::to_string(n) + ".seq16"));
    }
};

TEST_F(DemoPlainMainMenu, TheButtonsStandCentredOnTheBackgroundsMenuPositionAndEnterStartsTheGame)
{
    ASSERT_NE(dynamic_cast<CPlainMainMenu*>(CMainMenuBase::GetCurrent()), nullptr) << "start-up opens the plain menu";
    CMainMenuBase::GetCurrent()->Destroy();

    // Every background says where the buttons stand; the menu picks one at random.
    const CIntPairProperty& position = GetMenuPositionProperty();
    for (int n = 1; n <= 7; ++n) {
        CSequence* background = GetSequenceByName(GetSequenceList(), ("Background " + std::to_string(n)).c_str());
        ASSERT_NE(background, nullptr) << n;
        position.ReadValueText(background->GetOrCreateDynamicValue(position), "520,180", nullptr);
    }
    auto& session = static_cast<CQURNLayerHolder&>(Game());
    session.ShowMainMenu();
    CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    ASSERT_NE(dynamic_cast<CPlainMainMenu*>(menu), nullptr);
    Frames(1);

    const CJButton* start = menu->GetButton(CMainMenuBase::kStartGame);
    EXPECT_EQ(start->GetRect().top, 180);
    std::int32_t top = start->GetRect().top;
    for (int entry = CMainMenuBase::kStartGame; entry < CMainMenuBase::kEntryCount; ++entry) {
        const CJButton* button = menu->GetButton(static_cast<CMainMenuBase::EEntry>(entry));
        SCOPED_TRACE(button->GetCaptionText());
        if (entry != CMainMenuBase::kExit) {
            EXPECT_EQ(button->GetWidth(), start->GetWidth()) << "one width";
        }
        EXPECT_LE(std::abs(button->GetRect().left + button->GetWidth() / 2 - 520), 1) << "centred on x";
        EXPECT_GE(button->GetRect().top, top) << "in order down the column";
        top = button->GetRect().top;
    }

    CKeyboardState::GetInstance().PushTypedChar(13);
    Frames(2);
    EXPECT_NE(CCharacterCreatorWindow::GetOpen(), nullptr) << "Enter clicks Start Game";
}

TEST_F(DemoMainMenu, MultiplayerOpensTheGamesWindowWhoseHostGameLeadsToTheHostOptionsAndCancelBackToTheMenu)
{
    // A search on ports of this process only.
    const std::int32_t port = 38000 + static_cast<std::int32_t>(getpid() % 2000) * 12;
    CMultiplayerGamesWindow::SetLanSearchPorts(port, port + 10);
    CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    ASSERT_NE(menu, nullptr);
    menu->GetButton(CMainMenuBase::kMultiplayer)->Click();
    Frames(1);
    CScreenWindow& screen = *Game().GetScreenWindow();
    auto* games = dynamic_cast<CMultiplayerGamesWindow*>(screen.GetFirstChild());
    ASSERT_NE(games, nullptr) << "the games window stands in the menu's place";
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(games->IsRefreshing()) << "the search starts at once";
    games->GetHostButton()->Click();
    Frames(1);
    auto* options = dynamic_cast<CHostOptionsWindow*>(screen.GetFirstChild());
    ASSERT_NE(options, nullptr) << "Host Game hands the menu on to the host options";
    CKeyboardState::GetInstance().PushTypedChar(27);
    Frames(2);
    EXPECT_EQ(CMainMenuBase::GetCurrent(), menu);
    EXPECT_TRUE(menu->IsShown()) << "Cancel brings the menu back";
    CMultiplayerGamesWindow::SetLanSearchPorts(kQueryBasePort, kQueryBasePort + 10);
}

}  // namespace

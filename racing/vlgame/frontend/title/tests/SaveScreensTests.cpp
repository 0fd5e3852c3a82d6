// The title, the save-game select screen and the memory-card popup over the real storage in a
// scratch user-data folder: listing, creating under a typed name, loading, the error boxes and
// their answers, the popup's least showing time, the title's quit question and click, and the
// user name saved with the save game in use.

#include "racing/uikit/widgets/ButtonText.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/network/internet/FeUserNames.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/title/FeSavegameSelect.h"
#include "racing/vlgame/frontend/title/FeTitleScreen.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Input.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Screens = std::vector<std::int32_t>;

class SaveScreens : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        const char* config = std::getenv("XDG_CONFIG_HOME");
        savedConfig = config ? std::optional<std::string>(config) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        userData = vlUserDataFolder(true);
        ASSERT_FALSE(userData.empty());
        vlProgressManager::Create();
        vlMemCard::Create();
        ASSERT_TRUE(PIPE.Begin());   // lists move and slide as they draw
        begun = true;
    }
    void TearDown() override
    {
        hub.reset();
        vlMemCard::Destroy();
        vlProgressManager::Destroy();
        if (savedConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        HubTest::TearDown();
    }
    // One pass of the game loop: the storage, then the front end's update and drawing.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            vlMemCard::GetInstance()->Update();
            datClock::Update();
            hub->Update();
            hub->Draw();
        }
    }
    // Passes until `done` holds, at most 20 s of front-end time; whether it came.
    template <class Done> bool StepUntil(Done done)
    {
        for (int i = 0; i < 1280; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    // A hub whose fades and least warning time are short, so that a test runs few frames.
    void BuildQuick(bool first)
    {
        Build(first);
        Title().FadeInAnimLength = Title().FadeInAnimDelay = Title().FadeOutAnimLength = 0.1f;
        Select().FadeInAnimLength = Select().FadeInAnimDelay = Select().FadeOutAnimLength = 0.1f;
        Popup().MsgFadeDuration = 0.1f;
        Popup().AccessWarningMinDuration = 0.2f;
    }
    vlFeMemCard&        Popup() { return *dynamic_cast<vlFeMemCard*>(hub->GetScreen(eMemcardPopup)); }
    vlFeSavegameSelect& Select() { return *dynamic_cast<vlFeSavegameSelect*>(hub->GetScreen(eSavegameSelect)); }
    vlFeTitleScreen&    Title() { return *dynamic_cast<vlFeTitleScreen*>(hub->GetScreen(eTitleScreen)); }
    static void Press(vlUiGroup& screen, std::uint32_t key) { screen.HandleEvent(screen.GetInput(), key, nullptr); }

    // From the first build's title to the save-game list, ready for a choice.
    void OpenSaveList()
    {
        BuildQuick(true);
        ASSERT_TRUE(StepUntil([&] { return Title().CanTakeInput() && !hub->IsTransitionRunning(); }));
        Press(Title(), uiEvent::kKeyAccept);
        ASSERT_TRUE(StepUntil([&] { return Select().GetState() == eSaveSelReady && !Popup().IsBusy() && Select().CanTakeInput(); }));
    }
    std::vector<std::int32_t> RowValues()
    {
        std::vector<std::int32_t> values;
        vlFeSavegameSelectListMenu* list = Select().GetList();
        for (int row = 0; row < list->GetShownRowCount(); ++row) {
            std::uint32_t value = 0, value2 = 0;
            list->GetRowIds(row, &value, &value2);
            values.push_back(static_cast<std::int32_t>(value));
        }
        return values;
    }
    // Types `name` on the name keyboard of the create row and accepts it.
    void CreateSave(const char* name)
    {
        vlFeSavegameSelectListMenu* list = Select().GetList();
        const int                   shown = list->GetShownBuffer();
        ASSERT_TRUE(list->SetCursorByIds(static_cast<std::uint32_t>(vlFeMemCard::kRowCreate), 0, shown));
        Press(Select(), uiEvent::kKeyAccept);
        ASSERT_EQ(Select().GetState(), eSaveSelNameEntry);
        Select().GetKeyboard()->SetText(name);
        Select().GetKeyboard()->PostEvent(vlUiKeyboard::kTextAccepted);
    }
    // A save of a new game under `name`, as an earlier run left it.
    void WriteSave(const char* name) const
    {
        std::uint8_t bytes[vlMemCard::kFileSize];
        VLCONFIG.mPlayerSettings.SetProfileName(name);
        vlMemCard::BuildSave(bytes);
        VLCONFIG.mPlayerSettings.SetProfileName("");
        std::ofstream(userData + "/" + name + ".sav", std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    std::string ReadUserFile(const std::string& name) const
    {
        std::ifstream in(userData + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Answers the open box of the popup with `value` as a click on that row would.
    void Answer(vlFeMsgBox* box, std::uint32_t value)
    {
        ASSERT_TRUE(StepUntil([&] { return box->GetState() == vlFeMsgBox::kShown && !box->IsTransitioning(); }));
        box->SelectButtonByValue(value);
        Press(*box, uiEvent::kKeyAccept);
    }

    std::string                userData;
    std::optional<std::string> savedConfig;
};

TEST_F(SaveScreens, AnEmptyFolderListsTwelveCreateRowsAndANameBecomesASaveAndTheMainMenu)
{
    OpenSaveList();
    EXPECT_EQ(RowValues(), std::vector<std::int32_t>(12, vlFeMemCard::kRowCreate));
    EXPECT_EQ(Select().GetList()->GetCursorRow(), 0);

    // An empty name is refused; back closes the keyboard and returns to the list.
    CreateSave("   ");
    Step();
    EXPECT_EQ(Select().GetState(), eSaveSelNameEntry);
    Press(Select(), uiEvent::kKeyBack);
    EXPECT_EQ(Select().GetState(), eSaveSelReady);
    ASSERT_TRUE(StepUntil([&] { return Select().CanTakeInput(); }));

    CreateSave(" ABC ");
    ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eMainMenu && !hub->IsTransitionRunning(); }));
    EXPECT_EQ(ReadUserFile("ABC.sav").size(), static_cast<std::size_t>(vlMemCard::kFileSize));
    EXPECT_STREQ(vlMemCard::GetInstance()->GetCurrentSaveName(), "ABC");
    EXPECT_STREQ(VLCONFIG.mPlayerSettings.GetProfileName(), "ABC");
    EXPECT_EQ(Stack(), (Screens{eStackBottom, eTitleScreen, eSavegameSelect, eMainMenu}));
}

TEST_F(SaveScreens, ASavedGameIsListedFirstAndLoadedOnTheWayToTheMainMenu)
{
    WriteSave("ABC");
    OpenSaveList();
    std::vector<std::int32_t> expected(12, vlFeMemCard::kRowCreate);
    expected[0] = 0;
    EXPECT_EQ(RowValues(), expected);
    EXPECT_STREQ(Popup().GetRow(0).fileName, "ABC");
    VLCONFIG.mPlayerSettings.SetProfileName("OTHER");
    Press(Select(), uiEvent::kKeyAccept);
    ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eMainMenu && !hub->IsTransitionRunning(); }));
    EXPECT_STREQ(VLCONFIG.mPlayerSettings.GetProfileName(), "ABC");
    EXPECT_STREQ(vlMemCard::GetInstance()->GetCurrentSaveName(), "ABC");
}

TEST_F(SaveScreens, AnUnreadableSaveShowsTheLoadErrorLeavesNoSaveActiveAndKeepsTheFile)
{
    const std::string cut(100, 'x');
    std::ofstream(vlUserDataFolder(true) + "/CUT.sav", std::ios::binary) << cut;
    OpenSaveList();
    // Listed as corrupted: not offered for loading.
    EXPECT_EQ(RowValues().front(), vlFeMemCard::kRowCorrupted);

    // Loading it anyway, as a save that breaks between listing and loading would.
    Popup().StartLoad("CUT", true);
    vlFeMsgBox* box = Popup().GetSaveSelectBox();
    ASSERT_TRUE(StepUntil([&] { return box->IsEnabled(); }));
    EXPECT_EQ(Popup().GetSteps(), (std::vector<std::int32_t>{eStepLeave, eStepAwaitAnswer}));
    EXPECT_EQ(BoxText("SaveSelect_memcard_msgbox"), "!!IO_GenericLoadError!!");
    EXPECT_FALSE(vlMemCard::GetInstance()->IsSaveActive());
    EXPECT_EQ(ReadUserFile("CUT.sav"), cut);
    std::uint32_t value = 0, value2 = 0;
    box->GetList()->GetRowIds(box->GetList()->GetCursorRow(), &value, &value2);
    EXPECT_EQ(value, static_cast<std::uint32_t>(vlFeMemCard::kRetry));
    Answer(box, vlFeMemCard::kCancel);
    ASSERT_TRUE(StepUntil([&] { return !Popup().IsBusy() && !hub->IsScreenCurrent(eMemcardPopup); }));
    EXPECT_EQ(ReadUserFile("CUT.sav"), cut);
    EXPECT_FALSE(vlMemCard::GetInstance()->IsSaveActive());
}

// A save listed whole and damaged before its Enter: the load error is shown; Cancel leads on to
// the main menu with the new-game data under no name, the file as it was.
TEST_F(SaveScreens, ASaveDamagedBeforeItsLoadIsRefusedAndPlayGoesOnUnsavedWithANewGame)
{
    WriteSave("ABC");
    OpenSaveList();
    ASSERT_EQ(RowValues().front(), 0);
    const std::string cut = ReadUserFile("ABC.sav").substr(0, 100);
    std::ofstream(userData + "/ABC.sav", std::ios::binary | std::ios::trunc) << cut;
    VLCONFIG.mPlayerSettings.SetProfileName("OTHER");
    Press(Select(), uiEvent::kKeyAccept);
    vlFeMsgBox* box = Popup().GetSaveSelectBox();
    ASSERT_TRUE(StepUntil([&] { return box->IsEnabled(); }));
    EXPECT_EQ(BoxText("SaveSelect_memcard_msgbox"), "!!IO_GenericLoadError!!");
    Answer(box, vlFeMemCard::kCancel);
    ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eMainMenu && !hub->IsTransitionRunning(); }));
    EXPECT_EQ(Select().GetState(), eSaveSelLeaving);
    EXPECT_STREQ(VLCONFIG.mPlayerSettings.GetProfileName(), "");
    EXPECT_STREQ(vlMemCard::GetInstance()->GetCurrentSaveName(), "");
    EXPECT_FALSE(vlMemCard::GetInstance()->IsSaveActive());
    EXPECT_EQ(ReadUserFile("ABC.sav"), cut);
}

TEST_F(SaveScreens, AFailedCreateOffersRetryWhichWritesAgainWithoutLeavingThePopup)
{
    OpenSaveList();
    // A folder where the save should go cannot be replaced by a file: the storage's -9.
    std::filesystem::create_directories(userData + "/BAD.sav");
    CreateSave("BAD");
    vlFeMsgBox* box = Popup().GetSaveSelectBox();
    ASSERT_TRUE(StepUntil([&] { return box->IsEnabled(); }));
    EXPECT_EQ(BoxText("SaveSelect_memcard_msgbox"), "!!IO_GenericSaveError!!");
    std::uint32_t value = 0, value2 = 0;
    box->GetList()->GetRowIds(box->GetList()->GetCursorRow(), &value, &value2);
    EXPECT_EQ(value, static_cast<std::uint32_t>(vlFeMemCard::kRetry));
    EXPECT_TRUE(hub->IsScreenCurrent(eMemcardPopup));

    // Retry writes again, the popup kept; with the folder gone it succeeds.
    std::filesystem::remove(userData + "/BAD.sav");
    Answer(box, vlFeMemCard::kRetry);
    ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eMainMenu && !hub->IsTransitionRunning(); }));
    EXPECT_EQ(ReadUserFile("BAD.sav").size(), static_cast<std::size_t>(vlMemCard::kFileSize));
}

TEST_F(SaveScreens, AnExistingNameIsHeardOnlyOnceTheBoxIsAcknowledgedAndReopensTheKeyboard)
{
    WriteSave("BAD");
    OpenSaveList();
    CreateSave("bad");
    vlFeMsgBox* box = nullptr;
    ASSERT_TRUE(StepUntil([&] { return box = Popup().GetSaveSelectBox(), box->IsEnabled(); }));
    EXPECT_EQ(BoxText("SaveSelect_memcard_msgbox"), "!!IO_GameAlreadyExistsError!!");
    EXPECT_EQ(Select().GetState(), eSaveSelCreating);   // the listener has not heard -15 yet
    Answer(box, vlFeMemCard::kExistsSeen);              // "IO_OK"
    ASSERT_TRUE(StepUntil([&] { return Select().GetState() != eSaveSelCreating; }));
    EXPECT_EQ(Select().GetState(), eSaveSelNameEntry);
    EXPECT_STREQ(Select().GetKeyboard()->GetText(), "bad");
}

TEST_F(SaveScreens, TheWarningStaysItsLeastTimeAndBlanksThePerimeter)
{
    OpenSaveList();
    Popup().StartEnumerate(true);
    ASSERT_TRUE(StepUntil([&] { return Popup().IsWarningShowing(); }));
    const float shown = uiNow();
    const vlUiButtonText* accept = hub->GetPerimeter()->GetButton(0);
    Step();
    EXPECT_EQ(accept->GetEventId(), 0u);
    ASSERT_TRUE(StepUntil([&] { return !hub->IsScreenCurrent(eMemcardPopup); }));
    EXPECT_GE(uiNow() - shown, Popup().MsgFadeDuration + Popup().AccessWarningMinDuration);
    EXPECT_TRUE(StepUntil([&] { return !Popup().IsBusy(); }));
    // Back on the list, the accept button creates a save.
    EXPECT_TRUE(StepUntil([&] { return accept->GetEventId() == uiEvent::kKeyAccept; }));
}

TEST_F(SaveScreens, WithoutSavesTheTitleLeadsToTheMainMenuAndTheListOffersOnlyGoingOn)
{
    argParseString("vl2 -nosave");
    BuildQuick(true);
    ASSERT_TRUE(StepUntil([&] { return Title().CanTakeInput() && !hub->IsTransitionRunning(); }));
    Press(Title(), uiEvent::kKeyAccept);
    ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eMainMenu && !hub->IsTransitionRunning(); }));

    // The save-game screen itself, opened anyway, offers to go on without saving.
    hub->RequestScreen(eSavegameSelect);
    ASSERT_TRUE(StepUntil([&] { return Select().GetState() == eSaveSelReady && Select().CanTakeInput(); }));
    EXPECT_EQ(RowValues(), (std::vector<std::int32_t>{vlFeMemCard::kRowNoCard}));
    Press(Select(), uiEvent::kKeyAccept);
    ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eMainMenu && !hub->IsTransitionRunning(); }));
    EXPECT_FALSE(vlMemCard::GetInstance()->IsSaveActive());
    EXPECT_TRUE(std::filesystem::is_empty(userData));
}

TEST_F(SaveScreens, TheTitleAsksOnceBeforeQuittingAndAClickStartsLikeTheStartKey)
{
    BuildQuick(true);
    ASSERT_TRUE(StepUntil([&] { return Title().CanTakeInput() && !hub->IsTransitionRunning(); }));
    EXPECT_EQ(Title().GetImageColor()[3], 1.0f);
    Press(Title(), uiEvent::kKeyBack);
    Press(Title(), uiEvent::kKeyBack);   // the second back while the question is open does nothing
    EXPECT_TRUE(Title().IsQuitBoxOpen());
    EXPECT_FALSE(Title().GetInput()->IsEnabled());
    Answer(Title().GetQuitBox(), vlFeTitleScreen::kStay);
    ASSERT_TRUE(StepUntil([&] { return !Title().IsQuitBoxOpen(); }));
    EXPECT_TRUE(Posted().empty());
    Press(Title(), uiEvent::kKeyBack);
    Answer(Title().GetQuitBox(), vlFeTitleScreen::kQuit);
    ASSERT_TRUE(StepUntil([&] { return !Posted().empty(); }));
    EXPECT_EQ(Posted(), (std::vector<int>{kRequestQuit}));

    // A new press of the left button (not one held from before) leads on.
    BuildQuick(true);
    ASSERT_TRUE(StepUntil([&] { return Title().CanTakeInput() && !hub->IsTransitionRunning(); }));
    ioMouse().buttons = 1;
    ioMouse().previous = 1;
    Step();
    EXPECT_EQ(hub->GetCurrentScreen(), eTitleScreen);
    ioMouse().previous = 0;
    Step();
    ioMouse() = ioMouseState();
    Step();
    EXPECT_EQ(hub->GetCurrentScreen(), eSavegameSelect);
    // The title fades out as it is left.
    EXPECT_EQ(Title().GetFadeMode(), vlFeTitleScreen::kFadeOut);
}

// A user name typed on the user names screen goes into the save game in use before the login
// screen opens, and comes back with that save; the same name again has nothing to save.
TEST_F(SaveScreens, TheUserNameIsSavedWithTheSaveInUseBeforeTheLogin)
{
    OpenSaveList();
    CreateSave("ABC");
    ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eMainMenu && !hub->IsTransitionRunning(); }));
    auto& names = *dynamic_cast<vlFeUserNames*>(hub->GetScreen(eNetworkUserNames));
    struct Case {
        const char* typed;
        bool        saves;
    };
    for (const Case c : {Case{" JOIN B ", true}, Case{"JOIN B", false}}) {
        SCOPED_TRACE(c.typed);
        hub->RequestScreen(eNetworkUserNames);
        ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eNetworkUserNames && !hub->IsTransitionRunning(); }));
        const std::string before = ReadUserFile("ABC.sav");
        names.GetKeyboard()->SetText(c.typed);
        Press(names, uiEvent::kKeyAccept);
        EXPECT_EQ(names.GetState(), c.saves ? vlFeUserNames::kSaving : vlFeUserNames::kFinished);
        // The storage takes a second of the machine's clock to save: passes of 16 ms go on
        // until it is done.
        const auto inLogin = [&] { return hub->GetCurrentScreen() == eNetworkLogin && !Popup().IsBusy(); };
        for (int i = 0; i < 1280 && !inLogin(); ++i) {
            Step();
            Sleep(16);
        }
        ASSERT_TRUE(inLogin());
        EXPECT_EQ(ReadUserFile("ABC.sav") != before, c.saves);
        hub->RequestScreen(eMainMenu);
        ASSERT_TRUE(StepUntil([&] { return hub->GetCurrentScreen() == eMainMenu && !hub->IsTransitionRunning(); }));
    }

    // Another name in memory, then the save again: the saved name is back.
    VLCONFIG.mPlayerSettings.SetUserName(Wide("OTHER").data());
    Popup().StartLoad("ABC", false);
    ASSERT_TRUE(StepUntil([&] { return !Popup().IsBusy(); }));
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    EXPECT_EQ(Narrow(name), "JOIN B");
}

} // namespace

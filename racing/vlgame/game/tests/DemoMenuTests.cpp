// The demo in data/ run through the program's entry and played as a player at the keyboard
// would: Enter on the title, Enter on the first row of the empty save-game list, "ABC" typed on
// the name keyboard, where a folder in the save's place makes the first write fail and Enter on
// the highlighted answer writes again once the folder is gone; on the main menu a mouse click on the icon right of the icon row's centre,
// then the form walked by the arrow keys down to "Demo Sprint" and the demo car, and Enter starts
// the race; once it is under way the pause key, the pause menu's "exit to the front end" and its
// "yes" bring the player back to the main menu over the title. A second start finds the save
// listed first; creating "ABC" again on the next row brings the existing-name box, and Enter on
// it the name keyboard again, which Backspace closes; the save is then cut short, as a disk
// failing between listing and loading would, and its Enter brings the load error. The test reads the screens to know when to act next; it
// sets nothing in the game.

#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/title/FeSavegameSelect.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Text.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "platform/win32/headless/Headless.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kBackspace = 14;

// The player's way through the program, one stage after another.
enum class Stage { Save, Click, Menu, Race, Pause, Back, Done, NameAgain, ToCutSave, LoadError };

struct MenuRun {
    Stage              stage = Stage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    FrontEndExit       exit;
    int                demoRace = -1;
    bool       quitAsked = false;
    // A later start reads the save-game list's first row and the string table's name of the demo
    // city; the existing-name box's text, the
    // string table's text for it, the save screen's state while the box is up and the name
    // keyboard's text once its Enter has brought the keyboard back; then it cuts the first save short and reads the box its Enter brings: its text, the
    // string table's text for the load error, whether a save was active and the file's bytes then.
    std::string firstSaveRow, cityText;
    bool        createExisting = false;
    std::string existsBox, existsText;
    int         stateAtExistsBox = -1;
    std::string nameAfterExistsBox;
    std::string cutSave;
    std::string boxText, loadErrorText, fileAtBox;
    bool        saveActiveAtBox = true;
    // The first start finds a folder where the save goes: the box's text, the string table's
    // text of the save error and the highlighted answer. The memory-card popup's warning: the
    // front-end times when it first showed and when the popup left, and its least showing time.
    bool          blockCreate = false, retried = false;
    std::string   saveErrorBox, saveErrorText;
    std::uint32_t highlightedAnswer = 0;
    float         warningFrom = -1.0f, warningUntil = -1.0f, warningLeast = 0.0f;
    // The click on the icon right of the icon row's centre: its place in the window, the phase
    // (mouse moved, button down, button up) and the main selection before and after it.
    int  clickX = -1, clickY = -1, clickPhase = 0;
    unsigned clickFrom = 0;
    std::int32_t selectionBeforeClick = -1, selectionAfterClick = -1;
    // What the run saw on its way.
    bool                      racing = false;
    std::string               raceName;
    int                       playerCar = -1, gameMode = -1;
    std::vector<std::int32_t> stackAfterRace;
    int                       layoutAfterRace = -1;
};
MenuRun* gMenuRun = nullptr;

vlFeMainMenu* MainMenu(vlFeHUB& hub) { return dynamic_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu)); }

// Moves the pointer over the icon right of the icon row's centre, clicks it with the left
// button and waits for the main menu to settle on the main selection the click chose.
void ClickNextIcon(MenuRun& run, vlFeHUB* hub)
{
    if (!ScreenReady(hub, eMainMenu))
        return;
    switch (run.clickPhase) {
    case 0: {
        const vlUiIconMenu&        icons = *MainMenu(*hub)->GetRows()->icons;
        const vlUiIconMenu::Strip& strip = icons.GetIdleStrip();
        const vlUiIconMenu::Slot&  slot = strip.slots[strip.centre + 1];
        const vlUiMouse*           mouse = vlUiMouse::GetInstance();
        if (strip.centre + 1 >= strip.used || slot.item < 0 || !slot.texture || !mouse)
            return;
        int   ox = 0, oy = 0;
        float sx = 1.0f, sy = 1.0f;
        mouse->GetOrigin(&ox, &oy);
        mouse->GetScale(&sx, &sy);
        run.clickX = ox + static_cast<int>(static_cast<float>(icons.GetX() + slot.x) / sx);
        run.clickY = oy + static_cast<int>(static_cast<float>(icons.GetY() + slot.y) / sy);
        run.selectionBeforeClick = hub->Selection(kMainSelectionVar);
        LoadHeadlessScript("1 mousemove " + std::to_string(run.clickX) + " " + std::to_string(run.clickY) +
                               "\n36000 close\n",
                           nullptr);
        run.clickPhase = 1;
        break;
    }
    case 1:
        if (ioMouse().windowX == run.clickX && ioMouse().windowY == run.clickY) {
            di8Headless().mouse.rgbButtons[0] = 0x80;
            run.clickFrom = PIPE.FrameCount();
            run.clickPhase = 2;
        }
        break;
    case 2:
        if (PIPE.FrameCount() - run.clickFrom >= 2) {
            di8Headless().mouse.rgbButtons[0] = 0;
            run.clickPhase = 3;
        }
        break;
    default:
        if (hub->Selection(kMainSelectionVar) != run.selectionBeforeClick) {
            run.selectionAfterClick = hub->Selection(kMainSelectionVar);
            run.stage = Stage::Menu;
        }
        break;
    }
}

std::string Narrow(const std::uint16_t* text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

std::string SavePath(const char* name) { return vlUserDataFolder(true) + "/" + name + ".sav"; }

std::string TableText(const char* key)
{
    const txtStringEntry* entry = STRINGTABLE.Get(key);
    return Narrow(entry ? entry->text : nullptr);
}

vlFeMemCard* Popup(vlFeHUB* hub) { return hub ? dynamic_cast<vlFeMemCard*>(hub->GetScreen(eMemcardPopup)) : nullptr; }

// The memory-card popup's message box once it is shown and still, and its text; null otherwise.
vlFeMsgBox* ShownSaveBox(vlFeHUB* hub, std::string* text)
{
    vlFeMemCard* popup = Popup(hub);
    vlFeMsgBox*  box = popup ? popup->GetSaveSelectBox() : nullptr;
    if (!box || !box->IsEnabled() || box->GetState() != vlFeMsgBox::kShown || box->IsTransitioning())
        return nullptr;
    const auto* shown = hub->GetRoot()->FindChildAs<uiDynamicText>("SaveSelect_memcard_msgbox-Description", "uiDynamicText");
    *text = Narrow(shown ? shown->GetText() : nullptr);
    return box;
}

// When the create of the blocked save shows its box: reads it, clears the way and presses Enter
// on the highlighted answer.
void RetryBlockedCreate(MenuRun& run, vlFeHUB* hub)
{
    vlFeMsgBox* box = ShownSaveBox(hub, &run.saveErrorBox);
    if (!box)
        return;
    run.saveErrorText = TableText("IO_GenericSaveError");
    std::uint32_t value2 = 0;
    box->GetList()->GetRowIds(box->GetList()->GetCursorRow(), &run.highlightedAnswer, &value2);
    std::filesystem::remove(SavePath("ABC"));
    run.keys.Press(kKeyEnter);
    run.retried = true;
}

vlFeSavegameSelect* SaveScreen(vlFeHUB* hub)
{
    return hub ? dynamic_cast<vlFeSavegameSelect*>(hub->GetScreen(eSavegameSelect)) : nullptr;
}

// When the second "ABC" has brought the existing-name box: reads it and the save screen's state,
// presses Enter and answers true.
bool AcknowledgeExistingName(MenuRun& run, vlFeHUB* hub)
{
    vlFeSavegameSelect* select = SaveScreen(hub);
    if (!select || !ShownSaveBox(hub, &run.existsBox))
        return false;
    run.existsText = TableText("IO_GameAlreadyExistsError");
    run.stateAtExistsBox = select->GetState();
    run.keys.Press(kKeyEnter);
    return true;
}

// Once the name keyboard is back, reads its text and closes it with Backspace.
bool LeaveNameAgain(MenuRun& run, vlFeHUB* hub)
{
    vlFeSavegameSelect* select = SaveScreen(hub);
    if (!select || select->GetState() != eSaveSelNameEntry || select->GetKeyboard()->IsFading())
        return false;
    run.nameAfterExistsBox = select->GetKeyboard()->GetText();
    run.keys.Press(kBackspace);
    return true;
}

// Back on the list: Up to the first row, then cuts its save short and presses Enter on it.
bool CutAndLoadFirstSave(MenuRun& run, vlFeHUB* hub)
{
    vlFeSavegameSelect* select = SaveScreen(hub);
    if (!ScreenReady(hub, eSavegameSelect) || select->GetState() != eSaveSelReady)
        return false;
    if (select->GetList()->GetCursorRow() != 0) {
        run.keys.Press(kKeyUp);
        return false;
    }
    run.cutSave = ReadWhole(SavePath("ABC")).substr(0, 100);
    std::ofstream(SavePath("ABC"), std::ios::binary | std::ios::trunc) << run.cutSave;
    run.keys.Press(kKeyEnter);
    return true;
}

// When the cut save's Enter has brought the box: reads it, the active save and the file, and
// answers true.
bool ReadLoadError(MenuRun& run, vlFeHUB* hub)
{
    if (!ShownSaveBox(hub, &run.boxText))
        return false;
    run.loadErrorText = TableText("IO_GenericLoadError");
    run.saveActiveAtBox = vlMemCard::GetInstance()->IsSaveActive();
    run.fileAtBox = ReadWhole(SavePath("ABC"));
    return true;
}

// How long the memory-card popup's warning keeps the popup up.
void TimeWarning(MenuRun& run, vlFeHUB* hub)
{
    vlFeMemCard* popup = Popup(hub);
    if (!popup)
        return;
    if (run.warningFrom < 0.0f && popup->IsWarningShowing()) {
        run.warningFrom = uiNow();
        run.warningLeast = popup->MsgFadeDuration + popup->AccessWarningMinDuration;
    } else if (run.warningFrom >= 0.0f && run.warningUntil < 0.0f && !hub->IsScreenCurrent(eMemcardPopup)) {
        run.warningUntil = uiNow();
    }
}

void PlayByKeys()
{
    MenuRun*     run = gMenuRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    run->keys.Step();
    vlFeHUB* hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    TimeWarning(*run, hub);
    if (run->keys.Busy())
        return;
    switch (run->stage) {
    case Stage::Save:
        if (run->createExisting && AcknowledgeExistingName(*run, hub))
            run->stage = Stage::NameAgain;
        else if (run->save.Step(hub, run->keys))
            run->stage = Stage::Click;
        else if (run->blockCreate && !run->retried)
            RetryBlockedCreate(*run, hub);
        break;
    case Stage::NameAgain:
        if (LeaveNameAgain(*run, hub))
            run->stage = Stage::ToCutSave;
        break;
    case Stage::ToCutSave:
        if (CutAndLoadFirstSave(*run, hub))
            run->stage = Stage::LoadError;
        break;
    case Stage::LoadError:
        if (ReadLoadError(*run, hub))
            run->stage = Stage::Done;
        break;
    case Stage::Click:
        ClickNextIcon(*run, hub);
        break;
    case Stage::Menu:
        if (ScreenReady(hub, eMainMenu)) {
            if (run->demoRace < 0 && vlCityData::GetInstance())
                vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoRace, &run->demoRace);
            const int key = NextKeyTowardArcadeRace(*hub, *MainMenu(*hub)->GetRows(), run->demoRace,
                                                    vlFindName(vlCarNames, kDemoCar));
            run->keys.Press(key);
            if (key == kKeyEnter)
                run->stage = Stage::Race;
        }
        break;
    case Stage::Race:
        if (machine->GetState() == kStateGame && vlRaceStateNow().state == vlRaceStateDerived::kRacing &&
            !vlGetTransitionState().active) {
            run->racing = true;
            run->raceName = VLCONFIG.mRaceConfig.mRaceName;
            run->playerCar = VLCONFIG.mRaceConfig.mPlayers[0].mCar;
            run->gameMode = VLCONFIG.mGameMode;
            run->keys.Press(kKeyPause);
            run->stage = Stage::Pause;
        }
        break;
    case Stage::Pause:
        if (run->exit.Step(run->keys))
            run->stage = Stage::Back;
        break;
    case Stage::Back:
        if (ScreenReady(hub, eMainMenu)) {
            run->stackAfterRace = hub->GetStack();
            run->layoutAfterRace = hub->GetPerimeter()->GetLayout();
            run->stage = Stage::Done;
        }
        break;
    case Stage::Done: break;
    }
    QuitOnceDoneOrStuck(run->stage == Stage::Done, run->keys, run->quitAsked);
}

class DemoMenu : public DemoFrontEndFolder {};

TEST_F(DemoMenu, KeysAndAClickCreateASaveStartDemoSprintFromTheMainMenuAndComeBackToIt)
{
    MenuRun run;
    // The empty user-data folder's list: what each row offers, read before its Enter.
    std::vector<std::int32_t> saveRows;
    run.save.atSaveList = [&saveRows, &run](vlFeSavegameSelect& select) {
        saveRows.clear();
        for (int row = 0; row < select.GetList()->GetShownRowCount(); ++row) {
            std::uint32_t value = 0, value2 = 0;
            select.GetList()->GetRowIds(row, &value, &value2);
            saveRows.push_back(static_cast<std::int32_t>(value));
        }
        // A folder where the save is to be written: the storage cannot replace it.
        std::filesystem::create_directories(SavePath("ABC"));
        run.blockCreate = true;
        return true;
    };
    gMenuRun = &run;
    AddHeadlessClockListener(PlayByKeys);
    // The safety net: the close box after ten minutes of the virtual clock.
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gMenuRun = nullptr;

    ASSERT_EQ(run.stage, Stage::Done) << "stopped at stage " << static_cast<int>(run.stage) << "\n" << console;
    EXPECT_EQ(saveRows, std::vector<std::int32_t>(12, vlFeMemCard::kRowCreate));
    // The popup's warning stayed its least time.
    EXPECT_GE(run.warningFrom, 0.0f);
    EXPECT_GE(run.warningUntil - run.warningFrom, run.warningLeast);
    // The blocked write showed the save error with Retry highlighted; Retry wrote the typed name
    // as the save.
    EXPECT_TRUE(run.retried);
    EXPECT_FALSE(run.saveErrorText.empty());
    EXPECT_EQ(run.saveErrorBox, run.saveErrorText);
    EXPECT_EQ(run.highlightedAnswer, static_cast<std::uint32_t>(vlFeMemCard::kRetry));
    EXPECT_TRUE(std::filesystem::is_regular_file(SavePath("ABC"))) << SavePath("ABC");
    // A click on the icon right of Arcade chose the item there.
    EXPECT_EQ(run.selectionBeforeClick, kFeArcade);
    EXPECT_EQ(run.selectionAfterClick, kFeNetwork);
    // The race the menu started: the demo race in arcade mode with the demo car for player 1.
    EXPECT_TRUE(run.racing);
    EXPECT_EQ(run.raceName, kDemoRace);
    EXPECT_EQ(run.playerCar, vlFindName(vlCarNames, kDemoCar));
    EXPECT_EQ(run.gameMode, kModeArcade);
    // Back from the race the front end opens its main menu over the title, the bars in the
    // main menu's layout.
    EXPECT_EQ(run.stackAfterRace, (std::vector<std::int32_t>{eStackBottom, eTitleScreen, eMainMenu}));
    EXPECT_EQ(run.layoutAfterRace, 2);
    EXPECT_EQ(MissingFileLines(console), "");
    const std::size_t leak = console.find("PostUnLoad");
    EXPECT_EQ(leak, std::string::npos) << console.substr(std::min(leak, console.size()), 400);

    // The next start of the program lists the new save first, with its completion. Its name
    // typed again on the create row below is heard as taken only once the box is acknowledged;
    // the save cut short before its Enter gives the load error, leaves no save active and the
    // file as it was.
    ResetForRun();
    vlFeHUB::FirstBuild() = true;
    MenuRun again;
    again.save.atSaveList = [&again](vlFeSavegameSelect& select) {
        if (again.firstSaveRow.empty()) {
            again.firstSaveRow = Narrow(select.GetList()->GetCellText(0, 0));
            again.cityText = TableText(("CM_" + std::string(kDemoCity)).c_str());
        }
        if (select.GetList()->GetCursorRow() != 1) {
            again.keys.Press(kKeyDown);
            return false;
        }
        again.createExisting = true;
        return true;
    };
    gMenuRun = &again;
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gMenuRun = nullptr;
    ASSERT_EQ(again.stage, Stage::Done) << console;
    EXPECT_FALSE(again.cityText.empty());
    EXPECT_EQ(again.firstSaveRow, "ABC - 0.0% - " + again.cityText);
    EXPECT_FALSE(again.existsText.empty());
    EXPECT_EQ(again.existsBox, again.existsText);
    EXPECT_EQ(again.stateAtExistsBox, eSaveSelCreating);
    EXPECT_EQ(again.nameAfterExistsBox, "ABC");
    EXPECT_FALSE(again.loadErrorText.empty());
    EXPECT_EQ(again.boxText, again.loadErrorText);
    EXPECT_FALSE(again.saveActiveAtBox);
    EXPECT_EQ(again.fileAtBox, again.cutSave);
    EXPECT_EQ(ReadWhole(SavePath("ABC")), again.cutSave);
}

} // namespace

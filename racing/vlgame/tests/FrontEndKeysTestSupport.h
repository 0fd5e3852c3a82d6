#pragma once
// The front end played at the headless keyboard: keys pressed one at a time, the user's
// configuration folder moved into a test's scratch folder, the way from the title to the main
// menu through a new save game typed as "ABC", the main menu's form walked to a race, and
// the pause menu's way back to the front end.

#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/title/FeSavegameSelect.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlhud/PopupOpening.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/direct3d9/Control.h"
#include "platform/directinput8/headless/HeadlessInput.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr int kKeyEnter = 0x1C, kKeyShift = 0x2A, kKeyA = 0x1E, kKeyB = 0x30, kKeyC = 0x2E, kKeyDown = 0xD0, kKeyUp = 0xC8,
              kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyPause = 0x19, kKeyEscape = 0x01;

// The user's configuration folder, and so the user-data folder, under `folder` for the object's
// life; the caller's setting comes back afterwards.
class ScopedConfigHome {
public:
    explicit ScopedConfigHome(const std::filesystem::path& folder)
    {
        if (const char* was = std::getenv("XDG_CONFIG_HOME"))
            m_saved = was;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ScopedConfigHome()
    {
        if (m_saved)
            ::setenv("XDG_CONFIG_HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

private:
    std::optional<std::string> m_saved;
};

// One key at a time: held over two drawn frames, then released over two more, so that both the
// menus' per-frame key states and the keyboard's buffered presses see it exactly once. A shifted
// key goes down a frame after the shift key, so that the shift is held when its press is read.
class KeyPresser {
public:
    bool Busy() const { return m_phase != Phase::Idle; }
    void Press(int key, bool shifted = false)
    {
        m_key = key;
        m_shifted = shifted;
        m_from = PIPE.FrameCount();
        ++presses;
        if (shifted) {
            TestKeys()(kKeyShift, true);
            m_phase = Phase::Shift;
        } else {
            TestKeys()(key, true);
            m_phase = Phase::Down;
        }
    }
    void Step()
    {
        if (m_phase == Phase::Idle || PIPE.FrameCount() - m_from < 2)
            return;
        m_from = PIPE.FrameCount();
        switch (m_phase) {
        case Phase::Shift:
            TestKeys()(m_key, true);
            m_phase = Phase::Down;
            break;
        case Phase::Down:
            TestKeys()(m_key, false);
            if (m_shifted)
                TestKeys()(kKeyShift, false);
            m_phase = Phase::Up;
            break;
        default: m_phase = Phase::Idle; break;
        }
    }
    int presses = 0;

private:
    enum class Phase { Idle, Shift, Down, Up };
    Phase    m_phase = Phase::Idle;
    int      m_key = -1;
    bool     m_shifted = false;
    unsigned m_from = 0;
};

// Drawn frames counted from the first call on: true once `frames` have passed, and the next call
// counts afresh.
class FrameWait {
public:
    bool Done(int frames)
    {
        if (!m_waiting) {
            m_waiting = true;
            m_since = PIPE.FrameCount();
        }
        if (PIPE.FrameCount() - m_since < unsigned(frames))
            return false;
        m_waiting = false;
        return true;
    }

private:
    bool     m_waiting = false;
    unsigned m_since = 0;
};

// Whether the shown screen `id` is settled and takes keys.
inline bool ScreenReady(vlFeHUB* hub, std::int32_t id)
{
    if (!hub || hub->GetCurrentScreen() != id || hub->IsTransitionRunning() || hub->PendingRequests() != 0)
        return false;
    vlUiGroup* screen = hub->GetScreen(id);
    return screen && screen->CanTakeInput();
}

// The way from the title to the main menu through a new save game: Enter on the title, Enter on
// the create row of the empty save-game list, the name ("ABC" unless set) typed with Shift on the
// name keyboard, and Enter. Called once a tick while the keys are idle; true once the main menu
// takes keys.
class SaveCreatingPlayer {
public:
    // Asked once a tick while the save-game list is ready, before its Enter: false holds the walk
    // there (to wait, take a picture or read the list).
    std::function<bool(vlFeSavegameSelect&)> atSaveList;
    // The keys of the save's name, each typed with Shift.
    std::vector<int> name = {kKeyA, kKeyB, kKeyC};

    bool Step(vlFeHUB* hub, KeyPresser& keys)
    {
        auto* select = hub ? static_cast<vlFeSavegameSelect*>(hub->GetScreen(eSavegameSelect)) : nullptr;
        switch (m_stage) {
        case Stage::Title:
            if (!vlFirstFrontEndAfterLegal() && ScreenReady(hub, eTitleScreen)) {
                keys.Press(kKeyEnter);
                m_stage = Stage::SaveList;
            }
            return false;
        case Stage::SaveList:
            if (ScreenReady(hub, eSavegameSelect) && select->GetState() == eSaveSelReady &&
                (!atSaveList || atSaveList(*select))) {
                keys.Press(kKeyEnter);
                m_stage = Stage::Name;
            }
            return false;
        case Stage::Name:
            if (hub && hub->GetCurrentScreen() == eSavegameSelect) {
                if (select->GetState() != eSaveSelNameEntry || select->GetKeyboard()->IsFading())
                    return false;
                if (m_typed < name.size())
                    keys.Press(name[m_typed++], true);
                else
                    keys.Press(kKeyEnter);
                return false;
            }
            if (!ScreenReady(hub, eMainMenu))
                return false;
            m_stage = Stage::Menu;
            return true;
        case Stage::Menu: return true;
        }
        return false;
    }
    // Where the walk stands, for a test's failure message.
    int StageNumber() const { return static_cast<int>(m_stage); }

private:
    enum class Stage { Title, SaveList, Name, Menu };
    Stage       m_stage = Stage::Title;
    std::size_t m_typed = 0;
};

// A row of the main menu's form on a walk to a launch, and the value its selection variable must hold.
struct FormStep {
    vlUiFlowControl::SelectionGroup* row;
    std::int32_t                     variable;
    std::int32_t                     wanted;
};

// The next key on the main menu's form along `steps`: Left or Right towards the entry of the
// current row's value (rows need not order their values), then Down to the row that follows, or
// Enter on the last; Up on a row off the walk.
inline int NextKeyAlong(vlFeHUB& hub, const vlUiFlowControl& flow, const std::vector<FormStep>& steps)
{
    const vlUiFlowControl::SelectionGroup* row = flow.GetCurrentGroup();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (row != steps[i].row)
            continue;
        if (hub.Selection(steps[i].variable) != steps[i].wanted) {
            vlUiFlowControl::SelectionGroup& group = *steps[i].row;
            int wanted = group.GetEntryCount() - 1;
            while (wanted > 0 && group.GetEntry(wanted)->item->GetValue() != steps[i].wanted)
                --wanted;
            return wanted < group.GetSelectedIndex() ? kKeyLeft : kKeyRight;
        }
        return i + 1 == steps.size() ? kKeyEnter : kKeyDown;
    }
    return kKeyUp;
}

// The next key on the main menu's form towards Arcade, city 0, the city's races, `race`, the
// default settings and `car`; Enter once the car row shows that car.
inline int NextKeyTowardArcadeRace(vlFeHUB& hub, const vlFeMainMenu::Rows& rows, int race, int car)
{
    return NextKeyAlong(hub, *rows.flow,
                        {{rows.first.Get(), kMainSelectionVar, kFeArcade},
                         {rows.city.Get(), kCityVar, kCityLosAngeles},
                         {rows.raceType[kCityLosAngeles].Get(), kArcadeRaceTypeVar, kFeCityRace},
                         {rows.arcadeRaces[kCityLosAngeles].Get(), kRaceVar, race},
                         {rows.raceSettings.Get(), kIsRaceCustomizedVar, 0},
                         {rows.arcadeVehicles.Get(), kVehiclePlayer1Var, car}});
}

// The pause menu's page when it is open, else its message page.
inline const vlPopup* OpenPausePage(const vlPauseMenu& pause)
{
    const vlPopup* page = pause.GetPausePopup();
    return page && page->IsOpen() ? page : pause.GetThirdPopup();
}

// The pause menu's page once it has opened, else null.
inline const vlPopup* OpenedPausePage()
{
    const vlPauseMenu* pause = vlPauseMenu::GetInstance();
    if (!pause || vlPopupOpeningNow().counter != vlPopupOpening::kCounterOpen)
        return nullptr;
    return OpenPausePage(*pause);
}

// On an open popup at the keys: Down until the row `row` is highlighted, then Enter. Called once
// a tick while the keys are idle; true once that Enter was pressed.
inline bool ChoosePopupRow(const vlPopup* popup, const char* row, KeyPresser& keys)
{
    if (!popup || !popup->IsOpen())
        return false;
    if (popup->GetSelection() != popup->FindRow(row)) {
        keys.Press(kKeyDown);
        return false;
    }
    keys.Press(kKeyEnter);
    return true;
}

// From the open pause menu (the race-over page, or a network message page) back to the front end
// at the keys: "exit to the front end", then "Yes" on the question that follows. Called once a
// tick while the keys are idle; true once that Yes was pressed.
class FrontEndExit {
public:
    bool Step(KeyPresser& keys)
    {
        const vlPauseMenu* pause = vlPauseMenu::GetInstance();
        if (m_done || !pause)
            return m_done;
        const vlPopup* popup = m_confirming ? pause->GetConfirmPopup() : OpenPausePage(*pause);
        if (!ChoosePopupRow(popup, m_confirming ? "Yes" : "GE_EXIT_TO_FE", keys))
            return false;
        m_done = m_confirming;
        m_confirming = true;
        return m_done;
    }

private:
    bool m_confirming = false, m_done = false;
};

// The demo's game folder with the user's configuration folder inside it, for tests that run the
// program on the demo and make save games.
class DemoFrontEndFolder : public DemoGameFolder {
protected:
    void SetUp() override
    {
        DemoGameFolder::SetUp();
        configHome.emplace(folder / "config");
    }
    void TearDown() override
    {
        configHome.reset();
        DemoGameFolder::TearDown();
    }
    std::optional<ScopedConfigHome> configHome;
};

// The same drawn with OpenGL from a first build of the front end on.
class DemoFrontEndPictureFolder : public DemoFrontEndFolder {
protected:
    void SetUp() override
    {
        DemoFrontEndFolder::SetUp();
        d3dSelectDriver("gl");
    }
};

// Asks the program once to quit when a walk is done, or when far more keys were pressed than any
// walk needs, so that a screen that ignores keys ends the run.
inline void QuitOnceDoneOrStuck(bool done, const KeyPresser& keys, bool& quitAsked)
{
    if ((done || keys.presses > 200) && !quitAsked) {
        vlGameState::GetInstance()->PostRequest(kRequestQuit);
        quitAsked = true;
    }
}

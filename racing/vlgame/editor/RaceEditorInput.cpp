// The race editor's modes and keys: the map, the race options, the command menu with its steps
// (random race, clearing, slot change, name entry, test race, leaving), message boxes, help and
// the wait for the save game.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"

#include <cstring>

namespace {

namespace key {
constexpr int kBackspace = 14, kE = 18, kR = 19, kI = 23, kO = 24, kP = 25, kH = 35, kK = 37, kL = 38,
              kB = 48, kN = 49, kM = 50;
// DirectInput numbers of the letters A..Z and the digits 0..9.
constexpr int kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr int kDigits[10] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
} // namespace key

constexpr int   kCommandEntries = 6;
constexpr float kZoomStep = 0.05f, kZoomMin = 1.5f, kZoomMax = 3.5f;

bool Accept(const vlKeys& keys) { return keys.Pressed(vlKey::kEnter); }
bool Back(const vlKeys& keys) { return keys.Pressed(key::kB) || keys.Pressed(vlKey::kEscape); }

} // namespace

void vlRaceEditor::Update()
{
    if (vlRaceEditor* editor = GetInstance())
        editor->Update(vlKeys::Current());
}

void vlRaceEditor::Enter(int mode)
{
    m_previousMode = m_mode;
    m_mode = mode;
}

void vlRaceEditor::OpenMessage(int kind, const char* text)
{
    m_message = text;
    m_followUp = kind;
    m_choice = 2;
    Enter(kModeMessage);
}

void vlRaceEditor::Update(const vlKeys& keys)
{
    switch (m_mode) {
    case kModeOptions: UpdateOptions(keys); return;
    case kModeCardWait: UpdateCardWait(); return;
    case kModeSaveError: UpdateSaveError(keys); return;
    case kModeMessage: UpdateMessage(keys); return;
    case kModeCommand: UpdateCommand(keys); return;
    case kModeHelp:
        if (Back(keys))
            Enter(kModeMap);
        return;
    default: UpdateMap(keys); return;
    }
}

void vlRaceEditor::UpdateMap(const vlKeys& keys)
{
    if (keys.Held(key::kL)) {
        if (m_zoom > kZoomMin)
            m_zoom -= kZoomStep;
    } else if (keys.Held(key::kK) && m_zoom < kZoomMax) {
        m_zoom += kZoomStep;
    }
    if (keys.Pressed(key::kR)) {
        if (m_options)
            m_options->Restart();
        Enter(kModeOptions);
        return;
    }
    if (keys.Pressed(vlKey::kSpace) || keys.Pressed(vlKey::kEnter))
        ToggleCheckpoint();
    if (m_mode != kModeMap)
        return;
    if (keys.Pressed(key::kE)) {
        m_step = kStepMenu;
        Enter(kModeCommand);
        return;
    }
    if (keys.Pressed(key::kH)) {
        Enter(kModeHelp);
        return;
    }
    if (keys.Pressed(key::kI))
        m_info = !m_info;
    if (keys.Pressed(key::kP))
        MoveCheckpoint(1);
    if (keys.Pressed(key::kO))
        MoveCheckpoint(-1);
    if (keys.Pressed(key::kM))
        ChangeTime(1);
    if (keys.Pressed(key::kN))
        ChangeTime(-1);
    if (keys.Pressed(vlKey::kUp))
        SelectInDirection(kUp);
    if (keys.Pressed(vlKey::kDown))
        SelectInDirection(kDown);
    if (keys.Pressed(vlKey::kLeft))
        SelectInDirection(kLeft);
    if (keys.Pressed(vlKey::kRight))
        SelectInDirection(kRight);
}

// The race options: up and down choose in the group on screen, Enter or right goes on to the
// group the choice leads to, left back to the one before; the selection is the setting at once.
void vlRaceEditor::UpdateOptions(const vlKeys& keys)
{
    if (Back(keys)) {
        ShowSettings();
        Enter(kModeMap);
        return;
    }
    if (m_options) {
        m_options->SetPlayerOnly(HasPlayerOnlyCheckpoint());
        if (keys.Pressed(vlKey::kUp))
            m_options->Move(vlUiFlowControl::kPreviousItem);
        if (keys.Pressed(vlKey::kDown))
            m_options->Move(vlUiFlowControl::kNextItem);
        if (keys.Pressed(vlKey::kEnter) || keys.Pressed(vlKey::kRight))
            m_options->Move(vlUiFlowControl::kNextColumn);
        if (keys.Pressed(vlKey::kLeft))
            m_options->Move(vlUiFlowControl::kPreviousColumn);
    }
    CopyMenuSelection();
}

void vlRaceEditor::UpdateCommand(const vlKeys& keys)
{
    if (m_step == kStepName) {
        UpdateName(keys);
        return;
    }
    const bool back = Back(keys) || (m_step == kStepMenu && keys.Pressed(key::kE));
    if (back) {
        if (m_step == kStepMenu || m_step == kStepRandom)
            Enter(kModeMap);
        m_step = kStepMenu;
        return;
    }
    const bool up = keys.Pressed(vlKey::kUp), down = keys.Pressed(vlKey::kDown);
    switch (m_step) {
    case kStepMenu:
        if (up)
            m_menuIndex = (m_menuIndex + kCommandEntries - 1) % kCommandEntries;
        if (down)
            m_menuIndex = (m_menuIndex + 1) % kCommandEntries;
        if (!Accept(keys))
            return;
        switch (m_menuIndex) {
        case 0: m_step = kStepRandom; break;
        case 1: m_step = kStepClear; break;
        case 2:
            if (HasDefaultName()) {
                m_nameRequest = 2;
                OpenMessage(kMessageDefaultName, nullptr);
            }
            m_step = kStepSlot;
            m_menuIndex = vlRaceSlots().CurrentIndex() % vlRaceSlotTable::kSlotsPerCity;
            break;
        case 3:
            m_step = kStepName;
            m_nameBuffer = vlRaceSlots().Current().name;
            m_nameRequest = 0;
            break;
        case 4: m_step = kStepTestRace; break;
        default: OpenMessage(kMessageLeave, "AreYouSure"); break;
        }
        return;
    case kStepRandom:
        if (Accept(keys))
            GenerateRandomRace(static_cast<std::uint32_t>(datFrameTimer::FrameCount()));
        return;
    case kStepClear:
        if (Accept(keys)) {
            ClearRace();
            m_step = kStepMenu;
            Enter(kModeMap);
        }
        return;
    case kStepSlot: {
        int& item = m_menuIndex;
        if (up)
            item = (item + vlRaceSlotTable::kSlotsPerCity - 1) % vlRaceSlotTable::kSlotsPerCity;
        if (down)
            item = (item + 1) % vlRaceSlotTable::kSlotsPerCity;
        if (Accept(keys))
            SaveThen(kAfterSlotChange);
        return;
    }
    case kStepTestRace: {
        // A locked car is shown but cannot be driven.
        if (!m_options)
            return;
        if (keys.Pressed(vlKey::kRight) || down)
            m_options->StepTestCar(1);
        if (keys.Pressed(vlKey::kLeft) || up)
            m_options->StepTestCar(-1);
        m_testCar = m_options->TestCar();
        if (Accept(keys) && m_testCar >= 0)
            SaveThen(kAfterTestRace);
        return;
    }
    default: return;
    }
}

// The name entry: letters, digits and blanks up to 12 characters; Enter takes the name unless
// another race of the city has it, Escape gives up.
void vlRaceEditor::UpdateName(const vlKeys& keys)
{
    if (keys.Pressed(vlKey::kEscape)) {
        m_nameBuffer.clear();
        m_step = kStepMenu;
        return;
    }
    if (keys.Pressed(key::kBackspace) && !m_nameBuffer.empty())
        m_nameBuffer.pop_back();
    const bool room = m_nameBuffer.size() + 1 < vlRaceRecord::kNameSize;
    for (int i = 0; i < 26 && room; ++i)
        if (keys.Pressed(key::kLetters[i]))
            m_nameBuffer += static_cast<char>('A' + i);
    for (int i = 0; i < 10 && m_nameBuffer.size() + 1 < vlRaceRecord::kNameSize; ++i)
        if (keys.Pressed(key::kDigits[i]))
            m_nameBuffer += static_cast<char>('0' + i);
    if (keys.Pressed(vlKey::kSpace) && m_nameBuffer.size() + 1 < vlRaceRecord::kNameSize)
        m_nameBuffer += ' ';
    if (!Accept(keys))
        return;
    if (!RenameRace(m_nameBuffer.c_str())) {
        coreDisplayf("vlRaceEditor - the name '%s' is refused", m_nameBuffer.c_str());
        return;
    }
    m_step = kStepMenu;
    const int request = m_nameRequest;
    m_nameRequest = 0;
    if (request == 2) {
        m_step = kStepSlot;
        m_menuIndex = vlRaceSlots().CurrentIndex() % vlRaceSlotTable::kSlotsPerCity;
    } else if (request == 1) {
        SaveThen(kAfterLeave);
    }
}

void vlRaceEditor::UpdateMessage(const vlKeys& keys)
{
    if (keys.Pressed(vlKey::kUp) || keys.Pressed(vlKey::kDown))
        m_choice = 3 - m_choice;
    const bool back = Back(keys), accept = Accept(keys);
    if (!back && !accept)
        return;
    switch (m_followUp) {
    case kMessageLeave:
        if (back || m_choice == 2) {
            m_mode = m_previousMode;
            m_step = kStepMenu;
        } else if (HasDefaultName()) {
            m_nameRequest = 1;
            OpenMessage(kMessageDefaultName, nullptr);
        } else {
            SaveThen(kAfterLeave);
        }
        return;
    case kMessageDefaultName:
        if (back) {
            m_mode = kModeMap;
            m_step = kStepMenu;
        } else if (m_choice == 1) {
            m_mode = kModeCommand;
            m_step = kStepName;
            m_nameBuffer = vlRaceSlots().Current().name;
        } else if (m_nameRequest == 2) {
            m_mode = kModeCommand;
            m_step = kStepSlot;
            m_nameRequest = 0;
        } else {
            SaveThen(kAfterLeave);
        }
        return;
    default:
        m_mode = m_previousMode;
        m_step = kStepMenu;
        return;
    }
}

void vlRaceEditor::SaveThen(AfterSave after)
{
    if (SaveRace()) {
        GoOnAfterSave(after);
        return;
    }
    m_afterSave = after;
    m_message = "IO_GenericSaveError";
    m_saveChoice = 0;
    Enter(kModeSaveError);
}

void vlRaceEditor::GoOnAfterSave(AfterSave after)
{
    switch (after) {
    case kAfterTestRace:
        StartTestRace();
        ClearRace();
        return;
    case kAfterSlotChange:
        SelectRaceSlot(m_city * vlRaceSlotTable::kSlotsPerCity + m_menuIndex);
        ClearRace();
        if (!LoadRace(vlRaceSlots().Current()))
            ClearRace();
        ShowSettings();
        m_step = kStepMenu;
        m_menuIndex = 0;
        Enter(kModeMap);
        return;
    case kAfterLeave: Leave(); return;
    }
}

// After a save that failed: retry (and go on with what waited for it), leave without the race,
// or cancel back to the command menu.
void vlRaceEditor::UpdateSaveError(const vlKeys& keys)
{
    if (keys.Pressed(vlKey::kUp))
        m_saveChoice = (m_saveChoice + 2) % 3;
    if (keys.Pressed(vlKey::kDown))
        m_saveChoice = (m_saveChoice + 1) % 3;
    if (!Accept(keys))
        return;
    switch (m_saveChoice) {
    case 0: SaveThen(m_afterSave); return;
    case 1:
        ClearRace();
        ExitToFrontEnd();
        return;
    default:
        m_mode = kModeCommand;
        m_step = kStepMenu;
        return;
    }
}

// What follows a successful save of the race when the player leaves.
void vlRaceEditor::Leave()
{
    const vlMemCard* card = vlMemCard::GetInstance();
    if (card && card->IsSaveActive()) {
        m_previousMode = kModeMessage;
        m_mode = kModeCardWait;
        return;
    }
    ClearRace();
    ExitToFrontEnd();
}

void vlRaceEditor::UpdateCardWait()
{
    vlMemCard* card = vlMemCard::GetInstance();
    int        result = 0;
    if (card && card->GetResult(&result)) {
        if (result == 0) {
            coreDisplayf(" MEMORY CARD SAVED OK");
        } else if (result == -19) {
            coreDisplayf("MEMORY CARD CHANGED");
            SaveRace();
        } else if (result == -17 || result == -16 || result == -15 || result == -12 || result == -11 || result == -9) {
            coreDisplayf("MEMORY 2nd Error");
        } else if (!(result == -20 || result == -18 || result == -14 || result == -13 || result == -10)) {
            coreDisplayf("Nothing Found yet\n");
        }
    }
    m_mode = kModeMap;
    ClearRace();
    ExitToFrontEnd();
}

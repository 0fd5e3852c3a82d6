// The race editor's command menu and its steps (random race, clearing, slot change, name entry,
// test race, leaving), its message boxes, the save-error prompt and the wait for the save game.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/uikit/widgets/Keyboard.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/ui/EventIds.h"

#include <cstring>
#include <string>

namespace {

namespace key {
constexpr int kE = 18;
} // namespace key

// Entries 0..5 are also the numbers of their on-screen buttons, which lets the click loop pass the
// entry straight to Clicked.
constexpr int kCommandEntries = 6;

} // namespace

// Up and down (or the wheel) move through the six commands, wrapping; a press on an entry
// selects it; accept acts on the selected one.
void vlRaceEditor::UpdateCommand()
{
    // The name step is taken before the test for back, so that a back press cannot drop the step
    // while the keyboard is open; UpdateName has its own way out.
    if (m_step == kStepName) {
        UpdateName();
        return;
    }
    const bool back = BackPressed() || (m_step == kStepMenu && KeyPressed(key::kE));
    if (back) {
        // Back from the menu itself or from the random race closes the whole menu; from the other
        // steps it only returns to the list of commands. m_step is reset in both cases, so the
        // menu next opens at its top.
        const bool toMap = m_step == kStepMenu || m_step == kStepRandom;
        if (m_step == kStepTestRace && m_widgets)
            m_widgets->HideCars();
        m_step = kStepMenu;
        if (toMap)
            BackToMap();
        return;
    }
    const bool up = KeyPressed(vlKey::kUp) || m_input.wheel > 0, down = KeyPressed(vlKey::kDown) || m_input.wheel < 0;
    switch (m_step) {
    case kStepMenu:
        if (up || down) {
            // Up adds 5 instead of subtracting 1, which keeps the remainder from going negative:
            // from entry 0 up gives 5 % 6 = 5, and from entry 5 down gives 6 % 6 = 0.
            m_menuIndex = (m_menuIndex + (up ? kCommandEntries - 1 : 1)) % kCommandEntries;
            m_sounds.Play("ui:left");
        }
        // Clicks are read before accept, so when both come in one update the clicked entry is the
        // one carried out.
        for (int entry = 0; entry < kCommandEntries; ++entry)
            if (Clicked(entry))
                m_menuIndex = entry;
        if (!AcceptPressed())
            return;
        m_sounds.Play("ui:accept");
        switch (m_menuIndex) {
        case 0: m_step = kStepRandom; break;
        case 1: m_step = kStepClear; break;
        case 2:
            if (HasDefaultName()) {
                // Request 2 remembers that a slot change is waiting behind the name question:
                // UpdateMessage opens the slot menu if the name is kept, UpdateName once a new one
                // is taken.
                m_nameRequest = 2;
                OpenMessage(kMessageDefaultName, nullptr);
            }
            OpenSlotMenu();
            break;
        // Request 0 is a plain rename, after which UpdateName just returns to the command list.
        case 3: OpenNameEntry(0); break;
        case 4:
            m_step = kStepTestRace;
            if (m_widgets)
                m_widgets->ShowCars();
            break;
        default: OpenMessage(kMessageLeave, "AreYouSure"); break;
        }
        return;
    case kStepRandom:
        // The frame counter serves as the seed, so the race depends on the moment of the press.
        // The step is not changed here.
        if (AcceptPressed())
            GenerateRandomRace(static_cast<std::uint32_t>(datFrameTimer::FrameCount()));
        return;
    case kStepClear:
        if (AcceptPressed()) {
            ClearRace();
            m_step = kStepMenu;
            BackToMap();
        }
        return;
    case kStepSlot:
        if (m_options && (up || down))
            m_options->StepRaceSlot(up ? -1 : 1);
        // The race is saved to its present slot first; the slot picked in the menu is read only in
        // GoOnAfterSave, once that save has succeeded.
        if (AcceptPressed())
            SaveThen(kAfterSlotChange);
        return;
    case kStepTestRace: {
        // A locked car is shown but cannot be driven.
        if (!m_options)
            return;
        // Opposite directions pressed together cancel out to 0 and leave the car as it is.
        const int step = (KeyPressed(vlKey::kRight) || down ? 1 : 0) - (KeyPressed(vlKey::kLeft) || up ? 1 : 0);
        if (step != 0) {
            m_options->StepTestCar(step);
            if (m_widgets)
                m_widgets->CarChanged();
        }
        // Read again on each update, after any step, so accept judges the car now shown; a
        // negative value makes accept do nothing.
        m_testCar = m_options->TestCar();
        if (AcceptPressed() && m_testCar >= 0)
            SaveThen(kAfterTestRace);
        return;
    }
    default: return;
    }
}

void vlRaceEditor::OpenSlotMenu()
{
    m_step = kStepSlot;
    // The table numbers the slots of all cities in one row, the menu only those of one city: with
    // 15 per city, index 17 is item 2. GoOnAfterSave does the reverse.
    if (m_options)
        m_options->SelectRaceSlot(vlRaceSlots().CurrentIndex() % vlRaceSlotTable::kSlotsPerCity);
}

void vlRaceEditor::OpenNameEntry(int request)
{
    m_step = kStepName;
    m_nameRequest = request;
    const vlRaceRecord& current = vlRaceSlots().Current();
    // The stored name may fill its array without a terminating zero, so its length is bounded
    // before it is copied into a terminated string. That copy lives only for this call.
    if (m_widgets)
        m_widgets->OpenKeyboard(std::string(current.name, strnlen(current.name, sizeof current.name)).c_str());
}

// The name entry on the kit's keyboard: its own keys (or button 10) accept the text, which is
// refused with the keyboard's warning while another race of the city has it; its cancel key (or
// button 11) gives up.
void vlRaceEditor::UpdateName()
{
    if (!m_widgets)
        return;
    vlUiKeyboard& keyboard = m_widgets->Keyboard();
    // The button is passed on as the keyboard's own accept key, so a click and a key press both
    // arrive through `accepted` below.
    if (Clicked(kButtonExecute))
        keyboard.HandleEvent(nullptr, uiEvent::kKeyAccept, nullptr);
    if (keyboard.cancelled || Clicked(kButtonBack)) {
        keyboard.cancelled = false;
        keyboard.SetText("");
        m_widgets->CloseKeyboard();
        m_step = kStepMenu;
        return;
    }
    if (!keyboard.accepted)
        return;
    // Cleared before the name is tried; otherwise a refused name would be tried again on each
    // update without a new press.
    keyboard.accepted = false;
    if (!RenameRace(keyboard.GetText())) {
        coreDisplayf("vlRaceEditor - the name '%s' is refused", keyboard.GetText());
        keyboard.ShowDuplicateNameWarning();
        return;
    }
    m_widgets->CloseKeyboard();
    m_step = kStepMenu;
    // The request is copied and reset before it is acted on. 2 goes on to the slot menu, 1 saves
    // and leaves, and 0 stays in the command list.
    const int request = m_nameRequest;
    m_nameRequest = 0;
    if (request == 2)
        OpenSlotMenu();
    else if (request == 1)
        SaveThen(kAfterLeave);
}

// A message box with two choices flips between them with up and down or a press on a choice.
void vlRaceEditor::UpdateMessage()
{
    // The name question uses buttons 12 and 13, the other boxes 14 and 15; choice 1 is `first` and
    // choice 2 the button after it.
    const int first = m_followUp == kMessageDefaultName ? kButtonChangeName : kButtonYes;
    int       choice = m_choice;
    // The choices are 1 and 2, so 3 - choice swaps them.
    if (KeyPressed(vlKey::kUp) || KeyPressed(vlKey::kDown))
        choice = 3 - choice;
    if (m_followUp != kMessageError) {
        if (Clicked(first))
            choice = 1;
        if (Clicked(first + 1))
            choice = 2;
    }
    if (choice != m_choice && m_followUp != kMessageError) {
        m_choice = choice;
        m_sounds.Play("ui:left");
    }
    const bool back = BackPressed(), accept = AcceptPressed();
    if (!back && !accept)
        return;
    switch (m_followUp) {
    case kMessageLeave:
        // Back counts as "no" whatever is selected, so leaving takes an accept on choice 1.
        if (back || m_choice == 2) {
            m_mode = m_previousMode;
            m_step = kStepMenu;
        } else if (HasDefaultName()) {
            // Request 1 marks that leaving waits for the name, and the save follows once the name
            // is kept or replaced.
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
            // The name keyboard is run by UpdateCommand, so the mode has to go back to the command
            // menu along with the step.
            m_mode = kModeCommand;
            OpenNameEntry(m_nameRequest);
        } else if (m_nameRequest == 2) {
            m_mode = kModeCommand;
            OpenSlotMenu();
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

// Goes on with `after` only if the race was saved. On failure it keeps `after` for
// UpdateSaveError, whose retry comes back through here, and preselects that retry.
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
        // The race is cleared only after StartTestRace, which still finds it in the editor.
        StartTestRace();
        ClearRace();
        return;
    case kAfterSlotChange:
        // City 1 with item 2 selects 1 * 15 + 2 = 17. This must precede LoadRace, which takes
        // whatever record is then current; a record it refuses leaves an empty race.
        SelectRaceSlot(m_city * vlRaceSlotTable::kSlotsPerCity + (m_options ? m_options->RaceSlotItem() : 0));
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
void vlRaceEditor::UpdateSaveError()
{
    const int before = m_saveChoice;
    // Adding 2 modulo 3 is one step back with wrapping: 0 goes to 2, and 2 goes to 1.
    if (KeyPressed(vlKey::kUp))
        m_saveChoice = (m_saveChoice + 2) % 3;
    if (KeyPressed(vlKey::kDown))
        m_saveChoice = (m_saveChoice + 1) % 3;
    if (m_saveChoice != before)
        m_sounds.Play("ui:left");
    if (!AcceptPressed())
        return;
    switch (m_saveChoice) {
    case 0: SaveThen(m_afterSave); return;
    // The unsaved race is given up, and the editor exits directly, not through Leave.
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
    // While the save game is still being written, the exit is left to UpdateCardWait, and the race
    // stays in the editor until then.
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
            // SaveRace stores the race held in the editor, so it has to run before the ClearRace
            // below. The other results are only reported, if at all.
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

/*
 * Runs the control-mapping screen as a state machine over two binding tables held in memory: table
 * 0 for keyboard keys, table 1 for the chosen mouse or controller. Update moves the states on:
 * kRebuild fills the list and passes to kBrowsing, while an accept in HandleEvent leads through
 * kArming to kWaiting, where CaptureInput polls the devices. A captured input goes through
 * AssignMapping to AssignInput and back to kRebuild, so the rows and m_unmapped follow the tables.
 * Both confirmations open in AskFirst and end in Answered, and SaveAndLeave writes the tables out.
 */
#include "racing/vlgame/frontend/options/FeControllerConfig.h"

#include <cmath>
#include <cstring>

#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/EventIds.h"

namespace {
constexpr int           kColumns = 4;
constexpr int           kListRows = 40;
constexpr int           kResetKey = 8;
constexpr int           kClearAltKey = 9;
constexpr std::uint32_t kOk = 1;
constexpr std::uint32_t kCancel = 2;
constexpr std::int32_t  kEscape = 0x01;
// Distance an axis must move from its baseline, on the -1..1 scale of ReadAxes: 0.3 is about 9830
// raw units.
constexpr float         kAxisCapture = 0.3f;
constexpr int           kMouseCapture = 5;
constexpr int           kPadButtons = 32;
constexpr int           kHats = 4;

bool IsPopupControl(int control) { return control >= vlControl::POPUP_LEFT && control <= vlControl::POPUP_BACK; }
bool IsPopupAnalog(int control)
{
    return control == vlControl::POPUP_ANALOG_LEFT_RIGHT || control == vlControl::POPUP_ANALOG_UP_DOWN;
}
// Axis controls, including the two separate pedals, capture an axis rather than a button.
bool TakesAxis(int control)
{
    // The two pedals are added here and not in IsAnalogControl, because AssignInput accepts a
    // keyboard key for a pedal but refuses one for the controls IsAnalogControl names.
    return vlFeControllerConfig::IsAnalogControl(control) || control == vlControl::ANALOG_GAS ||
           control == vlControl::ANALOG_BRAKE;
}
// The eight axes of a controller's state, each -1..1 around the middle of its 0..65535 range.
void ReadAxes(const ioJoystick& pad, float out[vlFeControllerConfig::kAxes])
{
    const LONG raw[vlFeControllerConfig::kAxes] = {pad.state.lX,  pad.state.lY,  pad.state.lZ,          pad.state.lRx,
                                                   pad.state.lRy, pad.state.lRz, pad.state.rglSlider[0], pad.state.rglSlider[1]};
    // The middle is subtracted first, so raw 0 gives -1.0, 32768 gives 0.0 and 65535 gives just
    // under 1.0.
    for (int i = 0; i < vlFeControllerConfig::kAxes; ++i)
        out[i] = static_cast<float>(raw[i] - 32768) * (1.0f / 32768.0f);
}
int ChosenKind() { return vlControl::SelectedDeviceKind(); }
}  // namespace

// Control 0 sits in row 4 and control 26 has no row, so a row number can't stand in for a control
// number. RebuildRows stores the control as the row's id for that reason.
const std::int32_t vlFeControllerConfig::kControlOfRow[kRows] = {
    1,  2,  3,  4,  0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// The relation is symmetric, so the order of the arguments doesn't matter. AssignInput asks it for
// each other control in the table that already holds the same input.
bool vlFeControllerConfig::ControlsClash(int a, int b)
{
    // Gas and brake are let through before the general rule, which lets both pedals be bound to
    // one axis.
    if ((a == vlControl::ANALOG_GAS && b == vlControl::ANALOG_BRAKE) ||
        (a == vlControl::ANALOG_BRAKE && b == vlControl::ANALOG_GAS))
        return false;
    // Among popup controls, analogue ones clash with analogue ones and the rest with the rest. A
    // popup control and a driving control fall to the last line and may share an input.
    if (IsPopupControl(a) && IsPopupControl(b))
        return IsPopupAnalog(a) == IsPopupAnalog(b);
    return IsPopupControl(a) == IsPopupControl(b);
}

bool vlFeControllerConfig::IsAnalogControl(int control)
{
    return control == vlControl::ANALOG_STEER || control == vlControl::ANALOG_STEER_UP_DN ||
           control == vlControl::ANALOG_GAS_BRAKE || IsPopupAnalog(control);
}

bool vlFeControllerConfig::IsImportantControl(int control)
{
    // Controls bound to an axis are left out, so an unbound steering or pedal row shows no warning
    // and doesn't hold up leaving the screen.
    return !TakesAxis(control) && control != vlControl::PAUSE && control != vlControl::MUSIC_UP &&
           control != vlControl::MUSIC_DOWN;
}

// The match is exact: 9000 gives 1, while a diagonal such as 4500 falls to the default and gives
// -1.
int vlFeControllerConfig::HatDirection(std::uint32_t position)
{
    switch (position) {
    case 0: return 0;
    case 9000: return 1;
    case 18000: return 2;
    case 27000: return 3;
    default: return -1;
    }
}

// The checks come before any write, so a refused input leaves both tables as they were. After
// them, clashing owners of the input are emptied first and the binding is stored last.
bool vlFeControllerConfig::AssignInput(int control, std::int32_t kind, std::int32_t code)
{
    // Also catches the -1 that SelectedControl returns when no row is under the cursor.
    if (control < 0 || control >= vlControl::kActionCount)
        return false;
    // Folding the twins has to come before the name lookup and the clash search, so that both see
    // one code per modifier: right Shift 0x36 is looked up, compared and stored as 0x2A.
    if (kind == ioKindKey) {
        if (IsAnalogControl(control) || code == kEscape)
            return false;
        // Right-hand modifiers are stored as their left-hand twins.
        if (code == 0x9D)
            code = 0x1D;
        else if (code == 0x36)
            code = 0x2A;
        else if (code == 0xB8)
            code = 0x38;
    }
    if (!vlControl::HasBindingName(kind, code)) {
        coreErrorf("Unknown device mapping: [%d,%d] -- this would not function in a release build", kind, code);
        return false;
    }
    // Clashes are searched in the chosen table alone; a key never clears a mouse or controller
    // binding, nor the other way round.
    vlControl::Map&          table = vlControl::GetMap(kind == ioKindKey ? 0 : 1);
    const vlControl::Binding binding{kind, code};
    for (int other = 0; other < vlControl::kActionCount; ++other)
        if (other != control && table[other] == binding && ControlsClash(control, other))
            table[other] = {};
    table[control] = binding;
    return true;
}

vlFeControllerConfig::vlFeControllerConfig(const char* name, int priority) : vlUiGroup(name, priority) {}

vlFeControllerConfig::~vlFeControllerConfig()
{
    // m_warning outlives UnbuildContents and is fetched once by BuildContents, so its one
    // reference is given back here.
    if (m_warning)
        gfxReleaseTexture(m_warning);
}

bool vlFeControllerConfig::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeControllerConfig") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeControllerConfig::BuildContents()
{
    vlUiGroup::BuildContents();
    m_heading = new vlFeHeading("ControllerConfig_Heading", "ControllerCon_Heading", 10);
    m_list = new vlFeHeadedListMenu("ControllerConfigList", kColumns, kListRows, 0, false, "navigator_largest", false);
    m_list->SetInput(GetInput());
    m_list->SetIconColumn(0, "");
    // The column headings are looked up when the screen opens, not at every front-end start.
    m_list->SetColumnWidth(1, 64, "");
    m_list->SetColumnWidth(2, 32, "");
    m_list->SetColumnWidth(3, 32, "");
    m_box = new vlFeMsgBox("Reset_Confirmation", -100);
    m_box->AddEventHandlerForElement(this, vlFeMsgBox::kAnswered, &uiWidget::StandardHandler);
    if (!m_warning)
        m_warning = gfxGetTexture("ui_ping_unknown", false, true);
    // The player's mapping file is read once, by the first screen built since the start.
    static bool s_mappingLoaded = false;
    // The flag is shared by all instances and never cleared. Building the contents again therefore
    // doesn't load the file over bindings changed since.
    if (!s_mappingLoaded) {
        vlControl::LoadMapping();
        s_mappingLoaded = true;
    }
    // The reset and clear keys reach HandleEvent as events matched to these key ids; without the
    // registration here the two branches for them would not be reached from the input.
    if (uiInput* input = GetInput()) {
        input->AddEventHandlerForElement(this, uiInput::GetEventIdMatchingKeyId(kResetKey), &uiWidget::StandardHandler);
        input->AddEventHandlerForElement(this, uiInput::GetEventIdMatchingKeyId(kClearAltKey), &uiWidget::StandardHandler);
        input->SetPadMask(kResetKey, 0x20);
        input->SetScanCode(kResetKey, 0x13);   // R
        input->SetScanCode(kClearAltKey, 0x2E);   // C
    }
}

void vlFeControllerConfig::UnbuildContents()
{
    // An element already flagged kDestroyed is not destroyed a second time. The references are
    // dropped after the loop, since it still reads through them.
    for (uiWidget* element : {static_cast<uiWidget*>(m_heading.Get()), static_cast<uiWidget*>(m_list.Get()),
                              static_cast<uiWidget*>(m_box.Get())})
        if (element && !(element->GetFlags() & kDestroyed))
            element->Destroy();
    m_heading.Reset();
    m_list.Reset();
    m_box.Reset();
    vlUiGroup::UnbuildContents();
}

// Records the controller's state as the zero point for CaptureInput. A pedal that rests at one end
// of its range, near 1.0, then counts as unmoved. With no controller the baseline is all zeros and
// no button counts as held.
void vlFeControllerConfig::CaptureBaseline()
{
    const ioJoystick* pad = vlControl::SelectedController();
    if (pad)
        ReadAxes(*pad, m_baseline);
    else
        std::memset(m_baseline, 0, sizeof m_baseline);
    // Buttons held now, such as the one that started the capture, count as pressed before it.
    for (int i = 0; i < kPadButtons; ++i)
        m_buttonWasDown[i] = pad && (pad->state.rgbButtons[i] & 0x80) != 0;
}

void vlFeControllerConfig::OnEnter()
{
    if (m_list)
        m_list->SlideIn();
    // The rows are filled by the next enabled Update, not here; m_unmapped is cleared until
    // RebuildRows works it out again.
    m_state = kRebuild;
    CaptureBaseline();
    m_unmapped = false;
    if (m_heading) {
        // The heading names the device being configured.
        m_heading->SetText(vlControl::FindSelectedDevice().name);
        m_heading->StartInitialSlide(false);
    }
    if (m_list) {
        m_list->SetHeadingText(1, "cc_col_button");
        m_list->SetHeadingText(2, "cc_col_keyboard");
        m_list->SetHeadingText(3, ChosenKind() == vlControl::kKeyboardOnly ? "" : "cc_col_alt");
    }
}

void vlFeControllerConfig::OnLeave()
{
    if (m_unmapped)
        coreErrorf("there is an important control not mapped");
    if (m_heading)
        m_heading->StartExitSlide(false);
    if (m_list)
        m_list->SlideOut();
}

bool vlFeControllerConfig::IsTransitioning()
{
    return (m_heading && m_heading->IsSliding()) || (m_list && m_list->IsSliding());
}

// HandleEvent drops what it receives while this is false, and UpdateDescriptionTexts leaves the
// prompts alone. Without a list, the heading's slide alone decides.
bool vlFeControllerConfig::CanTakeInput() { return (!m_list || m_list->IsIdle()) && !IsTransitioning(); }

int vlFeControllerConfig::SelectedControl() const
{
    // Reads back the id that RebuildRows gave the row. The second id is not used.
    std::uint32_t control = 0, unused = 0;
    if (!m_list || !m_list->GetRowIds(m_list->GetCursorRow(), &control, &unused))
        return -1;
    return static_cast<int>(control);
}

// Refills the list from both tables and recomputes m_unmapped, so it has to run after any change
// to a binding. HandleEvent relies on that flag when the player goes back.
void vlFeControllerConfig::RebuildRows()
{
    if (!m_list)
        return;
    m_list->ClearRows(true);
    const ioJoystick* pad = vlControl::SelectedController();
    const bool        wheel = pad && ioIsWheel(*pad);
    const bool        keyboardOnly = ChosenKind() == vlControl::kKeyboardOnly;
    m_unmapped = false;
    std::uint16_t text[64];
    for (const std::int32_t control : kControlOfRow) {
        // A wheel gets separate gas and brake rows, other devices the combined row. The skipped
        // rows shift those below them, another reason to go by row id.
        if ((wheel && control == vlControl::ANALOG_GAS_BRAKE) ||
            (!wheel && (control == vlControl::ANALOG_GAS || control == vlControl::ANALOG_BRAKE)))
            continue;
        const int row = m_list->AddRow(static_cast<std::uint32_t>(control), 0, 0);
        if (row < 0)
            break;
        m_list->SetCellString(row, 1, vlFeLookup(vlControl::ActionName(control)));
        bool bound = false;
        if (IsAnalogControl(control))
            m_list->SetCellString(row, 2, vlFeLookup("NA"));
        else if (vlControl::GetBindingText(0, control, text, 32) && text[0] != 0) {
            m_list->SetCellText(row, 2, text);
            bound = true;
        }
        // With a keyboard-only device, table 1 is neither shown nor counted: an important control
        // bound just there gets the warning picture.
        if (!keyboardOnly && vlControl::GetBindingText(1, control, text, 32) && text[0] != 0) {
            m_list->SetCellText(row, 3, text);
            bound = true;
        }
        if (!bound && IsImportantControl(control)) {
            m_unmapped = true;
            m_list->SetCellImage(row, 0, m_warning);
        }
    }
}

// Polled once per Update while waiting. The keyboard is read first whatever the device, so Escape
// can end a capture even for a control that needs an axis. The outputs are written only when it
// returns true.
bool vlFeControllerConfig::CaptureInput(std::int32_t* kind, std::int32_t* code)
{
    int key = 0;
    if (ioReadKeys(&key, 1) == 1) {
        *kind = ioKindKey, *code = key;
        return true;
    }
    const int control = SelectedControl();
    const int device = ChosenKind();
    if (device == vlControl::kController) {
        const ioJoystick* pad = vlControl::SelectedController();
        if (!pad)
            return false;
        if (TakesAxis(control)) {
            float axes[kAxes];
            ReadAxes(*pad, axes);
            // The lowest axis past the threshold wins. From a baseline of 0.1, a reading of 0.35
            // is not enough, while 0.45 is captured.
            for (int i = 0; i < kAxes; ++i)
                if (std::fabs(axes[i] - m_baseline[i]) > kAxisCapture) {
                    *kind = ioKindJoystickAxis, *code = i;
                    return true;
                }
            return false;
        }
        bool found = false;
        // The loop runs on after a hit so that the held state of all buttons is refreshed. A
        // button held since the baseline counts once it has been seen released and is pressed
        // again.
        for (int i = 0; i < kPadButtons; ++i) {
            const bool down = (pad->state.rgbButtons[i] & 0x80) != 0;
            if (!found && down && !m_buttonWasDown[i]) {
                *kind = ioKindJoystickButton, *code = i;
                found = true;
            }
            m_buttonWasDown[i] = down;
        }
        if (found)
            return true;
        // Four codes per hat: hat 1 pointing right gives 1 * 4 + 1 = 5.
        for (int hat = 0; hat < kHats; ++hat) {
            const int direction = HatDirection(pad->state.rgdwPOV[hat]);
            if (direction >= 0) {
                *kind = ioKindJoystickPov, *code = hat * 4 + direction;
                return true;
            }
        }
        return false;
    }
    if (device == vlControl::kMouse) {
        const ioMouseState& mouse = ioMouse();
        if (TakesAxis(control)) {
            // Sideways motion is tested first, so a diagonal move past the threshold both ways
            // binds code 0.
            if (mouse.motionX > kMouseCapture || mouse.motionX < -kMouseCapture) {
                *kind = ioKindMousePosition, *code = 0;
                return true;
            }
            if (mouse.motionY > kMouseCapture || mouse.motionY < -kMouseCapture) {
                *kind = ioKindMousePosition, *code = 1;
                return true;
            }
            return false;
        }
        // The code is a mask of newly pressed buttons, not an index: with previous 1 and buttons 3
        // it is 2. Two buttons going down together give a combined mask, which AssignInput still
        // checks against the name table.
        if (const std::uint32_t pressed = mouse.buttons & ~mouse.previous) {
            *kind = ioKindMouseAllButtons, *code = static_cast<std::int32_t>(pressed);
            return true;
        }
        if (mouse.wheel != 0) {
            *kind = ioKindMouseWheel, *code = mouse.wheel > 0 ? 0 : 1;
            return true;
        }
    }
    return false;
}

// The result of AssignInput is not looked at: a refused input, Escape included, ends the capture
// too and the old binding stays. Input handling, switched off by accept, comes back through
// kRebuild and the delay in kBrowsing.
void vlFeControllerConfig::AssignMapping(std::int32_t kind, std::int32_t code)
{
    if (m_list)
        m_list->ClearCursorOverride();
    m_state = kRebuild;
    AssignInput(SelectedControl(), kind, code);
}

void vlFeControllerConfig::Update()
{
    if (IsEnabled()) {
        switch (m_state) {
        case kRebuild:
            m_state = kBrowsing;
            if (uiInput* input = GetInput())
                input->Flush();
            // With the default delay, a rebuild at 12.0 seconds allows input to be switched on
            // from 12.7, so the press just captured doesn't also act on the list.
            m_inputEnableTime = datClock::GetElapsed() + InputDelay;
            RebuildRows();
            break;
        case kBrowsing:
            // Switched on once the delay has passed: switching on flushes the input, and doing so
            // every frame would drop every press.
            if (uiInput* input = GetInput(); input && !input->IsEnabled() && datClock::GetElapsed() >= m_inputEnableTime)
                SetInputActive(true);
            break;
        case kWaiting: {
            std::int32_t kind = 0, code = 0;
            if (CaptureInput(&kind, &code))
                AssignMapping(kind, code);
            break;
        }
        // Spends one Update between accept and the first CaptureInput, which keeps the accept
        // press apart from the input to be bound.
        case kArming:
            m_state = kWaiting;
            break;
        default:
            break;
        }
        UpdateDescriptionTexts();
    }
    vlUiGroup::Update();
}

void vlFeControllerConfig::UpdateDescriptionTexts()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    vlFePerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr;
    // While a confirmation is open the prompts stay as they are and are not set again by this
    // screen.
    if (!perimeter || !CanTakeInput() || m_state == kConfirmReset || m_state == kConfirmUnmapped)
        return;
    const bool  browsing = m_state == kBrowsing;
    const bool  waiting = m_state == kWaiting;
    const char* texts[] = {browsing ? "BT_map_control" : waiting ? "BT_press_any_key_or_button" : "",
                           waiting ? "BT_cancel_mapping" : "BT_save_and_back",
                           browsing && ChosenKind() != vlControl::kKeyboardOnly ? "BT_reset_current_alt_mapping" : "",
                           browsing ? "BT_reset_to_defaults" : "", "", ""};
    static constexpr int           kButtons[] = {0, 1, 2, 3, 7, 8};
    const std::uint32_t            events[] = {uiEvent::kKeyAccept, uiEvent::kKeyBack,
                                               uiInput::GetEventIdMatchingKeyId(kClearAltKey),
                                               uiInput::GetEventIdMatchingKeyId(kResetKey), uiEvent::kKeyUp, uiEvent::kKeyDown};
    // An empty text turns its button off, so the reset prompt shows while browsing and goes during
    // a capture. Buttons 7 and 8 have no text in any state.
    for (int i = 0; i < 6; ++i)
        perimeter->SetButton(kButtons[i], texts[i], texts[i][0] != 0, this, events[i], &uiWidget::StandardHandler);
}

// Cancel is preselected, so a stray accept changes nothing. The screen's own input is off until
// Answered turns it on again; without a box the state doesn't change and nothing is asked.
void vlFeControllerConfig::AskFirst(const char* textKey, State state)
{
    if (!m_box)
        return;
    m_box->ShowMessage(textKey, "IO_OK", kOk, "IO_Cancel", kCancel);
    m_box->SelectButtonByValue(kCancel);
    m_box->OnEnter();
    SetInputActive(false);
    m_state = state;
}

void vlFeControllerConfig::SaveAndLeave()
{
    vlControl::SaveMapping();
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestBack();
}

// Acts on the question m_state says is open; in any other state it returns before touching the
// input.
void vlFeControllerConfig::Answered(std::uint32_t answer)
{
    if (m_state == kConfirmReset) {
        if (answer == kOk) {
            m_state = kRebuild;
            // Table 1 gets the defaults of the chosen device, or is emptied for a keyboard-only
            // one. Table 0 is reset in each case. Nothing is written to the file until
            // SaveAndLeave.
            vlControl::Map& alternate = vlControl::GetMap(1);
            if (ChosenKind() == vlControl::kMouse)
                vlControl::SetDefaultsMouse(alternate);
            else if (ChosenKind() == vlControl::kController)
                vlControl::SetDefaultsPad(alternate);
            else
                vlControl::ClearMap(1);
            vlControl::SetDefaultsKeyboard(vlControl::GetMap(0));
        } else {
            m_state = kBrowsing;
        }
    } else if (m_state == kConfirmUnmapped) {
        // On this path m_state stays kConfirmUnmapped, so HandleEvent ignores browsing keys until
        // OnEnter sets kRebuild.
        if (answer == kOk)
            SaveAndLeave();
        else
            m_state = kBrowsing;
    } else {
        return;
    }
    SetInputActive(true);
    // Drops the press that answered the box, which could otherwise act on the list behind it.
    if (uiInput* input = GetInput())
        input->Flush();
}

void vlFeControllerConfig::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    if (!CanTakeInput())
        return;
    // Tested before the kBrowsing check, because an answer arrives while the state is one of the
    // two confirmations.
    if (sender == m_box.Get() && id == vlFeMsgBox::kAnswered) {
        if (const auto* answer = dynamic_cast<const vlFeMsgBoxResult*>(payload))
            Answered(answer->value);
        return;
    }
    if (m_state != kBrowsing || !m_list)
        return;
    const int row = m_list->GetCursorRow();
    // The cursor stops at the first and last shown row and does not wrap.
    if (id == uiEvent::kKeyUp) {
        if (row > 0)
            m_list->SetCursorRow(row - 1);
    } else if (id == uiEvent::kKeyDown) {
        if (row + 1 < m_list->GetShownRowCount())
            m_list->SetCursorRow(row + 1);
    } else if (id == uiEvent::kKeyBack) {
        if (m_unmapped)
            AskFirst("MB_ConfirmUnmappedControls", kConfirmUnmapped);
        else
            SaveAndLeave();
    } else if (id == uiEvent::kKeyAccept) {
        m_state = kArming;
        // The baseline is taken at the moment of the accept, so the button that gave it is already
        // marked as held. ioFlushKeys does the same service for a key press, which CaptureInput
        // would otherwise read.
        CaptureBaseline();
        SetInputActive(false);
        ioFlushKeys();
        m_list->SetCursorOverride(vlFeColor{1.0f, 1.0f, 0.0f, 1.0f});
    } else if (id == uiInput::GetEventIdMatchingKeyId(kResetKey)) {
        AskFirst("MB_ConfirmResetMapping", kConfirmReset);
    } else if (id == uiInput::GetEventIdMatchingKeyId(kClearAltKey)) {
        m_state = kRebuild;
        const int control = SelectedControl();
        // Empties the alternate binding alone; the keyboard one stays. The range check covers the
        // -1 of an empty selection, and kRebuild then refreshes the row and its warning.
        if (control >= 0 && control < vlControl::kActionCount)
            vlControl::GetMap(1)[control] = {};
    }
}

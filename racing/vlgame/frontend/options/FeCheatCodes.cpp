/*
 * Runs the code entry screen as a cycle. OnEnter marks the keyboard as pending, Update opens it
 * once the transition has ended, and accept events reach CheckTypedCode through HandleEvent. The
 * hub's perimeter buttons are rewritten on each enabled Update and send their events to the same
 * handler. The child elements exist only between BuildContents and UnbuildContents, which is why
 * the other methods test them for null.
 */
#include "racing/vlgame/frontend/options/FeCheatCodes.h"

#include <cstring>

#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/options/CheatCodes.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/Input.h"

namespace {
constexpr int           kKeyboardRows = 7;
constexpr int           kKeyboardColumns = 10;
// The longest codes in CheatCodes.cpp have 15 characters and just fit; a longer one would need a
// larger size here.
constexpr int           kCodeSize = 16;   // 15 characters and the terminator
constexpr std::uint32_t kDigitsLettersAndHotKeys = 0x01 | 0x04 | 0x40;
}  // namespace

vlFeCheatCodes::vlFeCheatCodes(const char* name, int priority)
    : vlUiGroup(name, priority), m_sound(vlUiPauseSound("ui:cheat_code_entered"))
{
}

vlFeCheatCodes::~vlFeCheatCodes() { delete m_sound; }

bool vlFeCheatCodes::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeCheatCodes") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeCheatCodes::BuildContents()
{
    vlUiGroup::BuildContents();
    m_heading = new vlFeHeading("Cheat_Codes_Heading", "CheatCodes_Heading", 10);
    m_keyboardInput = new uiInput("CheatCodeKeyboardInput");
    m_keyboard = new vlFeKeyboard("CheatCodeKeyboard", 0);
    m_keyboard->Hide(true);
    m_keyboard->Build(kKeyboardRows, kKeyboardColumns, kCodeSize, "", kDigitsLettersAndHotKeys);
    m_keyboardInput->AddEventHandlerForElement(m_keyboard.Get(), uiEvent::kAllKeys, &uiWidget::StandardHandler);
    // Key input stays off until OpenKeyboard, so that nothing is typed while the screen is still
    // moving in.
    m_keyboardInput->SetEnabled(false);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kCancelled, &uiWidget::StandardHandler);
}

void vlFeCheatCodes::UnbuildContents()
{
    // Elements already marked as destroyed are not destroyed a second time; the references are
    // dropped for all three either way.
    for (uiWidget* element : {static_cast<uiWidget*>(m_heading.Get()), static_cast<uiWidget*>(m_keyboardInput.Get()),
                              static_cast<uiWidget*>(m_keyboard.Get())})
        if (element && !(element->GetFlags() & kDestroyed))
            element->Destroy();
    m_heading.Reset();
    m_keyboardInput.Reset();
    m_keyboard.Reset();
    vlUiGroup::UnbuildContents();
}

void vlFeCheatCodes::OnEnter()
{
    if (m_heading)
        m_heading->StartInitialSlide(false);
    if (m_keyboard) {
        m_keyboard->ResetCursor();
        m_keyboard->SetText("");
        m_keyboard->Show(false);
    }
    SetInputActive(false);
    if (m_keyboardInput)
        m_keyboardInput->SetEnabled(false);
    // The keyboard starts to show above, but its input waits for this flag: Update calls
    // OpenKeyboard when neither the heading slides nor the keyboard fades.
    m_keyboardPending = true;
}

void vlFeCheatCodes::OnLeave()
{
    if (m_heading)
        m_heading->StartExitSlide(false);
    if (m_keyboard)
        m_keyboard->Hide(false);
    if (m_keyboardInput)
        m_keyboardInput->SetEnabled(false);
}

// CanTakeInput is the opposite of this result, so a slide or fade also blanks the perimeter
// buttons and holds back the back event.
bool vlFeCheatCodes::IsTransitioning()
{
    return (m_heading && m_heading->IsSliding()) || (m_keyboard && m_keyboard->IsEnabled() && m_keyboard->IsFading());
}

void vlFeCheatCodes::OpenKeyboard()
{
    if (m_keyboardInput) {
        m_keyboardInput->SetEnabled(true);
        m_keyboardInput->Flush();
    }
    if (m_keyboard) {
        m_keyboard->ResetCursor();
        m_keyboard->SetText("");
        m_keyboard->Show(false);
    }
    // Cleared so that Update opens the keyboard once per entry to the screen; left set, it would
    // empty the text on every update outside a transition.
    m_keyboardPending = false;
}

void vlFeCheatCodes::SetPerimeterButtons()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    vlUiPerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr;
    // The perimeter belongs to the hub, so this screen writes to it only while it is the hub's
    // current screen and no transition is running.
    if (!perimeter || hub->GetCurrentScreen() != eCheatCodes || hub->IsTransitionRunning())
        return;
    const bool  live = CanTakeInput();
    const bool  hotKeys = m_keyboard && m_keyboard->IsInListMode();
    const char* texts[] = {"BT_ok_to_press_key", "BT_back_to_previous_screen", "BT_for_hot_keys",
                           hotKeys ? "BT_to_toggle_hotkey_pages" : "BT_to_shift"};
    static constexpr int           kButtons[] = {0, 1, 2, 5};
    static constexpr std::uint32_t kEvents[] = {uiEvent::kKeyAccept, uiEvent::kKeyBack, 0, 0};
    // Accept and back carry an event and name this screen as receiver. The other two have event 0
    // and are labels only: with i = 2, button 2 gets its text, a null receiver and event 0. When
    // input is not live, all four get an empty text and no receiver.
    for (int i = 0; i < 4; ++i) {
        const bool routed = live && kEvents[i] != 0;
        perimeter->SetButton(kButtons[i], live ? texts[i] : "", live, routed ? this : nullptr, routed ? kEvents[i] : 0,
                             &uiWidget::StandardHandler);
    }
}

void vlFeCheatCodes::Update()
{
    if (IsEnabled()) {
        if (m_keyboardPending && !IsTransitioning())
            OpenKeyboard();
        SetPerimeterButtons();
    }
    vlUiGroup::Update();
}

void vlFeCheatCodes::CheckTypedCode()
{
    if (!m_keyboard)
        return;
    if (CheckCheatCode(m_keyboard->GetText())) {
        // The menus are reset after the code has taken effect, so they start again with the
        // changed switches and unlocks already in place.
        if (vlFeHUB* hub = vlFeHUB::Get())
            hub->ResetMenus();
        m_keyboard->SetText("");
        // One sound control serves both answers, so the name has to be attached again before each
        // replay.
        m_sound->AttachByName("ui:cheat_code_entered");
    } else {
        m_sound->AttachByName("ui:cheat_code_wrong");
    }
    vlUiReplay(m_sound);
}

void vlFeCheatCodes::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    vlFeHUB*        hub = vlFeHUB::Get();
    const uiWidget* perimeter = hub ? hub->GetPerimeter() : nullptr;
    // The test for a null sender matters when there is no hub: the perimeter is null then too, and
    // the two would compare equal.
    const bool      fromPerimeter = sender && sender == perimeter;
    // The open keyboard hears the accept key itself and answers with its text-accepted event;
    // the screen's own accept only counts from the perimeter's button, so that a key press is
    // checked once.
    if ((sender == m_keyboard.Get() && id == vlUiKeyboard::kTextAccepted) || (fromPerimeter && id == uiEvent::kKeyAccept))
        CheckTypedCode();
    else if ((sender == GetInput() || fromPerimeter) && id == uiEvent::kKeyBack && CanTakeInput() && hub)
        hub->RequestBack();
}

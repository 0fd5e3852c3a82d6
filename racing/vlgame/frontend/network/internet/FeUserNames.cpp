/*
 * Takes a name from the on-screen keyboard, stores it and moves on to the login screen. Typing
 * goes through m_keyboardInput while the screen's own input is off, and CloseKeyboard swaps the
 * two back. Accept requests the login screen itself when nothing needs saving; otherwise it enters
 * kSaving and Update makes the request once the memory card is no longer busy.
 */
#include "racing/vlgame/frontend/network/internet/FeUserNames.h"

#include <cstring>

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FeDestroyParts.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/zel/src/ui/Input.h"

namespace {
constexpr int           kKeyboardRows = 6, kKeyboardColumns = 10, kNameBytes = 16;
constexpr std::uint32_t kDigitsAndLetters = 5;
constexpr int           kNameUnits = 32;
}  // namespace

vlFeUserNames::vlFeUserNames(const char* name, int priority) : vlUiGroup(name, priority) {}

vlFeUserNames::~vlFeUserNames() = default;

bool vlFeUserNames::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeUserNames") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeUserNames::BuildContents()
{
    vlUiGroup::BuildContents();
    m_heading = new vlFeHeading("Network_UserNames_Heading", "NetUserNames_Heading", 10);
    m_keyboard = new vlFeKeyboard("UserNameKeyboard", 0);
    m_keyboard->Hide(true);
    m_keyboard->Build(kKeyboardRows, kKeyboardColumns, kNameBytes, "", kDigitsAndLetters);
    m_keyboard->SetRawColors(false);
    m_keyboardInput = new uiInput("UserNameKeyboardInput");
    // Keys travel from this input to the keyboard, whose accepted and cancelled events then reach
    // HandleEvent through the two subscriptions below.
    m_keyboardInput->AddEventHandlerForElement(m_keyboard.Get(), uiEvent::kAllKeys, &uiWidget::StandardHandler);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kCancelled, &uiWidget::StandardHandler);
}

void vlFeUserNames::UnbuildContents()
{
    vlFeDestroyParts(m_heading, m_keyboard, m_keyboardInput);
    vlUiGroup::UnbuildContents();
}

void vlFeUserNames::OnEnter()
{
    m_shown = true;
    if (m_heading)
        m_heading->StartInitialSlide(false);
    SetInputActive(false);
    m_state = kTyping;
    // The keyboard's input stays off until Update sees the heading's slide finished, so nothing is
    // typed during the transition.
    m_pendingActivation = true;
    if (m_keyboardInput)
        m_keyboardInput->SetEnabled(false);
    if (!m_keyboard)
        return;
    m_keyboard->Show(false);
    std::uint16_t name[kNameUnits];
    char          narrow[kNameUnits] = {};
    if (vlFeInternet::GetUserName(0, name))
        for (int i = 0; name[i] && i < kNameUnits - 1; ++i)
            narrow[i] = static_cast<char>(name[i] & 0xFF);
    m_keyboard->SetText(narrow);
    m_keyboard->ResetCursor();
    // With a stored name, a single accept confirms it unchanged.
    if (narrow[0])
        m_keyboard->MoveToAccept();
}

void vlFeUserNames::OnLeave()
{
    if (m_heading && m_heading->IsEnabled())
        m_heading->StartExitSlide(false);
    m_shown = false;
}

bool vlFeUserNames::IsTransitioning() { return m_heading && m_heading->IsSliding(); }

std::string vlFeUserNames::Trim(const char* text)
{
    std::string s = text ? text : "";
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // For "  Al B " the first non-space is at 2 and the last at 5, so 4 characters are kept: "Al
    // B". The early return covers text without such a character, where both searches would find
    // nothing.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void vlFeUserNames::CloseKeyboard()
{
    if (m_keyboardInput)
        m_keyboardInput->SetEnabled(false);
    if (m_keyboard)
        m_keyboard->Hide(false);
    if (uiInput* input = GetInput())
        input->Flush();
    SetInputActive(true);
}

void vlFeUserNames::Accept()
{
    const std::string name = Trim(m_keyboard ? m_keyboard->GetText() : "");
    // The keyboard stays open and the state stays kTyping, so the player can go on typing.
    if (name.empty())
        return;
    CloseKeyboard();
    std::uint16_t wide[kNameUnits] = {};
    for (std::size_t i = 0; i < name.size() && i < kNameUnits - 1; ++i)
        wide[i] = static_cast<std::uint8_t>(name[i]);
    // The name must be in the settings before the check and the save below, or the save would miss
    // it.
    VLCONFIG.mPlayerSettings.SetUserName(wide);
    if (vlFeSaveGameNeedsSaving()) {
        vlFeFindMemCard()->StartSave(true);
        m_state = kSaving;
        return;
    }
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestScreen(eNetworkLogin);
    m_state = kFinished;
}

void vlFeUserNames::UpdatePerimeter()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    vlUiPerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr;
    if (!perimeter)
        return;
    const bool live = hub->GetCurrentScreen() == eNetworkUserNames && !hub->IsTransitionRunning() && !IsTransitioning();
    perimeter->SetButton(0, live ? "BT_ok_to_press_key" : "", true, live ? this : nullptr, live ? uiEvent::kKeyAccept : 0,
                         &uiWidget::StandardHandler);
    perimeter->SetButton(1, live ? "BT_back_to_previous_screen" : "", true, live ? this : nullptr,
                         live ? uiEvent::kKeyBack : 0, &uiWidget::StandardHandler);
}

void vlFeUserNames::Update()
{
    if (IsEnabled()) {
        if (m_pendingActivation && !IsTransitioning()) {
            if (m_keyboardInput) {
                m_keyboardInput->SetEnabled(true);
                m_keyboardInput->Flush();
            }
            m_pendingActivation = false;
        }
        if (m_state == kSaving) {
            const vlFeMemCard* card = vlFeFindMemCard();
            // A card that can no longer be found counts as done, so the screen does not wait on it
            // forever.
            if (!card || !card->IsBusy()) {
                if (vlFeHUB* hub = vlFeHUB::Get())
                    hub->RequestScreen(eNetworkLogin);
                m_state = kFinished;
            }
        }
        UpdatePerimeter();
    }
    vlUiGroup::Update();
}

void vlFeUserNames::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    // Once a name is accepted, further events are ignored, so a repeated accept cannot start a
    // second save.
    if (m_state != kTyping)
        return;
    const bool fromKeyboard = sender && sender == m_keyboard.Get();
    // Accept arrives either as the keyboard's own event or as the key sent by the perimeter
    // button.
    if (id == uiEvent::kKeyAccept || (fromKeyboard && id == vlUiKeyboard::kTextAccepted)) {
        Accept();
    } else if (id == uiEvent::kKeyBack || (fromKeyboard && id == vlUiKeyboard::kCancelled)) {
        CloseKeyboard();
        if (vlFeHUB* hub = vlFeHUB::Get())
            hub->RequestBack();
    }
}

/*
 * Shows one message box about a lobby error and asks the hub to go back once it is answered.
 * OnEnter takes the text from the hub's error reason on each entry, so the reason must be set
 * before the popup opens.
 */
#include "racing/vlgame/frontend/network/internet/FeNetErrorMessage.h"

#include <cstring>

#include "racing/vlgame/frontend/hub/FeDestroyParts.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"

vlFeNetErrorMessage::vlFeNetErrorMessage(const char* name, int priority) : vlUiGroup(name, priority) {}

vlFeNetErrorMessage::~vlFeNetErrorMessage() = default;

bool vlFeNetErrorMessage::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeNetErrorMessage") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeNetErrorMessage::BuildContents()
{
    vlUiGroup::BuildContents();
    m_box = new vlFeMsgBox("NetErrorMsgBox", -100);
    m_box->AddEventHandlerForElement(this, vlFeMsgBox::kAnswered, &uiWidget::StandardHandler);
}

void vlFeNetErrorMessage::UnbuildContents()
{
    vlFeDestroyParts(m_box);
    vlUiGroup::UnbuildContents();
}

void vlFeNetErrorMessage::OnEnter()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    // Any reason other than a duplicate logon, or a missing hub, counts as a lost connection.
    m_kind = hub && hub->GetNetErrorReason() == vlFeHUB::kDuplicateLogon ? kDuplicateLogon : kConnectionLost;
    if (!m_box)
        return;
    m_box->ShowMessage(m_kind == kDuplicateLogon ? "IO_Duplicate_Logon" : "IO_Connection_Lost", "IO_OK", 0);
    m_box->OnEnter();
}

bool vlFeNetErrorMessage::IsTransitioning() { return m_box && m_box->IsTransitioning(); }

void vlFeNetErrorMessage::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData*)
{
    // The sender is compared as well, so that the answer to another message box cannot close this
    // popup.
    if (id != vlFeMsgBox::kAnswered || !m_box || sender != m_box.Get())
        return;
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestBack();
}

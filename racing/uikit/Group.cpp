/*
 * Gives front-end screens their accept and back input, its sounds and the save-game label.
 * BuildContents makes the input disabled, SetInputActive opens it, and its key events come back
 * through HandleEvent, which plays a sound if the screen's hooks agree. Update refreshes the label
 * and may feed an accept into that same path.
 */
#include "racing/uikit/Group.h"

#include <cstdio>
#include <cstring>

#include "racing/uikit/frame/Perimeter.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/snd_control/controls/VolumeGroup.h"
#include "racing/zel/src/ui/Base.h"

sndControl* vlUiPauseSound(const char* name)
{
    auto* control = new sndControl(name);
    if (sndVolumeGroup* pause = sndVolumeGroup::Find("Pause"))
        control->SetVolumeGroup(pause);
    return control;
}

void vlUiReplay(sndControl* control)
{
    if (!control)
        return;
    control->Stop();
    control->Play();
}

vlUiGroup::vlUiGroup(const char* name, int priority, uiMaster* parent)
    : uiGroup(name, priority, parent), m_accept(vlUiPauseSound("ui:accept")), m_back(vlUiPauseSound("ui:x_button"))
{
    SetEnabled(false);
}

vlUiGroup::~vlUiGroup()
{
    m_input.Reset();
    delete m_accept;
    delete m_back;
}

bool vlUiGroup::IsA(const char* name) const { return std::strcmp(name, "vlUiGroup") == 0 || uiGroup::IsA(name); }

uiWidget* vlUiGroup::FindVariable(const char* name)
{
    const uiBase* root = uiBase::GetCurrent();
    return root ? root->FindChild(name, "uiVariable") : nullptr;
}

void vlUiGroup::BuildContents()
{
    char name[160];
    // A group named "Main" gets the input "Main_Input"; longer names are cut to fit the buffer.
    std::snprintf(name, sizeof name, "%s_%s", GetName(), "Input");
    m_input = new uiInput(name);
    m_input->SetEnabled(false);
    m_input->AddEventHandlerForElement(this, uiEvent::kKeyAccept, &uiWidget::StandardHandler);
    m_input->AddEventHandlerForElement(this, uiEvent::kKeyBack, &uiWidget::StandardHandler);
}

void vlUiGroup::UnbuildContents() { m_input.Reset(); }

void vlUiGroup::SetInputActive(bool on)
{
    if (!m_input)
        return;
    m_input->SetEnabled(on);
    if (on)
        m_input->Flush();
}

void vlUiGroup::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData*)
{
    // The null test is needed: before the build the input is null as well, and a null sender would
    // match it.
    if (!sender || sender != m_input.Get() || !CanTakeInput())
        return;
    if (id == uiEvent::kKeyAccept && WantsAcceptSound())
        vlUiReplay(m_accept);
    else if (id == uiEvent::kKeyBack && WantsBackSound())
        vlUiReplay(m_back);
}

void vlUiGroup::UpdateSaveIndicator()
{
    const uiBase* root = uiBase::GetCurrent();
    auto* perimeter = root ? root->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter") : nullptr;
    if (!perimeter)
        return;
    // With the indicator off the label is blanked on every update, not merely left alone.
    if (!m_saveIndicator) {
        perimeter->SetButton(4, "", false, nullptr, 0, &uiWidget::StandardHandler);
        return;
    }
    const vlMemCard* card = vlMemCard::GetInstance();
    const char*      save = card ? card->GetCurrentSaveName() : nullptr;
    // A save name is shown as plain text, while the fallback is a string-table key.
    if (save && *save)
        perimeter->SetButton(4, save, false, nullptr, 0, &uiWidget::StandardHandler);
    else
        perimeter->SetButton(4, "IO_NoSavegameActive", true, nullptr, 0, &uiWidget::StandardHandler);
}

void vlUiGroup::Update()
{
    uiGroup::Update();
    if (!IsEnabled())
        return;
    UpdateSaveIndicator();
    // Calls the virtual HandleEvent with the group's own input as sender, so overrides see it as a
    // real key press and the sender test passes.
    if ((argIsSet("autoprogressfe") || argIsSet("cyclegamefe")) && CanTakeInput() && m_input && m_input->IsEnabled())
        HandleEvent(m_input.Get(), uiEvent::kKeyAccept, nullptr);
}

/*
 * Gives an element its own master and passes update, drawing, tune and language calls on to it.
 * Build makes that master current while the subclass creates its contents, then builds them and
 * runs the activation hook; Destroy unbuilds the contents before the master goes. EnableAfter sets
 * m_hookPending, which uiGroup::SetEnabled uses up on the next change from disabled to enabled.
 */
#include "racing/zel/src/ui/Group.h"

#include <cstdio>
#include <cstring>

#include "racing/zel/src/ui/Base.h"

uiGroupBase::uiGroupBase(const char* name, int priority, uiMaster* parent) : uiWidget(name, parent, true, true)
{
    char masterName[160];
    std::snprintf(masterName, sizeof masterName, "%s%s", GetName(), "-Master");
    m_master = CreateMaster(masterName, nullptr, false);
    m_master->EnableTune(false);
    AttachToParent(priority);
    EnableTune(true);
    SetTuneInMaster(true);
}

uiGroupBase::~uiGroupBase()
{
    // The contents hold their master as parent: destroying it breaks that ring when the group
    // goes without an explicit Destroy.
    if (m_master)
        m_master->Destroy();
}

uiMaster* uiGroupBase::CreateMaster(const char* name, uiMaster* parent, bool attach)
{
    return new uiMaster(name, parent, attach);
}

bool uiGroupBase::IsA(const char* name) const { return std::strcmp(name, "uiGroupBase") == 0 || uiWidget::IsA(name); }

void uiGroupBase::Destroy()
{
    uiHold self(this);
    if (m_built) {
        // Cleared before the call, so a Destroy made from inside UnbuildContents does not unbuild
        // twice.
        m_built = false;
        UnbuildContents();
    }
    if (m_master)
        m_master->Destroy();
    uiWidget::Destroy();
}

void uiGroupBase::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (id == uiEvent::kActivateGroup) {
        if (IsEnabled())
            OnActivated();
        return;
    }
    if (id == uiEvent::kActivateGroupNext) {
        EnableAfter(1);
        return;
    }
    uiWidget::HandleEvent(sender, id, payload);
}

void uiGroupBase::EnableAfter(int updates)
{
    SetEnableDelay(updates);
    m_hookPending = true;
}

void uiGroupBase::Update()
{
    uiWidget::Update();
    if (IsEnabled() && m_master)
        m_master->Update();
}

void uiGroupBase::DoRendering()
{
    if (IsEnabled() && m_master)
        m_master->RefreshIfPending();
}

void uiGroupBase::Build()
{
    uiBase* root = uiBase::GetCurrent();
    // Pushed only around BuildContents; the contents' own Build runs after the pop, so a nested
    // group pushes its master onto a restored stack.
    if (root)
        root->PushMaster(m_master.Get());
    BuildContents();
    m_built = true;
    if (root)
        root->PopMaster();
    m_master->Build();
    OnActivated();
}

void uiGroupBase::LoadTune()
{
    uiWidget::LoadTune();
    m_master->LoadTune();
}

void uiGroupBase::TuneLoaded() { m_master->TuneLoaded(); }

void uiGroupBase::LanguageChanged(int flag) { m_master->LanguageChanged(flag); }

void uiGroupBase::RegisterTuneFields(datParser& parser) { m_master->RegisterTuneFields(parser); }

void uiGroup::SetEnabled(bool on)
{
    const bool was = IsEnabled();
    uiGroupBase::SetEnabled(on);
    // Checked after the base call, so the hook runs only on a real change to enabled; enabling a
    // group that is already on leaves it pending. The flag drops first, so OnActivated may arm it
    // again.
    if (on && !was && IsEnabled() && m_hookPending) {
        m_hookPending = false;
        OnActivated();
    }
}

bool uiGroup::IsA(const char* name) const { return std::strcmp(name, "uiGroup") == 0 || uiGroupBase::IsA(name); }

#pragma once
// uiGroupBase and uiGroup: an element that owns a private master and builds its contents into
// it. A group is one child of its parent master (updated and drawn as one), keeps its contents'
// tune fields in its own tune file, and builds and unbuilds its contents on request. The
// activation hook runs after Build and, armed by EnableAfter or 0xA0001F54, when a uiGroup is
// enabled again.
//
// Contract: main thread only. Subclasses implement BuildContents and UnbuildContents; every
// element BuildContents makes without an explicit parent joins the group's master.

#include "racing/zel/src/ui/Master.h"

class uiGroupBase : public uiWidget {
public:
    uiGroupBase(const char* name, int priority, uiMaster* parent = nullptr);
    ~uiGroupBase() override;

    void Destroy() override;
    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void Update() override;
    void DoRendering() override;
    void Build() override;
    void LoadTune() override;
    void TuneLoaded() override;
    void LanguageChanged(int flag) override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "uiGroupBase"; }
    bool        IsA(const char* name) const override;
    virtual void EnableAfter(int updates);
    virtual void BuildContents() = 0;
    virtual void UnbuildContents() = 0;
    virtual void OnActivated() {}
    virtual uiMaster* CreateMaster(const char* name, uiMaster* parent, bool attach);

    uiMaster* GetMaster() const { return m_master.Get(); }
    bool      IsBuilt() const { return m_built; }

protected:
    bool m_hookPending = false;

private:
    uiRef<uiMaster> m_master;
    bool            m_built = false;
};

class uiGroup : public uiGroupBase {
public:
    using uiGroupBase::uiGroupBase;

    void SetEnabled(bool on) override;
    const char* GetClassName() const override { return "uiGroup"; }
    bool        IsA(const char* name) const override;
};

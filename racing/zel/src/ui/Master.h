#pragma once
// uiMaster: the element that owns elements. Its registered list (in registration order) owns
// them and drives build, tune loading and language changes; its child list (descending
// priority, the latest among equals first) drives update and drawing.
//
// Contract: main thread only. Children and registered elements may be added, removed or torn
// down by the calls a walk makes; a walk goes on after the element it last called and never
// touches a freed one.

#include <cstdint>
#include <vector>

#include "racing/zel/src/ui/Widget.h"

class uiMaster : public uiWidget {
public:
    uiMaster(const char* name, uiMaster* parent, bool attach);
    ~uiMaster() override;

    void Destroy() override;
    void Update() override;
    void DoRendering() override;
    void Build() override;
    void LoadTune() override;
    void TuneLoaded() override;
    void LanguageChanged(int flag) override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "uiMaster"; }
    bool        IsA(const char* name) const override;
    virtual void PushAsCurrent();
    virtual void PopCurrent();

    void AddChild(uiWidget* element, int priority);
    void RemoveChild(uiWidget* element);
    // The references taken: the list's one and the root's map entries.
    int  Register(uiWidget* element);
    int  Unregister(uiWidget* element);

    int       GetChildCount() const { return static_cast<int>(m_children.size()); }
    uiWidget* GetChild(int i) const { return m_children[i].element.Get(); }
    int       GetRegisteredCount() const { return static_cast<int>(m_registered.size()); }
    uiWidget* GetRegistered(int i) const { return m_registered[i].Get(); }
    void      SetDrawChildren(bool on) { m_drawChildren = on; }

private:
    struct Child {
        std::int32_t    priority;
        uiRef<uiWidget> element;
    };
    // Calls fn on every child in order, surviving changes to the list made by the calls.
    template <class Fn> void ForEachChild(Fn fn);
    template <class Fn> void ForEachRegistered(Fn fn);

    std::vector<Child>           m_children;
    std::vector<uiRef<uiWidget>> m_registered;
    std::uint32_t                m_childVersion = 0;
    std::uint32_t                m_registeredVersion = 0;
    std::uint64_t                m_frameSeen = 0;
    bool                         m_drawChildren = true;
};

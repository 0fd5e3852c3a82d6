#pragma once
// vlFeNetCustomSettings ("NetworkSettings", the hub's eNetworkSettings): the search filters of an
// internet join as one form of rows (city, race type, for career races in the first city its
// hookman and that hookman's race, allowed cars, teams, weather, time of day, power-ups), each
// writing one of the hub's filter variables (-1 "any"; car set 0 all). Accept opens quick match
// when joining by quick match ("InternetRoleVar" 4), else host select, which search with them.
// With race selection ("RaceVar") 4 the form ends at the time of day; else it goes on to the
// power-ups.
//
// Contract: main thread only; built once by the hub. At most eleven hookmen of the first city.

#include <cstdint>
#include <memory>

#include "racing/uikit/Group.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/frontend/hub/FrontEndScreens.h"

class vlFeNetCustomSettings : public vlUiGroup, public vlFeSyncHooks {
public:
    using Group = vlUiFlowControl::SelectionGroup;
    static constexpr int kHookmen = 11;

    vlFeNetCustomSettings(const char* name, int priority);
    ~vlFeNetCustomSettings() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    const char* GetClassName() const override { return "vlFeNetCustomSettings"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override;

    void SyncWithSettings() override;
    void RefreshLocks();

    struct Rows;
    Rows*            GetRows() const { return m_rows.get(); }
    vlUiFlowControl* GetFlow() const;

private:
    void   CreateMenus();
    void   CreateHookmanRaceGroup(int slot, int city, int hookman, int order, std::uint32_t imageSet);
    void   UpdateDescriptionTexts();

    static Group* RaceTypeNext(void* self, Group* group, int entry);
    static Group* HookmanNext(void* self, Group* group, int entry);
    static Group* TimeOfDayNext(void* self, Group* group, int entry);

    std::unique_ptr<Rows> m_rows;
};

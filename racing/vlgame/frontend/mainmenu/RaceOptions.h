#pragma once
// vlFeRaceOptions ("RaceOptions", hub screen eRaceOptions): the custom settings of an arcade
// race or a hosted network game as one form of rows (weather, time of day, traffic,
// pedestrians, power-ups, AI opponents, cops; battle settings, teams and CPU players; allowed
// cars). Each row writes a selection variable that the hub turns into the race configuration.
// The main menu prepares the screen for the race being set up (PrepareForRace): defaults from
// the city data, locks by the number of players and the race's kind, the path's first row.
// Accept starts the race, or opens the wait for players; a private internet game asks for a
// password first.
//
// Contract: main thread only. Built once by the hub. A race context naming a race outside the
// city's table is refused with a report.

#include <cstdint>
#include <memory>

#include "racing/uikit/Group.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/frontend/hub/FrontEndScreens.h"

class vlFeRaceOptions : public vlUiGroup, public vlFeVehicleLockHooks {
public:
    using Group = vlUiFlowControl::SelectionGroup;
    enum State { kForm, kPassword };

    struct RaceContext {
        bool         isNetwork = false;
        bool         isLan = false;
        std::int32_t raceType = 4;
        std::int32_t numPlayers = 1;
        std::int32_t city = 0;
        std::int32_t race = -1;
        std::int32_t raceEditorSlot = -1;
    };

    vlFeRaceOptions(const char* name, int priority);
    ~vlFeRaceOptions() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    const char* GetClassName() const override { return "vlFeRaceOptions"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override;

    // Reads and applies the race being set up; false (with a report) when the city data does
    // not hold its race, and the screen is then not to be opened.
    bool PrepareForRace();
    void ReadRaceContext();
    void ApplyRaceContext();
    void RefreshVehicleLocks() override;
    void UpdateDescriptionTexts();
    // Locks the car sets of an allowed-cars row that do not hold player 1's vehicle.
    static void LockCarSetsByVehicle(Group* row);

    const RaceContext& GetRaceContext() const { return m_context; }
    int                GetState() const { return m_state; }
    vlUiFlowControl*   GetFlow() const;

    struct Rows;
    Rows* GetRows() const { return m_rows.get(); }

private:
    void   CreateMenus(vlUiFlowControl* flow);
    void   CreateVehicleGroups(int order);
    void   AddVehicleItem(int vehicle, const char* textKey, const char* icon, bool locked, const char* prefixKey, Group* row);
    void   Accept();
    void   PasswordFinished(bool accepted);
    bool   IsInternet() const { return m_context.isNetwork && !m_context.isLan; }

    static Group* SettingsNext(void* self, Group* group, int entry);
    static Group* TimeOfDayNext(void* self, Group* group, int entry);
    static Group* PedestriansNext(void* self, Group* group, int entry);
    static Group* PowerUpsNext(void* self, Group* group, int entry);
    static Group* AIOpponentsNext(void* self, Group* group, int entry);
    static Group* TimeLimitNext(void* self, Group* group, int entry);
    static Group* HeavyNext(void* self, Group* group, int entry);
    static Group* TeamModeNext(void* self, Group* group, int entry);
    static Group* VehiclesPerTeamNext(void* self, Group* group, int entry);
    static Group* CpuPlayersNext(void* self, Group* group, int entry);
    static Group* CpuVehicle1Next(void* self, Group* group, int entry);

    std::unique_ptr<Rows> m_rows;
    RaceContext           m_context;
    bool                  m_rebuildPending = true;
    int                   m_state = kForm;
};

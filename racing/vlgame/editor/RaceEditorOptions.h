#pragma once
// vlRaceEditorOptions: the race editor's option menus, a chain of selection groups on the kit's
// flow control. The top group leads to the race options (time of day, weather, checkpoint order,
// laps, timer, pedestrians, traffic) or to the opponent options (how many, then their cars, or
// only a message while a checkpoint stands on a player-only point); a separate group offers the
// car of the test race and one the city's fifteen race slots by their names. Locked cars are
// offered but disabled.
//
// The editor's race settings mirror the menus: Show selects in every group the item of the
// settings, CopySelection takes the selection of the group on screen back into them.
//
// Contract: main thread only. Item texts come from the string table loaded when the groups are
// made.

#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/ui/Ref.h"

// The race settings the editor keeps beside the menus.
struct vlRaceEditorSettings {
    int timeOfDay = 1, weather = 0, timer = 0, raceType = 7, opponents = 0, laps = 1;
    int carA = 0, carB = 0, pedestrians = 0, traffic = 0;
};

class vlRaceEditorOptions {
public:
    enum Group : int {
        kTop, kTimeOfDay, kWeather, kOrder, kLaps, kTimer, kPedestrians, kTraffic, kOpponents, kPlayerOnly, kCarA,
        kCarB, kVehicles, kRaceSlots, kGroups
    };
    static constexpr int kOrdered = 7, kUnordered = 4;

    // `isUnlocked` answers whether the player may drive car `index` (0..31).
    explicit vlRaceEditorOptions(bool (*isUnlocked)(int car));

    // While a checkpoint stands on a player-only point the opponent options show only a message.
    void SetPlayerOnly(bool on) { m_playerOnly = on; }
    // Back to the top group.
    void Restart();
    // One step of the flow (vlUiFlowControl::Direction); choosing the checkpoint order locks or
    // unlocks the laps.
    void Move(int direction);
    // The group on screen, kGroups when there is none.
    int CurrentGroup() const;
    vlUiFlowControl::SelectionGroup& Get(Group group) { return *m_groups[group].Get(); }
    // Selects in every group the item of `settings` (a car of 32 or more shows as car 0).
    void Show(const vlRaceEditorSettings& settings);
    // Copies the selection of the group on screen into its setting; nothing while no group is
    // current. Answers whether the number of opponents changed.
    bool CopySelection(vlRaceEditorSettings& settings);
    // The test race's car: the selected vehicle, -1 while that car is locked.
    int TestCar();
    // The flow whose one group offers the test race's car: what the car view shows. Its path
    // follows every change of the selected car.
    vlUiFlowControl* CarFlow() { return m_carFlow.Get(); }
    void SelectTestCar(int car);
    // The next (1) or previous (-1) car of the table, wrapping.
    void StepTestCar(int delta);
    // The race slots: item i (value i) is slot i of the city, shown by its race's name.
    void SetRaceSlotName(int item, const char* name);
    void SelectRaceSlot(int item);
    void StepRaceSlot(int delta);
    int  RaceSlotItem() const { return m_groups[kRaceSlots]->GetSelectedIndex(); }

private:
    static vlUiFlowControl::SelectionGroup* OpponentOptions(void* options, vlUiFlowControl::SelectionGroup*, int);
    static vlUiFlowControl::SelectionGroup* AfterOrder(void* options, vlUiFlowControl::SelectionGroup* group, int entry);
    static vlUiFlowControl::SelectionGroup* AfterOpponents(void* options, vlUiFlowControl::SelectionGroup* group,
                                                           int entry);
    static void Step(vlUiFlowControl::SelectionGroup& group, int delta);
    void AddCars(Group group, const char* prefixKey, vlUiFlowControl::SelectionGroup* successor,
                 bool (*isUnlocked)(int car));
    void LockLaps(bool unordered);

    uiRef<vlUiFlowControl>                 m_flow;
    uiRef<vlUiFlowControl>                 m_carFlow;
    uiRef<vlUiFlowControl::SelectionGroup> m_groups[kGroups];
    bool                                   m_playerOnly = false;
};

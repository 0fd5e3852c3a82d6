#pragma once
// CEntityBehaviorIdle
//
// Keeps an animated entity idle for "Num Seconds": it plays "Idle" and, when the model has
// "Fidget Settings", one fidget sequence every so often (the next one starts between 75 % and
// 100 % of the average time after the previous ended), then goes back to "Idle" at frame 0.
// "Override Fidget Options" replaces the model's settings; "Current Fidget Data" is made on
// first use and owned, like the override.
//
// Contract: a model without an "Idle" sequence ends the behaviour at Begin; a model without
// fidget settings or fidget sequences plays only "Idle"; a chosen fidget the model lacks leaves
// the sequence unchanged. Update with no entity only counts the time. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/world/behaviors/EntityBehaviorWait.h"

class CFidgetData;
class CFidgetSettings;

class CEntityBehaviorIdle : public CEntityBehaviorWait {
    DECLARE_CLASS_INFO(CEntityBehaviorIdle)

public:
    ~CEntityBehaviorIdle() override { DestroyOwnFields(); }

    void ResetToDefaults() override;
    void OnLoaded(CLoadContext* context) override;

    bool Begin(CEntityAnimated* entity) override;
    bool Update(float timeStep, CEntityAnimated* entity) override;

    // "Idle", or the fidget chosen for the fidget in progress.
    CStr GetSequenceToPlay(const CEntityAnimated& entity);
    // Ends any fidget and sets the time until the next one.
    void ScheduleNextFidget(const CEntityAnimated& entity);

    bool  IsFidgeting() const { return m_bFidgeting; }
    float GetTimeUntilNextFidget() const { return m_fTimeUntilNextFidget; }
    // Takes ownership; null returns to the model's settings.
    void  SetOverrideFidgetOptions(CFidgetSettings* settings);

private:
    // The override, else the model's settings; null when the model has none.
    const CFidgetSettings* SettingsInUse(const CEntityAnimated& entity) const;

    CStr             m_ChosenFidget;
    bool             m_bFidgeting = false;              // "Debug/Fidgeting"
    float            m_fTimeUntilNextFidget = 0.0f;     // "Debug/Time Until Next Fidget"
    CFidgetSettings* m_pOverrideFidgetOptions = nullptr;  // "Override Fidget Options", owned
    CFidgetData*     m_pCurrentFidgetData = nullptr;      // "Current Fidget Data", owned
};

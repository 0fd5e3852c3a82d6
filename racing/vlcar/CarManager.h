#pragma once
// vlCarManager: the game's vehicle manager, the one engine manager (vehAutoMgr::GetInstance)
// while it exists. Besides the engine's per-part lists it keeps the cars' render models, sounds
// and damage parts, and updates them after the engine's passes, in that order. The game resets
// each car itself, so ResetAll does nothing.
//
// Add refuses a car the lists have no room for (as the engine's Add does), so a 20th car of a
// 19-car manager is never listed. It owns its lists, never the cars. Main thread only; nothing
// allocates after Create.

#include "racing/zel/src/vehicle/AutoMgr.h"

class vlCarAudio;
class vlCarDamage;
class vlCarModel;

class vlCarManager : public vehAutoMgr {
public:
    static constexpr int kGameCapacity = 19;

    // Makes the manager and makes it the global one.
    static vlCarManager* Create(int capacity);
    static void          Destroy();
    // The global engine manager when it is the game's, else null.
    static vlCarManager* GetInstance();

    explicit vlCarManager(int capacity);
    ~vlCarManager() override;

    bool Add(vehAuto& vehicle) override;
    void Remove(vehAuto& vehicle) override;
    void ResetAll() override {}
    void UpdateAll() override;

    const vehPartList<vlCarModel>&  Models() const { return m_models; }
    const vehPartList<vlCarAudio>&  Audios() const { return m_audios; }
    const vehPartList<vlCarDamage>& Damages() const { return m_damages; }

private:
    vehPartList<vlCarDamage> m_damages;
    vehPartList<vlCarAudio>  m_audios;
    vehPartList<vlCarModel>  m_models;
};

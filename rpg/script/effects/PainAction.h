#pragma once
// CPainAction
//
// Hurts the destructable entities its "Target" names (default "$Instigator"): each plays "Sound"
// and takes "Hit Points" of damage of "Damage Type" (default "Unavoidable") from the instigator.
// Other parts are left alone. A damage type that the damage-type list does not hold (a list
// without "Unavoidable" leaves the default unset) refuses the pain with a script report rather
// than hurting with a made-up type. Door closing damage and blasts make one with the constructor.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CPainAction : public CAction {
    DECLARE_CLASS_INFO(CPainAction)

public:
    CPainAction() = default;
    // With its defaults, then the values given; no sound.
    CPainAction(float hitPoints, const char* target, std::uint32_t damageType);
    ~CPainAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    float         GetHitPoints() const { return m_fHitPoints; }
    void          SetHitPoints(float hitPoints) { m_fHitPoints = hitPoints; }
    std::uint32_t GetDamageType() const { return m_nDamageType; }
    void          SetDamageType(std::uint32_t index) { m_nDamageType = index; }
    const CStr&   GetTarget() const { return m_target; }
    void          SetTarget(const char* target) { m_target = target; }

    // The damage-type list's "Unavoidable" entry; kNoIndex when the list lacks it.
    static std::uint32_t FindUnavoidableType();
    // True for an index of the damage-type list; else reports that `what` is refused.
    static bool CheckDamageType(std::uint32_t index, const char* what);

private:
    float         m_fHitPoints = 1.0f;  // "Hit Points"
    std::uint32_t m_nSound = 0;         // "Sound", 0 for none
    CStr          m_target;             // "Target"
    std::uint32_t m_nDamageType = 0;    // "Damage Type"
};

#pragma once
// CPainAction (least form)
//
// The action that hurts a destructable entity belongs to the scripting subsystem's actions.
// Blasts need only to make one with its "Hit Points", "Damage Type" (an index into the damage
// type definition list, default "Unavoidable") and "Target" (default "$Instigator") and to queue
// a copy of it; this least form offers those properties and nothing else (running it does
// nothing yet). The scripting subsystem completes this class ("Sound", hurting its targets).

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CPainAction : public CAction {
    DECLARE_CLASS_INFO(CPainAction)

public:
    ~CPainAction() override { DestroyOwnFields(); }

    float         GetHitPoints() const { return m_fHitPoints; }
    void          SetHitPoints(float hitPoints) { m_fHitPoints = hitPoints; }
    std::uint32_t GetDamageType() const { return m_nDamageType; }
    void          SetDamageType(std::uint32_t index) { m_nDamageType = index; }
    const CStr&   GetTarget() const { return m_target; }
    void          SetTarget(const char* target) { m_target = target; }

private:
    float         m_fHitPoints = 0.0f;  // "Hit Points"
    std::uint32_t m_nDamageType = 0;    // "Damage Type"
    CStr          m_target;             // "Target"
};

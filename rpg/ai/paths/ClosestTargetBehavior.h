#pragma once
// CEntityBehaviorStateSetClosestTarget: a behaviour whose Begin sets the entity's target to the
// nearest part within "Max Distance" that is Active and carries the required flags, belongs to
// one of "Target/Valid Targets" (or bears "Target/Name To Target"), lies within the "Vision
// Cone" around the entity's facing and is not in the exclusion list; nothing found clears the
// target. A monster's senses.

#include "rpg/world/behaviors/EntityBehavior.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CObjectList;

class CEntityBehaviorStateSetClosestTarget : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorStateSetClosestTarget)

public:
    ~CEntityBehaviorStateSetClosestTarget() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;  // true when the entity has a target afterwards
    bool Update(float, CEntityAnimated*) override { return false; }
    void DrawDebug(CEntityAnimated* entity, CFrameInterface* frame) override;

    float GetVisionConeRadians() const;

    const CObjectList* m_pExclusions = nullptr;   // borrowed
    std::int32_t       m_nMaxDistance = 0;        // "Max Distance"
    float              m_fVisionCone = 360.0f;    // "Vision Cone", degrees
    std::uint32_t      m_nValidTargets = 0;       // "Target/Valid Targets"
    std::uint32_t      m_nRequiredFlags = 0;      // "Target/Must Be Collideable", "Target/Must Have HPs"
    CStr               m_NameToTarget;            // "Target/Name To Target"
};

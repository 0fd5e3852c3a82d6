/*
 * Picks an entity's target with a single nearest-part search. The work happens in Begin, which
 * turns the distance, cone, name, category and flag settings into one query and stores the answer
 * on the entity; Update adds nothing and returns false. DrawDebug outlines the searched area from
 * the same distance and cone, and both methods take the angle from GetVisionConeRadians, so they
 * agree on its unit.
 */
#include "rpg/ai/paths/ClosestTargetBehavior.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// Slightly under 2 pi, so that a 360 degree cone still passes the comparison after rounding: 360 *
// 0.017453292 gives about 6.283185.
constexpr float kFullTurn = 6.283011f;        // a cone this wide is a full circle
constexpr float kDebugAspect = 0.7127659f;

}  // namespace

IMPLEMENT_CLASS_INFO(CEntityBehaviorStateSetClosestTarget, CEntityBehavior, 5.0f)

void CEntityBehaviorStateSetClosestTarget::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorStateSetClosestTarget;
    using namespace LayerPartFlags;
    info.AddProperty(new CIntProperty("Max Distance", MemberOffset(&C::m_nMaxDistance), 4, 1, 300, nullptr, 0, 0));
    info.AddProperty(new CFloatProperty("Vision Cone", "Degrees", MemberOffset(&C::m_fVisionCone), 4, 1, 360.0f,
                                        nullptr, 1.0f, 360.0f));
    info.AddProperty(new CStringProperty("Target/Name To Target", MemberOffset(&C::m_NameToTarget), sizeof(CStr), 1,
                                         "", nullptr));
    // This property and the next share the m_nRequiredFlags word, each with its own mask.
    info.AddProperty(new CBitFlagProperty("Target/Must Be Collideable", MemberOffset(&C::m_nRequiredFlags), 4, 1,
                                          kCollideable, true, nullptr));
    info.AddProperty(new CBitFlagProperty("Target/Must Have HPs", MemberOffset(&C::m_nRequiredFlags), 4, 1,
                                          kHasHitPoints, true, nullptr));
    info.AddProperty(new CFlagsProperty("Target/Valid Targets", MemberOffset(&C::m_nValidTargets), 4, 1,
                                        &GetCategoryDefinitions(), "Player", nullptr));
}

float CEntityBehaviorStateSetClosestTarget::GetVisionConeRadians() const { return m_fVisionCone * kDegreesToRadians; }

bool CEntityBehaviorStateSetClosestTarget::Begin(CEntityAnimated* entity)
{
    if (!entity) return false;
    const float halfCone = GetVisionConeRadians() * 0.5f;
    // The search takes the half angle: a 90 degree cone passes about 0.785. kActive is added here,
    // so it is required whatever the properties say.
    CLayerPart* found =
        entity->FindNearestPart(static_cast<float>(m_nMaxDistance), m_nRequiredFlags | LayerPartFlags::kActive, 0,
                                m_NameToTarget.GetCString(), m_nValidTargets, halfCone, m_pExclusions);
    // A null result is stored too, so an old target does not outlive a failed search.
    entity->SetTarget(found);
    return entity->GetTarget() != nullptr;
}

void CEntityBehaviorStateSetClosestTarget::DrawDebug(CEntityAnimated* entity, CFrameInterface* frame)
{
    if (!entity || !frame) return;
    static const CColor color(255, 100, 25, 255);
    const FloatPoint    centre = entity->GetMapPosition();
    const float         radius = static_cast<float>(m_nMaxDistance);
    const float         cone = GetVisionConeRadians();
    if (cone >= kFullTurn) {
        CAIBase::DrawDebugEllipse(*frame, centre, radius, kDebugAspect, color);
        return;
    }
    const float facing = entity->GetFacingAngle();
    CAIBase::DrawDebugPie(*frame, centre, radius, kDebugAspect, color, facing - cone * 0.5f, facing + cone * 0.5f);
}

/*
 * Drives a timed warp by lending the effect to an entity and moving two values, visibility and
 * distortion strength, along piecewise linear ramps. Begin attaches the effect and clears the
 * Stationary flag, each Update advances the clock, and the Update that finds the time used up
 * undoes both. DetachEffect is the one way back, shared by Begin, Update and the destructor.
 */
#include "rpg/session/EntityBehaviorWarpEffect.h"

#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/FloatProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/world/entities/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/render/WarpEffect.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kWarpRatio = 0;  // the entity's visibility ratio that warps drive

}  // namespace

IMPLEMENT_CLASS_INFO(CEntityBehaviorWarpEffect, CRenderEffectBehavior, 2.0f)

void CEntityBehaviorWarpEffect::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorWarpEffect;
    info.AddProperty(new CBoolProperty("Warp In", MemberOffset(&C::m_bWarpIn), 1, 1, true, nullptr));
    info.AddProperty(new CFloatProperty("Warp Time", MemberOffset(&C::m_fWarpTime), 4, 1, 1.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CObjectPointerProperty("Warp Effect", MemberOffset(&C::m_pWarpEffect), sizeof(CObject*), 1,
                                                CWarpEffect::GetStaticClassInfo(), CSimpleWarpEffect::GetStaticClassInfo(),
                                                nullptr));
    info.AddProperty(new CFloatProperty("Cur Warp Time", MemberOffset(&C::m_fCurWarpTime), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Debug/Was Stationary", MemberOffset(&C::m_bWasStationary), 1, 0, false, nullptr));
}

CEntityBehaviorWarpEffect::~CEntityBehaviorWarpEffect()
{
    // Must come before the fields are destroyed: it takes the effect back from a living entity, or
    // forgets it if the entity has already deleted it.
    DetachEffect();
    DestroyOwnFields();
}

CRenderEffect* CEntityBehaviorWarpEffect::GetRenderEffect() { return dynamic_cast<CRenderEffect*>(m_pWarpEffect); }

void CEntityBehaviorWarpEffect::DetachEffect()
{
    if (!m_bAttached) return;
    if (auto* entity = dynamic_cast<CEntityBase*>(m_Entity.Get())) entity->RemoveRenderEffect(GetRenderEffect());
    else m_pWarpEffect = nullptr;  // the entity ended first, and its effect list deleted the effect
    m_Entity.Reset();
    m_bAttached = false;
}

bool CEntityBehaviorWarpEffect::Begin(CEntityAnimated* entity)
{
    if (!entity) return false;
    // Read before the flag is cleared, since Update restores it from this value at the end.
    m_bWasStationary = entity->HasFlags(LayerPartFlags::kStationary);
    entity->RemoveFlags(LayerPartFlags::kStationary);
    // A Begin during a running warp first takes the effect off the earlier entity, so it never
    // sits in two lists.
    DetachEffect();
    if (CRenderEffect* effect = GetRenderEffect()) {
        entity->AddRenderEffect(effect);
        m_Entity.Set(entity);
        m_bAttached = true;
    }
    return true;
}

bool CEntityBehaviorWarpEffect::Update(float timeStep, CEntityAnimated* entity)
{
    if (!entity) return false;
    // Tested before the clock advances, so the step that reaches the end still shows t = 1 and the
    // next update finishes. With a time of 1 and steps of 0.5, the third update returns false.
    if (!(m_fCurWarpTime < m_fWarpTime)) {
        entity->SetFadeFactor(kWarpRatio, m_bWarpIn ? 1.0f : 0.0f);
        DetachEffect();
        if (m_bWasStationary) entity->AddFlags(LayerPartFlags::kStationary);
        return false;
    }
    m_fCurWarpTime += timeStep;
    const float t = std::min(m_fCurWarpTime / m_fWarpTime, 1.0f);
    float ratio = 1.0f, strength = 1.0f;
    if (m_bWarpIn) {
        // Warp in: t = 1/6 gives ratio 0.5 at full strength; t = 0.5 gives ratio 1 and strength
        // 0.75, which falls to 0 at t = 1.
        ratio = t < 1.0f / 3.0f ? 3.0f * t : 1.0f;
        strength = t <= 1.0f / 3.0f ? 1.0f : 1.0f - (t - 1.0f / 3.0f) * 1.5f;
    } else {
        // Warp out: t = 1/3 gives strength 0.5 at full visibility; t = 5/6 gives full strength and
        // ratio 0.5.
        strength = t < 2.0f / 3.0f ? 1.5f * t : 1.0f;
        ratio = t <= 2.0f / 3.0f ? 1.0f : 1.0f - (t - 2.0f / 3.0f) * 3.0f;
    }
    entity->SetFadeFactor(kWarpRatio, ratio);
    if (auto* warp = dynamic_cast<CWarpEffect*>(m_pWarpEffect)) warp->SetStrength(strength);
    return true;
}

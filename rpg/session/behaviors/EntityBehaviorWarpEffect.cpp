/*
 * Runs a timed warp by driving two values, the entity's visibility ratio and the effect's
 * strength. Begin clears the Stationary flag and attaches a clone of the effect; Update advances
 * the clock and sets both values until the time is used up, then cleans up and returns false. The
 * clone belongs to the entity's list, so the code looks for it there before using it.
 */
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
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
    info.AddProperty(new CPartReferenceProperty("Debug/WhoWereConnectedTo", MemberOffset(&C::m_Entity), 3,
                                                CEntityAnimated::GetStaticClassInfo()));
}

CEntityBehaviorWarpEffect::~CEntityBehaviorWarpEffect()
{
    // Must come first: detaching still needs m_Entity and m_pShownEffect.
    DetachEffect();
    DestroyOwnFields();
}

CRenderEffect* CEntityBehaviorWarpEffect::GetRenderEffect()
{
    if (CRenderEffect* shown = GetShownEffect()) return shown;
    return dynamic_cast<CRenderEffect*>(m_pWarpEffect);
}

CRenderEffect* CEntityBehaviorWarpEffect::GetShownEffect() const
{
    // The list deletes an effect that another of its class replaces: the copy counts only while
    // the entity still holds it (the pointer is compared, never followed, until then).
    const auto* entity = static_cast<const CEntityBase*>(m_Entity.Get());
    if (!m_pShownEffect || !entity) return nullptr;
    for (CRenderEffect* effect = entity->GetFirstRenderEffect(nullptr); effect;
         effect = entity->GetNextRenderEffect(effect, nullptr))
        if (effect == m_pShownEffect) return effect;
    return nullptr;
}

void CEntityBehaviorWarpEffect::DetachEffect()
{
    if (CRenderEffect* shown = GetShownEffect()) static_cast<CEntityBase*>(m_Entity.Get())->DeleteRenderEffect(shown);
    // Cleared even when the copy is already gone, so a repeated call does nothing.
    m_pShownEffect = nullptr;
    m_Entity.Reset();
}

void CEntityBehaviorWarpEffect::AttachEffect(CEntityAnimated* entity)
{
    DetachEffect();
    // Without an effect m_Entity stays reset, so Update's test for reattaching fails and the warp
    // runs on visibility alone.
    if (!m_pWarpEffect) return;
    auto* copy = dynamic_cast<CRenderEffect*>(m_pWarpEffect->Clone(0, 0));
    if (!copy) return;
    entity->AddRenderEffect(copy);
    m_pShownEffect = copy;
    m_Entity.Set(entity);
}

bool CEntityBehaviorWarpEffect::Begin(CEntityAnimated* entity)
{
    if (!entity) return false;
    // Read before the flag is cleared; the other order would lose what the end of the warp
    // restores.
    m_bWasStationary = entity->HasFlags(LayerPartFlags::kStationary);
    entity->RemoveFlags(LayerPartFlags::kStationary);
    AttachEffect(entity);
    return true;
}

bool CEntityBehaviorWarpEffect::Update(float timeStep, CEntityAnimated* entity)
{
    if (!entity) return false;
    // Read from a saved game: the entity it was on is back, its effect list empty.
    if (!m_pShownEffect && m_Entity.Get() == entity) AttachEffect(entity);
    // Tested before the clock moves, so the update that reaches the full time still shows t = 1
    // and returns true, and the next one finishes. The test also keeps a warp time of 0 away from
    // the division below.
    if (!(m_fCurWarpTime < m_fWarpTime)) {
        entity->SetFadeFactor(kWarpRatio, m_bWarpIn ? 1.0f : 0.0f);
        DetachEffect();
        if (m_bWasStationary) entity->AddFlags(LayerPartFlags::kStationary);
        return false;
    }
    m_fCurWarpTime += timeStep;
    // The last step can overshoot: 1.1 seconds of 1.0 is held to 1.
    const float t = std::min(m_fCurWarpTime / m_fWarpTime, 1.0f);
    float ratio = 1.0f, strength = 1.0f;
    if (m_bWarpIn) {
        // At t = 0.2 the ratio is 0.6 and the strength 1; at t = 2/3 the ratio is 1 and the
        // strength 1 - 1/3 * 1.5 = 0.5, reaching 0 at t = 1.
        ratio = t < 1.0f / 3.0f ? 3.0f * t : 1.0f;
        strength = t <= 1.0f / 3.0f ? 1.0f : 1.0f - (t - 1.0f / 3.0f) * 1.5f;
    } else {
        // At t = 1/3 the strength is 0.5 and the ratio 1; at t = 5/6 the strength is 1 and the
        // ratio 1 - 1/6 * 3 = 0.5.
        strength = t < 2.0f / 3.0f ? 1.5f * t : 1.0f;
        ratio = t <= 2.0f / 3.0f ? 1.0f : 1.0f - (t - 2.0f / 3.0f) * 3.0f;
    }
    entity->SetFadeFactor(kWarpRatio, ratio);
    // The behaviour's own effect and the copy on the entity are separate objects, so each is given
    // the strength.
    if (auto* warp = dynamic_cast<CWarpEffect*>(m_pWarpEffect)) warp->SetStrength(strength);
    if (auto* shown = dynamic_cast<CWarpEffect*>(GetShownEffect())) shown->SetStrength(strength);
    return true;
}

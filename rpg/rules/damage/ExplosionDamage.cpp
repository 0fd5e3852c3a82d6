/*
 * Spreads an explosion's damage over the parts around its centre. ApplyExplosionRadialDamage packs
 * the blast's figures into an SBlast and walks the part grid, which hands each part found to
 * HurtPart; that queues a delayed pain action and changes no hit points itself.
 */
#include "rpg/rules/damage/ExplosionDamage.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/effects/PainAction.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/sorting/SortList2D.h"

#include <cmath>
#include <memory>

namespace {

constexpr float kBlastVerticalScale = 1.4029851f;

struct SBlast {
    CActionQueue* queue;
    float         maximum;
    float         falloffPerUnit;
    std::uint32_t damageType;
    CLayerPart*   instigator;
};

void HurtPart(CLayerPart* part, float squaredDistance, void* argument)
{
    if (!part->IsKindOf(CEntityDestructable::GetStaticClassInfo())) return;
    const SBlast& blast = *static_cast<const SBlast*>(argument);
    const float distance = FastSqrt(squaredDistance);

    CPainAction pain;
    // With maximum 100 and radius 200 the falloff is 0.5 per unit, so a part 50 units away takes
    // 75.
    pain.SetHitPoints(blast.maximum - distance * blast.falloffPerUnit);
    pain.SetTarget("$trigger");
    pain.SetDamageType(blast.damageType);
    // The queue needs an action that outlives this call, and pain is a local.
    auto* copy = static_cast<CAction*>(pain.Clone(0, 0));
    // A part 2257 units away is hurt about one second later.
    blast.queue->AddAction(distance * GetBlastSecondsPerUnit() * 5.0f, blast.instigator, part, nullptr, nullptr, copy);
}

}  // namespace

float GetBlastSecondsPerUnit()
{
    // Sound travels 344 m/s, a metre is 3.2808399 feet and a foot 10 map units.
    static const float kSecondsPerUnit = 1.0f / (344.0f * 3.2808399f * 10.0f);
    return kSecondsPerUnit;
}

void ApplyExplosionRadialDamage(CSortList2D& partGrid, CActionQueue& queue, const SFloatPoint& centre,
                                CLayerPart* source, float radius, float maximum, std::uint32_t damageType,
                                CLayerPart* instigator, bool lineOfSight, const CClassInfo* classFilter)
{
    // Written as a negation so that a NaN radius is refused too; it also guards the division
    // below.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(maximum)) return;
    SBlast blast{&queue, maximum, maximum / radius, damageType, instigator};
    partGrid.RadiusWalk(&HurtPart, &blast, centre, source, radius, kBlastVerticalScale, RectKind::kPosition,
                        LayerPartFlags::kActive, 0, 0, lineOfSight, classFilter);
}

/*
 * Turns a destructable entity's death type into what happens when it dies. RunDeathBehaviors looks
 * the type up in the shared list and either flags the entity for deletion or has the definition
 * attach an activity filled with copies of its behaviours. That activity also marks the death as
 * begun, because RunDeathBehaviors returns early when it finds one.
 */
#include "rpg/rules/damage/DeathBehaviors.h"

#include "rpg/ai/paths/BehaviorActivity.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/behaviors/EntityBehavior.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

IMPLEMENT_CLASS_INFO(CDeathBehaviorListDefinition, CObject, 1.0f)

void CDeathBehaviorListDefinition::RegisterProperties(CClassInfo& info)
{
    using C = CDeathBehaviorListDefinition;
    auto* behaviors = new CArrayProperty(
        "Behaviors", MemberOffset(&C::m_nBehaviors), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppBehaviors),
        MemberOffset(&C::m_ppBehaviors), true,
        new CObjectPointerProperty("Death Behaviors", 0, sizeof(CObject*), 1, CEntityBehavior::GetStaticClassInfo(),
                                   nullptr, nullptr),
        1, nullptr);
    behaviors->SetSecondaryName("m_DeathBehaviorList");
    info.AddProperty(behaviors);
}

CEntityBehavior* CDeathBehaviorListDefinition::GetBehavior(std::uint32_t index) const
{
    return index < m_nBehaviors ? m_ppBehaviors[index] : nullptr;
}

void CDeathBehaviorListDefinition::ApplyTo(CLayerPart* part) const
{
    if (m_nBehaviors == 0) return;
    auto* activity = new CBehaviorActivity;
    activity->ResetToDefaults();
    // Copies keep the definition's own objects out of the activity, so later deaths start from
    // unchanged ones. Null slots are skipped and the others keep their order.
    for (std::uint32_t i = 0; i < m_nBehaviors; ++i)
        if (m_ppBehaviors[i] != nullptr) activity->AddBehavior(static_cast<CEntityBehavior*>(m_ppBehaviors[i]->Clone(0, 0)));
    part->AddAI(activity);
}

std::uint32_t CDeathBehaviorList::FindIndexOrFirst(const char* name) const
{
    const std::uint32_t index = FindIndexByName(name, 0);
    // Turns "not found" into entry 0, which stands for no death behaviours.
    return index == kNoIndex ? 0 : index;
}

CDeathBehaviorList& GetDeathBehaviorList()
{
    static CDeathBehaviorList list;
    return list;
}

void RunDeathBehaviors(CEntityDestructable& entity)
{
    // Stops a second call from attaching the behaviours again or repeating "Dying".
    if (entity.FindAI(CBehaviorActivity::GetStaticClassInfo(), false) != nullptr) return;
    CDeathBehaviorList& list = GetDeathBehaviorList();
    const std::uint32_t index = entity.GetDefaultDeathType();
    if (index == 0 || index >= list.GetCount())
        entity.AddFlags(LayerPartFlags::kMarkedForDeletion);
    else if (const CDeathBehaviorListDefinition* definition = list.GetAt(index))
        definition->ApplyTo(&entity);
    // Comes last, so subscribers see the entity with its activity or deletion flag already in
    // place.
    entity.Publish("Dying");
}

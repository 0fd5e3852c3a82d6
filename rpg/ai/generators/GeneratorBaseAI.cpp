/*
 * Holds the steps a derived generator runs on each entity it makes, and registers the
 * customisation they read. CGeneratorAI calls Prepare, then AddToMap, then RunAfterAction: the
 * first may strip the entity's AIs, the second adds new ones, and the last lets an action work on
 * the result. The AI templates are cloned and never handed over, so one customisation serves a
 * whole batch.
 */
#include "rpg/ai/generators/GeneratorBaseAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"

#include <cstddef>

namespace {

// Deletes the first AI of the template's class (or derived) the part holds, then adds a clone.
void ReplaceAI(CLayerPart* part, const CObject* ai)
{
    // A template that is null or not an AI is skipped, which keeps the cast of its clone below
    // valid.
    if (!ai || !ai->IsKindOf(CAIBase::GetStaticClassInfo())) return;
    // Only one held AI goes, so a second of the same class stays. If the part held none, two
    // templates of one class leave one AI: the second removes the first's clone.
    if (CAIBase* held = part->FindAI(ai->GetClassInfo(), false)) part->DeleteAI(held);
    part->AddAI(static_cast<CAIBase*>(ai->Clone(0, 0)));
}

}  // namespace

void SGeneratorCustomization::RegisterProperties(CClassInfo& info, std::uint32_t offset)
{
    using S = SGeneratorCustomization;
    // The struct sits inside its owner, so each property's place is the struct's offset plus the
    // field's own offset within it.
    info.AddProperty(new CStringProperty("Customization/New Name", offset + offsetof(S, m_NewName), sizeof(CStr), 1,
                                         "", nullptr));
    info.AddProperty(new CBoolProperty("Customization/Remove Default AIs", offset + offsetof(S, m_bRemoveDefaultAIs), 1,
                                       1, false, nullptr));
    auto* ais = new CArrayProperty("Customization/AIs to Add", offset + offsetof(S, m_nAIsToAdd), 16,
                                   offset + offsetof(S, m_nAIsToAddCapacity), offset + offsetof(S, m_ppAIsToAdd),
                                   offset + offsetof(S, m_ppAIsToAdd), true,
                                   new CObjectPointerProperty("AI", 0, sizeof(CObject*), 1,
                                                              CAIBase::GetStaticClassInfo(), nullptr, nullptr),
                                   1, nullptr);
    ais->SetSecondaryName("m_pAIsToAdd");
    info.AddProperty(ais);
    // Entries are stored as indexes into the canned object list, not as objects; AddToMap looks
    // them up when an entity is made.
    auto* canned = new CVirtualArrayItemProperty("Canned AI", 0, 4, 0, &GetCannedObjectList(), nullptr, nullptr);
    canned->SetTolerant(true);
    auto* cannedAIs = new CArrayProperty("Customization/Canned AIs to Add", offset + offsetof(S, m_nCannedAIs), 16,
                                         offset + offsetof(S, m_nCannedAIsCapacity), offset + offsetof(S, m_pCannedAIs),
                                         offset + offsetof(S, m_pCannedAIs), true, canned, 1, nullptr);
    cannedAIs->SetSecondaryName("m_CannedAIsToAdd");
    info.AddProperty(cannedAIs);
    auto* after = NewActionProperty("Customization/After Action", offset + offsetof(S, m_pAfterAction));
    after->SetHelpText("Action to execute after the new entity is generated.  $Instigator is set to the new entity to "
                       "make it easy to execute acttion that modify the item generated.");
    info.AddProperty(after);
}

IMPLEMENT_ABSTRACT_CLASS_INFO(CGeneratorBaseAI, CLayerPartAI, 2.0f)

void CGeneratorBaseAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Debug/Already Generated", MemberOffset(&CGeneratorBaseAI::m_bAlreadyGenerated),
                                       1, 1, false, nullptr));
}

void CGeneratorBaseAI::Face(CLayerPart* newPart, float angle)
{
    CEntityAnimated* animated = AsAnimatedEntity(newPart);
    if (!animated) return;
    animated->SetAimingAngle(angle, true);
    animated->SetMovingAngle(angle, true);
}

void CGeneratorBaseAI::Prepare(const SGeneratorCustomization& custom, CLayerPart* part, CLayerPart* newPart)
{
    if (!custom.m_NewName.IsEmpty()) newPart->SetNameFromString(custom.m_NewName);
    // Comes before AddToMap, so that it removes the entity's own AIs and not those the
    // customisation adds.
    if (custom.m_bRemoveDefaultAIs) newPart->DeleteAllAIs();
    SFloatPoint at;
    part->GetMapPosition(at);
    // Only a starting place: CGeneratorAI moves the part again when it has an area.
    newPart->SetMapPosition(at);
}

void CGeneratorBaseAI::AddToMap(const SGeneratorCustomization& custom, CLayerPart* part, CLayerPart* newPart)
{
    newPart->OnSpawned();
    if (CLayer* map = part->GetMap()) map->AddLayerPart(newPart);
    // The plain templates go first, so a canned AI of the same class can replace one added here.
    for (std::uint32_t i = 0; i < custom.m_nAIsToAdd; ++i) ReplaceAI(newPart, custom.m_ppAIsToAdd[i]);
    for (std::uint32_t i = 0; i < custom.m_nCannedAIs; ++i) {
        // An index past the end of the list adds nothing, nor does a null entry: with 5 canned
        // objects, indexes from 5 up are skipped.
        const std::uint32_t index = custom.m_pCannedAIs[i];
        const CCannedObject* canned =
            index < GetCannedObjectList().GetCount() ? GetCannedObjectList().GetAt(index) : nullptr;
        if (canned) ReplaceAI(newPart, canned->m_pObject);
    }
}

void CGeneratorBaseAI::RunAfterAction(const SGeneratorCustomization& custom, CLayerPart* part, CLayerPart* newPart)
{
    // CGeneratorAI gets here once for each entity, so a batch of 4 runs the action four times,
    // each time with a different instigator.
    if (custom.m_pAfterAction) custom.m_pAfterAction->Execute(part->GetMap(), part, this, newPart);
}

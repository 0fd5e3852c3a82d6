/*
 * Turns entries of a generator's list into new layer parts. The cloning classes differ just in how
 * they find their source: a held template, an index into the canned list or a name on the map.
 * Each passes it to CloneEntity, which checks its class and sets the creator. A null result from
 * Spawn means that nothing could be made.
 */
#include "rpg/ai/generators/SpawnableItem.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/script/Action.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/EntityBase.h"

CEntityBase* CloneEntity(const CObject* source, CLayerPart* creator)
{
    // Callers pass whatever object they found, so the class test is what makes the cast below
    // valid. Classes derived from CEntityBase pass it.
    if (!source || !source->IsKindOf(CEntityBase::GetStaticClassInfo())) return nullptr;
    auto* entity = static_cast<CEntityBase*>(source->Clone(0, 0));
    if (entity) entity->SetCreator(creator);
    return entity;
}

IMPLEMENT_ABSTRACT_CLASS_INFO(CSpawnableItem, CObject, 1.0f)

void CSpawnableItem::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(
        new CIntProperty("Weight", MemberOffset(&CSpawnableItem::m_nWeight), 4, 1, 1, nullptr, 1, 999999));
}

IMPLEMENT_CLASS_INFO(CSpawnableModel, CSpawnableItem, 1.0f)

void CSpawnableModel::RegisterProperties(CClassInfo& info)
{
    info.AddAlias("CGeneratorListItem");
    auto* model = new CVirtualArrayItemProperty("Model", MemberOffset(&CSpawnableModel::m_nModel), 4, 1,
                                                &GetModelList(), nullptr, nullptr);
    // Zero is not marked as none here, unlike the canned index further down, though 0 is also this
    // field's default.
    model->SetTolerant(true);
    info.AddProperty(model);
}

// Neither argument is used, so no creator is set here.
CLayerPart* CSpawnableModel::Spawn(CLayerPart*, CLayerPartAI*)
{
    return CModel::CreateEntity(m_nModel, CEntityBase::GetStaticClassInfo(), nullptr);
}

IMPLEMENT_CLASS_INFO(CSpawnableEntity, CSpawnableItem, 1.0f)

void CSpawnableEntity::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("CustomEntity", MemberOffset(&CSpawnableEntity::m_pTemplate),
                                                sizeof(CObject*), 1, CEntityBase::GetStaticClassInfo(), nullptr,
                                                nullptr));
}

CLayerPart* CSpawnableEntity::Spawn(CLayerPart* generatorPart, CLayerPartAI*)
{
    // The template is only the source and stays with this item, so it can serve for any number of
    // spawns.
    return CloneEntity(m_pTemplate, generatorPart);
}

IMPLEMENT_CLASS_INFO(CSpawnableCannedEntity, CSpawnableItem, 1.0f)

void CSpawnableCannedEntity::RegisterProperties(CClassInfo& info)
{
    auto* canned = new CVirtualArrayItemProperty("Entity", MemberOffset(&CSpawnableCannedEntity::m_nCanned), 4, 1,
                                                 &GetCannedObjectList(), nullptr, nullptr);
    canned->SetZeroMeansNone(true);
    canned->SetTolerant(true);
    info.AddProperty(canned);
}

CLayerPart* CSpawnableCannedEntity::Spawn(CLayerPart* generatorPart, CLayerPartAI*)
{
    // The index is tested against the list at each spawn, since the list's length is not fixed by
    // this item. CSimpleGeneratorForCannedEntitiesAI::Generate does the same lookup; keep the two
    // in step.
    if (m_nCanned >= GetCannedObjectList().GetCount()) return nullptr;
    const CCannedObject* canned = GetCannedObjectList().GetAt(m_nCanned);
    return canned ? CloneEntity(canned->m_pObject, generatorPart) : nullptr;
}

IMPLEMENT_CLASS_INFO(CSpawnableCloneByName, CSpawnableItem, 1.0f)

void CSpawnableCloneByName::RegisterProperties(CClassInfo& info)
{
    auto* name = new CTargetNameProperty("Name", MemberOffset(&CSpawnableCloneByName::m_Name), sizeof(CStr), 1, "",
                                         nullptr);
    name->SetHelpText("The name of the source entity to be cloned.");
    info.AddProperty(name);
}

// The name is looked up at spawn time, on the map the generator part is on, so the source has to
// be there by then.
CLayerPart* CSpawnableCloneByName::Spawn(CLayerPart* generatorPart, CLayerPartAI* generator)
{
    if (!generatorPart) return nullptr;
    CLayerPart* source = CAction::FindSingleTargetByText(generatorPart->GetMap(), m_Name.GetCString(), generatorPart,
                                                         generatorPart, generator, nullptr, true, nullptr, nullptr);
    // The search can return a layer part that is no entity, or null; CloneEntity answers null for
    // both.
    return CloneEntity(source, generatorPart);
}

/*
 * Holds the single model list and turns one of its entries into a live entity. The model's default
 * entity, when there is one, decides the class and supplies the property values; otherwise the
 * caller's class is used with its defaults. The new entity then gets the model, a start sequence
 * and its creator.
 */
#include "rpg/models/ModelList.h"

#include "rpg/models/ModelPreview.h"

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

CModelList& GetModelList()
{
    static CModelList list;
    return list;
}

ResourcePreviewFactory CModelList::GetPreviewFactory() { return &CModelPreview::Create; }

CEntityBase* CModel::CreateEntity(std::uint32_t modelIndex, CClassInfo* entityClass, CLayerPart* creator)
{
    CModel* model = GetModelList().GetAt(modelIndex);
    if (model == nullptr)
        return nullptr;
    const CEntityBase* prototype = model->GetDefaultEntity();
    CClassInfo*        cls       = prototype != nullptr ? prototype->GetClassInfo() : entityClass;
    if (cls == nullptr || !cls->IsDerivedFrom(CEntityBase::GetStaticClassInfo()) || cls->IsAbstract())
        return nullptr;
    auto* entity = static_cast<CEntityBase*>(cls->CreateInstance(0, 0xFFFFFFFFu));
    if (prototype != nullptr)
        entity->CopyPropertiesFrom(*prototype);
    else
        entity->ResetToDefaults();
    entity->AddFlags(LayerPartFlags::kStationary);
    auto* animated = entity->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(entity)
                                                                              : nullptr;
    // The angle is read before SetModel and written back after it, so the value that came from the
    // prototype or the defaults is the one the entity ends with.
    const float angle = animated != nullptr ? animated->GetMovementAngle() : 0.0f;
    entity->SetModel(modelIndex);
    if (animated != nullptr)
        animated->SetMovementAngle(angle);
    // Looked up again: the entity may have clamped the index.
    const CModel*      own   = entity->GetModel();
    const std::int32_t index = own != nullptr ? own->GetDefaultSequenceIndex() : -1;
    // A model without a default sequence gives -1, which becomes sequence 0.
    entity->SetSequenceIndex(index >= 0 ? index : 0);
    entity->SetCreator(creator);
    return entity;
}

/*
 * Gives the property the sequence list of its holder's model, or one shared static empty list,
 * never null.
 */
#include "rpg/models/ModelSequenceProperty.h"

#include "rpg/models/Model.h"
#include "rpg/world/entities/EntityBase.h"

CVirtualArrayBase* CModelSequenceProperty::GetList(const void* holder) const
{
    static CModelSequenceList none;
    CModel* model = static_cast<const CEntityBase&>(HolderObject(const_cast<void*>(holder))).GetModel();
    return model ? &model->GetSequenceList() : &none;
}

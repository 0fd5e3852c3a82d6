/*
 * Resolves the sequence list for a holder object by reading its model index at a byte offset, with
 * a shared empty list when there is no model.
 */
#include "rpg/models/sequences/ModelSequenceProperty.h"

#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"

#include <cstring>

CVirtualArrayBase* CModelSequenceProperty::GetList(const void* holder) const
{
    static CModelSequenceList none;
    std::uint32_t modelIndex = 0;
    std::memcpy(&modelIndex, static_cast<const char*>(holder) + m_nModelIndexOffset, sizeof modelIndex);
    CModel* model = GetModelList().GetAt(modelIndex);
    return model ? &model->GetSequenceList() : &none;
}

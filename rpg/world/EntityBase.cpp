#include "rpg/world/EntityBase.h"

#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/RotationSequence.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CEntityBase, CLayerPart, 1.0f)

void CEntityBase::RegisterProperties(CClassInfo&) {}

void CEntityBase::SetModel(std::uint32_t modelIndex)
{
    m_nModelIndex    = modelIndex < GetModelList().GetCount() ? modelIndex : 0;
    m_nSequenceIndex = -1;
}

CModel* CEntityBase::GetModel() const { return GetModelList().GetAt(m_nModelIndex); }

CRotationSequence* CEntityBase::GetCurrentSequence() const
{
    const CModel* model = GetModel();
    return model != nullptr ? model->GetSequence(static_cast<std::uint32_t>(m_nSequenceIndex)) : nullptr;
}

const char* CEntityBase::GetCurrentSequenceName() const
{
    const CModel* model = GetModel();
    return model != nullptr ? model->GetSequenceName(static_cast<std::uint32_t>(m_nSequenceIndex)) : nullptr;
}

void CEntityBase::SetRenderingHeight(std::int32_t height)
{
    if (height == m_nRenderingHeight) return;
    m_nRenderingHeight = height;
    OnPositionChanged();
}

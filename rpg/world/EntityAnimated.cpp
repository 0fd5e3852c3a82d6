#include "rpg/world/EntityAnimated.h"

#include "rpg/models/Model.h"

IMPLEMENT_CLASS_INFO(CEntityAnimated, CEntityBase, 1.0f)

void CEntityAnimated::RegisterProperties(CClassInfo&) {}

void CEntityAnimated::SetModel(std::uint32_t modelIndex)
{
    CEntityBase::SetModel(modelIndex);
    m_fCurFrame  = 0.0f;
    m_bHoldFrame = 0;
    if (const CModel* model = GetModel())
        SetSequence(model->GetDefaultSequenceName());
}

bool CEntityAnimated::SetSequence(const char* name)
{
    const CModel* model = GetModel();
    if (model == nullptr || name == nullptr)
        return false;
    const std::int32_t index = model->FindSequenceIndex(name);
    if (index < 0)
        return false;
    if (index == GetSequenceIndex())
        return true;
    SetSequenceIndex(index);
    m_fCurFrame = 0.0f;
    return true;
}

void CEntityAnimated::UpdateAIs(float timeStep)
{
    m_Behaviors.Update(*this, timeStep);
    CEntityBase::UpdateAIs(timeStep);
}

/*
 * Switches the entity to a named sequence in a single step. Begin does all the work and then pops
 * itself, so the stack can go straight on to the behaviour below without an Update. A missing
 * sequence makes Begin answer false, which leaves the release to the stack.
 */
#include "rpg/world/behaviors/EntityBehaviorSetRotationSequence.h"

#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/Model.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_CLASS_INFO(CEntityBehaviorSetRotationSequence, CEntityBehavior, 3.0f)

void CEntityBehaviorSetRotationSequence::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CStringProperty("Sequence", MemberOffset(&CEntityBehaviorSetRotationSequence::m_Sequence),
                                         sizeof(CStr), 1, "Idle", nullptr));
}

bool CEntityBehaviorSetRotationSequence::ModelHasSequence(const CEntityAnimated& entity) const
{
    const CModel* model = entity.GetModel();
    return !m_Sequence.IsEmpty() && model && model->FindSequenceIndex(m_Sequence.GetCString()) >= 0;
}

bool CEntityBehaviorSetRotationSequence::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    entity->RemoveFlags(LayerPartFlags::kStationary);
    if (!m_Sequence.IsEmpty()) {
        if (!ModelHasSequence(*entity)) return false;
        entity->SetSequence(m_Sequence.GetCString());
    }
    // Stays the last use of this object: leaving the stack can delete it, so no member may be read
    // afterwards.
    PopSelfFromStack(entity);
    return true;
}

/*
 * Supplies the default life of a behaviour: Begin marks it and lets it continue, the first Update
 * ends it, and Release deletes it.
 */
#include "rpg/world/behaviors/EntityBehavior.h"

#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CEntityBehavior, CObject, 3.0f)

void CEntityBehavior::RegisterProperties(CClassInfo& info) { info.SetCategory("EntityBehavior"); }

// Popping releases this behaviour, which deletes it, so a caller must not touch its members
// afterwards.
void CEntityBehavior::PopSelfFromStack(CEntityAnimated* entity)
{
    if (entity && entity->GetBehaviorStack().GetTop() == this) entity->GetBehaviorStack().PopTop(*entity);
}

bool CEntityBehavior::Begin(CEntityAnimated*)
{
    // An override that does not call this base must set the mark itself if WasStacked is to hold.
    MarkStacked();
    return true;
}

bool CEntityBehavior::Update(float, CEntityAnimated*) { return false; }
void CEntityBehavior::DrawDebug(CEntityAnimated*, CFrameInterface*) {}
void CEntityBehavior::Release(CEntityAnimated*) { delete this; }

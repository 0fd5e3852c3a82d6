/*
 * Supplies the default steps of a behaviour: Begin only marks it as stacked, Update ends it at
 * once, and Release deletes it, so no caller may touch it afterwards.
 */
#include "rpg/world/EntityBehavior.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CEntityBehavior, CObject, 1.0f)

void CEntityBehavior::RegisterProperties(CClassInfo&) {}

bool CEntityBehavior::Begin(CEntityAnimated*)
{
    MarkStacked();
    return true;
}

bool CEntityBehavior::Update(float, CEntityAnimated*) { return false; }
void CEntityBehavior::DrawDebug(CEntityAnimated*, CFrameInterface*) {}
void CEntityBehavior::Release(CEntityAnimated*) { delete this; }

#include "rpg/world/EntityDestructable.h"

IMPLEMENT_CLASS_INFO(CEntityDestructable, CEntityAnimated, 1.0f)

void CEntityDestructable::RegisterProperties(CClassInfo&) {}

#include "rpg/world/behaviors/EntityBehaviorIdle.h"

IMPLEMENT_CLASS_INFO(CEntityBehaviorIdle, CEntityBehavior, 1.0f)

void CEntityBehaviorIdle::RegisterProperties(CClassInfo&) {}

/*
 * Defines the class descriptor of CEntityMovable, which registers no properties.
 */
#include "rpg/world/entities/EntityMovable.h"

IMPLEMENT_CLASS_INFO(CEntityMovable, CEntityAnimated, 1.0f)

void CEntityMovable::RegisterProperties(CClassInfo&) {}

#include "rpg/world/EntityBase.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CEntityBase, CLayerPart, 1.0f)

void CEntityBase::RegisterProperties(CClassInfo&) {}

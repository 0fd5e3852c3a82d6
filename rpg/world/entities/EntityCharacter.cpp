#include "rpg/world/entities/EntityCharacter.h"

IMPLEMENT_CLASS_INFO(CEntityCharacter, CEntityMovable, 1.0f)

void CEntityCharacter::RegisterProperties(CClassInfo&) {}

/*
 * Registers the attack plug-in class, which adds no properties to its parent.
 */
#include "rpg/rules/PlugInBehaviorAttack.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorAttack, CPlugInBehavior, 1.0f)

void CPlugInBehaviorAttack::RegisterProperties(CClassInfo&) {}

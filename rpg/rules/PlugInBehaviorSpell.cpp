/*
 * Registers the spell plug-in class without properties; its recast operation does nothing.
 */
#include "rpg/rules/PlugInBehaviorSpell.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorSpell, CPlugInBehavior, 1.0f)

void CPlugInBehaviorSpell::RegisterProperties(CClassInfo&) {}

void CPlugInBehaviorSpell::DisableRecastingForDuration(CLayerPart*) {}

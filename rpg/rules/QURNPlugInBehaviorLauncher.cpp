/*
 * Registers the launcher class, which adds no properties to its parent.
 */
#include "rpg/rules/QURNPlugInBehaviorLauncher.h"

IMPLEMENT_CLASS_INFO(CQURNPlugInBehaviorLauncher, CPlugInBehaviorLauncher, 1.0f)

void CQURNPlugInBehaviorLauncher::RegisterProperties(CClassInfo&) {}

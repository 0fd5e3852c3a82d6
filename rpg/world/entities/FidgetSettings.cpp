/*
 * Defines the class descriptor of CFidgetSettings, which registers no properties.
 */
#include "rpg/world/entities/FidgetSettings.h"

IMPLEMENT_CLASS_INFO(CFidgetSettings, CObject, 1.0f)

void CFidgetSettings::RegisterProperties(CClassInfo&) {}

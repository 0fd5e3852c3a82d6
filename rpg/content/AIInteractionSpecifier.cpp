/*
 * Sets up the specifier's class information and registers no properties.
 */
#include "rpg/content/AIInteractionSpecifier.h"

IMPLEMENT_CLASS_INFO(CAIInteractionSpecifier, CLayerPartAI, 1.0f)

void CAIInteractionSpecifier::RegisterProperties(CClassInfo&) {}

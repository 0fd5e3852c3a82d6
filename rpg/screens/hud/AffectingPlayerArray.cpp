/*
 * Registers no properties, and Fill leaves the array as it was.
 */
#include "rpg/screens/hud/AffectingPlayerArray.h"

IMPLEMENT_CLASS_INFO(CAffectingPlayerArray, CObject, 1.0f)

void CAffectingPlayerArray::RegisterProperties(CClassInfo&) {}

void CAffectingPlayerArray::Fill(CLayerPart*) {}

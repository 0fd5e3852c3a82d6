/*
 * Registers the class without properties of its own; Fill leaves the object unchanged.
 */
#include "rpg/world/PointsOfInterestStates.h"

IMPLEMENT_CLASS_INFO(CPointsOfInterestStates, CObject, 1.0f)

void CPointsOfInterestStates::RegisterProperties(CClassInfo&) {}

void CPointsOfInterestStates::Fill() {}

#include "rpg/ai/movement/CompanionManagerAI.h"

#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CCompanionManagerAI, CLayerPartAI, 1.0f)

void CCompanionManagerAI::RegisterProperties(CClassInfo&) {}

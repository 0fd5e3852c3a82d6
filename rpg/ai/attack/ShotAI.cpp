#include "rpg/ai/attack/ShotAI.h"

IMPLEMENT_CLASS_INFO(CShotAI, CLayerPartAI, 1.0f)

void CShotAI::RegisterProperties(CClassInfo&) {}

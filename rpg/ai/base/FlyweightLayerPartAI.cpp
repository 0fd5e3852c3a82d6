#include "rpg/ai/base/FlyweightLayerPartAI.h"

IMPLEMENT_CLASS_INFO(CFlyweightLayerPartAI, CLayerPartAI, 1.0f)

void CFlyweightLayerPartAI::RegisterProperties(CClassInfo&) {}

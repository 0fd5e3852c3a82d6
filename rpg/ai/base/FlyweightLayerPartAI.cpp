/*
 * Registers an abstract class that adds no properties of its own.
 */
#include "rpg/ai/base/FlyweightLayerPartAI.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CFlyweightLayerPartAI, CLayerPartAI, 2.0f)

void CFlyweightLayerPartAI::RegisterProperties(CClassInfo&) {}

/*
 * Registers an abstract class without properties and supplies the empty default overlay.
 */
#include "rpg/ai/base/LayerPartAI.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CLayerPartAI, CAIBase, 2.0f)

void CLayerPartAI::RegisterProperties(CClassInfo&) {}

void CLayerPartAI::DrawOverlay(CLayerPart*, CFrameInterface*) {}

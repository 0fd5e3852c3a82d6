#include "rpg/ai/base/LayerPartAI.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CLayerPartAI, CAIBase, 1.0f)

void CLayerPartAI::RegisterProperties(CClassInfo& info) { info.SetCategory("AI"); }

void CLayerPartAI::DrawOverlay(CLayerPart*, CFrameInterface*) {}

/*
 * Registers the abstract layer-part class under its category and answers the origin as map
 * position.
 */
#include "rpg/world/LayerPart.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CLayerPart, CObject, 1.0f)
void CLayerPart::RegisterProperties(CClassInfo& info) { info.SetCategory("LayerPart"); }

FloatPoint CLayerPart::GetMapPosition() const { return {0.0f, 0.0f}; }

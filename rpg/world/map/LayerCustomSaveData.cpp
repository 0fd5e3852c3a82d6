/*
 * Gives the abstract base its class info and registers no properties for it.
 */
#include "rpg/world/map/LayerCustomSaveData.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CLayerCustomSaveData, CObject, 1.0f)

void CLayerCustomSaveData::RegisterProperties(CClassInfo&) {}

/*
 * Tests the part first, so callers may pass null unchecked.
 */
#include "rpg/world/parts/LayerPartMap.h"

#include "rpg/world/parts/LayerPart.h"

CMap* GetLayerPartMap(CLayerPart* part) { return part ? part->GetMap() : nullptr; }

/*
 * Looks up the map that holds a part, accepting a null part.
 */
#include "rpg/world/LayerPartMap.h"

#include "rpg/world/LayerPart.h"

CMap* GetLayerPartMap(CLayerPart* part) { return part ? part->GetMap() : nullptr; }

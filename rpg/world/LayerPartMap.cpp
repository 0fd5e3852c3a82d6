#include "rpg/world/LayerPartMap.h"

CMap* GetLayerPartMap(CLayerPart*) { return nullptr; }

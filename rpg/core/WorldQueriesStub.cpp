/*
 * Answers null for every part, so ExecuteCannedAction passes a null map even when it has a target.
 */
#include "rpg/core/WorldQueriesStub.h"

CMap* GetLayerPartMap(CLayerPart*) { return nullptr; }

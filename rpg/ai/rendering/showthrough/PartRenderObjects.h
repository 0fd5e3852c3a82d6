#pragma once
// The render objects of one part, for the client render AIs that draw a part a second time (the
// hover highlight, the show-through): the part draws into two program-wide lists instead of a
// frame, over the whole map (0, 0 to 10000, 10000), and the objects are handed out second list
// first. The lists keep their storage; each collection replaces the last, so a caller uses the
// result before the next collection. Main thread only; collections do not nest.

#include "rpg/world/render/RenderObject.h"

class CLayerPart;

const CRenderList& CollectPartRenderObjects(CLayerPart& part);

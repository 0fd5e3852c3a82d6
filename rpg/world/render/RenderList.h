#pragma once
// The render lists: the order of a list, and the map's two program-wide lists (the ground list,
// drawn first, and the upright list), which every map draw and every pick empties and refills
// and which keep their storage from frame to frame.
//
// Order: by sort key, then by x, both ascending; pieces with the same key and x keep no
// particular order. Keys and positions are compared as values, never by subtracting one from the
// other, so keys of any size sort correctly. The sort copies each object's two keys next to its
// pointer into program-wide scratch arrays (kept from call to call, so a steady frame allocates
// nothing), orders them there (a radix sort when the keys of the list span few enough bits,
// else a comparison sort) and writes the pointers back. Main thread only.

#include "rpg/world/render/RenderObject.h"

void SortRenderList(CRenderList& list);

CRenderList& GetGroundRenderList();
CRenderList& GetUprightRenderList();

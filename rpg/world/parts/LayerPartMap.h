#pragma once
// The map of a layer part
//
// The core's named canned actions run on the map that holds their part; this answers it (null
// for a null part or a part on no map).

class CLayer;
class CLayerPart;
using CMap = CLayer;

CMap* GetLayerPartMap(CLayerPart* part);

#pragma once
// The map of a layer part (least form)
//
// Layer parts and maps belong to the world subsystem. The core needs only the map that holds a
// part, for the named canned actions: this least form answers null (no part is on a map yet).
// The world's own query replaces this file when it is built.

class CLayerPart;
class CMap;

CMap* GetLayerPartMap(CLayerPart* part);

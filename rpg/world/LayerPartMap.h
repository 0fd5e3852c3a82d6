#pragma once
// The map of a layer part (least form)
//
// Layer parts and maps belong to the world subsystem. The core needs only the map that holds a
// part, for the named canned actions: this least form answers null (no part is on a map yet).
// The world completes it when maps hold parts; the core calls it here, across subsystems,
// like any other call.

class CLayerPart;
class CMap;

CMap* GetLayerPartMap(CLayerPart* part);

#pragma once
// The explosion blast: every destructable entity within the radius of the centre gets a pain
// action whose strength falls linearly from the maximum at the centre to 0 at the radius, queued
// to arrive later the farther away it is (sound's speed in map units: about 2257.2 per second).
// Distances count vertical differences 1.4029851 times (the map's isometric squash undone); the
// boundary is inside. The source part is never hurt by its own blast.
//
// Contract: a radius that is not a positive number, or a maximum that is not finite, deals
// nothing. Only active parts filed in the grid are visited. Main thread only.

#include "rpg/world/parts/LayerPart.h"

#include <cstdint>

class CActionQueue;
class CClassInfo;
class CSortList2D;

// Seconds sound takes to travel one map unit; a blast's pain arrives five times as late.
float GetBlastSecondsPerUnit();

// `partGrid` is the map's part grid and `queue` its action queue; `damageType` indexes the damage
// type definition list. The instigator of each pain action is `instigator`, its trigger part the
// struck entity. With `lineOfSight` only parts not hidden from the centre are hurt; a class
// filter, when given, keeps only parts of that class.
void ApplyExplosionRadialDamage(CSortList2D& partGrid, CActionQueue& queue, const SFloatPoint& centre,
                                CLayerPart* source, float radius, float maximum, std::uint32_t damageType,
                                CLayerPart* instigator, bool lineOfSight, const CClassInfo* classFilter);

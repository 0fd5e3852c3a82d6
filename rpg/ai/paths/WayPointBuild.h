#pragma once
// The static obstacle test of the way-point build: whether an Active, Collideable part of the
// map that is no creature (none of Has Hit Points, Tries To Collide, Marked For Deletion) and
// that a probe test would calculate overlaps the circle. Parts without a shape never block.

class CLayer;

bool IsWayPointSpotBlocked(CLayer& map, float x, float y, float radius);

#pragma once
// The segment test of a moving part against the parts its path crosses
//
// Candidates are the parts the map's sort grid files along the segment that are Active and
// Collideable and not temporarily excluded; each candidate's bounds rectangle is its shape. The
// parts involved are asked through the collision messages, in this order for each candidate:
// the candidate whether to test the mover, then (unless the query is a probe or there is no
// mover) the mover whether to test the candidate; on a hit, the candidate whether the mover
// passes through. A candidate the mover passes is told of the collision at once; after all
// candidates the nearest blocking part is told it stopped the mover. Collision notices go out
// only when the caller asks for the hit record, the query sends collision messages and there is
// a mover. Main thread only.

#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/collision/SweepGeometry.h"

class CLineCollisionQuery;
class CSortList2D;

// The nearest part that blocks the segment from `from` to `to`, or null. When `hit` is given it
// receives the nearest blocking hit (fraction 1 when nothing blocks): its `third` pair is the
// contact point.
CLayerPart* TestSegment(CSortList2D& grid, CLayerPart* mover, const SFloatPoint& from, const SFloatPoint& to,
                        CLineCollisionQuery& query, SCollisionHit* hit);

#pragma once
// Float geometry of points, segments and motions that the polygon tests share.

#include "rpg/graphics2d/polygons/Poly2D.h"

// Distance from p to the segment a-b; `closest` receives the nearest point of the segment.
float DistanceToSegment(const Poly2DPoint& p, const Poly2DPoint& a, const Poly2DPoint& b, Poly2DPoint* closest);

// Whether the motion segment p1-p2 crosses the segment p3-p4: 0 no, 1 yes with `along` the
// fraction of p1-p2 at the crossing, 2 (nearly) parallel.
int IntersectMovingSegment(const Poly2DPoint& p1, const Poly2DPoint& p2, const Poly2DPoint& p3, const Poly2DPoint& p4,
                           float* along);

// The smaller t with |start + t x direction - centre| = radius (direction a unit vector); a
// double root when the discriminant is within 1e-5 of 0; 0 when there is no real root.
float TimeToReachDistance(const Poly2DPoint& centre, float radius, const Poly2DPoint& start, float directionX,
                          float directionY);

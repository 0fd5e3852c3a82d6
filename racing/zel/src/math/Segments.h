#pragma once
// Geometric queries on points, infinite lines, finite segments and planes: closest points and
// their parameters, distances, line-to-line distance with a parallel test, closest points of two
// segments, and a 2D segment crossing test.
//
// Conventions: a segment is a start s and a delta d (the end is s + d), a point on it is s + t*d;
// a line is given the same way with t unbounded. A plane is a Vector4 (normal, normal . p).
// Contract: free functions without state; output arguments are always written unless stated.

#include "racing/zel/src/math/Vector.h"

// True when p lies on the side of the plane through q that n points to, or less than margin
// behind it.
bool PointAbovePlane(const Vector3& p, const Vector3& q, const Vector3& n, float margin);

// Closest point of a segment; returns 1 at the start, 2 at the end, 0 inside. k = -(s . d).
int ClosestPointOnSegmentToOrigin(const Vector3& s, const Vector3& d, Vector3& point, float& k);
int ClosestPointOnSegment(const Vector3& s, const Vector3& d, const Vector3& q, Vector3& point);
float DistanceSquaredToSegment(const Vector3& s, const Vector3& d, const Vector3& q);

float SegmentParamFromOrigin(const Vector3& w, const Vector3& d);  // clamped to [0, 1]
float LineParamFromOrigin(const Vector3& w, const Vector3& d);     // unclamped; 0 for a zero d
float SegmentParam(const Vector3& s, const Vector3& d, const Vector3& q);
float LineParam(const Vector3& s, const Vector3& d, const Vector3& q);
float DistanceSquaredToLine(const Vector3& s, const Vector3& d, const Vector3& q);
// Distance from p to the line through q along d.
float DistanceToLine(const Vector3& p, const Vector3& d, const Vector3& q);
// Distance from b to the line through a along d; n is the unit vector from b toward the line.
float LineDistanceWithNormal(const Vector3& a, const Vector3& b, const Vector3& d, Vector3& n);
// Distance between two lines; n points from line 1 toward line 0. Callers use the tolerances
// 1e-6 and 0.0012217 (about 2 degrees) for the parallel test.
float LineLineDistance(const Vector3& s0, const Vector3& d0, const Vector3& s1, const Vector3& d1,
                       Vector3& n, float tolerance);

// Closest-point parameters of two segments; true when both lie strictly inside (0, 1).
bool SegmentSegmentParams(const Vector3& s0, const Vector3& d0, const Vector3& s1, const Vector3& d1,
                          float& t0, float& t1);
// As SegmentSegmentParams; when that fails, parameters chosen among the end points (and false).
bool ClosestSegmentParams(const Vector3& s0, const Vector3& d0, const Vector3& s1, const Vector3& d1,
                          float& t0, float& t1);

// Crossing of the 2D segments a -> b and c -> d; touching at an end counts. With oneSided only
// crossings with a positive determinant count. Parallel segments set t and u to FLT_MAX.
bool SegmentsIntersect2D(float ax, float ay, float bx, float by, float& t, float cx, float cy, float dx,
                         float dy, float& u, bool oneSided);

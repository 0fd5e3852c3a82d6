#pragma once
// Tests against boxes: slab tests of segments and lines against a box centred at the origin
// (reporting the faces crossed), separating-axis tests of a segment and of a triangle or quad
// against a box, the distance from a sphere to a placed box, and ground-plane (xz) tests of
// segments and rectangles. The quadtree, octree, grid and composite bounds and the traffic use them.
//
// Conventions: a box centred at the origin is given by its half extents h (all >= 0); faces are
// numbered 0 to 5 as +x, -x, +y, -y, +z, -z with the outward normals of BOX_FACE_NORMALS.
// Segments are a start s and a delta d unless two end points are taken.
// Contract: free functions without state; outputs are written only for what is reported.

#include "racing/zel/src/math/Matrix34.h"

extern const Vector3 BOX_FACE_NORMALS[6];

// 0, 1 or 2 face crossings with t in [0, 1]. A segment that starts inside reports its exit in the
// "in" outputs (result 1); a coordinate equal to h counts as inside.
int SegmentBoxFaces(const Vector3& s, const Vector3& d, const Vector3& h, float& tIn, float& tOut,
                    Vector3& normalIn, Vector3& normalOut, int& faceIn, int& faceOut);
int SegmentBoxFacesMinMax(const Vector3& start, const Vector3& d, const Vector3& boxMin, const Vector3& boxMax,
                          float& tIn, float& tOut, Vector3& normalIn, Vector3& normalOut, int& faceIn,
                          int& faceOut);
// Slab test of the unbounded line; false for a zero direction. tIn and tOut may be null.
bool LineBoxSlabs(const Vector3& s, const Vector3& d, const Vector3& h, float* tIn, float* tOut);
// Whether the segment a -> b overlaps the box; touching counts.
bool SegmentBoxSeparatingAxes(const Vector3& a, const Vector3& b, const Vector3& h);
bool SegmentBoxMargin(const Vector3& a, const Vector3& b, float margin, const Vector3& boxMin,
                      const Vector3& boxMax);
// Whether a triangle (q3 null) or quad may overlap the box with the given centre, unit axes (rows
// a, b, c of `axes`) and half extents. Edge-cross axes are not tested, so near misses may pass.
bool TriangleBoxOverlap(const Vector3& q, const Vector3& q1, const Vector3& q2, const Vector3* q3,
                        const Vector3& normal, const Vector3& centre, const Matrix34& axes, const Vector3& h);
// Squared distance from the sphere's centre to the box [boxMin, boxMax] placed by frame; dd may
// be null. True when it is within the radius.
bool SphereBoxDistanceSquared(const Vector3& centre, float radius, const Vector3& boxMin, const Vector3& boxMax,
                              const Matrix34& frame, float* dd);
// p = ((a.d - b.d) along a's rows) x m3x3 + offset.
void RelativeOffset(const Matrix34& m, const Matrix34& a, const Matrix34& b, const Vector3& offset, Vector3& p);

// Ground plane: whether a -> b enters the rectangle |x| <= h.x, |z| <= h.z (starting inside does
// not count).
bool SegmentBoxXZ(const Vector3& a, const Vector3& b, const Vector3& h);
// Overlap of two rectangles given by centre, unit axis (x, z used), length along and width across.
bool RectanglesOverlapXZ(const Vector3& centreA, const Vector3& axisA, float lengthA, float widthA,
                         const Vector3& centreB, const Vector3& axisB, float lengthB, float widthB);
// Crossings of the line p + t*d with the edges of the box face whose normal is faceNormal.
bool SegmentRectangleEdges(const Vector3& p, const Vector3& d, const Vector3& faceNormal, const Vector3& h,
                           float& tMin, float& tMax, int& edgeMin, int& edgeMax);
// Keeps the smallest and largest crossing; returns the new count (1 or 2).
int RecordCrossing(float t, float& tMin, float& tMax, int edge, int& edgeMin, int& edgeMax, int count);

#pragma once
// The intersection of two convex polygons in the plane, as the corners of the overlap in order
// around it: crossings of an edge of one polygon with an edge of the other, and vertices of
// either polygon that lie inside the other. The box contacts project two faces into a common
// plane and turn each corner into a contact point.
//
// Both polygons have 3 or 4 vertices listed clockwise: the inside of the edge from vertex i to
// vertex i + 1 (the last edge back to vertex 0) is where e.x (p.y - v.y) - e.y (p.x - v.x) is
// negative. Counter-clockwise input gives wrong answers (overlapping squares reported as
// separated). The walk runs in linear time and keeps its state on the stack.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

struct phPolygonCorner {
    enum Kind : std::int32_t {
        kCrossing = 0,
        kVertexOfP = 1,
        kVertexOfQ = 2,
        // Only in the first record when nothing overlaps: the outermost part of the walking
        // polygon is an edge parallel to the separating one, Q's edge b separates, P's edge a
        // separates (Q lies wholly outside it).
        kSeparatedParallel = -1,
        kSeparatedByQ = -2,
        kSeparatedByP = -3,
    };
    std::int32_t kind;
    std::int32_t a;   // P's edge (crossing) or vertex (vertex of P); P's current edge otherwise
    std::int32_t b;   // Q's edge (crossing) or vertex (vertex of Q); Q's current edge otherwise
    float        tP;  // crossing: the fraction along P's edge a, 0 at its start
    float        tQ;  // crossing: the fraction along Q's edge b
};

// The most vertices either polygon may have.
constexpr int kIntersectionMaxVertices = 4;

// Writes at most `capacity` corners and answers how many it wrote: 0 when the polygons do not
// overlap, with the separation noted in corners[0] (when capacity allows). Polygons outside
// 3..kIntersectionMaxVertices vertices give 0 and write nothing. Room for 8 corners holds every
// intersection of two quadrilaterals.
int phIntersectConvexPolygons2D(int n, const Vector2* P, int m, const Vector2* Q, phPolygonCorner* corners,
                                int capacity);

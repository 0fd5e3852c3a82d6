#pragma once
// phPolygon: the 32-byte polygon record that every polygon bound shares, kept in this layout in
// memory and in stored resources, with its normal, area and probe tests.
//
// The area float also carries the polygon's material index (0 to 255) in its lowest byte: every
// write of the area keeps that byte, so the area is exact only to within its weight in the
// mantissa. A triangle has 0 as its fourth vertex index. Vertex indexes point into the bound's
// vertex array, which the caller passes; they are not checked here (the bound readers check
// them against their vertex count). Nothing allocates; main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

struct phProbe;
struct phProbeHit;

// Set while bounds stored in a resource are rebuilt in place, so that constructing their
// polygons keeps the stored data.
extern bool phPolygonSkipInit;

class phPolygon {
public:
    phPolygon();

    void Copy(const phPolygon& other) { *this = other; }

    // n = (q2 - q1) x (q0 - q1): a unit normal with the triangle's area, plus the area of
    // (q0, q2, q3) for a quad. A degenerate triangle (|n|^2 at most 1e-12) keeps the raw n as its
    // normal and |n|^2 as its area.
    void ComputeNormalAndArea(const Vector3* vertices);
    void SetTriangle(int i0, int i1, int i2, const Vector3* vertices);
    void SetQuad(int i0, int i1, int i2, int i3, const Vector3* vertices);

    // A probe crossing the front of the polygon at a fraction of at most maxFraction fills hit
    // (position, normal, fraction, depth as minus the start's height above the plane, front 1).
    bool TestProbe(const Vector3* vertices, const phProbe& probe, phProbeHit& hit, float maxFraction) const;
    // A probe crossing the polygon from either side, unless its fraction lies strictly between
    // nearest and farthest (only hits that widen the known range count). The depth and side
    // follow the start's side of the plane.
    bool TestProbeBothWays(const Vector3* vertices, const phProbe& probe, phProbeHit& hit, float nearest,
                           float farthest) const;
    // Whether the line through start and end crosses the polygon (front side only, or either
    // side); the fraction along the segment is not tested.
    bool SegmentCrossesFront(const Vector3* vertices, const Vector3& start, const Vector3& end) const;
    bool SegmentCrosses(const Vector3* vertices, const Vector3& start, const Vector3& end) const;

    bool  IsQuad() const { return vertex[3] != 0; }
    float Area() const { return area; }
    int   MaterialIndex() const;
    void  SetMaterialIndex(int index);

    Vector3       normal;
    float         area;
    std::uint16_t vertex[4];
    std::uint16_t edge[4];

private:
    // Stores an area keeping the material byte.
    void StoreArea(float value);
    bool LineCrosses(const Vector3* vertices, const Vector3& start, const Vector3& end, bool frontOnly) const;
};

static_assert(sizeof(phPolygon) == 32, "the polygon record is shared with stored resources");

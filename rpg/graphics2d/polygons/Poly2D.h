#pragma once
// CPoly2D: a 2D polygon of float points with cached integer bounds, centroid, edge normals and
// shape flags. Map polygons and model bounds hold one; the movement code asks whether two placed
// polygons overlap (Intersects) or when a moving one first touches another (Sweep), and the
// rasterizer converts one to fixed point.
//
// A polygon is normally stored closed (its last point equals its first); edges join consecutive
// points only, so the tests walk count - 1 edges. Bounds, centroid, edges and flags are
// recomputed after every change of the points, except Translate, which moves bounds and centroid
// only. A polygon built point by point holds at most kMaxAddedPoints points. Values copy deeply.
// The wide-intersection flag is module state: callers set it around one search on the main thread.

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CColor;
class CFrameInterface;

struct Poly2DPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Poly2DPoint&) const = default;
};

// Edge i runs from point i to point i + 1: its unit normal (dy, -dx) / length ((0, 1) when the
// edge has no length) and its length.
struct Poly2DEdge {
    float normalX = 0.0f;
    float normalY = 0.0f;
    float length  = 0.0f;
};

// A motion: the vector, its unit direction and its length.
struct Poly2DMotion {
    float x = 0.0f, y = 0.0f;
    float directionX = 0.0f, directionY = 0.0f;
    float length = 0.0f;
};

// The first contact of a sweep. The caller sets time (fraction of the motion, usually 1); a
// contact replaces the record only when it comes earlier.
struct Poly2DContact {
    float time = 1.0f;
    float displacementX = 0.0f, displacementY = 0.0f;
    float normalX = 0.0f, normalY = 0.0f;
    float positionX = 0.0f, positionY = 0.0f;
};

class CPoly2D {
public:
    static constexpr std::uint32_t kMaxAddedPoints = 25;
    static constexpr std::uint32_t kConcave        = 0x1;  // the edges turn both ways
    static constexpr std::uint32_t kTurnsOnce      = 0x2;  // total turn within 2 radians of one turn

    // Inserts (x, y) after the index (-1, or any index past the end, appends). Ignored when the
    // polygon already holds kMaxAddedPoints points or the point equals the one at that index.
    void AddPoint(float x, float y, std::int32_t after = -1);
    void Close();                      // appends the first point
    void Clear();
    void Translate(float dx, float dy);
    // Replaces the points (no limit on their number) and recomputes everything.
    void SetPoints(const Poly2DPoint* points, std::uint32_t count);

    std::uint32_t                   GetCount() const { return static_cast<std::uint32_t>(m_points.size()); }
    bool                            IsEmpty() const { return m_points.empty(); }
    const std::vector<Poly2DPoint>& GetPoints() const { return m_points; }
    const std::vector<Poly2DEdge>&  GetEdges() const { return m_edges; }
    const RECT&                     GetBounds() const { return m_bounds; }
    std::uint32_t                   GetFlags() const { return m_flags; }
    float                           GetCentroidX() const { return m_centroidX; }
    float                           GetCentroidY() const { return m_centroidY; }

    bool IsClosed() const;
    // Quadrant winding over the stored edges; meaningful for closed polygons.
    bool ContainsPoint(float x, float y) const;
    bool IsPointNear(float x, float y, float margin) const;
    // The strictly nearest point other than a closing duplicate and `skip`; -1 when none lies
    // within a squared distance of 1e8.
    std::int32_t FindNearestVertex(const Poly2DPoint& point, float* squaredDistance, std::int32_t skip) const;
    // The edge a circle of that radius round the point touches at the smallest distance; -1 when none.
    std::int32_t FindNearestEdge(const Poly2DPoint& point, float radius, float* distance) const;
    float        GetMeanHalfExtent() const;
    void         GetBoundsAt(const Poly2DPoint& position, RECT* out) const;
    void         GetSweptBoundsAt(const Poly2DPoint& position, const Poly2DMotion& motion, RECT* out) const;

    // Whether this polygon's bounds swept along the motion and grown by the margin overlap b's.
    bool SweptBoundsOverlap(const Poly2DPoint& position, const CPoly2D& b, const Poly2DPoint& positionB,
                            const Poly2DMotion& motion, std::int32_t margin) const;
    bool Intersects(const Poly2DPoint& position, const CPoly2D* b, const Poly2DPoint& positionB) const;
    // Where this polygon, moving from its position along the motion, first touches b; true when
    // it does (the contact record then holds the earliest contact).
    bool Sweep(const Poly2DPoint& position, const CPoly2D& b, const Poly2DPoint& positionB, const Poly2DMotion& motion,
               Poly2DContact* contact) const;

    // Debug drawing: the segments except the last `leaveOut`, or a marked pixel for one point.
    void DrawOutline(CFrameInterface* frame, float dx, float dy, const CColor* color, std::uint32_t leaveOut) const;

    static void EnableWideIntersection();
    static void DisableWideIntersection();
    static bool IsWideIntersectionEnabled();

private:
    void ComputeBounds();
    void ComputeEdges();
    std::uint32_t VertexCountWithoutClosing() const;
    bool SweepPoint(const Poly2DPoint& point, const Poly2DPoint& positionB, const Poly2DMotion& motion,
                    Poly2DContact* contact) const;

    std::vector<Poly2DPoint> m_points;
    std::vector<Poly2DEdge>  m_edges;
    RECT                     m_bounds    = {0, 0, 0, 0};
    std::uint32_t            m_flags     = 0;
    float                    m_centroidX = 0.0f;
    float                    m_centroidY = 0.0f;
};

void NormalizeVector2(float* x, float* y);

// v truncated toward zero and limited to +-2^30 (NaN gives 0): integers from points that came
// from files or peers, where any float may stand.
std::int32_t TruncateToBoundedInt(float v);

#pragma once
// phBoundPolyhedron: the base of the bounds made of polygons (the geometry mesh and the box).
// It holds the vertex, polygon and edge arrays, which the deriving kind allocates and frees, and
// answers the tests that work on any closed polygon set: volume, inertia and extent, and the
// point, probe, crossing, sphere and capsule tests and the sphere pair test. Polygons, edges and
// vertices are named by their index in these arrays in hit records and impacts. Everything is in
// the bound's own frame. Main thread only.

#include <cstdint>

#include "racing/zel/src/phbound/Bound.h"

class phPolygon;
struct phPairFeature;

// The closest points of two edges: the unit normal of both directions pointing from edge B to
// edge A, the distance between their lines along it and the point on each edge.
struct phEdgePoints {
    Vector3 normal;
    float   distance;
    Vector3 onA;
    Vector3 onB;
};

// Two vertex indices; the order carries no meaning.
struct phEdge {
    std::uint16_t vertex[2];
};

class phBoundPolyhedron : public phBound {
public:
    int              GetNumVerts() const { return m_numVerts; }
    int              GetNumPolys() const { return m_numPolys; }
    int              GetNumEdges() const { return m_numEdges; }
    const Vector3*   GetVertices() const { return m_vertices; }
    const phPolygon* GetPolygons() const { return m_polygons; }
    const phEdge*    GetEdges() const { return m_edges; }
    // The polygons, edges and vertices that the tests visit: all of them, or, while the kind
    // works on a selection, the k-th selected one (the culled kinds fill it before each test).
    int PolyCount() const { return m_useSelection ? m_selection.polyCount : m_numPolys; }
    int PolyAt(int k) const { return m_useSelection ? m_selection.polys[k] : k; }
    int EdgeCount() const { return m_useSelection ? m_selection.edgeCount : m_numEdges; }
    int EdgeAt(int k) const { return m_useSelection ? m_selection.edges[k] : k; }
    int VertCount() const { return m_useSelection ? m_selection.vertCount : m_numVerts; }
    int VertAt(int k) const { return m_useSelection ? m_selection.verts[k] : k; }
    // Whether a sphere contact of depth d replaces the one kept so far (depth kept, 0 for none).
    using SphereContactRule = bool (*)(float d, float kept, float radius);
    // The sphere's contact with the polygons, the rule choosing among them; false for none.
    bool FindSphereContact(const Vector3& centre, float radius, Vector3& position, Vector3& normal, float& depth,
                           SphereContactRule replaces) const;
    // The crossings of the probe with the polygons (TestCrossing); a probe of yesNoKind, or
    // one without a first result, only asks whether there is any.
    int  FindCrossings(const phProbe& probe, phProbeHit* first, phProbeHit* second, int yesNoKind) const;
    // The cosine of the angle between the edge's normal and its faces, and that normal.
    virtual float GetEdgeCosine(int edge) const = 0;
    virtual void  GetEdgeNormal(int edge, Vector3& out) const = 0;

    bool  HasVertices(int) const override { return m_numVerts > 0; }
    float GetVolume() const override;
    void  ComputeAngularInertia(Vector3& out, float mass) const override;
    // Inside when the first surface met straight above the point faces up; the depth is the
    // distance to the nearest polygon.
    bool  TestPoint(const Vector3& point, phProbeHit* hit) const override;
    bool  TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    int   TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const override;
    // The polygon nearest the centre within the radius; a centre behind a face by d gives r + d.
    bool  TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                     float& depth) const override;
    bool  TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                     Vector3& normal, float& depth, bool directed) const override;
    bool  FindImpactsToSphere(phImpactList& list) const override;
    // A capsule partner: vertices sweeping into it, its end spheres against the polygons, its
    // body against the edges, and where its axis passes through the surface.
    bool  FindImpactsToHotdog(phImpactList& list) const override;
    // Two polygon bounds (the partner a box or a geometry): the vertices and edges of each that
    // passed through a polygon of the other during the step become vertex-on-face contacts,
    // contacts between the two bounds' edges, contacts of edges leaving a polygon across one of
    // its sides, and vertex contacts for what nothing else covered.
    bool  FindImpactsToGeometry(phImpactList& list) const override;
    float GetExtentAlong(const Vector3& direction) const override;
    // Takes the other's counts and copies its vertices and polygons into this bound's arrays,
    // which must be large enough; the deriving kind copies the edges it owns.
    void  Copy(const phBound& other) override;

    // Whether the segment start -> end comes within the radius of the point (touching counts).
    static bool SegmentNearPoint(const Vector3& start, const Vector3& end, const Vector3& point, float radius);
    static bool SegmentNearPointSq(const Vector3& point, float radius2, const Vector3& start, const Vector3& end);
    static bool SegmentNearOrigin(float radius2, const Vector3& start, const Vector3& end);
    // Moves start away from end: by 1.5 m beyond its distance, or to twice it when that is at
    // most m.
    static void ExtendBack(Vector3& start, const Vector3& end, float m);
    // Whether a sphere moving from p along the unit u first touches q at a positive distance,
    // at a point from which q lies along n.
    static bool RayHitsSphereFront(const Vector3& p, const Vector3& u, float radius2, const Vector3& q,
                                   const Vector3& n);
    // A sphere moving from p along the unit u to e meets q deeper than best: best becomes the
    // distance travelled after the touch, position q, normal from q to the centre at the touch.
    static bool SweepSphereToPoint(const Vector3& p, const Vector3& u, const Vector3& e, float radius2,
                                   const Vector3& q, float& best, Vector3& position, Vector3& normal);
    // The same against the edge e0 -> e0 + v, whose contacts count inside the edge's normal
    // cone (or when the sphere moves against the contact normal).
    // The closest points of the edges a0 -> a1 and b0 -> b1, each where it crosses the plane
    // through the other edge and the common normal; false for (nearly) parallel edges and when
    // either edge lies clearly on one side of the other's plane.
    static bool ClosestEdgePoints(const Vector3& a0, const Vector3& a1, const Vector3& b0, const Vector3& b1,
                                  phEdgePoints& out);
    // Whether two signed distances lie clearly on one side of a plane (both well away from it
    // compared with each other).
    static bool ClearlySameSide(float d0, float d1);
    static bool SweepSphereToEdge(const Vector3& p, const Vector3& d, const Vector3& e, const Vector3& e0,
                                  const Vector3& v, float radius, float length, const Vector3& edgeNormal,
                                  float edgeCosine, float& best, Vector3& position, Vector3& normal);

protected:
    phBoundPolyhedron() = default;

    // The corners of a polygon (3 or 4), answering their count.
    int   Corners(const phPolygon& polygon, Vector3 out[4]) const;
    // Distance from a point inside the mesh to the polygon and the direction from it.
    float PointPolygonDistance(const Vector3& point, const phPolygon& polygon, Vector3& normal) const;
    // The capsule's axis e0 -> e1 where it passes through the surface: for each polygon it
    // crosses, the polygon's edge nearest the axis (or closing on it fastest), or the polygon's
    // face when the end behind it is nearer.
    void  AxisThroughSurface(phImpactList& list, const Vector3& e0, const Vector3& e1, const Vector3& centre,
                             const Vector3& axis, float radius, const Vector3& motion, const bool endTouched[2]) const;
    bool  HotdogUndirected(const Vector3& start, const Vector3& axis, float radius, Vector3& position,
                           Vector3& normal, float& depth) const;
    bool  HotdogDirected(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                         Vector3& normal, float& depth) const;

public:
    // How a feature search runs: the pair margin, the motion flag and the vertices left out
    // (those whose projection on the axis lies below the threshold). The culled kinds (trees and
    // grids) keep their candidates in index order, may visit their polygons first to last, and
    // count an edge end at +0 as lying in front.
    struct FeatureSearch {
        float   margin = 0.0f;
        bool    useMotion = false;
        float   threshold = -3.4028235e38f;
        Vector3 axis{0.0f, 0.0f, 0.0f};
        bool    indexOrder = false;
        bool    polygonsFirstToLast = false;
        bool    signBits = false;
    };

    // This bound's vertices and edges that passed through the other's polygons during the step:
    // vertices swept from their previous to their current place (with motion) and edges crossing
    // polygons now. Answers the count written (at most 64), in the other bound's frame.
    int CollectFeatures(const phBoundPolyhedron& other, const Matrix34& now, const Matrix34& before,
                        const Matrix34& otherNow, const Matrix34& otherBefore, const FeatureSearch& search,
                        phPairFeature* out) const;
    // The same features found through the other bound's own probe and crossing tests, so that
    // it may be any kind that answers them (the grids): each vertex's sweep, moved back by the
    // margin, is probed, each edge crossed. Stops while one record is still free (at most 63).
    int CollectFeaturesThroughTests(const phBoundPolyhedron& other, const Matrix34& now, const Matrix34& before,
                                    const Matrix34& otherNow, const Matrix34& otherBefore,
                                    const FeatureSearch& search, phPairFeature* out) const;

    // Lists owned by whoever fills them, valid for the test they were made for.
    struct Selection {
        int                  polyCount = 0;
        int                  edgeCount = 0;
        int                  vertCount = 0;
        const std::uint16_t* polys = nullptr;  // borrowed: into the bound's arrays
        const std::uint16_t* edges = nullptr;  // borrowed: into the bound's arrays
        const std::uint16_t* verts = nullptr;  // borrowed: into the bound's arrays
    };

protected:

    mutable bool m_useSelection = false;
    mutable Selection m_selection;
    std::int32_t m_numVerts = 0;
    std::int32_t m_numPolys = 0;
    std::int32_t m_numEdges = 0;
    Vector3*     m_vertices = nullptr;  // borrowed: the subclass's own storage
    phPolygon*   m_polygons = nullptr;  // borrowed: the subclass's own storage
    const phEdge* m_edges = nullptr;  // borrowed: the subclass's own storage, or a static table
};

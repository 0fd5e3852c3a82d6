#pragma once
// One penetration feature of a pair of polygon bounds: a vertex of one bound that swept through
// a polygon of the other during the step, an edge of one that crosses a polygon of the other,
// or an edge of a polygon whose corners lie behind the other bound. The pair test collects them
// (PolyhedronPairs.cpp) and turns them into contacts (PairContacts.cpp). Positions start in the
// frame of the bound whose polygon was hit and are in the world once contacts are made; edge
// normals are in the world from the start.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class phBoundPolyhedron;

struct phPairFeature {
    static constexpr int kMax = 64;   // features per side of a pair

    enum Flag : std::uint8_t {
        kVertex = 1,             // a vertex's sweep, not an edge
        kPolygonEdge = 2,        // an edge of a polygon lying behind the other bound
        kPartnerAccepted = 4,    // the best edge partner passed the cone test
        kVertexHandled = 8,      // looked at by the vertex contacts
        kNeedsFallback = 16,     // nothing else made a contact for it yet
        kTwoPolygons = 32,       // the edge enters one polygon and leaves another close by
        kClosing = 64,           // closes within one and a half frames
        kSuppressed = 128,       // a duplicate of another contact
    };

    Vector3 position;     // where the vertex or edge passes the polygon
    Vector3 normal;       // the polygon's normal
    float   fraction;     // along the segment
    float   depth;        // how far the segment's far end lies behind the polygon
    int     polygon;      // of the other bound; -1 for a polygon edge
    bool    entering;     // the segment passes the polygon from its front
    int     element;      // the vertex or the edge
    int     vertex[2];    // (-1, v) for a vertex; the edge's two vertices
    Vector3 start, end;   // a vertex's previous and current place, or the edge's ends
    Vector3 edgeNormal;   // an edge's outward normal, in the world
    const phBoundPolyhedron* owner;   // borrowed: for one pair test; whose vertex or edge
    const phBoundPolyhedron* other;   // borrowed: for one pair test; whose polygon was hit
    std::uint8_t flags;
    bool         contactMade;
    float        time;    // until the contact closes

    // The best edge of the other side to make an edge-edge contact with.
    int     partner;
    float   partnerHeight;     // the partner's closest point above this feature's polygon
    Vector3 partnerMidpoint;   // between the two closest points
    Vector3 partnerNormal;     // from the other side's edge towards side A's
    float   partnerDistance;
    int     pairedWith;        // the neighbouring feature of the same edge, or -1

    bool Has(std::uint8_t flag) const { return (flags & flag) != 0; }
    bool IsVertex() const { return Has(kVertex); }
    bool IsPlainEdge() const { return !Has(kVertex) && !Has(kPolygonEdge); }
};

// A feature with everything cleared: no polygon, no partner, never closing.
phPairFeature phBlankPairFeature();

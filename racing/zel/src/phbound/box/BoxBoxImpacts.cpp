// Contacts between two boxes: a separating-axis search specialised to boxes. Each box's faces
// that faced the other box in the previous frame are tested against the other box's deepest
// vertex; depending on how many of the other box's axes lie (nearly) parallel to the face, the
// contact is that vertex, an edge lying along the face clipped to it, or the overlap of two
// parallel faces. Edge pairs that both face passes saw across each other's faces are tested
// last. One face direction that separates ends the test; otherwise the configuration kept is the
// one that closes soonest, then penetrates least, by the boxes' motion along its normal since
// the previous frame. Axis pairs within 0.035 of perpendicular count as perpendicular, so nearly
// parallel boxes rest face on face.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/BoxIntersection.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/box/BoxTopology.h"
#include "racing/zel/src/phcore/numerics/ConvexIntersection2D.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
constexpr int   kMaxBoxImpacts = 8;
constexpr float kPerpendicular = 0.035f;
constexpr float kNeverCloses = 3.4028235e38f;
// The vertex whose sign on axis m is + exactly when bit m of the index is set.
constexpr std::uint8_t kVertexOfSigns[8] = {6, 7, 5, 4, 2, 3, 1, 0};
// The edge of f's rectangle that the polygon walk's edge b of the reversed face lies on.
constexpr std::uint8_t kReversedFaceEdgeSlot[4] = {2, 1, 0, 3};

float Axis(const Vector3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

Vector3 Scaled(const Vector3& signs, const Vector3& h) { return {signs.x * h.x, signs.y * h.y, signs.z * h.z}; }

// A box's place now and at the start of the step.
struct Body {
    const Matrix34* now;
    const Matrix34* before;
    bool            still;   // the two are the same: nothing moves with the body

    Body(const Matrix34& current, const Matrix34& previous)
        : now(&current), before(&previous), still(std::memcmp(&current, &previous, sizeof current) == 0)
    {
    }
};

// How far the point moved with the body over the step.
Vector3 MotionWith(const Body& body, const Vector3& point)
{
    if (body.still)
        return Vector3{0.0f, 0.0f, 0.0f};
    Vector3 before;
    body.before->Transform(phRotateToLocal(*body.now, point - body.now->d), before);
    return point - before;
}

// One point of a configuration, in the world.
struct Contact {
    Vector3 point;
    float   depth;
    Vector3 normal;
    int     kind;
    int     partA;
    int     partB;
};

// Working state of one test; box-box tests run one at a time.
struct BoxBoxTest {
    float        r[3][3];       // A's axis i . B's axis j
    int          s[3][3];       // sign classes, 0 for near-perpendicular pairs
    int          t[3][3];       // exact signs
    Vector3      other[8];      // the vertex owner's vertices in the face owner's box frame
    // Edge-pair tags, one row per edge of A with a bit per edge of B: seen across a face by the
    // pass of A's vertices, by the pass of B's vertices, lying along a face.
    std::uint16_t fromA[12];
    std::uint16_t fromB[12];
    std::uint16_t alongFace[12];
    int          status;        // -1 separated, else the number of points kept
    float        keptFraction;
    float        keptScore;
    float        threshold;
    float        margin;
    phImpactList* list;
    int          start;

    void Classify();
    int  Zeros() const;
    bool Balanced() const;
    void Snap();
    void SnapFiveZeros();

    bool Accept(const Vector3& point, const Vector3& normal, float depth, const Body& first, const Body& second);
    void Replace(const Contact* contacts, int count);
    void TagVertex(bool passA, int vertex, int face);
    void TagEdge(bool passA, int edge, int face);

    struct Pass {
        bool           ofA;        // pass 1: A's vertices against B's faces
        Vector3        h;          // face owner's half size
        Vector3        offset;     // face owner's centroid offset
        Body           faces;      // face owner
        Body           vertices;   // vertex owner
        Vector3        previousCentre;   // vertex owner's centre a frame ago, in the face owner's frame
    };
    void FacePass(const Pass& pass);
    void VertexOnFace(const Pass& pass, int face, int vertex, float depth);
    void EdgeOnFace(const Pass& pass, int face, int vertex, const int signs[3]);
    void FaceOnFace(const Pass& pass, int face, const int signs[3]);
    bool EdgeStage(const Vector3& hA, const Vector3& offsetA, const Body& a, const Body& b, const Vector3& centreB);
};

BoxBoxTest s_test;

void BoxBoxTest::Classify()
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float v = r[i][j];
            t[i][j] = v > 0.0f ? 1 : v < 0.0f ? -1 : 0;
            s[i][j] = std::fabs(v) > kPerpendicular ? t[i][j] : 0;
        }
    }
}

int BoxBoxTest::Zeros() const
{
    int zeros = 0;
    for (const auto& row : s)
        for (int v : row)
            zeros += v == 0;
    return zeros;
}

bool BoxBoxTest::Balanced() const
{
    for (int i = 0; i < 3; ++i) {
        const int row = (s[i][0] == 0) + (s[i][1] == 0) + (s[i][2] == 0);
        const int column = (s[0][i] == 0) + (s[1][i] == 0) + (s[2][i] == 0);
        if (row < 1 || row > 2 || column < 1 || column > 2)
            return false;
    }
    return true;
}

// The least perpendicular of the pairs classed perpendicular takes its sign.
void BoxBoxTest::Snap()
{
    int   best = -1;
    float largest = 0.0f;
    for (int e = 0; e < 9; ++e) {
        const int i = e / 3, j = e % 3;
        if (s[i][j] == 0 && t[i][j] != 0 && std::fabs(r[i][j]) > largest) {
            largest = std::fabs(r[i][j]);
            best = e;
        }
    }
    if (best >= 0)
        s[best / 3][best % 3] = t[best / 3][best % 3];
}

// With five perpendicular pairs: the least perpendicular one that leaves the classes balanced.
void BoxBoxTest::SnapFiveZeros()
{
    int   best = -1;
    float largest = 0.0f;
    for (int e = 0; e < 9; ++e) {
        const int i = e / 3, j = e % 3;
        if (s[i][j] != 0 || t[i][j] == 0 || !(std::fabs(r[i][j]) > largest))
            continue;
        s[i][j] = 1;
        if (Balanced()) {
            largest = std::fabs(r[i][j]);
            best = e;
        }
        s[i][j] = 0;
    }
    if (best >= 0)
        s[best / 3][best % 3] = t[best / 3][best % 3];
}

// Whether a configuration replaces the one kept: first by how soon the motion along its normal
// closes the gap beyond the margin, then by that gap.
bool BoxBoxTest::Accept(const Vector3& point, const Vector3& normal, float depth, const Body& first,
                        const Body& second)
{
    const float closing = (MotionWith(second, point) - MotionWith(first, point)).Dot(normal);
    float       gap = depth - margin;
    float       fraction = kNeverCloses;
    if (closing > 0.0f) {
        if (gap > 0.0f) {
            fraction = gap / closing;
        } else {
            fraction = 0.0f;
            gap = 0.0f;
        }
    }
    if (status > 0) {
        if (keptFraction < threshold && keptFraction <= fraction)
            return false;
        if (!(gap < keptScore))
            return false;
    }
    keptFraction = fraction;
    keptScore = gap;
    return true;
}

// Both positions at the contact point for now; the finish spreads them along the normal.
void BoxBoxTest::Replace(const Contact* contacts, int count)
{
    list->DropFrom(start);
    for (int i = 0; i < count; ++i) {
        const Contact& c = contacts[i];
        list->AddImpact(c.point, c.point, c.normal, c.depth, c.kind, c.partA, c.partB);
    }
    status = count;
}

void BoxBoxTest::TagVertex(bool passA, int vertex, int face)
{
    if (passA) {
        const int faceEdges = (1 << kBoxFaceEdges[face][0]) | (1 << kBoxFaceEdges[face][1]) |
                              (1 << kBoxFaceEdges[face][2]) | (1 << kBoxFaceEdges[face][3]);
        for (int e : kBoxVertexEdges[vertex])
            fromA[e] |= static_cast<std::uint16_t>(faceEdges);
    } else {
        const int vertexEdges = (1 << kBoxVertexEdges[vertex][0]) | (1 << kBoxVertexEdges[vertex][1]) |
                                (1 << kBoxVertexEdges[vertex][2]);
        for (int g : kBoxFaceEdges[face])
            fromB[g] |= static_cast<std::uint16_t>(vertexEdges);
    }
}

void BoxBoxTest::TagEdge(bool passA, int edge, int face)
{
    for (int g : kBoxFaceEdges[face]) {
        if (passA)
            alongFace[edge] |= static_cast<std::uint16_t>(1 << g);
        else
            alongFace[g] |= static_cast<std::uint16_t>(1 << edge);
    }
}

void BoxBoxTest::FacePass(const Pass& pass)
{
    for (int f = 0; f < 6 && status >= 0; ++f) {
        const Vector3& n = kBoxFaceNormals[f];
        if (!(n.Dot(pass.previousCentre) > 0.0f))
            continue;   // this face did not face the other box a frame ago
        const int  k = f / 2;
        const bool even = f % 2 == 0;
        int        signs[3];
        int        index = 0;
        for (int m = 0; m < 3; ++m) {
            const int sClass = pass.ofA ? s[m][k] : s[k][m];
            const int exact = pass.ofA ? t[m][k] : t[k][m];
            signs[m] = even ? -sClass : sClass;
            if ((exact >= 0) != even)
                index |= 1 << m;
        }
        const int   v = kVertexOfSigns[index];
        const float depth = Axis(pass.h, k) - n.Dot(other[v]);
        if (depth < 0.0f) {
            status = -1;
            return;
        }
        const int zeros = (signs[0] == 0) + (signs[1] == 0) + (signs[2] == 0);
        if (zeros == 0) {
            VertexOnFace(pass, f, v, depth);
        } else if (zeros == 1) {
            EdgeOnFace(pass, f, v, signs);
        } else {
            TagVertex(pass.ofA, v, f);
            if (pass.ofA)
                FaceOnFace(pass, f, signs);
        }
    }
}

void BoxBoxTest::VertexOnFace(const Pass& pass, int f, int v, float depth)
{
    const Vector3& n = kBoxFaceNormals[f];
    const int      k = f / 2;
    const Vector3& V = other[v];
    const int      a1 = (k + 1) % 3, a2 = (k + 2) % 3;
    if (std::fabs(Axis(V, a1)) <= Axis(pass.h, a1) && std::fabs(Axis(V, a2)) <= Axis(pass.h, a2)) {
        Contact c;
        pass.faces.now->Transform(V + n * (depth * 0.5f) + pass.offset, c.point);
        Vector3 world;
        pass.faces.now->Transform3x3(n, world);
        if (Accept(c.point, world, depth, pass.vertices, pass.faces)) {
            c.depth = depth;
            c.normal = pass.ofA ? world : -world;
            c.kind = pass.ofA ? 1 : 2;
            c.partA = pass.ofA ? v : f;
            c.partB = pass.ofA ? f : v;
            Replace(&c, 1);
        } else {
            for (int i = 0; i < 8; ++i)
                if (n.Dot(other[i]) < Axis(pass.h, k))
                    TagVertex(pass.ofA, i, f);
        }
    }
    TagVertex(pass.ofA, v, f);
}

// The edge through the deepest vertex along the one axis that lies parallel to the face.
int EdgeAlongFace(const int s[3])
{
    if (s[0] == 1)
        return s[1] == 1 ? 8 : s[1] == 0 ? (s[2] == 1 ? 3 : 7) : 11;
    if (s[0] == 0)
        return s[1] == 1 ? (s[2] == 1 ? 0 : 4) : (s[2] == 1 ? 2 : 6);
    return s[1] == 1 ? 9 : s[1] == 0 ? (s[2] == 1 ? 1 : 5) : 10;
}

void BoxBoxTest::EdgeOnFace(const Pass& pass, int f, int v, const int signs[3])
{
    const Vector3& n = kBoxFaceNormals[f];
    const float    hk = Axis(pass.h, f / 2);
    const int      e = EdgeAlongFace(signs);
    TagEdge(pass.ofA, e, f);
    const int      w = kBoxEdgeVertices[e][0] == v ? kBoxEdgeVertices[e][1] : kBoxEdgeVertices[e][0];
    const Vector3& V = other[v];
    const Vector3  along = other[w] - V;
    float          tIn, tOut;
    int            sideIn, sideOut;
    if (!SegmentRectangleEdges(V, along, n, pass.h, tIn, tOut, sideIn, sideOut)) {
        TagVertex(pass.ofA, v, f);
        TagVertex(pass.ofA, w, f);
        return;
    }
    const float   t0 = std::max(tIn, 0.0f), t1 = std::min(tOut, 1.0f);
    const Vector3 p0 = V + along * t0, p1 = V + along * t1;
    const float   d0 = hk - n.Dot(p0), d1 = hk - n.Dot(p1);
    if (d0 < 0.0f && d1 < 0.0f) {
        status = -1;
        return;
    }
    Vector3 world;
    pass.faces.now->Transform3x3(n, world);
    // Each end is the edge's own vertex when it lies within the face, else where the edge
    // crosses a side of the face.
    const auto end = [&](bool atVertex, int vertex, int side, const Vector3& p, float d) {
        Contact c;
        pass.faces.now->Transform(p + n * (d * 0.5f) + pass.offset, c.point);
        c.depth = d;
        c.normal = pass.ofA ? world : -world;
        if (atVertex) {
            TagVertex(pass.ofA, vertex, f);
            c.kind = pass.ofA ? 1 : 2;
            c.partA = pass.ofA ? vertex : f;
            c.partB = pass.ofA ? f : vertex;
        } else {
            c.kind = 0;
            c.partA = pass.ofA ? e : kBoxFaceEdges[f][side];
            c.partB = pass.ofA ? kBoxFaceEdges[f][side] : e;
        }
        return c;
    };
    const Contact ends[2] = {end(t0 == 0.0f, v, sideIn, p0, d0), end(t1 == 1.0f, w, sideOut, p1, d1)};
    if (d0 >= 0.0f && d1 >= 0.0f) {
        if (Accept((ends[0].point + ends[1].point) * 0.5f, world, (d0 + d1) * 0.5f, pass.vertices, pass.faces))
            Replace(ends, t1 <= t0 ? 1 : 2);
    } else {
        const Contact& kept = d0 >= 0.0f ? ends[0] : ends[1];
        if (Accept(kept.point, world, kept.depth, pass.vertices, pass.faces))
            Replace(&kept, 1);
    }
}

// A's face g parallel to B's face f (pass 1 only): the corners of their overlap in f's plane.
void BoxBoxTest::FaceOnFace(const Pass& pass, int f, const int signs[3])
{
    const Vector3& n = kBoxFaceNormals[f];
    int            m = 0;
    while (signs[m] == 0)
        ++m;
    const int g = signs[m] == 1 ? 2 * m : 2 * m + 1;
    Vector3   ng{r[m][0], r[m][1], r[m][2]};   // A's axis m in B's frame
    if (g % 2 != 0)
        ng.Negate();
    Vector3 gCorner[4], fCorner[4];
    Vector2 gFlat[4], fFlat[4];
    for (int i = 0; i < 4; ++i) {
        gCorner[i] = other[kBoxFaceVertices[g][i]];
        fCorner[i] = Scaled(kBoxVertexSigns[kBoxFaceVertices[f][3 - i]], pass.h);
        gCorner[i].GetPlaneCoords(f, gFlat[i]);
        fCorner[i].GetPlaneCoords(f, fFlat[i]);
        TagEdge(true, kBoxFaceEdges[g][i], f);
    }
    phPolygonCorner corners[8];
    const int       count = phIntersectConvexPolygons2D(4, gFlat, 4, fFlat, corners, 8);
    if (count < 0) {
        status = -1;
        return;
    }
    if (count == 0)
        return;
    Vector3 world;
    pass.faces.now->Transform3x3(n, world);
    Vector3 worldG;
    pass.faces.now->Transform3x3(ng, worldG);
    const Vector3 fFirst = Scaled(kBoxVertexSigns[kBoxFaceVertices[f][0]], pass.h);
    Contact       kept[8];
    int           keptCount = 0;
    Vector3       sum{0.0f, 0.0f, 0.0f};
    float         depthSum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const phPolygonCorner& corner = corners[i];
        Vector3                x;
        float                  depth;
        Contact                c;
        if (corner.kind == phPolygonCorner::kVertexOfQ) {
            x = fCorner[corner.b];
            depth = ng.Dot(gCorner[0] - x);
            c.kind = 2;
            c.partA = g;
            c.partB = kBoxFaceVertices[f][3 - corner.b];
            c.normal = -worldG;
        } else {
            if (corner.kind == phPolygonCorner::kCrossing) {
                x = gCorner[corner.a] + (gCorner[(corner.a + 1) % 4] - gCorner[corner.a]) * corner.tP;
                c.partA = kBoxFaceEdges[g][corner.a];
                c.partB = kBoxFaceEdges[f][kReversedFaceEdgeSlot[corner.b]];
            } else {
                x = gCorner[corner.a];
                c.partA = kBoxFaceVertices[g][corner.a];
                c.partB = f;
            }
            depth = n.Dot(fFirst - x);
            c.kind = corner.kind;
            c.normal = world;
        }
        if (!(depth >= 0.0f))
            continue;
        const Vector3& lift = corner.kind == phPolygonCorner::kVertexOfQ ? ng : n;
        pass.faces.now->Transform(x + lift * (depth * 0.5f) + pass.offset, c.point);
        c.depth = depth;
        sum = sum + c.point;
        depthSum += depth;
        kept[keptCount++] = c;
    }
    if (keptCount == 0) {
        status = -1;
        return;
    }
    const float share = 1.0f / static_cast<float>(keptCount);
    if (Accept(sum * share, world, depthSum * share, pass.vertices, pass.faces))
        Replace(kept, keptCount);
}

// Edge pairs that both face passes saw across a face of the other box (and that lie along no
// face): the closest points of the two edges, when B's edge faces A's edge across both of its
// faces. False when an edge pair separates the boxes.
bool BoxBoxTest::EdgeStage(const Vector3& hA, const Vector3& offsetA, const Body& a, const Body& b,
                           const Vector3& centreB)
{
    for (int i = 0; i < 12; ++i) {
        const int pairs = fromA[i] & fromB[i] & ~alongFace[i];
        if (pairs == 0)
            continue;
        const Vector3  a0 = Scaled(kBoxVertexSigns[kBoxEdgeVertices[i][0]], hA);
        const Vector3  a1 = Scaled(kBoxVertexSigns[kBoxEdgeVertices[i][1]], hA);
        const Vector3& nA0 = kBoxFaceNormals[kBoxEdgeFaces[i][0]];
        const Vector3& nA1 = kBoxFaceNormals[kBoxEdgeFaces[i][1]];
        for (int j = 0; j < 12; ++j) {
            if (!(pairs & (1 << j)))
                continue;
            Vector3 nB[2];
            for (int side = 0; side < 2; ++side) {
                const int face = kBoxEdgeFaces[j][side];
                const int k = face / 2;
                nB[side] = Vector3{r[0][k], r[1][k], r[2][k]} * (face % 2 == 0 ? 1.0f : -1.0f);
            }
            const Vector3 dA = a1 - a0;
            if (std::signbit(dA.Dot(nB[0])) == std::signbit(dA.Dot(nB[1])))
                continue;
            const Vector3& b0 = other[kBoxEdgeVertices[j][0]];
            const Vector3& b1 = other[kBoxEdgeVertices[j][1]];
            const Vector3  dB = b1 - b0;
            if (std::signbit(dB.Dot(nA0)) == std::signbit(dB.Dot(nA1)))
                continue;
            if (!((nA0 + nA1).Dot(nB[0] + nB[1]) < 0.0f))
                continue;
            phEdgePoints points;
            if (!phBoundPolyhedron::ClosestEdgePoints(a0, a1, b0, b1, points))
                continue;
            const Vector3& nn = points.normal;
            if (nn.Dot(nB[0]) > 0.0f && nn.Dot(nB[1]) > 0.0f)
                return false;
            if (!(nn.Dot(nB[0]) <= 0.0f && nn.Dot(nB[1]) <= 0.0f && nn.Dot(centreB) > 0.0f))
                continue;
            Contact c;
            a.now->Transform(points.onB + nn * (points.distance * 0.5f) + offsetA, c.point);
            a.now->Transform3x3(-nn, c.normal);
            if (Accept(c.point, c.normal, points.distance, a, b)) {
                c.depth = points.distance;
                c.kind = 0;
                c.partA = i;
                c.partB = j;
                Replace(&c, 1);
            }
        }
    }
    return true;
}

// The other box's centre in this box's box-centred frame, from the two given matrices.
Vector3 CentreIn(const phBoundBox& box, const Matrix34& boxMatrix, const phBoundBox& other,
                 const Matrix34& otherMatrix)
{
    return phRotateToLocal(boxMatrix, other.GetWorldCentroid(otherMatrix) - box.GetWorldCentroid(boxMatrix));
}
}   // namespace

bool phBoundBox::FindImpactsToBox(phImpactList& list) const
{
    if (phImpactList::kCapacity - list.Count() < kMaxBoxImpacts) {
        coreWarningf("phBoundBox::FindImpactsToBox() exceeded MAX_NUM_IMPACTS\n");
        return false;
    }
    const auto& other = static_cast<const phBoundBox&>(*list.BoundB());
    const Body  a(list.CurrentA(), list.PreviousA());
    const Body  b(list.CurrentB(), list.PreviousB());
    BoxBoxTest& test = s_test;
    const Vector3* axesA[3] = {&a.now->a, &a.now->b, &a.now->c};
    const Vector3* axesB[3] = {&b.now->a, &b.now->b, &b.now->c};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            test.r[i][j] = axesA[i]->Dot(*axesB[j]);
    std::memset(test.fromA, 0, sizeof test.fromA);
    std::memset(test.fromB, 0, sizeof test.fromB);
    std::memset(test.alongFace, 0, sizeof test.alongFace);
    test.threshold = 1.5f * datFrameTimer::Seconds();
    test.margin = list.PairMargin();
    test.list = &list;
    test.start = list.Count();
    test.status = 0;
    test.keptFraction = kNeverCloses;
    test.keptScore = FLT_MAX;
    const Vector3 centreA = CentreIn(other, *b.now, *this, *a.now);
    const Vector3 centreAPrevious = CentreIn(other, *b.before, *this, *a.before);
    const Vector3 centreB = CentreIn(*this, *a.now, other, *b.now);
    const Vector3 centreBPrevious = CentreIn(*this, *a.before, other, *b.before);

    test.Classify();
    switch (test.Zeros()) {
    case 2: test.Snap(); break;
    case 3: test.Snap(); test.Snap(); break;
    case 4:
        if (!test.Balanced()) {
            test.Snap();
            test.Snap();
            test.Snap();
        }
        break;
    case 5: test.SnapFiveZeros(); break;
    default: break;
    }

    const Vector3 hA = HalfSize(), hB = other.HalfSize();
    // A's vertices against B's faces.
    for (int v = 0; v < 8; ++v) {
        const Vector3 p = Scaled(kBoxVertexSigns[v], hA);
        test.other[v] = Vector3{test.r[0][0] * p.x + test.r[1][0] * p.y + test.r[2][0] * p.z,
                                test.r[0][1] * p.x + test.r[1][1] * p.y + test.r[2][1] * p.z,
                                test.r[0][2] * p.x + test.r[1][2] * p.y + test.r[2][2] * p.z} +
                        centreA;
    }
    test.FacePass({true, hB, other.GetCentroidOffset(), b, a, centreAPrevious});
    if (test.status < 0) {
        list.DropFrom(test.start);
        return false;
    }
    // B's vertices against A's faces.
    for (int v = 0; v < 8; ++v) {
        const Vector3 p = Scaled(kBoxVertexSigns[v], hB);
        test.other[v] = Vector3{test.r[0][0] * p.x + test.r[0][1] * p.y + test.r[0][2] * p.z,
                                test.r[1][0] * p.x + test.r[1][1] * p.y + test.r[1][2] * p.z,
                                test.r[2][0] * p.x + test.r[2][1] * p.y + test.r[2][2] * p.z} +
                        centreB;
    }
    test.FacePass({false, hA, GetCentroidOffset(), a, b, centreBPrevious});
    if (test.status < 0 || !test.EdgeStage(hA, GetCentroidOffset(), a, b, centreB)) {
        list.DropFrom(test.start);
        return false;
    }
    // Each impact's two positions about its contact point, B's deeper along the normal.
    for (int i = test.start; i < list.Count(); ++i) {
        phImpact&     impact = list.Impact(i);
        const Vector3 half = impact.normal * (impact.depth * 0.5f);
        impact.positionA = impact.positionA - half;
        impact.positionB = impact.positionB + half;
    }
    return list.Count() > test.start;
}

// Contacts between two boxes by separating axes: the three face directions of each box and the
// nine edge-pair directions. The axis of least penetration decides the configuration: on a face
// axis the nearest face of the other box is clipped to the face's rectangle (up to 8 points),
// on an edge axis the two edges' closest points give one contact. Face axes are preferred over
// edge axes that penetrate barely less, so nearly parallel boxes rest on faces.

#include <cfloat>
#include <cmath>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/Segments.h"
#include "racing/zel/src/phbound/BoundBox.h"
#include "racing/zel/src/phbound/BoxTopology.h"
#include "racing/zel/src/phcore/ImpactList.h"
#include "racing/zel/src/phcore/RigidBody.h"

namespace {
constexpr int   kMaxBoxImpacts = 8;
constexpr float kEdgeAxisBias = 1.05f;   // an edge axis must penetrate this much less to win
constexpr float kParallel2 = 1e-6f;

struct Placed {
    Vector3 centre;    // world centre of the box
    Vector3 axis[3];   // world axes
    Vector3 h;         // half size
};

Placed Place(const phBoundBox& box, const Matrix34& m)
{
    Placed p;
    p.centre = box.GetWorldCentroid(m);
    p.axis[0] = m.a;
    p.axis[1] = m.b;
    p.axis[2] = m.c;
    p.h = box.HalfSize();
    return p;
}

float Component(const Vector3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// Half extent of a placed box along a unit direction.
float Reach(const Placed& box, const Vector3& n)
{
    float r = 0.0f;
    for (int k = 0; k < 3; ++k)
        r += Component(box.h, k) * std::fabs(box.axis[k].Dot(n));
    return r;
}

Vector3 Corner(const Placed& box, int vertex)
{
    Vector3 p = box.centre;
    for (int k = 0; k < 3; ++k)
        p.AddScaled(box.axis[k], Component(kBoxVertexSigns[vertex], k) * Component(box.h, k));
    return p;
}

struct ClipPoint {
    Vector3 p;
    int     vertex;   // the incident box's vertex, or -1 for a point on a clipped side
};

// Keeps the part of the polygon on the inner side of the plane n . x <= d.
int ClipToPlane(const ClipPoint* in, int count, const Vector3& n, float d, ClipPoint* out)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const ClipPoint& a = in[i];
        const ClipPoint& b = in[(i + 1) % count];
        const float da = n.Dot(a.p) - d;
        const float db = n.Dot(b.p) - d;
        if (da <= 0.0f)
            out[kept++] = a;
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
            out[kept++] = ClipPoint{a.p + (b.p - a.p) * (da / (da - db)), -1};
    }
    return kept;
}
}   // namespace

bool phBoundBox::FindImpactsToBox(phImpactList& list) const
{
    if (phImpactList::kCapacity - list.Count() < kMaxBoxImpacts) {
        coreWarningf("phBoundBox::FindImpactsToBox() exceeded MAX_NUM_IMPACTS\n");
        return false;
    }
    const auto& other = static_cast<const phBoundBox&>(*list.BoundB());
    const Placed a = Place(*this, list.CurrentA());
    const Placed b = Place(other, list.CurrentB());
    const Vector3 between = a.centre - b.centre;   // from B towards A

    // Least penetration over the axes; the normal points from B towards A.
    float   best = FLT_MAX;
    Vector3 normal{0.0f, 1.0f, 0.0f};
    int     which = -1;   // 0..2 A's faces, 3..5 B's faces, 6.. edge pairs
    for (int i = 0; i < 15; ++i) {
        Vector3 n;
        if (i < 3)
            n = a.axis[i];
        else if (i < 6)
            n = b.axis[i - 3];
        else
            n = Cross(a.axis[(i - 6) / 3], b.axis[(i - 6) % 3]);
        const float n2 = n.Mag2();
        if (n2 < kParallel2)
            continue;
        n.Scale(1.0f / std::sqrt(n2));
        if (n.Dot(between) < 0.0f)
            n.Negate();
        const float depth = Reach(a, n) + Reach(b, n) - n.Dot(between);
        if (depth < 0.0f)
            return false;
        if (i < 6 ? depth < best : depth * kEdgeAxisBias < best) {
            best = depth;
            normal = n;
            which = i;
        }
    }

    const int start = list.Count();
    const auto add = [&](const Vector3& point, float depth, int kind, int partA, int partB) {
        // Both positions about the contact point, B's deeper along the normal by the depth.
        list.AddImpact(point - normal * (depth * 0.5f), point + normal * (depth * 0.5f), normal, depth, kind, partA,
                       partB);
    };
    if (which >= 6) {
        const int ia = (which - 6) / 3;
        const int ib = (which - 6) % 3;
        // The edge of each box along the axis, on the side facing the other box.
        Vector3 pa = a.centre, pb = b.centre;
        for (int k = 0; k < 3; ++k) {
            if (k != ia)
                pa.AddScaled(a.axis[k], -Component(a.h, k) * (a.axis[k].Dot(normal) > 0.0f ? 1.0f : -1.0f));
            if (k != ib)
                pb.AddScaled(b.axis[k], Component(b.h, k) * (b.axis[k].Dot(normal) > 0.0f ? 1.0f : -1.0f));
        }
        const Vector3 da = a.axis[ia] * (2.0f * Component(a.h, ia));
        const Vector3 db = b.axis[ib] * (2.0f * Component(b.h, ib));
        pa.AddScaled(a.axis[ia], -Component(a.h, ia));
        pb.AddScaled(b.axis[ib], -Component(b.h, ib));
        float ta, tb;
        ClosestSegmentParams(pa, da, pb, db, ta, tb);
        const Vector3 onA = pa + da * ta;
        const Vector3 onB = pb + db * tb;
        add((onA + onB) * 0.5f, best, 0, 0, 0);
        return true;
    }

    // Face contact: the reference face's box and the incident box.
    const bool    faceOfA = which < 3;
    const Placed& ref = faceOfA ? a : b;
    const Placed& inc = faceOfA ? b : a;
    const int     k = faceOfA ? which : which - 3;
    const Vector3 out = faceOfA ? -normal : normal;   // the reference face's outward normal
    const float   sign = ref.axis[k].Dot(out) > 0.0f ? 1.0f : -1.0f;
    const int     refFace = 2 * k + (sign > 0.0f ? 0 : 1);
    // The incident face: the face of the other box most against the reference normal.
    int   incFace = 0;
    float least = FLT_MAX;
    for (int f = 0; f < 6; ++f) {
        const Vector3 n = inc.axis[f / 2] * (f % 2 == 0 ? 1.0f : -1.0f);
        if (n.Dot(out) < least) {
            least = n.Dot(out);
            incFace = f;
        }
    }
    ClipPoint polygon[16], scratch[16];
    int       count = 4;
    for (int c = 0; c < 4; ++c)
        polygon[c] = ClipPoint{Corner(inc, kBoxFaceVertices[incFace][c]), kBoxFaceVertices[incFace][c]};
    for (int side = 0; side < 3 && count > 0; ++side) {
        if (side == k)
            continue;
        const Vector3& u = ref.axis[side];
        const float    extent = Component(ref.h, side);
        count = ClipToPlane(polygon, count, u, u.Dot(ref.centre) + extent, scratch);
        count = ClipToPlane(scratch, count, -u, -u.Dot(ref.centre) + extent, polygon);
    }
    const float plane = out.Dot(ref.centre) + Component(ref.h, k);
    for (int c = 0; c < count; ++c) {
        const float depth = plane - out.Dot(polygon[c].p);
        if (depth < 0.0f)
            continue;
        // The point halfway between the incident point and the reference plane.
        const Vector3 point = polygon[c].p + out * (depth * 0.5f);
        const int     vertex = polygon[c].vertex < 0 ? 0 : polygon[c].vertex;
        if (faceOfA)
            add(point, depth, 2, refFace, vertex);
        else
            add(point, depth, 1, vertex, refFace);
    }
    return list.Count() > start;
}

// The box's sphere test and sphere pair test, from the feature of the box nearest the centre.

#include <cmath>

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/box/BoxTopology.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
// Region x + 3y + 9z (per axis 0 below -h, 2 above h, 1 between) to feature.
const phBoundBox::Feature kRegionFeatures[27] = {
    {0, 6}, {1, 6}, {0, 7}, {1, 5}, {2, 5}, {1, 7}, {0, 5}, {1, 4}, {0, 4},
    {1, 10}, {2, 3}, {1, 11}, {2, 1}, {-1, 0}, {2, 0}, {1, 9}, {2, 2}, {1, 8},
    {0, 2}, {1, 2}, {0, 3}, {1, 1}, {2, 4}, {1, 3}, {0, 1}, {1, 0}, {0, 0}};

float Get(const Vector3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }
void  Put(Vector3& v, int k, float value) { (k == 0 ? v.x : k == 1 ? v.y : v.z) = value; }
Vector3 Times(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float kInvRoot3 = 0.57735026f;
}   // namespace

phBoundBox::Feature phBoundBox::FeatureOfPoint(const Vector3& q, const Vector3& h)
{
    int region = 0;
    for (int k = 2; k >= 0; --k) {
        const float c = Get(q, k);
        // A coordinate exactly on a face counts as beyond it, so a surface point gets a face, edge
        // or vertex, not the interior. With h = 1, (1, 0.2, 0.3) has codes 2, 1, 1 and region 2 +
        // 3 + 9 = 14, the +x face.
        const int   code = c <= -Get(h, k) ? 0 : c >= Get(h, k) ? 2 : 1;
        region = region * 3 + code;
    }
    return kRegionFeatures[region];
}

// The outputs hold a result only after true: the edge case has already written position when it
// finds the sphere out of reach.
bool phBoundBox::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                            float& depth) const
{
    const Vector3 c = Relative(centre);
    const Vector3 h = HalfSize();
    // This also bounds the face case, which has no distance check of its own. Near corners it lets
    // misses through, which the squared distance then rejects.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(Get(c, k)) > Get(h, k) + radius)
            return false;
    const Feature feature = FeatureOfPoint(c, h);
    switch (feature.type) {
    case -1: {
        // The nearest face wins and a tie keeps the lower axis. The radius is added to the depth
        // because the whole sphere has to leave, not just its centre.
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (Get(h, i) - std::fabs(Get(c, i)) < Get(h, k) - std::fabs(Get(c, k)))
                k = i;
        normal = Vector3{0.0f, 0.0f, 0.0f};
        Put(normal, k, Get(c, k) > 0.0f ? 1.0f : -1.0f);
        position = c;
        Put(position, k, Get(normal, k) * Get(h, k));
        depth = Get(h, k) - std::fabs(Get(c, k)) + radius;
        break;
    }
    case 0: {
        const Vector3 corner = Times(kBoxVertexSigns[feature.index], h);
        const Vector3 n = c - corner;
        const float   n2 = n.Mag2();
        if (n2 > radius * radius)
            return false;
        // A centre exactly on the vertex gives no direction and would divide by zero, so the box's
        // diagonal there serves as the normal.
        if (n2 == 0.0f) {
            depth = radius;
            normal = kBoxVertexSigns[feature.index] * kInvRoot3;
        } else {
            const float d = std::sqrt(n2);
            normal = n * (1.0f / d);
            depth = radius - d;
        }
        position = corner;
        break;
    }
    case 1: {
        const int f0 = kBoxEdgeFaces[feature.index][0];
        const int f1 = kBoxEdgeFaces[feature.index][1];
        position = c;
        // An edge's two faces lie on different axes. Those two coordinates snap to the faces and
        // the third stays the centre's, which gives the nearest point of the edge.
        Put(position, f0 / 2, Get(h, f0 / 2) * Get(kBoxFaceNormals[f0], f0 / 2));
        Put(position, f1 / 2, Get(h, f1 / 2) * Get(kBoxFaceNormals[f1], f1 / 2));
        const Vector3 n = c - position;
        const float   n2 = n.Mag2();
        if (n2 > radius * radius)
            return false;
        if (n2 == 0.0f) {
            depth = radius;
            normal = kBoxEdgeNormals[feature.index];
        } else {
            const float d = std::sqrt(n2);
            normal = n * (1.0f / d);
            depth = radius - d;
        }
        break;
    }
    default: {
        const int k = feature.index / 2;
        normal = kBoxFaceNormals[feature.index];
        position = c;
        Put(position, k, Get(normal, k) * Get(h, k));
        depth = radius - std::fabs(Get(c, k)) + Get(h, k);
        break;
    }
    }
    if (m_centroidOffsetSet)
        position.Add(m_centroidOffset);
    return true;
}

bool phBoundBox::FindImpactsToSphere(phImpactList& list) const
{
    const phBound&  sphere = *list.BoundB();
    const Matrix34& boxNow = list.CurrentA();
    const Matrix34& boxBefore = list.PreviousA();
    // The sphere's centre in the box frame now, and how it moved relative to the box.
    const Vector3 now = sphere.GetWorldCentroid(list.CurrentB()) - boxNow.d;
    const Vector3 before = sphere.GetWorldCentroid(list.PreviousB()) - boxBefore.d;
    const Vector3 centre = phRotateToLocal(boxNow, now);
    // Each centre is taken in the box's frame of its own time, so a move or turn of the box counts
    // as motion of the sphere.
    const Vector3 motion = centre - phRotateToLocal(boxBefore, before);
    const float   radius = sphere.GetRadiusAroundCentroid();
    const float   length = motion.Mag();

    Vector3 position, normal, spherePoint;
    float   depth = 0.0f;
    bool    hit = false;
    if (length > 0.0f && TestHotdog(centre - motion, motion, radius, length, position, normal, depth, true)) {
        // The depth from TestHotdog is measured along the motion. Falling 1.5 from y = 2 with
        // radius 0.25 onto a top at y = 1 leaves 0.75, so remainder is 0.5 and spherePoint ends at
        // y = 0.25. The new depth keeps only the part along the normal.
        const float remainder = depth / length;
        spherePoint = position + motion * remainder;
        depth = -normal.Dot(motion) * remainder;
        hit = true;
    }
    // A sphere at rest, or one the directed sweep does not report, is still tested where it stands
    // now.
    if (!hit) {
        if (!TestSphere(centre, radius, position, normal, depth))
            return false;
        spherePoint = position - normal * depth;
    }
    // The feature has to be looked up while position is still in the box's frame.
    const Feature feature = FeatureOfPoint(Relative(position), HalfSize());
    // Impact normals point from B to A, here from the sphere to the box.
    normal.Negate();
    boxNow.Transform(position);
    boxNow.Transform(spherePoint);
    boxNow.Transform3x3(normal);
    list.AddImpact(position, spherePoint, normal, depth, feature.type, feature.index, 0);
    return true;
}

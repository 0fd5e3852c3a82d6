/*
 * Answers collision queries for a capsule mostly by measuring distance from its axis segment and
 * comparing it with the radius, or with the sum of radii against a round partner. The setters
 * store size or offset and then refresh the cached box and radii through CalculateExtents. Point,
 * probe and sphere tests take the centroid offset out through Relative, while reported positions
 * include it. The FindImpacts methods work in body A's frame, where this capsule stands upright,
 * and turn contacts to world space just before adding them. Both loaders check the sizes before
 * they change the bound.
 */
#include "racing/zel/src/phbound/BoundHotdog.h"

#include <cmath>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/Segments.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phbound/CapsuleGeometry.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/numerics/MassProperties.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
// The fixed part of a binary body, 36 bytes: length, radius, two offsets of three floats and the
// material count. A material record that follows is not included.
constexpr int   kBinaryBodyBytes = 4 + 4 + 12 + 12 + 4;
constexpr float kPi = 3.1415927f;

// An axis fraction clamped to 0 or 1 means the nearest point is an end, so a cap; anything between
// is the side.
int PartOfFraction(float f) { return f <= 0.0f ? 0 : (f >= 1.0f ? 1 : 2); }

struct AxisContact {
    float fraction;   // along A's axis
    int   partA;
    int   partB;
};
}   // namespace

phBoundHotdog::phBoundHotdog() : m_material(phDefaultBoundMaterial())
{
    m_kind = kHotdog;
    m_materialCount = 1;
    CalculateExtents();
}

void phBoundHotdog::SetRadiusAndLength(float radius, float length)
{
    m_capsuleRadius = radius;
    m_length = length;
    m_centroidRadius = 0.5f * length + radius;
    // Called on the base by name, because the override would run CalculateExtents too, and the
    // call below already does so.
    phBound::SetCentroidOffset(Vector3{0.0f, 0.0f, 0.0f});
    CalculateExtents();
}

void phBoundHotdog::SetCentroidOffset(const Vector3& offset)
{
    phBound::SetCentroidOffset(offset);
    CalculateExtents();
}

void phBoundHotdog::ShiftOffset(const Vector3& delta) { SetCentroidOffset(m_centroidOffset + delta); }

// m_centroidRadius is measured from the capsule's own centre and m_radius from the bound's origin,
// so only m_radius grows with the offset.
void phBoundHotdog::CalculateExtents()
{
    const float r = m_capsuleRadius;
    const float h = 0.5f * m_length;
    m_centroidRadius = h + r;
    m_boxMax.Set(r, h + r, r);
    m_boxMin = -m_boxMax;
    m_radius = h + r;
    if (m_centroidOffsetSet) {
        const Vector3& o = m_centroidOffset;
        m_boxMin.Add(o);
        m_boxMax.Add(o);
        // The absolute value picks the axis end farther from the origin. With offset (3, 1, 0), h
        // 2 and r 1, up is 3 and m_radius is sqrt(9 + 9) + 1, about 5.24.
        const float up = std::fabs(o.y) + h;
        m_radius = std::sqrt(o.x * o.x + up * up + o.z * o.z) + r;
    }
    CalculateMargins();
}

float phBoundHotdog::GetVolume() const
{
    const float r = m_capsuleRadius;
    // The two caps make one whole sphere and the side a cylinder: radius 1 and length 3 give pi *
    // (1.333 + 3), about 13.6.
    return kPi * r * r * (4.0f * r / 3.0f + m_length);
}

void phBoundHotdog::ComputeAngularInertia(Vector3& out, float mass) const
{
    phCapsuleInertia(mass, m_capsuleRadius, m_length, out);
}

float phBoundHotdog::GetExtentAlong(const Vector3& direction) const
{
    Vector3 d = direction;
    d.Normalize();
    // The absolute y picks the axis end that d leans towards; the radius then counts in full,
    // whatever the direction.
    return std::fabs(d.y) * 0.5f * m_length + d.Dot(m_centroidOffset) + m_capsuleRadius;
}

void phBoundHotdog::Copy(const phBound& other)
{
    phBound::Copy(other);
    // The kind check guards the cast: another kind of bound has no capsule fields to read. The
    // material pointer is shared, not cloned.
    if (other.GetKind() != kHotdog)
        return;
    const auto& capsule = static_cast<const phBoundHotdog&>(other);
    m_capsuleRadius = capsule.m_capsuleRadius;
    m_length = capsule.m_length;
    m_material = capsule.m_material;
}

bool phBoundHotdog::TestPoint(const Vector3& point, phProbeHit* hit) const
{
    const phCapsuleShape shape{m_capsuleRadius, 0.5f * m_length};
    const Vector3 q = Relative(point);
    if (!phCapsuleContains(shape, q))
        return false;
    if (!hit)
        return true;
    // Past an axis end the distance is taken from that cap's centre, otherwise from the axis
    // itself. With r 1, h 2 and q (0, 2.5, 0), axial is 0.5, the part 1 and the depth 0.5.
    int part = 2;
    float axial = 0.0f;
    if (q.y < -shape.h) {
        part = 0;
        axial = q.y + shape.h;
    } else if (q.y > shape.h) {
        part = 1;
        axial = q.y - shape.h;
    }
    const Vector3 v{q.x, axial, q.z};
    const float distance = v.Mag();
    // On the axis segment every direction is as near as another; up is the one reported.
    const Vector3 normal = distance > 0.0f ? v * (1.0f / distance) : Vector3{0.0f, 1.0f, 0.0f};
    hit->Set(point, normal, 0.0f, shape.r - distance, part, false, 0);
    return true;
}

bool phBoundHotdog::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    const phCapsuleShape shape{m_capsuleRadius, 0.5f * m_length};
    const Vector3 s = Relative(probe.start);
    const Vector3 e = Relative(probe.end);
    phCapsuleCrossing crossing[2];
    // A probe that starts inside is no hit, even if it leaves through the surface. A crossing at
    // exactly largestFraction still counts.
    if (phCapsuleContains(shape, s) || phCapsuleIntersectSegment(shape, s, e, crossing) == 0 ||
        crossing[0].t > largestFraction)
        return false;
    // Kind 2 wants only yes or no, so hit is left unwritten.
    if (!hit || probe.kind == 2)
        return true;
    const float t = crossing[0].t;
    const Vector3 position = probe.start + (probe.end - probe.start) * t;
    const Vector3 normal = phCapsuleSurfaceNormal(shape, s + (e - s) * t, crossing[0].part);
    // The depth is how far the probe's end lies behind the tangent plane at the hit: straight down
    // from y 5 to y 1 onto a top at y 3 gives fraction 0.5 and depth 2.
    hit->Set(position, normal, t, normal.Dot(position - probe.end), crossing[0].part, true, 0);
    return true;
}

int phBoundHotdog::TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const
{
    const phCapsuleShape shape{m_capsuleRadius, 0.5f * m_length};
    const Vector3 s = Relative(probe.start);
    const Vector3 e = Relative(probe.end);
    // A capsule is convex, so a probe with both ends inside cannot leave it on the way.
    if (phCapsuleContains(shape, s) && phCapsuleContains(shape, e))
        return 0;
    phCapsuleCrossing crossing[2];
    const int count = phCapsuleIntersectSegment(shape, s, e, crossing);
    if (count == 0)
        return 0;
    // Kind 3, or a null first, gets 1 as a plain yes, even when the probe crosses twice.
    if (!first || probe.kind == 3)
        return 1;
    auto fill = [&](phProbeHit& hit, const phCapsuleCrossing& c, bool front) {
        const Vector3 position = probe.start + (probe.end - probe.start) * c.t;
        const Vector3 normal = phCapsuleSurfaceNormal(shape, s + (e - s) * c.t, c.part);
        hit.Set(position, normal, c.t, normal.Dot(position - probe.end), c.part, front, 0);
    };
    fill(*first, crossing[0], true);
    if (count == 1 || !second)
        return 1;
    fill(*second, crossing[1], false);
    return 2;
}

bool phBoundHotdog::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                               float& depth) const
{
    const float h = 0.5f * m_length;
    const float reach = radius + m_capsuleRadius;
    const Vector3 q = Relative(centre);
    Vector3 v{q.x, 0.0f, q.z};
    if (q.y > h)
        v.y = q.y - h;
    else if (q.y < -h)
        v.y = q.y + h;
    const float distance2 = v.Mag2();
    if (distance2 > reach * reach)
        return false;
    const float distance = std::sqrt(distance2);
    // A centre on the axis segment is as near to every side direction as to another.
    normal = distance > 0.0f ? v * (1.0f / distance) : Vector3{1.0f, 0.0f, 0.0f};
    depth = reach - distance;
    // radius - depth equals distance - m_capsuleRadius, so this lands on the capsule's surface.
    // With a sphere of 0.5, a capsule of 1 and distance 1.2, depth is 0.3 and the step 0.2, ending
    // 1.0 from the axis.
    position = centre - normal * (radius - depth);
    return true;
}

bool phBoundHotdog::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                               Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    const float r = m_capsuleRadius;
    const float h = 0.5f * m_length;
    const Vector3 s = Relative(start);
    if (directed) {
        // The moving sphere's centre against this capsule grown by its radius.
        const phCapsuleShape grown{r + radius, h};
        phCapsuleCrossing crossing[2];
        // A sphere that already overlaps at the start is refused; FindImpactsToSphere then falls
        // back to TestSphere.
        if (phCapsuleContains(grown, s) || phCapsuleIntersectSegment(grown, s, s + axis, crossing) == 0)
            return false;
        const Vector3 p = s + axis * crossing[0].t;
        normal = phCapsuleSurfaceNormal(grown, p, crossing[0].part);
        if (normal.Dot(axis) > 0.0f)
            return false;
        // Depth is here the travel left after first touch, along the path and not along the
        // normal: touching at 0.25 of a move of length 4 leaves 3.
        depth = (1.0f - crossing[0].t) * length;
        position = p - normal * radius + m_centroidOffset;
        return true;
    }
    float u;
    float t;
    ClosestSegmentParams(s, axis, Vector3{0.0f, -h, 0.0f}, Vector3{0.0f, m_length, 0.0f}, u, t);
    const Vector3 q = s + axis * u;
    const float reach = radius + r;
    // Between the ends of this axis the nearest points differ only sideways, so x and z give the
    // full distance. Past an end they give a lower bound, enough to refuse early, and the height
    // is added below.
    float distance2 = q.x * q.x + q.z * q.z;
    if (distance2 > reach * reach)
        return false;
    float axisHeight = t * m_length - h;
    if (t >= 1.0f || t <= 0.0f) {
        axisHeight = t >= 1.0f ? h : -h;
        distance2 += (q.y - axisHeight) * (q.y - axisHeight);
        if (distance2 > reach * reach)
            return false;
    }
    if (distance2 <= 1e-12f) {
        // The axes meet, so the gap between them gives no direction. This vector is square to both
        // and vanishes when axis runs along y; x serves then.
        normal.Set(axis.z, 0.0f, -axis.x);
        if (normal.Mag2() <= 1e-12f)
            normal.Set(1.0f, 0.0f, 0.0f);
        else
            normal.Normalize();
        depth = reach;
        position = q - normal * r;
    } else {
        const float distance = std::sqrt(distance2);
        normal = Vector3{q.x, q.y - axisHeight, q.z} * (1.0f / distance);
        depth = reach - distance;
        position = q - normal * (radius - depth);
    }
    position.Add(m_centroidOffset);
    return true;
}

bool phBoundHotdog::FindImpactsToSphere(phImpactList& list) const
{
    const auto& partner = static_cast<const phBoundSphere&>(*list.BoundB());
    const float s = partner.GetRadius();
    const phPairFrame frame = phPartnerInFrameOfA(list);
    const Vector3& m = frame.motion;

    Vector3 onA{0.0f, 0.0f, 0.0f};
    Vector3 onB{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float depth = 0.0f;
    bool hit = false;
    const float motion2 = m.Mag2();
    // A partner that moved more than 0.001 is swept from the start of its move first, so the
    // normal belongs to the place where it came in.
    if (motion2 > 1e-6f) {
        const float length = std::sqrt(motion2);
        hit = phBoundHotdog::TestHotdog(frame.centre - m, m, s, length, onA, normal, depth, true);
        if (hit)
            onB = onA + m * (depth / length);
    }
    if (!hit) {
        if (!phBoundHotdog::TestSphere(frame.centre, s, onA, normal, depth))
            return false;
        onB = onA - normal * depth;
    }
    // Read before the normal is negated and turned to world space: in A's frame its y is zero on
    // the side and signed on the caps.
    const int part = normal.y > 1e-12f ? 1 : (normal.y < -1e-12f ? 0 : 2);
    const Matrix34& matrixA = list.CurrentA();
    normal.Negate();
    matrixA.Transform(onA);
    matrixA.Transform(onB);
    matrixA.Transform3x3(normal);
    list.AddImpact(onA, onB, normal, depth, 0, part, 0);
    return true;
}

bool phBoundHotdog::FindImpactsToHotdog(phImpactList& list) const
{
    const auto& partner = static_cast<const phBoundHotdog&>(*list.BoundB());
    const Matrix34& matrixA = list.CurrentA();
    const Matrix34& matrixB = list.CurrentB();
    const float rA = m_capsuleRadius;
    const float rB = partner.m_capsuleRadius;
    const float lengthA = m_length;
    const float lengthB = partner.m_length;
    const Vector3 m = phPartnerInFrameOfA(list).motion;

    const Vector3& oA = m_centroidOffset;
    const Vector3& oB = partner.m_centroidOffset;
    Vector3 startBWorld;
    matrixB.Transform(Vector3{oB.x, oB.y - 0.5f * lengthB, oB.z}, startBWorld);
    // A's centroid offset stays in, so sA and sB share A's origin and Relative is not needed.
    const Vector3 sB = phRotateToLocal(matrixA, startBWorld - matrixA.d);
    const Vector3 dB = phRotateToLocal(matrixA, matrixB.b * lengthB);
    const Vector3 sA{oA.x, oA.y - 0.5f * lengthA, oA.z};
    const Vector3 dA{0.0f, lengthA, 0.0f};

    float s;
    float t;
    ClosestSegmentParams(sA, dA, sB, dB, s, t);
    const Vector3 pA = sA + dA * s;
    const Vector3 w = pA - (sB + dB * t);
    const float reach = rA + rB;

    Vector3 normal;
    float depth;
    int partA = 2;
    int partB = 2;
    bool twoContacts = false;
    // The axes touch, so w has no usable direction and the normal is built from the axes instead:
    // square to both when they cross between their ends, or the level part of dB when an end of B
    // meets A's side.
    if (w.Mag2() <= 1e-6f) {
        if (s > 0.0f && s < 1.0f) {
            if (t > 0.0f && t < 1.0f)
                normal.Set(dB.z, 0.0f, -dB.x);
            else if (t <= 0.0f)
                normal.Set(dB.x, 0.0f, dB.z);
            else
                normal.Set(-dB.x, 0.0f, -dB.z);
        } else {
            // An end of A touches B: this vector is square to dB and lies in the plane of the two
            // axes.
            normal.Set(dB.x * dB.y, -(dB.x * dB.x + dB.z * dB.z), dB.y * dB.z);
        }
        // Parallel axes make the vectors above vanish, so the partner's motion gives the
        // direction, or x when it is still.
        if (normal.Mag2() <= 1e-6f) {
            if (m.Mag2() <= 1e-6f)
                normal.Set(1.0f, 0.0f, 0.0f);
            else
                normal.NormalizeFrom(m);
        } else {
            normal.Normalize();
            if (normal.Dot(m) < 0.0f)
                normal.Negate();
        }
        depth = reach;
    } else {
        const float distance = w.Mag();
        depth = reach - distance;
        if (depth < 0.0f)
            return false;
        normal = w * (1.0f / distance);
        // Motion against the normal by more than the distance means B's axis has passed A's during
        // the move, so B is pushed back the way it came. With reach 1, distance 0.2 and motion
        // -0.3 along the normal, depth becomes 1.2 instead of 0.8.
        if (normal.Dot(m) < -distance) {
            normal.Negate();
            depth = reach + distance;
        }
        // Nearly parallel axes (the sine of their angle below 0.035) lying alongside each other
        // touch along a stretch, which two contacts at its ends hold better than one.
        const float cross2 = Cross(dA, dB).Mag2();
        const float lengths = lengthA * lengthB;
        // The tests for positive length also protect the divisions by lengthA and lengthB further
        // down. Axes that meet only end to end keep a single contact.
        twoContacts = lengthA > 0.0f && lengthB > 0.0f && cross2 < 0.001225f * lengths * lengths &&
                      ((s > 0.0f && s < 1.0f) || (t > 0.0f && t < 1.0f));
        partA = PartOfFraction(s);
        partB = PartOfFraction(t);
    }

    Vector3 worldNormal;
    matrixA.Transform3x3(normal, worldNormal);
    auto add = [&](const Vector3& onAxis, float contactDepth, int a, int b) {
        Vector3 point;
        matrixA.Transform(onAxis, point);
        // The normal points from B to A, so stepping against it from A's axis reaches the side of
        // A that faces B.
        const Vector3 onA = point - worldNormal * rA;
        return list.AddImpact(onA, onA + worldNormal * contactDepth, worldNormal, contactDepth, 0, a, b);
    };
    if (!twoContacts) {
        add(pA, depth, partA, partB);
        return true;
    }

    const float ya0 = sA.y;
    const float ya1 = ya0 + lengthA;
    const float yb0 = sB.y;
    const float yb1 = sB.y + dB.y;
    AxisContact first;
    AxisContact second;
    // Heights are along A's axis. With A from 0 to 4 and B from 1 to 3, the contacts sit at
    // fractions 0.25 and 0.75, on B's two caps; with B from 1 to 6, f is 1.25 or more and the
    // second moves to A's upper end.
    if (ya0 < yb0) {
        first = {(yb0 - ya0) / lengthA, 2, 0};
        const float f = (yb1 - ya0) / lengthA;
        second = f > 1.0f ? AxisContact{1.0f, 1, 2} : AxisContact{f, 2, 1};
    } else if (ya0 <= yb1) {
        // A's lower end lies alongside B. With A from 0 to 4 and B from -1 to 2, x is 5/3, so B
        // ends first and the second contact is at fraction 0.5.
        first = {0.0f, 0, 2};
        const float x = (ya1 - yb0) / lengthB;
        if (x < 0.0f)
            second = {(yb0 - ya0) / lengthA, 2, 0};
        else if (x <= 1.0f)
            second = {1.0f, 1, 2};
        else
            second = {(yb1 - ya0) / lengthA, 2, 1};
    } else {
        first = {(yb1 - ya0) / lengthA, 2, 1};
        const float x = (yb0 - ya0) / lengthA;
        second = x < 0.0f ? AxisContact{0.0f, 1, 2} : AxisContact{x, 2, 0};
    }
    // A true result from the first AddImpact leaves out the second contact; the answer is true
    // either way.
    if (add(sA + dA * first.fraction, depth, first.partA, first.partB))
        return true;
    const Vector3 onAxis = sA + dA * second.fraction;
    // The axes may tilt slightly, so the second contact gets a depth of its own and is dropped
    // when the surfaces are apart there.
    const float secondDepth = reach - DistanceToLine(onAxis, dB, sB);
    if (secondDepth >= 0.0f)
        add(onAxis, secondDepth, second.partA, second.partB);
    return true;
}

bool phBoundHotdog::LoadText(datAsciiTokenizer& tokenizer)
{
    const float length = tokenizer.MatchFloat("length:");
    const float radius = tokenizer.MatchFloat("radius:");
    if (!phUsableSize(length) || !phUsableSize(radius)) {
        coreWarningf("phBoundHotdog:Load - bad size in '%s'", tokenizer.GetName());
        return false;
    }
    // Must come before the offsets are loaded, since it resets the centroid offset to zero.
    SetRadiusAndLength(radius, length);
    phLoadBoundOffsetsText(tokenizer, *this);
    // The count is read only if the token is there; with a count other than 1, m_material stays as
    // it was.
    if (tokenizer.CheckToken("materials:", true) && tokenizer.GetInt() == 1)
        m_material = phMaterialMgr::GetCurrent()->Load(tokenizer);
    return true;
}

bool phBoundHotdog::LoadBinary(datAsciiTokenizer& tokenizer)
{
    // Checked up front so that the fixed reads below cannot run out of data halfway.
    if (phBoundFile::BytesLeft(tokenizer) < kBinaryBodyBytes) {
        coreWarningf("phBoundHotdog:Load - '%s' ends inside the capsule", tokenizer.GetName());
        return false;
    }
    const float                length = tokenizer.GetFloat();
    const float                radius = tokenizer.GetFloat();
    const phBoundOffsetsBinary offsets = phReadBoundOffsetsBinary(tokenizer);
    // The offsets are read before this check, so a bad value in them also leaves the bound
    // unchanged.
    if (!phUsableSize(length) || !phUsableSize(radius) || !offsets.Finite()) {
        coreWarningf("phBoundHotdog:Load - bad size in '%s'", tokenizer.GetName());
        return false;
    }
    SetRadiusAndLength(radius, length);
    phApplyBoundOffsetsBinary(tokenizer, offsets, *this, &m_material);
    return true;
}

bool phBoundHotdog::SaveText(datAsciiTokenizer& tokenizer) const
{
    // Length goes before radius, the order LoadText matches them in.
    tokenizer.PutFormatted("\nlength: %f \nradius: %f \n", m_length, m_capsuleRadius);
    phSaveBoundOffsetsText(tokenizer, *this);
    phSaveBoundMaterialText(tokenizer, m_material);
    return true;
}

bool phBoundHotdog::SaveBinary(datAsciiTokenizer& tokenizer) const
{
    // Fields go out in the order LoadBinary reads them.
    tokenizer.PutFloat(m_length);
    tokenizer.PutFloat(m_capsuleRadius);
    phSaveBoundOffsetsBinary(tokenizer, *this, m_material);
    return true;
}

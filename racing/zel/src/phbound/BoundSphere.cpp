/*
 * Implements the sphere bound: the point, probe, crossing, sphere and capsule tests, the contact
 * between two spheres, and loading and saving, together with offset, material and size helpers
 * that are not tied to the sphere. Each test first moves its input relative to the centroid,
 * solves the problem about the origin, and gives positions back in the bound's own frame. The
 * radius and the centroid offset are the whole shape; the setters rebuild the box and bounding
 * radius from them. The sphere pair test works in A's frame, trying the swept capsule test first
 * and the plain overlap test when that finds nothing, and turns to world space only at the end.
 */
#include "racing/zel/src/phbound/BoundSphere.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/materials/Material.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
// The fixed part of a binary body: radius, centroid offset, cg offset and material count, 32
// bytes. The material record that may follow is not counted.
constexpr int kBinaryBodyBytes = 4 + 12 + 12 + 4;

}   // namespace

// Solves |a + d * t| = r as a quadratic in t. The roots are not limited to 0..1, so callers must
// check the range themselves. With a = (-3, 0, 0), d = (4, 0, 0) and r = 1, b is -0.75 and disc
// 0.0625, giving t = 0.5 and exit = 1.
bool phSegmentSphereFractions(const Vector3& a, const Vector3& d, float r, float& t, float& exit)
{
    const float length2 = d.Mag2();
    if (length2 <= 0.0f)
        return false;
    const float b = a.Dot(d) / length2;
    const float disc = b * b - (a.Mag2() - r * r) / length2;
    if (disc < 0.0f)
        return false;
    const float root = std::sqrt(disc);
    t = -b - root;
    exit = root - b;
    return true;
}

phMaterialBase* phDefaultBoundMaterial()
{
    // The result is dropped on purpose: the call makes sure that a manager exists before its
    // default material is asked for.
    phMaterialMgr::GetCurrent();
    return phMaterialMgr::GetDefaultMaterial();
}

void phLoadBoundOffsetsText(datAsciiTokenizer& tokenizer, phBound& bound)
{
    if (tokenizer.CheckToken("centroid:", true)) {
        Vector3 offset;
        tokenizer.GetVector3(offset);
        // The setter is virtual, so a sphere also rebuilds its extents here.
        bound.SetCentroidOffset(offset);
    }
    if (tokenizer.CheckToken("cg:", true)) {
        Vector3 offset;
        tokenizer.GetVector3(offset);
        bound.SetCGOffset(offset);
    } else if (bound.HasCentroidOffset()) {
        bound.SetCGOffset(bound.GetCentroidOffset());
    }
}

void phSaveBoundOffsetsText(datAsciiTokenizer& tokenizer, const phBound& bound)
{
    const Vector3& centroid = bound.GetCentroidOffset();
    const Vector3& cg = bound.GetCGOffset();
    if (bound.HasCentroidOffset())
        tokenizer.PutFormatted("centroid: %f\t%f\t%f \n", centroid.x, centroid.y, centroid.z);
    if (bound.HasCGOffset())
        tokenizer.PutFormatted("cg: %f\t%f\t%f \n", cg.x, cg.y, cg.z);
}

void phSaveBoundMaterialText(datAsciiTokenizer& tokenizer, const phMaterialBase* material)
{
    tokenizer.PutFormatted("\nmaterials: %d ", material ? 1 : 0);
    if (material)
        material->Save(tokenizer);
    tokenizer.PutFormatted("\n");
}

// A NaN or infinite component carries through the sum of squares, so one check covers all three. A
// component so large that its square overflows is refused too.
bool phBoundOffsetsBinary::Finite() const { return std::isfinite(centroid.Mag2()) && std::isfinite(cg.Mag2()); }

// The read order is the file layout and must match phSaveBoundOffsetsBinary. Nothing is applied
// yet, so the caller can refuse bad values while the bound is still unchanged.
phBoundOffsetsBinary phReadBoundOffsetsBinary(datAsciiTokenizer& tokenizer)
{
    phBoundOffsetsBinary read;
    tokenizer.GetVector3(read.centroid);
    tokenizer.GetVector3(read.cg);
    read.materials = tokenizer.GetInt();
    return read;
}

void phApplyBoundOffsetsBinary(datAsciiTokenizer& tokenizer, const phBoundOffsetsBinary& read, phBound& bound,
                               phMaterialBase** material)
{
    bound.SetCentroidOffset(read.centroid);
    bound.SetCGOffset(read.cg);
    // The material record follows directly in the same stream. With another count *material keeps
    // its value.
    if (read.materials == 1)
        *material = phMaterialMgr::GetCurrent()->LoadBinary(*tokenizer.GetStream());
}

void phSaveBoundOffsetsBinary(datAsciiTokenizer& tokenizer, const phBound& bound, const phMaterialBase* material)
{
    tokenizer.PutVector3(bound.GetCentroidOffset());
    tokenizer.PutVector3(bound.GetCGOffset());
    tokenizer.PutInt(material ? 1 : 0);
    if (material)
        material->SaveBinary(*tokenizer.GetStream());
}

// Zero passes; NaN and the infinities do not.
bool phUsableSize(float value) { return std::isfinite(value) && value >= 0.0f; }

phBoundSphere::phBoundSphere(float radius) : m_material(phDefaultBoundMaterial())
{
    m_kind = kSphere;
    m_materialCount = 1;
    m_centroidRadius = radius;
    CalculateExtents();
}

void phBoundSphere::SetRadius(float radius)
{
    m_centroidRadius = radius;
    CalculateExtents();
}

void phBoundSphere::SetCentroidOffset(const Vector3& offset)
{
    // The base stores the offset first, because the extents are computed from the stored value.
    phBound::SetCentroidOffset(offset);
    CalculateExtents();
}

void phBoundSphere::ShiftOffset(const Vector3& delta)
{
    SetCentroidOffset(m_centroidOffset + delta);
}

float phBoundSphere::GetVolume() const
{
    const float r = m_centroidRadius;
    // The factor is 4/3 pi.
    return 4.1887903f * r * r * r;
}

// A solid sphere has 2/5 m r^2 about every axis through its centre: mass 10 and radius 0.5 give 1.
void phBoundSphere::ComputeAngularInertia(Vector3& out, float mass) const
{
    const float moment = 0.4f * mass * m_centroidRadius * m_centroidRadius;
    out.Set(moment, moment, moment);
}

// Must run after each change of radius or centroid offset. The bounding radius is measured from
// the frame's origin, not from the centroid: offset (3, 0, 4) with radius 2 gives the box (1, -2,
// 2) to (5, 2, 6) and m_radius 7.
void phBoundSphere::CalculateExtents()
{
    const float r = m_centroidRadius;
    m_boxMin.Set(-r, -r, -r);
    m_boxMax.Set(r, r, r);
    m_radius = r;
    if (m_centroidOffsetSet) {
        m_boxMin.Add(m_centroidOffset);
        m_boxMax.Add(m_centroidOffset);
        m_radius = m_centroidOffset.Mag() + r;
    }
    CalculateMargins();
}

float phBoundSphere::GetExtentAlong(const Vector3& direction) const
{
    Vector3 unit = direction;
    unit.Normalize();
    return unit.Dot(m_centroidOffset) + m_centroidRadius;
}

bool phBoundSphere::TestPoint(const Vector3& point, phProbeHit* hit) const
{
    const float r = m_centroidRadius;
    const Vector3 d = Relative(point);
    const float distance2 = d.Mag2();
    // A point exactly on the surface counts as inside, with depth 0.
    if (distance2 > r * r)
        return false;
    if (hit) {
        const float distance = std::sqrt(distance2);
        // At the very centre any direction is as near as another; up is the one reported.
        const Vector3 normal = distance > 0.0f ? d * (1.0f / distance) : Vector3{0.0f, 1.0f, 0.0f};
        hit->Set(point, normal, 0.0f, r - distance, 0, false, 0);
    }
    return true;
}

bool phBoundSphere::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    const float r = m_centroidRadius;
    const Vector3 a = Relative(probe.start);
    // A probe that starts inside never enters the surface, so it reports no hit.
    if (a.Mag2() < r * r)
        return false;
    const Vector3 d = probe.end - probe.start;
    float t;
    float exit;
    // A negative t means the sphere's entry lies behind the start, and t above 1 that the probe
    // ends before reaching it.
    if (!phSegmentSphereFractions(a, d, r, t, exit) || t < 0.0f || t > 1.0f || t > largestFraction)
        return false;
    // A probe of kind 2 gets only the yes or no; its hit record is left untouched.
    if (hit && probe.kind != 2) {
        Vector3 normal = a + d * t;
        normal.Normalize();
        hit->Set(probe.start + d * t, normal, t, 0.0f, 0, true, 0);
    }
    return true;
}

int phBoundSphere::TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const
{
    const float r = m_centroidRadius;
    const Vector3 a = Relative(probe.start);
    const Vector3 b = Relative(probe.end);
    const bool startInside = a.Mag2() < r * r;
    // A sphere is convex, so a segment with both ends inside cannot cross the surface.
    if (startInside && b.Mag2() < r * r)
        return 0;
    const Vector3 d = probe.end - probe.start;
    float entry;
    float exit;
    if (!phSegmentSphereFractions(a, d, r, entry, exit))
        return 0;
    float t1;
    int count;
    if (!startInside) {
        if (entry < 0.0f || entry > 1.0f)
            return 0;
        t1 = entry;
        // The far crossing counts only when the segment is long enough to come out again.
        count = exit <= 1.0f ? 2 : 1;
    } else {
        t1 = exit;
        count = 1;
    }
    // Here 1 means "at least one", even when the segment crosses twice.
    if (!first || probe.kind == 3)
        return 1;
    auto fill = [&](phProbeHit& hit, float t, bool entering) {
        Vector3 normal = a + d * t;
        normal.Normalize();
        hit.Set(probe.start + d * t, normal, t, 0.0f, 0, entering, 0);
    };
    fill(*first, t1, true);
    if (count == 1 || !second)
        return 1;
    fill(*second, exit, false);
    return 2;
}

bool phBoundSphere::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                               float& depth) const
{
    const float reach = radius + m_centroidRadius;
    const Vector3 d = Relative(centre);
    const float distance2 = d.Mag2();
    // Spheres that merely touch do not count here, unlike in TestHotdog.
    if (distance2 >= reach * reach)
        return false;
    float distance = 0.0f;
    // Nearly equal centres give no usable direction, so up is taken and the depth is the full
    // reach.
    if (distance2 <= 1e-12f) {
        normal.Set(0.0f, 1.0f, 0.0f);
    } else {
        distance = std::sqrt(distance2);
        normal = d * (1.0f / distance);
    }
    depth = reach - distance;
    // This point lies on this bound's surface: radii 1 (this) and 0.5 at distance 1.2 give depth
    // 0.3 and a position 1.2 - 0.2 = 1 from the centroid.
    position = centre - normal * (radius - depth);
    return true;
}

// Undirected, this is a capsule overlap with the depth across the surface. Directed, it is a
// sphere of the given radius moving from start along axis: the contact is the first touch and the
// depth is the distance travelled after it. The directed case divides by length, which must be the
// length of axis.
bool phBoundSphere::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                               Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    const float r = m_centroidRadius;
    const Vector3 d = Relative(start);
    const float axis2 = axis.Mag2();
    float t = axis2 > 0.0f ? -d.Dot(axis) / axis2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    Vector3 p = d + axis * t;
    const float reach = radius + r;
    if (p.Mag2() > reach * reach)
        return false;

    if (p.Mag2() > 0.0f) {
        if (!directed) {
            const float distance = p.Mag();
            normal = p * (1.0f / distance);
            depth = reach - distance;
            position = p - normal * (radius - depth);
        } else {
            // With the nearest point at the start, the sphere is not approaching.
            if (length <= 0.0f || t <= 0.0f)
                return false;
            const Vector3 u = axis * (1.0f / length);
            // The clamp stopped p at the end of the axis. The chord below needs the foot of the
            // perpendicular from the centroid, so p and t move on along the line, t beyond 1.
            if (t >= 1.0f) {
                const float k = -u.Dot(p);
                p.AddScaled(u, k);
                t += k / length;
            }
            const float h = reach * reach - p.Mag2();
            const float root = h <= 1e-6f ? 0.0f : std::sqrt(h);
            // The touch comes root before the foot. With both radii 1, start (-5, 0, 0) and axis
            // (4, 0, 0), t is 1.25 and root 2, so the depth is -1 + 2 = 1: touch after 3 of the 4
            // units.
            depth = (1.0f - t) * length + root;
            // A depth beyond the whole length puts the touch before the start: the spheres already
            // overlapped there.
            if (depth > length)
                return false;
            p.AddScaled(u, -root);
            normal = p;
            normal.Normalize();
            position = p - normal * radius;
        }
    } else {
        if (!directed) {
            const float components[3] = {axis.x, axis.y, axis.z};
            int k = 0;
            for (int i = 1; i < 3; ++i)
                if (components[i] < components[k])
                    k = i;
            Vector3 unitAxis{0.0f, 0.0f, 0.0f};
            (k == 0 ? unitAxis.x : (k == 1 ? unitAxis.y : unitAxis.z)) = 1.0f;
            normal = Cross(Cross(unitAxis, axis), axis);
            if (normal.Mag2() > 0.0f)
                normal.Normalize();
            else
                normal.Set(0.0f, 1.0f, 0.0f);
            depth = reach;
        } else {
            if (length <= 0.0f)
                return false;
            // The path runs straight through the centroid, so the contact faces back against the
            // motion.
            normal = axis * (-1.0f / length);
            depth = (1.0f - t) * length + reach;
            if (depth > length)
                return false;
        }
        position = p + normal * r;
    }
    // All the work above was relative to the centroid.
    if (m_centroidOffsetSet)
        position.Add(m_centroidOffset);
    return true;
}

// The partner must be a phBoundSphere, as the cast is unchecked. One impact is added at most.
bool phBoundSphere::FindImpactsToSphere(phImpactList& list) const
{
    const auto& partner = static_cast<const phBoundSphere&>(*list.BoundB());
    const float partnerRadius = partner.GetRadius();
    const phPairFrame frame = phPartnerInFrameOfA(list);
    const Vector3& m = frame.motion;

    Vector3 onA;
    Vector3 onB;
    Vector3 normal;
    float depth = 0.0f;
    bool hit = false;
    const float motion2 = m.Mag2();
    if (motion2 > 1e-6f) {
        const float length = std::sqrt(motion2);
        const Vector3 direction = m * (1.0f / length);
        // The partner's path runs from centre - m to centre. The qualified call bypasses virtual
        // dispatch.
        hit = phBoundSphere::TestHotdog(frame.centre - m, m, partnerRadius, length, onA, normal, depth, true);
        if (hit) {
            // B's touching point travelled on with the motion after the touch. The depth then
            // becomes the part of that travel along the normal, so a glancing hit is shallower
            // than its travel.
            onB = onA + direction * depth;
            depth = -normal.Dot(direction) * depth;
        }
    }
    // Also reached after a sweep that found nothing, as when the spheres overlapped from the start
    // or are moving apart.
    if (!hit) {
        if (!phBoundSphere::TestSphere(frame.centre, partnerRadius, onA, normal, depth))
            return false;
        onB = onA - normal * depth;
    }
    const Matrix34& matrixA = list.CurrentA();
    // The tests give the normal from A towards B; the impact takes it from B towards A.
    normal.Negate();
    matrixA.Transform(onA);
    matrixA.Transform(onB);
    matrixA.Transform3x3(normal);
    list.AddImpact(onA, onB, normal, depth, 0, 0, 0);
    return true;
}

bool phBoundSphere::LoadText(datAsciiTokenizer& tokenizer)
{
    const float radius = tokenizer.MatchFloat("radius:");
    // Checked before anything is set, so a bad radius leaves the bound unchanged.
    if (!phUsableSize(radius)) {
        coreWarningf("phBoundSphere:Load - bad radius in '%s'", tokenizer.GetName());
        return false;
    }
    SetRadius(radius);
    phLoadBoundOffsetsText(tokenizer, *this);
    // Without a material entry the bound keeps the material it had, the default one after
    // construction.
    if (tokenizer.CheckToken("materials:", true) && tokenizer.GetInt() >= 1)
        m_material = phMaterialMgr::GetCurrent()->Load(tokenizer);
    return true;
}

bool phBoundSphere::LoadBinary(datAsciiTokenizer& tokenizer)
{
    if (phBoundFile::BytesLeft(tokenizer) < kBinaryBodyBytes) {
        coreWarningf("phBoundSphere:Load - '%s' ends inside the sphere", tokenizer.GetName());
        return false;
    }
    const float                radius = tokenizer.GetFloat();
    const phBoundOffsetsBinary offsets = phReadBoundOffsetsBinary(tokenizer);
    // Both checks come before the first setter, so a refused body leaves the bound as it was.
    if (!phUsableSize(radius) || !offsets.Finite()) {
        coreWarningf("phBoundSphere:Load - bad size in '%s'", tokenizer.GetName());
        return false;
    }
    SetRadius(radius);
    phApplyBoundOffsetsBinary(tokenizer, offsets, *this, &m_material);
    return true;
}

bool phBoundSphere::SaveText(datAsciiTokenizer& tokenizer) const
{
    // Text keeps six decimals, so a radius may come back slightly rounded; the binary form stores
    // the float itself.
    tokenizer.PutFormatted("\nradius: %f \n", m_centroidRadius);
    phSaveBoundOffsetsText(tokenizer, *this);
    phSaveBoundMaterialText(tokenizer, m_material);
    return true;
}

bool phBoundSphere::SaveBinary(datAsciiTokenizer& tokenizer) const
{
    // The radius goes first, as LoadBinary reads it before the offsets.
    tokenizer.PutFloat(m_centroidRadius);
    phSaveBoundOffsetsBinary(tokenizer, *this, m_material);
    return true;
}

/*
 * Holds what all collision bounds share: margins, centroid and centre-of-gravity offsets, radii,
 * reference counts and fallback answers for operations a bound type does not define. The box
 * extents feed CalculateSphereFromBox, whose centroid radius lets TestProbes skip distant probes
 * before the costlier TestProbe. FindImpacts chooses a routine by the partner's kind. The margin
 * factors and the counting switch are shared by every bound.
 */
#include "racing/zel/src/phbound/Bound.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/Segments.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
float s_marginFactor = 0.035f;
float s_smallMarginFactor = 0.0105f;
bool  s_refCounting = false;
}   // namespace

bool phRefCountingOn() { return s_refCounting; }
// Switch this only while no references are held: AddRef and Release do nothing while it is off, so
// a change in between leaves the counts unbalanced.
void phSetRefCounting(bool on) { s_refCounting = on; }

void phBound::SetMarginFactor(float factor)
{
    s_marginFactor = factor;
    // Keeps the small factor at 0.3 of the large one, as in the defaults 0.035 and 0.0105.
    // Existing bounds keep their margins until CalculateMargins runs again.
    s_smallMarginFactor = 0.3f * factor;
}
float phBound::MarginFactor() { return s_marginFactor; }
float phBound::SmallMarginFactor() { return s_smallMarginFactor; }

phBound::phBound() : m_margin(s_marginFactor), m_smallMargin(s_smallMarginFactor) {}

void phBound::SetCentroidOffset(const Vector3& offset)
{
    m_centroidOffset = offset;
    // A zero offset counts as not set, which lets GetWorldCentroid and Relative skip the
    // arithmetic.
    m_centroidOffsetSet = (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) ? 1 : 0;
}

void phBound::ShiftOffset(const Vector3&)
{
    coreWarningf("phBound::ShiftOffset not defined for this bound type");
}

void phBound::SetCGOffset(const Vector3& offset)
{
    m_cgOffset = offset;
    // Set even for a zero offset; GetWorldCG then transforms it and still arrives at the matrix
    // position.
    m_cgOffsetSet = 1;
}

void phBound::ComputeAngularInertia(Vector3& out, float) const { out.Set(1.0f, 1.0f, 1.0f); }

bool phBound::TestPoint(const Vector3&, phProbeHit*) const { return false; }

bool phBound::TestSphere(const Vector3&, float, Vector3&, Vector3&, float&) const
{
    coreWarningf("TestSphere is not defined for this bound type %i", m_kind);
    return false;
}

bool phBound::TestHotdog(const Vector3&, const Vector3&, float, float, Vector3&, Vector3&, float&, bool) const
{
    coreWarningf("TestHotdog is not defined for this bound type %i", m_kind);
    return false;
}

bool phBound::TestProbes(phProbeBatch& batch) const
{
    batch.hitCount = 0;
    const Matrix34& m = *batch.matrix;
    for (int i = 0; i < batch.count; ++i) {
        const phProbe& probe = *batch.probes[i];
        const Vector3 delta = probe.end - probe.start;
        // Rejects in world space, so batch.centre must be this bound's centroid in the same space
        // as the probes. Comparing squares avoids a root.
        if (DistanceSquaredToSegment(probe.start, delta, batch.centre) > m_centroidRadius * m_centroidRadius)
            continue;
        phProbe local;
        local.kind = probe.kind;
        // Subtracting the position before rotating takes the world point into the bound's own
        // space.
        local.start = phRotateToLocal(m, probe.start - m.d);
        local.end = phRotateToLocal(m, probe.end - m.d);
        phProbeHit* hit = batch.hits[i];
        if (TestProbe(local, hit, hit->fraction))
            batch.hitIndices[batch.hitCount++] = static_cast<std::uint16_t>(i);
    }
    return batch.hitCount > 0;
}

bool phBound::FindImpacts(phImpactList& list) const
{
    const phBound* partner = list.BoundB();
    if (!partner)
        return false;
    switch (partner->GetKind()) {
    case kSphere: return FindImpactsToSphere(list);
    case kHotdog: return FindImpactsToHotdog(list);
    case kBox: return FindImpactsToBox(list);
    case kGeometry: return FindImpactsToGeometry(list);
    case kKind4: return FindImpactsToKind4(list);
    default: return false;
    }
}

void phBound::Copy(const phBound& other)
{
    m_kind = other.m_kind;
    m_materialCount = other.m_materialCount;
    m_centroidOffsetSet = other.m_centroidOffsetSet;
    m_cgOffsetSet = other.m_cgOffsetSet;
    m_boxMin = other.m_boxMin;
    m_boxMax = other.m_boxMax;
    m_centroidOffset = other.m_centroidOffset;
    m_cgOffset = other.m_cgOffset;
    m_centroidRadius = other.m_centroidRadius;
    m_radius = other.m_radius;
    m_margin = other.m_margin;
    m_smallMargin = other.m_smallMargin;
    // References belong to the object, not to its shape, so a copy starts with none.
    m_refCount = 0;
}

phBound* phBound::Clone() const
{
    phBound* clone = phBoundFile::CreateOfKind(m_kind);
    if (clone)
        clone->Copy(*this);
    return clone;
}

bool phBound::LoadText(datAsciiTokenizer&)
{
    coreWarningf("phBound::Load_v110 - not defined for this bound type (%d)", m_kind);
    return false;
}

bool phBound::LoadBinary(datAsciiTokenizer&)
{
    coreWarningf("phBound::Load_v110 - not defined for this bound type (%d)", m_kind);
    return false;
}

bool phBound::SaveText(datAsciiTokenizer&) const
{
    coreWarningf("phBound::Save_v110 - not defined for this bound type (%d)", m_kind);
    return false;
}

bool phBound::SaveBinary(datAsciiTokenizer&) const
{
    coreWarningf("phBound::Save_v110 - not defined for this bound type (%d)", m_kind);
    return false;
}

void phBound::CalculateExtents()
{
    coreErrorf("phBound:CalculateExtents - not defined for this bound type, %d", m_kind);
}

void phBound::AddRef()
{
    if (s_refCounting)
        ++m_refCount;
}

int phBound::Release(bool deleteAtZero)
{
    // With counting off the bound reports itself as still referenced and is never deleted here.
    if (!s_refCounting)
        return 1;
    --m_refCount;
    // Only an exact 0 deletes. Releasing a fresh bound that was never given a reference takes the
    // count to -1 and leaves it alive.
    if (m_refCount != 0)
        return m_refCount;
    if (deleteAtZero)
        delete this;
    // A literal, because the member may be gone after the delete.
    return 0;
}

void phBound::GetWorldCentroid(const Matrix34& matrix, Vector3& out) const
{
    if (m_centroidOffsetSet)
        matrix.Transform(m_centroidOffset, out);
    else
        out = matrix.d;
}

Vector3 phBound::GetWorldCentroid(const Matrix34& matrix) const
{
    Vector3 out;
    GetWorldCentroid(matrix, out);
    return out;
}

void phBound::GetWorldCG(const Matrix34& matrix, Vector3& out) const
{
    if (m_cgOffsetSet)
        matrix.Transform(m_cgOffset, out);
    else
        out = matrix.d;
}

void phBound::CalculateSphereFromBox()
{
    // Must come first, as the next line reads the new offset. The qualified call keeps to this
    // class's version.
    phBound::SetCentroidOffset((m_boxMin + m_boxMax) * 0.5f);
    m_centroidRadius = (m_centroidOffset - m_boxMax).Mag();
    const Vector3 reach{std::max(std::fabs(m_boxMin.x), std::fabs(m_boxMax.x)),
                        std::max(std::fabs(m_boxMin.y), std::fabs(m_boxMax.y)),
                        std::max(std::fabs(m_boxMin.z), std::fabs(m_boxMax.z))};
    // This radius is measured from the bound's origin, the other from the box centre. A box from
    // (-1, 0, -1) to (3, 2, 1) has a centroid radius of about 2.45 and a radius of about 3.74.
    m_radius = reach.Mag();
}

void phBound::CalculateMargins()
{
    // Margins follow the thinnest side, with a floor of 0.01 so that a flat box keeps some margin.
    // A thinnest side of 0.5 gives 0.0175 and 0.00525 with the default factors.
    float side = std::min({m_boxMax.x - m_boxMin.x, m_boxMax.y - m_boxMin.y, m_boxMax.z - m_boxMin.z});
    if (side <= 0.01f)
        side = 0.01f;
    m_margin = s_marginFactor * side;
    m_smallMargin = s_smallMarginFactor * side;
}

Vector3 phBound::Relative(const Vector3& point) const
{
    return m_centroidOffsetSet ? point - m_centroidOffset : point;
}

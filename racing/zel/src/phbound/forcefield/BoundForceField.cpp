/*
 * Simulates a sphere that applies forces to bodies while it is switched on, growing and fading
 * until its time or strength runs out. Activate sets the radius and lifetime, one Update per frame
 * then ages the field, and the impact and probe queries find nothing while it is inactive.
 * FindImpacts hands a pair to the partner or to the base class. Sphere and capsule tests share
 * PushPoint and ForceAt, while polygon partners get a per-face form of the two laws. All of them
 * work from m_position and m_centroidRadius, from which CalculateExtents also derives the box.
 */
#include "racing/zel/src/phbound/forcefield/BoundForceField.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr int   kKindWithFieldTest = 12;   // partners that test force fields themselves

// A finite value read for the key, or the fallback with a warning.
float ReadValue(datAsciiTokenizer& tokenizer, const char* key, float fallback)
{
    // NaN and infinity are refused here because the loaded values go on into the lifetime
    // division, the growth and the forces.
    const float value = tokenizer.GetFloat();
    if (std::isfinite(value))
        return value;
    coreWarningf("phBoundForceField:Load - '%s' is not finite in '%s'", key, tokenizer.GetName());
    return fallback;
}
}   // namespace

// Starts inactive with radius 0, so the box is a single point, and without a time limit until
// LoadText or Activate sets one.
phBoundForceField::phBoundForceField() : m_timeLeft(FLT_MAX)
{
    m_kind = kForceField;
    m_materialCount = 0;
    m_centroidRadius = 0.0f;
    CalculateExtents();
}

// Stops the field but keeps its radius, box and position; m_forceCoef also stays at whatever value
// fading has left it.
void phBoundForceField::Reset()
{
    m_active = 0;
    m_growing = 0;
    m_timeLeft = FLT_MAX;
}

void phBoundForceField::Start(float radius, float stopRadius, float radiusRate)
{
    m_centroidRadius = radius;
    m_stopRadius = stopRadius;
    m_radiusRate = radiusRate;
    m_growing = 1;
    CalculateExtents();
}

void phBoundForceField::Activate(float radius)
{
    m_active = 1;
    // Only the radius changes, as the stored stop radius and rate are passed back in. The lifetime
    // below ignores the starting radius: with stop radius 10 and rate 1, a start at 0.5 is full
    // size after 9.5 s and holds that for the last 0.5 s.
    Start(radius, m_stopRadius, m_radiusRate);
    // A field that does not grow lives until it fades out or is reset.
    m_timeLeft = m_radiusRate > 0.0f ? m_stopRadius / m_radiusRate : FLT_MAX;
}

bool phBoundForceField::Update()
{
    if (!m_active)
        return false;
    const float step = datFrameTimer::Seconds();
    // Fading is per call, not per second: a factor of 0.5 takes 8 to 4 in one Update, whatever the
    // step.
    m_forceCoef *= m_fadeFactor;
    m_timeLeft -= step;
    // Expiry is tested before growth, so the last frame leaves radius and box alone. A field whose
    // coefficient is already 0 ends on its first Update. Clearing m_active makes later calls
    // return false, so each activation reports its end once.
    if (m_timeLeft < 0.0f || m_forceCoef == 0.0f) {
        m_active = 0;
        return true;
    }
    if (m_growing) {
        m_centroidRadius += step * m_radiusRate;
        // A step can overshoot, so the radius is clamped before the box is rebuilt. With a rate of
        // 0 and a radius below the stop radius, m_growing stays set and the box is still refreshed
        // each frame.
        if (m_centroidRadius > m_stopRadius) {
            m_centroidRadius = m_stopRadius;
            m_growing = 0;
        }
        CalculateExtents();
    }
    return false;
}

float phBoundForceField::ForceAt(float q, float s) const
{
    // Law 0 is inverse-square, scaled by the partner's disc area: coefficient 10, q = 4 and s =
    // 0.5 give 10 / 4 * 0.25 * pi, about 1.96. It divides by q, so q must be above 0, which
    // PushPoint ensures.
    const float s2 = s * s;
    if (m_forceType == 0)
        return m_forceCoef / q * s2 * kPi;
    if (m_forceType != 1)
        return 0.0f;
    const float r2 = m_centroidRadius * m_centroidRadius;
    if (q <= r2)
        return (1.0f - s2 / q) * m_forceCoef * s2 * kPi;
    // With q = 10.24, s = 0.5 and radius 3, x is 0.99 and the bracket about 0.226. At q = 16, x is
    // 6.75 and the bracket negative, so the clamp returns 0 instead of a pull.
    const float x = q - s2 - r2;
    return std::max(0.0f, (s2 - x * x / (4.0f * q)) * m_forceCoef * kPi);
}

Vector3 phBoundForceField::Weighted(const Vector3& force, const Vector3& direction) const
{
    if (!m_useDirection)
        return force;
    // The factor is the cosine of the angle between force and direction, which relies on the
    // direction having unit length; a perpendicular force vanishes.
    Vector3 unit = force;
    unit.Normalize();
    return force * unit.Dot(direction);
}

bool phBoundForceField::PushPoint(phImpactList& list, const Vector3& v, float s, int element) const
{
    float q = v.Mag2();
    if (!(q > 0.0f))
        return false;
    // Raising q to at least s * s keeps 1 - s2 / q in law 1 from going negative, and the minimum
    // force radius caps law 0 near the centre. Since u is divided by the raised distance, it can
    // be shorter than 1: at distance 0.5 with a minimum of 1 its length is 0.5, so the push
    // shrinks towards the centre.
    q = std::max(q, s * s);
    q = std::max(q, m_minForceRadius * m_minForceRadius);
    const Vector3 u = v * (1.0f / std::sqrt(q));
    const Vector3 contact = m_position - u * m_centroidRadius;
    const Vector3 force = Weighted(u * ForceAt(q, s), m_direction);
    list.AddForceImpact(contact, contact, u, 0.0f, 0, element, element, force, true);
    return true;
}

bool phBoundForceField::FindImpactsToSphere(phImpactList& list) const
{
    if (!m_active)
        return false;
    const phBound& partner = *list.BoundB();
    const Vector3  centre = partner.GetWorldCentroid(list.CurrentB());
    // No distance check is made here: an active field adds an impact for any centre other than its
    // own, even when the law gives a force of 0.
    if (!PushPoint(list, m_position - centre, partner.GetRadiusAroundCentroid(), 0))
        return false;
    list.impulsesGiven = 1;
    return true;
}

bool phBoundForceField::FindImpactsToHotdog(phImpactList& list) const
{
    if (!m_active)
        return false;
    const auto&     capsule = static_cast<const phBoundHotdog&>(*list.BoundB());
    const Matrix34& m = list.CurrentB();
    const float     s = capsule.GetRadius();
    const Vector3   centre = capsule.GetWorldCentroid(m);
    const int       before = list.Count();
    for (int end = 0; end < 2 && !list.IsFull(); ++end) {
        // The capsule is treated as two end spheres, half the length either side of the centre
        // along the matrix's b axis; element 0 is the negative end. A capsule of length 2 and
        // radius 0.25, centred 2 from a field of radius 3, has both ends at squared distance 5,
        // inside the squared reach of 10.5625.
        const Vector3 v = m_position - (centre + m.b * (end == 0 ? -0.5f : 0.5f) * capsule.GetLength());
        const float   reach = s + m_centroidRadius;
        if (v.Mag2() < reach * reach)
            PushPoint(list, v, s, end);
    }
    list.impulsesGiven = 1;
    return list.Count() > before;
}

bool phBoundForceField::FindImpactsToGeometry(phImpactList& list) const
{
    if (!m_active || !(m_minForceRadius > 0.0f))
        return false;
    const auto&     mesh = static_cast<const phBoundPolyhedron&>(*list.BoundB());
    const Matrix34& m = list.CurrentB();
    // Working in the partner's frame lets the vertices and normals be used as stored; only the
    // results are turned back to world space.
    const Vector3   c = phRotateToLocal(m, m_position - m.d);
    const Vector3   direction = phRotateToLocal(m, m_direction);
    // Upper limit for the inverse-square weight of a corner, which is why a minimum force radius
    // above 0 is required on entry.
    const float     w = 1.0f / (m_minForceRadius * m_minForceRadius);
    const float     radius = m_centroidRadius;
    const Vector3*  vertices = mesh.GetVertices();
    const int       before = list.Count();
    for (int p = 0; p < mesh.GetNumPolys() && !list.IsFull(); ++p) {
        const phPolygon& polygon = mesh.GetPolygons()[p];
        const Vector3&   n = polygon.normal;
        const int        count = polygon.IsQuad() ? 4 : 3;
        Vector3          corners[4];
        for (int j = 0; j < count; ++j)
            corners[j] = vertices[polygon.vertex[j]];
        // Height of the field centre above the face's plane. Faces turned away from the centre or
        // beyond the radius are skipped, and so are faces whose normal leans along the field
        // direction when one is in use.
        const float d = (c - corners[0]).Dot(n);
        if (!(d > 0.0f && d < radius) || (m_useDirection && n.Dot(direction) > 0.0f))
            continue;
        Vector3 spherePoint, contact, contactNormal;
        int     feature = 0;
        float   contactDepth = 0.0f;
        const int kind = SpherePolygonContact(c, radius, corners, count, n, spherePoint, contact, feature,
                                              contactNormal, contactDepth);
        if (kind == 3)
            continue;
        float   magnitude = 0.0f;
        Vector3 point = contact;
        const float area = polygon.Area();
        if (m_forceType == 0) {
            const float e = (c - contact).Mag();
            // Weakens the force when the centre is close to the face: with radius 3 and d = e = 1,
            // k is 1 / 2, while at d = e = 1.5 it is 1. The divisor is larger than d when it is
            // used, so it cannot be 0.
            const float k = radius - e <= d ? 1.0f : d / (radius - e);
            float   sum = 0.0f, total = 0.0f;
            Vector3 weighted{0.0f, 0.0f, 0.0f};
            bool    degenerate = false;
            for (int j = 0; j < count && !degenerate; ++j) {
                const float distance2 = (c - corners[j]).Mag2();
                // A corner at the centre makes the division below meaningless; the flag ends the
                // loop and the face is dropped before the sums are used.
                degenerate = !(distance2 > 0.0f);
                const float wj = 1.0f / distance2;
                // Zero for a corner straight below the centre, nearing 1 for distant ones: d = 1
                // and distance2 = 4 give wj = 0.25 and fj = 0.75. The same fj weights both the
                // strength and the point of application.
                const float fj = 1.0f - wj * d * d;
                sum += std::min(wj, w) * fj;
                Vector3 offset = corners[j] - contact;
                if (kind == 2)
                    offset = offset * 0.5f;
                // Keeps each corner's contribution within d of the contact, so a large face is not
                // pushed at a far corner.
                if (offset.Mag2() > d * d)
                    offset = offset * (d / offset.Mag());
                weighted = weighted + (contact + offset) * fj;
                total += fj;
            }
            if (degenerate || total == 0.0f || !std::isfinite(total))
                continue;
            point = weighted * (1.0f / total);
            // sum / total is the weighted mean of the capped inverse squares, making this law 0
            // with the face's area in place of the disc.
            magnitude = area * m_forceCoef * sum / total * k;
        } else if (m_forceType == 1) {
            Vector3 mean{0.0f, 0.0f, 0.0f};
            for (int j = 0; j < count; ++j)
                mean = mean + corners[j];
            // Law 1 pushes at the mean of the corners and has no distance falloff; only the tilt
            // of the face towards the centre scales it.
            point = mean * (1.0f / static_cast<float>(count));
            Vector3 toCentre = c - point;
            toCentre.Normalize();
            magnitude = std::max(0.0f, toCentre.Dot(n) * area * m_forceCoef);
        }
        const Vector3 worldNormal = phRotateToWorld(m, n);
        Vector3       worldPoint;
        m.Transform(point, worldPoint);
        // The world direction belongs here because the normal is now in world space; the local
        // copy served the face test alone.
        const Vector3 force = Weighted(worldNormal * magnitude, m_direction);
        list.AddForceImpact(worldPoint, worldPoint, worldNormal, 0.0f, 0, p, p, force, true);
    }
    list.impulsesGiven = 1;
    return list.Count() > before;
}

bool phBoundForceField::FindImpacts(phImpactList& list) const
{
    if (!m_active)
        return false;
    const phBound* partner = list.BoundB();
    // The active check comes first, so an inactive field never reaches a partner's own test. A
    // null partner goes to the base class.
    if (partner && partner->GetKind() == kKindWithFieldTest)
        return partner->FindImpactsToForceField(list);
    return phBound::FindImpacts(list);
}

bool phBoundForceField::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    if (!m_active)
        return false;
    const float   r = m_centroidRadius;
    const Vector3 a = probe.start - m_position;
    // A probe starting inside never enters the sphere, so it reports no hit; TestCrossing is the
    // one that finds its way out.
    if (a.Mag2() < r * r)
        return false;
    const Vector3 d = probe.end - probe.start;
    float t, exit;
    if (!phSegmentSphereFractions(a, d, r, t, exit) || t < 0.0f || t > 1.0f || t > largestFraction)
        return false;
    // A probe of kind 3 gets the yes or no answer without the hit being filled.
    if (hit && probe.kind != 3) {
        const Vector3 relative = a + d * t;
        hit->Set(relative, relative, t, 0.0f, 0, true, 0);
    }
    return true;
}

int phBoundForceField::TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const
{
    if (!m_active)
        return 0;
    const float   r = m_centroidRadius;
    const Vector3 a = probe.start - m_position;
    const Vector3 d = probe.end - probe.start;
    // With one end inside and the other not, the segment must leave the sphere, so the exit
    // fraction needs no range check below.
    const bool    startInside = a.Mag2() < r * r;
    if (startInside && (a + d).Mag2() < r * r)
        return 0;
    float entry, exit;
    if (!phSegmentSphereFractions(a, d, r, entry, exit))
        return 0;
    float t1 = exit;
    int   count = 1;
    if (!startInside) {
        if (entry < 0.0f || entry > 1.0f)
            return 0;
        t1 = entry;
        // From x = -5 to 5 against a sphere of radius 2 at x = 1, entry is 0.4 and exit 0.8,
        // giving 2. A segment ending inside gives 1.
        count = exit <= 1.0f ? 2 : 1;
    }
    if (!first || probe.kind == 3)
        return count;
    const auto fill = [&](phProbeHit& hit, float t, bool entering) {
        const Vector3 relative = a + d * t;
        hit.Set(relative, relative, t, 0.0f, 0, entering, 0);
    };
    fill(*first, t1, !startInside);
    if (count == 2 && second)
        fill(*second, exit, false);
    return count;
}

bool phBoundForceField::LoadText(datAsciiTokenizer& tokenizer)
{
    // The keys are tried in the order SaveText writes them, so keep the two in step. A missing
    // float key resets its field to the default.
    m_forceCoef = tokenizer.CheckToken("forcecoef:", true) ? ReadValue(tokenizer, "forcecoef:", 0.0f) : 0.0f;
    m_stopRadius = tokenizer.CheckToken("stopradius:", true) ? ReadValue(tokenizer, "stopradius:", 10.0f) : 10.0f;
    m_radiusRate = tokenizer.CheckToken("radiusrate:", true) ? ReadValue(tokenizer, "radiusrate:", 1.0f) : 1.0f;
    m_minForceRadius =
        tokenizer.CheckToken("minforceradius:", true) ? ReadValue(tokenizer, "minforceradius:", 1.0f) : 1.0f;
    // Only prepares the lifetime, 10 s with the defaults; loading does not switch the field on.
    m_timeLeft = m_radiusRate > 0.0f ? m_stopRadius / m_radiusRate : FLT_MAX;
    m_fadeFactor = tokenizer.CheckToken("fadefactor:", true) ? ReadValue(tokenizer, "fadefactor:", 1.0f) : 1.0f;
    if (tokenizer.CheckToken("direction:", true)) {
        Vector3 direction;
        tokenizer.GetVector3(direction);
        if (std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z)) {
            direction.Normalize();
            m_direction = direction;
            m_useDirection = 1;
        }
    }
    // Without this key the force type keeps its present value.
    if (tokenizer.CheckToken("forcetype:", true))
        m_forceType = tokenizer.GetInt();
    CalculateExtents();
    return true;
}

bool phBoundForceField::SaveText(datAsciiTokenizer& tokenizer) const
{
    tokenizer.PutFormatted("\n");
    const struct {
        const char* key;
        float       value;
    } values[] = {{"forcecoef: ", m_forceCoef},
                  {"stopradius: ", m_stopRadius},
                  {"radiusrate: ", m_radiusRate},
                  {"minforceradius: ", m_minForceRadius},
                  {"fadefactor: ", m_fadeFactor}};
    for (const auto& v : values)
        tokenizer.PutFormatted("%s%f \n\n", v.key, v.value);
    // Written only when in use, since the mere presence of a finite direction turns the weighting
    // on when loading.
    if (m_useDirection)
        tokenizer.PutFormatted("direction:%f\t%f\t%f \n", m_direction.x, m_direction.y, m_direction.z);
    tokenizer.PutFormatted("\nforcetype:%d \n", m_forceType);
    return true;
}

void phBoundForceField::CalculateExtents()
{
    // SetPosition does not refresh the box, so call this after moving a field that is not growing.
    const Vector3 reach{m_centroidRadius, m_centroidRadius, m_centroidRadius};
    m_boxMin = m_position - reach;
    m_boxMax = m_position + reach;
    m_radius = m_centroidRadius;
}

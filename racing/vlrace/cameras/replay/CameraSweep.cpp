/*
 * Answers the replay cameras' clearance questions with probes and sphere tests against the current
 * level. A sweep is approximated by a line test along the path and a sphere test at its end, and
 * the circle test by straight probes.
 */
#include "racing/vlrace/cameras/replay/CameraSweep.h"

#include <cmath>

#include "racing/zel/src/phcore/level/Level.h"

bool vlSweep(const phInst* car, Vector3& out, const Vector3& from, const Vector3& to, float radius, std::uint32_t flags)
{
    // Set before any early return, so a caller may use out without looking at the result.
    out = to;
    phLevel* level = phLevel::GetCurrent();
    if (!level || !from.IsFinite() || !to.IsFinite())
        return false;
    // The sphere's centre line meets the first surface on the way...
    phProbe probe;
    probe.start = from;
    probe.end = to;
    phIntersection hit;
    if (level->TestProbe(probe, hit, car, flags)) {
        Vector3 contact = hit.position;
        contact.AddScaled(hit.normal, radius);
        if (contact.IsFinite()) {
            out = contact;
            return true;
        }
    }
    // ...or the sphere at the end still touches one beside the line.
    if (level->TestSphere(to, radius, hit, car, flags)) {
        // Here the sphere already overlaps the surface, so it is moved out by the overlap depth,
        // not by the whole radius.
        Vector3 clear = to;
        clear.AddScaled(hit.normal, hit.depth);
        if (clear.IsFinite()) {
            out = clear;
            return true;
        }
    }
    return false;
}

bool vlCircleClear(const phInst* car, const Vector3& centre, float radius, std::uint32_t flags)
{
    constexpr int kPoints = 8;
    phLevel* level = phLevel::GetCurrent();
    if (!level)
        return true;
    Vector3 points[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        const float angle = 6.2831855f * static_cast<float>(i) / kPoints;
        // Points lie 45 degrees apart. For radius 20 each chord is about 15.3 long and its middle
        // is 18.5 from the centre, so the arc itself runs up to 1.5 outside the tested lines.
        points[i] = centre + Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    }
    phProbe        probe;
    phIntersection hit;
    for (int i = 0; i < kPoints; ++i) {
        probe.start = centre;
        probe.end = points[i];
        if (level->TestProbe(probe, hit, car, flags))
            return false;
        probe.start = points[i];
        probe.end = points[(i + 1) % kPoints];
        if (level->TestProbe(probe, hit, car, flags))
            return false;
    }
    return true;
}

bool vlCameraSweep(const phInst* car, Vector3& out, const Vector3& from, const Vector3& to)
{
    return vlSweep(car, out, from, to, vlCameraQuery::kProbeRadius, vlCameraQuery::kSphereFlags);
}

bool vlCameraSweepNarrow(const phInst* car, Vector3& out, const Vector3& from, const Vector3& to)
{
    return vlSweep(car, out, from, to, vlCameraQuery::kCameraRadius, vlCameraQuery::kSphereFlags);
}

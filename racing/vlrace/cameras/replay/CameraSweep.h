#pragma once
// The replay cameras' sweeps through the level: a sphere moved from one point toward another
// stops short of the first geometry on the way. On a hit the answer is true and `out` the contact
// pushed off the surface by the radius; without one `out` is the end point. The car's own
// physics instance is never hit. Without a level nothing is hit. `out` is always finite when the
// points are. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class phInst;

namespace vlCameraQuery {
constexpr float         kCameraRadius = 0.499f;
constexpr float         kProbeRadius = 1.0f;
constexpr std::uint32_t kSphereFlags = 0x10d0b;
constexpr std::uint32_t kProbeFlags = 0x10001;
} // namespace vlCameraQuery

bool vlSweep(const phInst* car, Vector3& out, const Vector3& from, const Vector3& to, float radius, std::uint32_t flags);
// Radius 1.0, the sphere-test flags.
bool vlCameraSweep(const phInst* car, Vector3& out, const Vector3& from, const Vector3& to);
// Radius 0.499 (the camera's own), the sphere-test flags.
bool vlCameraSweepNarrow(const phInst* car, Vector3& out, const Vector3& from, const Vector3& to);
// Whether the level circle of that radius about `centre` is clear: the spokes from the centre to
// eight points of the circle and the chords between those points meet nothing of the kinds
// asked for. A camera flying the circle passes no wall, though the ground lies within the
// radius below it. True without a level.
bool vlCircleClear(const phInst* car, const Vector3& centre, float radius, std::uint32_t flags);

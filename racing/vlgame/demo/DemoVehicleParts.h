#pragma once
// The parts the demo's vehicles share: pivot files (48-byte frames: three rows of rotation, then
// the position, little-endian floats) and a box-shaped collision bound.

#include <string>

struct vlDemoFrame {
    float rows[9];
    float x, y, z;
};

constexpr vlDemoFrame vlDemoPlace(float x, float y, float z) { return {{1, 0, 0, 0, 1, 0, 0, 0, 1}, x, y, z}; }
// Turned half round about y: the lamps' cones open along their frame's -z.
constexpr vlDemoFrame vlDemoPlaceFacingBack(float x, float y, float z) { return {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, x, y, z}; }

std::string vlDemoPivotBytes(const vlDemoFrame& frame);
// A box between two corners as a closed GEOMETRY bound; with `cg`, its body's centre of gravity
// there (otherwise the box's middle).
std::string vlDemoBoxBound(const float lo[3], const float hi[3], const float* cg = nullptr);

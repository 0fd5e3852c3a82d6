#pragma once
// The parts the demo's vehicles share: pivot files (48-byte frames: three rows of rotation, then
// the position, little-endian floats) and a box-shaped collision bound.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/DemoMesh.h"

#include <string>

struct vlDemoFrame {
    float rows[9];
    float x, y, z;
};

// An unturned frame at (x, y, z): a lamp placed by it opens its cone along -z, ahead of the car.
constexpr vlDemoFrame vlDemoPlace(float x, float y, float z) { return {{1, 0, 0, 0, 1, 0, 0, 0, 1}, x, y, z}; }

std::string vlDemoPivotBytes(const vlDemoFrame& frame);
// A box between two corners as a closed GEOMETRY bound; with `cg`, its body's centre of gravity
// there (otherwise the box's middle).
std::string vlDemoBoxBound(const float lo[3], const float hi[3], const float* cg = nullptr);

// A demo car's body: the hull in the `paint` colour and the cabin in `glass` (texture columns as
// vlDemoMesh takes them), 1.8 m wide and 4 m long, front towards -z.
vlDemoMesh vlDemoCarBody(float paint, float glass);
// Everything a demo car is made of but its colour texture: its body model `body` at every level,
// four wheels coloured `tyre` and `hub` from the texture `colours`, their pivots and bounds, the
// hull's bound, the chassis and sound tune (the engine from the sound bank `bank`), and where its
// engine, driver and lamps sit.
void vlAddDemoCarParts(vlDemoFiles& files, const std::string& car, const std::string& body, const std::string& colours,
                       const std::string& bank, float tyre, float hub);

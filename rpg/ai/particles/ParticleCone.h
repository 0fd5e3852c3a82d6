#pragma once
// SParticleCone
//
// The frame a particle system emits in: x along the cone's axis. The axis faces "face" degrees
// in the map plane (0 along +x, 90 along +y, plus the generator's own facing when the system
// turns with it, radians) and is tilted "trajectory" degrees above the map (90 straight up).
// Map vectors have x to the right, y down the map and z up; on screen a map point (x, y, z)
// is drawn at (x, y × kMapFlattening − z) relative to its ground point.

struct SParticleCone {
    float faceDegrees = 0.0f;
    float trajectoryDegrees = 0.0f;
    float extraFacing = 0.0f;  // radians

    // Turns a vector of the cone's frame into the map frame, in place.
    void Orient(float v[3]) const;
};

// The map's vertical foreshortening (67/94 as a float).
inline constexpr float kMapFlattening = 0.71276593f;
inline constexpr float kRadiansPerDegree = 0.017453292f;

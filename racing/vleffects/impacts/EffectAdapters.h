#pragma once
// The cars' names for the shared spark ring and explosion slots: vlSparkSystems spawns into
// vlSparks (the three spark systems of the level share its one ring, so the system mask only
// says whether any is asked for), vlExplosionEffects starts a vlExplosions slot. Both remember
// the last request so that a caller's effects can be checked without drawing. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"

class vlExplosion;

class vlSparkSystems {
public:
    // `count` sparks from `position` at `speed` x `velocity`, spread by `variation`, in the
    // spark colour.
    static void Spawn(std::uint32_t mask, int count, const Vector3& position, float speed, const Vector3& velocity,
                      const Vector3& variation);
    // A burst of coloured sparks of a given life and size.
    static void Burst(int count, const Vector3& position, const Vector3& velocity, const Vector3& variation,
                      const Vector4& startColour, const Vector4& endColour, float life, float size);
    // Sparks asked for since the last Clear.
    static int  Requested();
    static void ClearRequested();
};

class vlExplosionEffects {
public:
    // Effect `effect` at `matrix`; a strength above 0 also asks for a force field. The slot, or
    // null when none is free; a slot is pooled and may be taken again once its explosion ends.
    static vlExplosion* Start(int effect, const Matrix34& matrix, float size, float duration, float strength);
    // The last effect started, -1 for none since the last Clear.
    static int  LastEffect();
    static void ClearLast();
};

#pragma once
// vlGlow: the level's glow sprites, soft squares of a glow texture that always face the camera,
// drawn at once with the current blend over lamps, police lights and missiles. Lamps give their
// place on the car (a matrix or a point in the car's frame) and are drawn at it times the car
// matrix. Sprites farther from the camera than `range` are not drawn, nor are sprites of a
// non-finite place, size or colour. One object serves the whole program; it owns nothing, so it
// outlives every level. Main thread only; nothing allocates.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"

class gfxTexture;

class vlGlow {
public:
    // The one glow object.
    static vlGlow& Level();

    // One sprite of `size` metres across at `position`, in `colour` (r, g, b, a) with `texture`
    // (none: untextured).
    void DrawGlow(const Vector3& position, const Vector4& colour, float size, gfxTexture* texture);
    // `count` lamps at lights[i] times `car`, in colours[i], each `size` across.
    void DrawLamps(const Matrix34& car, const Matrix34* lights, int count, const Vector4* colours, float size,
                   gfxTexture* texture);
    // `count` tail lamps at points[i] on the car: red, half bright with the brakes off (`brake`
    // 0) to full with them on (1).
    void DrawTaillights(const Matrix34& car, const Vector3* points, int count, float brake, gfxTexture* texture);

    // An exhaust flame's glow, half a metre behind the flame at `flame` on the car at `car`.
    void DrawFlameGlow(const Matrix34& flame, const Matrix34& car, const Vector4& colour, gfxTexture* texture);

    // Metres from the camera beyond which no sprite is drawn.
    float range = 200.0f;

    // The size of the lamps' own glows (the headlights, tail lamps and missile of the glow pass).
    static constexpr float kLampGlowSize = 1.0f;

private:
    vlGlow() = default;
};

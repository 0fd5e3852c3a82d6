#pragma once
// vlExplosions: the game's eight explosion slots. An explosion is a fireball of 64 sprites
// rolling about its core and coloured from a fire ramp, a glow, an expanding translucent shell
// and, in its first half second, bursts of sparks and debris chunks (vlSparks, vlChunks). It
// runs four durations of its own time (20 units: 5 s at the usual speed of 4) and frees its
// slot; a ninth explosion while eight run is refused (Spawn answers null). Starting one records
// a force field that pushes nearby props and plays "impacts:explosion" at its position.
//
// One global set of slots: the city layer's load runs Init and its unload Shutdown; the game
// frame runs UpdateAll (on the frame's step), the race's view DrawAll; entering the game or a
// replay resets them. The fire ramp "tune/effects/expl" (raw, 256 entries of red, green, blue
// and one byte not read) may be short: what it lacks stays black; a missing texture or model
// draws without it. Random draws come from the effects stream. Main thread only; nothing
// allocates after Init.

#include "racing/zel/src/gfx/draw2d/Sprites.h"
#include "racing/zel/src/math/Matrix34.h"

#include <cstdint>

class gfxModel;
class gfxTexture;

// 64 sprites on a disc rolling about the explosion's core, coloured from the fire ramp.
struct vlExplosionFireball {
    static constexpr int kSprites = 64;

    gfxSprite    sprites[kSprites] = {};
    std::uint8_t bytes[2 * kSprites] = {};   // rotation and atlas cell a sprite, both 0
    float        disc[kSprites][2] = {};
    float        angle[kSprites] = {};
    float        offset[kSprites] = {};
    Matrix34     local;
    float        radius = 0.0f;
    float        sizeFactor = 2.0f;
};

// The flash of light that rises with the explosion.
struct vlExplosionGlow {
    float   intensity = 0.0f;
    Vector3 offset{0, 0, 0};
    float   radius = 0.0f;
};

// The expanding translucent sphere ("sphere"; none when missing).
struct vlExplosionShell {
    gfxModel* model = nullptr;   // one reference
};

class vlExplosion {
public:
    enum : std::uint32_t { kFireball = 1, kBurst = 2, kGlow = 4, kShell = 8 };
    static constexpr int kSprites = vlExplosionFireball::kSprites;

    Matrix34      matrix;
    float         speed = 4.0f;
    float         size = 0.125f;
    std::uint32_t flags = 0;
    float         duration = 5.0f;
    float         time = 0.0f;
    bool                active = false;
    vlExplosionFireball fireball;
    vlExplosionGlow     glow;
    vlExplosionShell    shell;
};

class vlExplosions {
public:
    static constexpr int kSlots = 8;
    static constexpr int kRampBytes = 1024;

    // Reads the ramp (a missing or short one leaves the rest black, with a report), makes the
    // slots and loads the textures and the shell model.
    static void Init(const char* ramp = "tune/effects/expl");
    static void Shutdown();
    static void Reset();
    static void UpdateAll();
    static void DrawAll();
    // Null when all slots are busy.
    static vlExplosion* Spawn(const Matrix34& matrix, float size, float speed, float force, std::uint32_t flags);
    // The checked id of a spawned explosion: its slot and the count of that slot's spawns,
    // packed in 32 bits (never 0; 0 is none). Whoever follows an explosion from frame to frame
    // keeps the id: it resolves to null once the explosion has ended or its slot was taken again.
    static std::int32_t IdOf(const vlExplosion& explosion);
    static vlExplosion* Resolve(std::int32_t id);

    static vlExplosion&         Slot(int i);
    static const std::uint8_t*  Ramp();
};

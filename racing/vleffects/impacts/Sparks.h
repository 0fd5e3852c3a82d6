#pragma once
// vlSparks: the game's one ring of 1024 sparks. Cars, props and explosions spawn them; each
// game frame they fall, drag and bounce off their own ground height, and the race's draw shows
// the living ones as additive camera-facing streaks stretched by their motion on screen (split
// screen draws them unstretched). Spawning overwrites the oldest sparks and never allocates; a
// burst larger than the ring overwrites its own first sparks.
//
// One global ring: the race layer's load runs Init (the texture) and its unload Release; the
// game state's entry resets it; the main loop clears the draw list while the window is
// minimised. Spawning, updating and drawing work without Init (untextured). Random draws come
// from the effects stream. Main thread only; nothing allocates.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class Matrix34;
class phImpactList;
class phInst;

struct vlSparkRecord {
    enum : std::uint32_t { kNoHistory = 1, kVisible = 2 };

    std::uint32_t state = 0;
    float         elapsed = 1.0f;   // alive while elapsed < life
    float         life = 1.0f;
    float         ground = 0.0f;
    Vector3       position{0, 0, 0};
    Vector3       velocity{0, 0, 0};
    float         previous[2] = {};   // screen position of the last draw
    float         size = 0.0f;
    std::uint32_t colourA = 0, colourB = 0;
};

// Four components 0..1 packed into bytes, the fourth in the top byte, then the third, second
// and first (components outside 0..1 are held there).
std::uint32_t vlPackSparkColor(const float colour[4]);
// Per byte a + (b - a) t, held to 0..255; the second scales the top byte's result by s.
std::uint32_t vlLerpColor(std::uint32_t a, std::uint32_t b, float t);
std::uint32_t vlLerpColorAlpha(std::uint32_t a, std::uint32_t b, float t, float s);
// atan2 by a continued fraction; (0, 0) gives 0.
float vlAtan2(float y, float x);

class vlSparks {
public:
    static constexpr int kCount = 1024;
    static constexpr int kBatch = 32;

    static void Init();
    static void Release();
    // Every spark dead (entering the game or a replay).
    static void Reset();
    // Empties the draw list (the window is minimised).
    static void Clear();

    static void Spawn(int count, const Vector3& position, const Vector3& velocity, const Vector3& spread,
                      const float colourA[4], const float colourB[4], float life, float ground, float size);
    static void SpawnAlong(int count, const Vector3& start, const Vector3& end, const Vector3& velocity,
                           const Vector3& spread, const float colourA[4], const float colourB[4], float life,
                           float ground, float size);
    // Sparks for the contacts of a caller's collision: along the ground when its body lies on its
    // side or roof, scraping when it slides along the partner; none beyond 300 units of the camera.
    static void ImpactSparks(const phImpactList& impacts, const phInst* instance, const Vector3& velocity,
                             const Matrix34& matrix, float ground, const phInst* collisionInstance);

    static void Update();
    static void Draw();

    static const vlSparkRecord& Record(int i);
    static int  Cursor();
    static int  LiveCount();
    static int  VisibleCount();
    static void SetSpeedFactor(float factor);
};

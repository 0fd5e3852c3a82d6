#pragma once
// vlGlassPane: the pane of glass of one breakable prop. Intact, it is a lit, textured quad; once
// shattered, 120 shards burst from the impact point or drop in order of their distance from it,
// fall under gravity and vanish three seconds after the break. Shard motion is not stored: each
// draw recomputes it from the time since the break and from draws of the program's C runtime
// generator (coreRand) seeded per shard, so a shard follows the same path every frame.
//
// Contract: the pane borrows its prop, which must outlive it (the ambient layer's unload deletes
// the panes before the city's props go). Shards live in four program-wide slots of 120, used
// round-robin: a fifth break takes the oldest slot over. A pane of zero width or height has no
// shards and draws nothing. Drawing allocates nothing. Main thread only.

#include "racing/zel/src/math/Matrix34.h"

#include <cstdint>

class vlBanger;

class vlGlassPane {
public:
    static constexpr int   kSlots = 4;
    static constexpr int   kShardsPerSlot = 120;
    static constexpr float kLifeSeconds = 3.0f;
    static constexpr float kRaise = 1.5f;   // of the pane above the prop's position

    explicit vlGlassPane(const vlBanger& prop);

    // The intact pane's colour from the city's light at the prop.
    void UpdateColour();
    // Builds the shards into the next slot from the impact point, shatter radius and impact
    // velocity the caller has set.
    void Shatter();
    void Draw();

    const vlBanger& GetProp() const { return *m_prop; }
    const Matrix34& GetMatrix() const { return m_matrix; }
    int             GetSlot() const { return m_slot; }
    std::uint32_t   GetColour() const { return m_colour; }

    Vector3      impactPoint{0.0f, 0.0f, 0.0f};     // in the pane's coordinates
    float        shatterRadius = 0.0f;
    Vector3      impactVelocity{0.0f, 0.0f, 0.0f};
    vlGlassPane* next = nullptr;  // owned by the manager's list

    // Shards in slot `slot` (tests).
    static int ShardCount(int slot);
    // The seed of shard `index` of a pane at `position`: index x x x z x y in 32-bit floats,
    // truncated toward zero, its low 32 bits; 0 for a product that is not a number or whose
    // magnitude reaches 2^63 (its low 32 bits are zero there anyway).
    static std::uint32_t ShardSeed(int index, const Vector3& position);

private:
    void DrawIntact() const;
    void DrawShards() const;

    Matrix34        m_matrix;
    int             m_slot = 0;
    std::uint32_t   m_colour = 0xFFFFFFFFu;
    const vlBanger* m_prop;  // borrowed
};

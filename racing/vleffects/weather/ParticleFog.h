#pragma once
// vlParticleFog: a patch of ground fog, a static cloud of smoke sprites filling an ellipse on the
// ground, each sprite lit by the nearest city light. Fogs draw through one shared city cull list
// (sort key 7, pass flags 128): the first fog creates it, the last one destroyed deletes it, and
// every fog owns its place in it, so activating a fog is what makes the cull passes draw it.
//
// Bounds: at most kMaxFogs fogs are listed (a further one is reported, never listed or drawn,
// and its creator deletes it);
// a fog holds at most kMaxSprites particles and a draw submits at most kDrawnSprites of them.
// Non-finite set-up values give an empty fog. Main thread only; the draw allocates nothing.

#include "racing/vlgame/world/city/Cullable.h"
#include "racing/zel/src/gfx/draw2d/Sprites.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class gfxTexture;

class vlParticleFog : public vlCullable {
public:
    static constexpr int   kMaxFogs = 32;
    static constexpr int   kMaxSprites = 300;
    static constexpr int   kDrawnSprites = 50;
    static constexpr float kAlpha = 0.2f;
    static constexpr int   kPass = 128;

    struct Particle {
        std::uint8_t flags = 0;
        Vector3      position{};
        Vector3      home{};
        float        colour[3] = {};
    };

    vlParticleFog();
    ~vlParticleFog() override;

    // `unused` is kept for callers that pass a leading word. The y radius is always 10; the
    // particle count is trunc(|rz| x |rx| x 0.025), held to kMaxSprites.
    void Init(std::int32_t unused, const Vector3& centre, const Vector3& radii, float angle);
    // Places the particles evenly over the ellipse (Halton sequences of bases 2, 3 and 5).
    void Spawn();
    void UpdateLighting();
    // Draws the first min(count, kDrawnSprites) sprites; changes nothing in the fog.
    void Draw(int pass) override;

    const Vector3& GetPosition() const override { return m_centre; }
    const Vector3& GetCenter() const override { return m_centre; }
    float          GetRadius() const override { return m_radii.x > m_radii.z ? m_radii.x : m_radii.z; }

    // Inside or on the fog's ellipsoid.
    bool Contains(const Vector3& point) const;

    int             ParticleCount() const { return m_count; }
    const Particle* Particles() const { return m_particles; }
    const gfxSprite& Sprite(int i) const { return m_sprites[i]; }
    const Vector3&  Radii() const { return m_radii; }

    // The module's fogs, in creation order.
    static void UpdateAllLighting();
    static bool InsideAny(const Vector3& point);
    static void DeleteAll();
    static int  Count();
    static const vlParticleFog* Get(int index);
    // The shared cull list, or null while no fog exists.
    static vlCullList* SharedList();

private:
    gfxSprite    m_sprites[kMaxSprites] = {};
    std::uint8_t m_spriteBytes[kMaxSprites * 2] = {};
    Vector3      m_centre{};
    float        m_heading = 0.0f;
    Particle*    m_particles = nullptr;   // owned
    gfxTexture*  m_texture = nullptr;     // a reference, released by the destructor
    Vector3      m_radii{10.0f, 10.0f, 10.0f};
    int          m_count = 0;
};

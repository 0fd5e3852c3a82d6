#pragma once
// fxParticles: the engine's wheel-dust and spray particles. A system holds a fixed number of
// particles, spews by itself at its own rule's rate for a limited time, can be blasted with
// extra particles, moves them with quadratic drag against a wind, gravity and ground bounce,
// fades and spins them at per-frame rates, and draws each as a small polygon facing the camera
// (optionally with a darker flat copy on the ground). Dead particles are replaced by the last
// live one, so the live ones stay packed at the front and nothing allocates after Init.
//
// Systems register with the one fxParticlesManager while it exists (the city layer makes it
// with room for kRoom systems); a system beyond the room, or a shape of more than
// fxParticleShape::kMaxCorners corners, is refused with a report. The own rule and the attached
// matrix are the owner's and must outlive their use. Main thread only.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/particles/List.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <memory>

class asBirthRule;
class gfxTexture;

struct fxParticle {
    Vector3      velocity{0, 0, 0};
    float        life = 0.0f;
    float        inverseMass = 1.0f;
    float        drag = 0.0f;
    float        damp = 1.0f;
    float        gravity = 0.0f;
    float        sizeChange = 0.0f;
    std::int8_t  alphaChange = 0;
    std::int8_t  turn = 0;
    std::uint8_t firstFrame = 0, lastFrame = 0;
    std::uint8_t red = 255, green = 255, blue = 255, alpha = 255;

    static std::uint32_t Pack(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    }
};

struct fxParticleSprite {
    std::int8_t   frame = 0;
    std::uint8_t  angle = 0;   // 1/256 turn a step
    std::uint8_t  flags = 0;
    float         size = 0.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
    float         ground = 0.0f;
    Vector3       position{0, 0, 0};
};

// The corners of a particle's polygon turned to 256 angles, and their texture coordinates per
// frame of a texture grid.
class fxParticleShape {
public:
    static constexpr int kMaxCorners = 4;
    static constexpr int kAngles = 256;

    // False (and the default square kept) for a corner count outside 3..4.
    bool Init(int columns, int rows, int corners, const Vector2* points);
    int  Corners() const { return m_corners; }
    int  Frames() const { return m_frames; }
    const Vector2& Turned(int angle, int corner) const { return m_turned[angle][corner]; }
    // Texture coordinate of a corner in a frame; frames outside the grid use frame 0.
    Vector2 TexCoord(int frame, int corner) const;

private:
    int     m_corners = 0;
    int     m_columns = 1, m_rows = 1, m_frames = 1;
    Vector2 m_turned[kAngles][kMaxCorners] = {};
    Vector2 m_uv[kMaxCorners] = {};
};

class fxParticles {
public:
    fxParticles();
    virtual ~fxParticles();
    fxParticles(const fxParticles&) = delete;
    fxParticles& operator=(const fxParticles&) = delete;

    // Capacity n (a quarter in reduced detail), a columns x rows frame grid, and the shape (none:
    // the unit square). False when the shape is refused.
    bool Init(int capacity, int columns, int rows, int corners = 4, const Vector2* points = nullptr);
    // Takes the texture (adding a reference when asked) and releases the old one.
    void SetTexture(gfxTexture* texture, bool addReference);
    void Reset();
    void Blast(int count, const asBirthRule* rule = nullptr);

    virtual void Update();
    // The draw of one system.
    virtual void Cull();

    int Capacity() const { return m_capacity; }
    int LiveCount() const { return m_live; }
    const fxParticle&       Particle(int i) const { return m_particles[i]; }
    const fxParticleSprite& Sprite(int i) const { return m_sprites[i]; }
    fxParticle&             Particle(int i) { return m_particles[i]; }
    fxParticleSprite&       Sprite(int i) { return m_sprites[i]; }

    // Set by the owner.
    const asBirthRule* rule = nullptr;
    const Matrix34*    attached = nullptr;
    Vector3            wind{0, 0, 0};
    float              colourScale = 1.0f;
    int                blendMode = 0;
    float              cullRadius = 0.0f;
    Vector3            cullCentre{0, 0, 0};
    std::uint32_t      drawMask = 0xFFFFFFFFu;
    bool               lit = true;

private:
    void DrawFans(bool ground) const;

    int m_capacity = 0;
    int m_live = 0;
    std::unique_ptr<fxParticle[]>       m_particles;
    std::unique_ptr<fxParticleSprite[]> m_sprites;
    gfxTexture*     m_texture = nullptr;   // one reference
    fxParticleShape m_shape;
    float           m_spewTimer = 0.0f;
    float           m_spewRemainder = 0.0f;
};

class fxParticlesManager {
public:
    static constexpr int kRoom = 100;

    static void Create();
    static void Destroy();
    static fxParticlesManager* GetInstance();

    bool Add(fxParticles* system);
    void Remove(fxParticles* system);
    void UpdateAll();
    void DrawAll(std::uint32_t mask);
    int  Count() const { return m_systems.Count(); }

private:
    fxList<fxParticles, kRoom> m_systems;   // systems unregister when destroyed
};

#pragma once
// swPtxBuffer: a fixed ring of particles into which callers emit bursts of any birth rules; each
// particle keeps a counted reference to its rule, given back when its slot is overwritten or the
// buffer goes, so a rule released by its owner stays valid for the particles still flying.
// Emission overwrites the oldest slot in ring order; Update steps every particle and sorts the
// live ones in front of the camera into a normal and an additive list (rules of BlendSet 2),
// which Draw draws with blend presets 0 and 2. Nothing allocates after construction. Main
// thread only.

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/particles/PtxEmitter.h"

#include <cstdint>
#include <memory>

class Matrix34;
class gfxTexture;
class swPtxBirthRule;

struct swPtxBufferParticle {
    Vector3         position{0, 0, 0};
    Vector3         velocity{0, 0, 0};
    float           lifeRate = 1.0f;
    float           lifeFraction = 1.5f;   // dead
    float           spin = 0.0f;
    swPtxBirthRule* rule = nullptr;        // one counted reference while set
    std::uint32_t   birthColour = 0xFFFFFFFFu;
    std::uint32_t   deathColour = 0xFFFFFFFFu;
    float           viewDepth = 0.0f;
    std::uint8_t    frame = 0;
};

class swPtxBuffer : public swPtxEmitter {
public:
    // A capacity below 1 is taken as 1.
    explicit swPtxBuffer(int capacity);
    ~swPtxBuffer() override;
    swPtxBuffer(const swPtxBuffer&) = delete;
    swPtxBuffer& operator=(const swPtxBuffer&) = delete;

    void Emit(const Vector3& position, int count, swPtxBirthRule* rule);
    void EmitOriented(const Vector3& position, int count, const Matrix34& orientation, swPtxBirthRule* rule);
    void Update() override;
    void Draw() override;
    void KillAll() override;

    // The owner's texture (borrowed) and frame table (1 to 8).
    void SetTexture(const gfxTexture* texture) { m_texture = texture; }
    void SetFrameTable(int table) { m_frameTable = table; }

    int LiveCount() const { return m_live; }
    int NormalCount() const { return m_normalCount; }
    int AdditiveCount() const { return m_additiveCount; }
    const swPtxBufferParticle& Particle(int i) const { return m_particles[i]; }

private:
    void DrawList(swPtxBufferParticle* const* list, int count, bool additive) const;

    std::unique_ptr<swPtxBufferParticle[]>  m_particles;
    std::unique_ptr<swPtxBufferParticle*[]> m_normal;
    std::unique_ptr<swPtxBufferParticle*[]> m_additive;
    int m_capacity;
    int m_cursor = 0;
    int m_normalCount = 0;
    int m_additiveCount = 0;
    int m_live = 0;
    const gfxTexture* m_texture = nullptr;
    int m_frameTable = 1;
};

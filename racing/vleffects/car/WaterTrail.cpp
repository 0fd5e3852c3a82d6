/*
 * Follows a car's matrix for two water effects, each kept in a fixed ring whose m_ring is the next
 * slot to write. The trail records every call, even when it emits nothing, so a history is ready
 * when spawning starts. The ripples take a new slot only after enough movement, but age all slots
 * on each call.
 */
#include "racing/vleffects/car/WaterTrail.h"

#include "racing/vleffects/SwPtxManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxSystem.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kRaise = 0.4f;
constexpr float kRipplesApart = 0.25f;   // squared: 0.5 units
}

vlWaterTrail::vlWaterTrail()
{
    if (vlSwPtxManager* manager = vlSwPtxManager::GetInstance())
        m_system = manager->AddSystem("tune/vehicle/waterTrail", 240);
    if (swPtxSystem* system = System())
        system->Rule()->SetTexture(gfxGetTexture("fx_trailparticle", true, false), 1, 1);
}

vlWaterTrail::~vlWaterTrail()
{
    // The system gives back its own rule reference when the manager deletes it.
    vlSwPtxManager::RemoveSystem(m_system);
}

swPtxSystem* vlWaterTrail::System() const { return vlSwPtxManager::Resolve(m_system); }

void vlWaterTrail::Update(const Matrix34& matrix, bool spawn, float intensity)
{
    m_matrices[m_ring] = matrix;
    m_positions[m_ring].Set(matrix.d.x, matrix.d.y + kRaise, matrix.d.z);
    const int newest = m_ring;
    m_ring = (m_ring + 1) % kHistory;
    // Keeps the emitting loop off slots not yet filled during the first calls.
    m_written = std::min(m_written + 1, kHistory);
    swPtxSystem* system = System();
    if (!system || !spawn)
        return;

    swPtxBirthRule& rule = *system->Rule();
    // The rule is scaled in place for this call's particles and put back below; otherwise the
    // scaling would compound from call to call.
    const Vector3 velocity = rule.Velocity, velocityVar = rule.VelocityVar;
    rule.Velocity.Scale(intensity);
    rule.VelocityVar.Scale(intensity);
    // Fractions carry over between calls: at intensity 0.7 each wants 1.4, so two calls emit 1 per
    // slot and the third emits 2, leaving 0.2.
    const float wanted = 2.0f * intensity;
    int n = static_cast<int>(wanted);
    m_remainder += wanted - static_cast<float>(n);
    if (m_remainder > 1.0f) {
        const int carried = static_cast<int>(m_remainder);
        n += carried;
        m_remainder -= static_cast<float>(carried);
    }
    for (int k = 0; k < m_written; ++k) {
        const int slot = (newest - k + kHistory) % kHistory;
        for (int i = 0; i < n; ++i) {
            system->position = m_positions[slot];
            system->EmitOriented(1, m_matrices[slot]);
        }
    }
    rule.Velocity = velocity;
    rule.VelocityVar = velocityVar;
}

vlWaterRipple::vlWaterRipple()
    : m_texture(gfxGetTexture("fx_ripple", true, false))
{
}

vlWaterRipple::~vlWaterRipple()
{
    gfxReleaseTexture(m_texture);
}

void vlWaterRipple::Update(const Matrix34& matrix, bool spawn, float intensity)
{
    // Adding kRipples - 1 keeps the index from going negative: ring 0 gives slot 31.
    const int newest = (m_ring + kRipples - 1) % kRipples;
    Vector3 moved;
    moved.Subtract(matrix.d, m_positions[newest]);
    if (moved.Dot(moved) > kRipplesApart) {
        m_positions[m_ring].Set(matrix.d.x, matrix.d.y + kRaise, matrix.d.z);
        m_colours[m_ring] = m_params.colour;
        // Without spawning, the slot is still taken, at alpha 0, so the newest position keeps up
        // with the car.
        m_colours[m_ring].w = spawn ? intensity : 0.0f;
        Vector4& direction = m_directions[m_ring];
        const float length = std::sqrt(matrix.a.x * matrix.a.x + matrix.a.z * matrix.a.z);
        direction.Set(0.0f, 0.0f, 0.0f, m_params.startSize);
        // An axis pointing straight up has no horizontal part; the direction then stays zero and
        // the division is skipped.
        if (length > 0.0f) {
            direction.x = matrix.a.x / length;
            direction.z = matrix.a.z / length;
        }
        m_ring = (m_ring + 1) % kRipples;
    }
    const float dt = datFrameTimer::Seconds();
    // The slot just written ages too. By default a ripple grows from 1 to 3 in two thirds of a
    // second and fades from full alpha in one.
    for (int i = 0; i < kRipples; ++i) {
        m_directions[i].w = std::min(m_directions[i].w + dt * m_params.growth, kMaxSize);
        Vector4& c = m_colours[i];
        c.x = std::max(c.x + dt * m_params.colourChange.x, 0.0f);
        c.y = std::max(c.y + dt * m_params.colourChange.y, 0.0f);
        c.z = std::max(c.z + dt * m_params.colourChange.z, 0.0f);
        c.w = std::max(c.w + dt * m_params.colourChange.w, 0.0f);
    }
}

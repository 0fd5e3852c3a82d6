/*
 * Runs the particle ring: Emit writes newborns at a cursor, Update ages and moves them and fills
 * two lists of pointers into the ring, and Draw turns those lists into quads. Draw depends on the
 * lists of the last Update. Gravity and damping come from the rule's first life step, while size
 * and angle follow the particle's age.
 */
#include "racing/zel/src/particles/PtxBuffer.h"

#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxDraw.h"
#include "racing/zel/src/particles/PtxSystem.h"

#include <algorithm>

swPtxBuffer::swPtxBuffer(int capacity)
    : m_capacity(std::max(capacity, 1))
{
    m_particles = std::make_unique<swPtxBufferParticle[]>(static_cast<std::size_t>(m_capacity));
    m_normal = std::make_unique<swPtxBufferParticle*[]>(static_cast<std::size_t>(m_capacity));
    m_additive = std::make_unique<swPtxBufferParticle*[]>(static_cast<std::size_t>(m_capacity));
}

swPtxBuffer::~swPtxBuffer()
{
    for (int i = 0; i < m_capacity; ++i)
        swPtxBirthRule::Release(m_particles[i].rule);
}

void swPtxBuffer::Emit(const Vector3& position, int count, swPtxBirthRule* rule)
{
    if (!rule)
        return;
    vlRandom& random = vlEffectsRandom();
    const Vector3 still{0, 0, 0};
    for (int n = 0; n < count; ++n) {
        swPtxBufferParticle& p = m_particles[m_cursor];
        // The new reference is taken before the old one is dropped: if this slot holds the last
        // reference to the same rule, releasing first would delete the rule in use.
        rule->AddRef();
        swPtxBirthRule::Release(p.rule);
        p.rule = rule;
        // Colours are copied at birth, so later changes to the rule's colours do not reach
        // particles in flight.
        p.birthColour = swPtxPackColor(rule->ColorBirth);
        p.deathColour = swPtxPackColor(rule->ColorDeath);
        p.lifeFraction = 0.0f;
        swPtxBirth(*rule, random, position, still, p.position, p.velocity, p.lifeRate, p.spin, p.frame);
        // With a capacity of 4 the cursor runs 0, 1, 2, 3, 0; a burst longer than the capacity
        // overwrites its own first particles.
        m_cursor = m_cursor + 1 == m_capacity ? 0 : m_cursor + 1;
    }
}

void swPtxBuffer::EmitOriented(const Vector3& position, int count, const Matrix34& orientation,
                               swPtxBirthRule* rule)
{
    if (!rule)
        return;
    // Must be a named local: the rule stays turned while Emit reads it and is put back on return.
    const swPtxOrientedRule turned(*rule, orientation);
    Emit(position, count, rule);
}

void swPtxBuffer::Update()
{
    const float dt = datFrameTimer::Seconds();
    const Matrix44& camera = gfxTransforms().camera;
    const Vector3 axis{camera.m[2][0], camera.m[2][1], camera.m[2][2]};
    const Vector3 eye = gfxCameraPosition();
    m_normalCount = m_additiveCount = m_live = 0;
    for (int i = 0; i < m_capacity; ++i) {
        swPtxBufferParticle& p = m_particles[i];
        p.lifeFraction += dt * p.lifeRate;
        // The negated test also treats a NaN life as dead.
        if (!(p.lifeFraction <= 1.0f) || !p.rule)
            continue;
        const swPtxLifeStep& step = p.rule->Step(0);
        p.velocity.y += dt * step.acceleration.y;
        // With dt 0.02 and damping 5 a component keeps 1 - 0.1 = 0.9 of its speed.
        p.velocity.x *= 1.0f - dt * step.damping.x;
        p.velocity.y *= 1.0f - dt * step.damping.y;
        p.velocity.z *= 1.0f - dt * step.damping.z;
        p.position.AddScaled(p.velocity, dt);
        Vector3 toEye = eye;
        toEye.Subtract(p.position);
        p.viewDepth = axis.Dot(toEye);
        // Particles at a depth of 1 or less are not listed, yet still count as live.
        if (p.viewDepth > 1.0f) {
            if (p.rule->BlendSet == 2)
                m_additive[m_additiveCount++] = &p;
            else
                m_normal[m_normalCount++] = &p;
        }
        ++m_live;
    }
}

void swPtxBuffer::DrawList(swPtxBufferParticle* const* list, int count, bool additive) const
{
    const float time = datFrameTimer::ElapsedTime();
    // The batch flushes when it leaves scope, so this list is drawn before Draw switches the blend
    // mode.
    swPtxQuadBatch batch;
    for (int i = 0; i < count; ++i) {
        const swPtxBufferParticle& p = *list[i];
        if (!(p.lifeFraction <= 1.0f))
            continue;
        const std::uint32_t colour = swPtxLerpColor(p.birthColour, p.deathColour, p.lifeFraction, 1.0f);
        const swPtxLifeStep& step = p.rule->Step(swPtxBirthRule::StepOf(p.lifeFraction, additive));
        const swPtxLifeStep& turn = p.rule->Step(swPtxAngleStep(p.spin, p.lifeFraction, additive));
        batch.Quad(p.rule->FrameAt(p.frame, time), turn.angle, p.position, step.sizeX, step.sizeY, colour);
    }
}

void swPtxBuffer::Draw()
{
    if (m_live == 0)
        return;
    const swPtxSavedStates saved;
    swPtxSetDrawStates(m_texture, m_frameTable);
    gfxSetFog(true);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    DrawList(m_normal.get(), m_normalCount, false);
    gfxSetBlendMode(gfxBlendAdd, 0);
    DrawList(m_additive.get(), m_additiveCount, true);
    saved.Restore(false);
}

void swPtxBuffer::KillAll()
{
    // Any life above 1 is dead; each slot keeps its rule reference until it is overwritten or the
    // buffer is destroyed.
    for (int i = 0; i < m_capacity; ++i)
        m_particles[i].lifeFraction = 1000.0f;
    m_normalCount = m_additiveCount = m_live = 0;
}

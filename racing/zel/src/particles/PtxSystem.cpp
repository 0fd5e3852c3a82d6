/*
 * Moves pool particles between a free and a live list: Emit takes from the free list and gives
 * each particle its birth values, Update returns the expired ones, and Draw walks the live list.
 * Init must come first, since it loads the rule and builds the pool. The birth, orientation and
 * angle helpers defined here also serve swPtxBuffer.
 */
#include "racing/zel/src/particles/PtxSystem.h"

#include "racing/vleffects/Random.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Matrix44.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxDraw.h"

#include <algorithm>
#include <cmath>

void swPtxGroup::Init(int capacity)
{
    m_capacity = std::clamp(capacity, 0, swPtxSystem::kMaxCapacity);
    // The two extra entries are the list heads. At the largest capacity, 65533, the last index is
    // 65534, still below kNone.
    m_particles = std::make_unique<swPtxParticle[]>(static_cast<std::size_t>(m_capacity) + 2);
    // Linking from the back leaves the free list in rising order: a capacity of 3 links 4, 3, 2
    // and hands out 2 first.
    for (int i = m_capacity + 1; i >= 2; --i)
        LinkFront(kFree, i);
}

// Needs a linked particle, never a head: every linked particle has a predecessor, if only the
// head, so previous is used without a check.
void swPtxGroup::Unlink(int i)
{
    swPtxParticle& p = m_particles[i];
    m_particles[p.previous].next = p.next;
    if (p.next != kNone)
        m_particles[p.next].previous = p.previous;
    p.next = p.previous = kNone;
}

// The particle must be unlinked beforehand, because its old links are overwritten and its former
// neighbours are not updated.
void swPtxGroup::LinkFront(int head, int i)
{
    swPtxParticle& p = m_particles[i];
    p.previous = static_cast<std::uint16_t>(head);
    p.next = m_particles[head].next;
    if (p.next != kNone)
        m_particles[p.next].previous = static_cast<std::uint16_t>(i);
    m_particles[head].next = static_cast<std::uint16_t>(i);
}

void swPtxBirth(const swPtxBirthRule& rule, vlRandom& random, const Vector3& origin, const Vector3& inherited,
                Vector3& position, Vector3& velocity, float& lifeRate, float& spin, std::uint8_t& frame)
{
    // Life is kept as a rate: a life of 2 seconds gives 0.5 per second, so the life fraction
    // reaches 1 after 2 seconds.
    lifeRate = 1.0f / rule.DrawLife(random);
    position.x = origin.x + random.Spread(rule.PositionVar.x);
    position.y = origin.y + random.Spread(rule.PositionVar.y);
    position.z = origin.z + random.Spread(rule.PositionVar.z);
    velocity.x = rule.Velocity.x + random.Spread(rule.VelocityVar.x) + inherited.x;
    velocity.y = rule.Velocity.y + random.Spread(rule.VelocityVar.y) + inherited.y;
    velocity.z = rule.Velocity.z + random.Spread(rule.VelocityVar.z) + inherited.z;
    spin = random.Spread(rule.RotateVar);
    frame = static_cast<std::uint8_t>(rule.PickFrame(random.Next()));
}

swPtxOrientedRule::swPtxOrientedRule(swPtxBirthRule& rule, const Matrix34& orientation)
    : m_rule(rule), m_positionVar(rule.PositionVar), m_velocity(rule.Velocity), m_velocityVar(rule.VelocityVar)
{
    // The saved copies are the input and the rule's own fields the output. The rule is shared
    // through the cache, so every holder sees the turned values until the destructor runs.
    orientation.Transform3x3(m_positionVar, rule.PositionVar);
    orientation.Transform3x3(m_velocity, rule.Velocity);
    orientation.Transform3x3(m_velocityVar, rule.VelocityVar);
}

swPtxOrientedRule::~swPtxOrientedRule()
{
    m_rule.PositionVar = m_positionVar;
    m_rule.Velocity = m_velocity;
    m_rule.VelocityVar = m_velocityVar;
}

int swPtxAngleStep(float spin, float lifeFraction, bool truncate)
{
    const float scaled = -(spin * lifeFraction * swPtxBirthRule::kSteps);
    // Spin 0.31 at life 0.5 gives -19.84: truncated -19, wrapped to 109; rounded -20, wrapped to
    // 108.
    const int j = truncate ? static_cast<int>(scaled) : static_cast<int>(std::lround(scaled));
    const int wrapped = j % swPtxBirthRule::kSteps;
    // The remainder keeps the sign of j, so a negative one is moved up by one full turn to be a
    // valid table index.
    return wrapped < 0 ? wrapped + swPtxBirthRule::kSteps : wrapped;
}

swPtxSystem::~swPtxSystem()
{
    swPtxBirthRule::Release(m_rule);
}

void swPtxSystem::Init(const char* ruleName, int capacity)
{
    // A repeated Init gives back the earlier rule here; on the first call the pointer is null and
    // Release ignores it.
    swPtxBirthRule::Release(m_rule);
    m_rule = swPtxBirthRule::Get(ruleName);
    if (capacity <= 0)
        capacity = m_rule->NumInitialParticles;
    capacity = std::clamp(capacity, 0, kMaxCapacity);
    // Emit reads its limit from this field, and the write reaches every system that shares the
    // rule.
    m_rule->NumInitialParticles = capacity;
    m_group.Init(capacity);
    m_live = 0;
    // Starting at 1 makes the first birth immediate: with rate 10 and dt 0.02 the first Update
    // reaches 1.2, emits 1 and carries 0.2 over.
    m_remainder = 1.0f;
}

void swPtxSystem::SetMaxLive(int maximum)
{
    // Lowering the maximum only holds back new births; particles already alive live out their
    // time.
    m_maxLive = static_cast<std::uint16_t>(std::clamp(maximum, 0, 0xFFFF));
}

void swPtxSystem::Emit(int count)
{
    if (!m_rule)
        return;
    const int limit = std::min<int>(m_rule->NumInitialParticles, m_maxLive);
    vlRandom& random = vlEffectsRandom();
    for (int born = 0; born < count && m_live < limit; ++born) {
        const int i = Front(swPtxGroup::kFree);
        // Another system sharing the rule may have raised NumInitialParticles above this pool's
        // size, so the limit alone does not ensure a free particle.
        if (i == swPtxGroup::kNone)
            break;
        m_group.Unlink(i);
        m_group.LinkFront(swPtxGroup::kLive, i);
        ++m_live;
        swPtxParticle& p = m_group[i];
        swPtxBirth(*m_rule, random, position, velocity, p.position, p.velocity, p.lifeRate, p.spin, p.frame);
        p.lifeFraction = 0.0f;
    }
}

void swPtxSystem::EmitOriented(int count, const Matrix34& orientation)
{
    if (!m_rule)
        return;
    const swPtxOrientedRule turned(*m_rule, orientation);
    Emit(count);
}

void swPtxSystem::Update()
{
    if (!m_rule)
        return;
    const float dt = datFrameTimer::Seconds();
    if (m_rule->Rate != 0.0f) {
        m_remainder += dt * m_rule->Rate;
        // A rate from the file may ask for more than an int; Emit takes what the pool holds.
        const int n = coreSaturateToInt(m_remainder);
        // The whole count is subtracted even if Emit places fewer, so births that find no room are
        // dropped rather than saved up.
        m_remainder -= static_cast<float>(n);
        if (n != 0)
            Emit(n);
    }
    // The survivors are counted afresh. Particles emitted just above are already on the live list
    // and take a full step in this same frame.
    m_live = 0;
    for (int i = Front(swPtxGroup::kLive); i != swPtxGroup::kNone;) {
        swPtxParticle& p = m_group[i];
        // Read before the particle can move to the free list, where LinkFront overwrites its next
        // link.
        const int next = p.next;
        p.lifeFraction += dt * p.lifeRate;
        if (p.lifeFraction <= 1.0f) {
            const swPtxLifeStep& step = m_rule->Step(swPtxBirthRule::StepOf(p.lifeFraction, false));
            // Velocity is accelerated and damped before it moves the particle, so the position
            // uses this frame's new velocity.
            p.velocity.AddScaled(step.acceleration, dt);
            p.velocity.x *= 1.0f - dt * step.damping.x;
            p.velocity.y *= 1.0f - dt * step.damping.y;
            p.velocity.z *= 1.0f - dt * step.damping.z;
            p.position.AddScaled(p.velocity, dt);
            ++m_live;
        } else {
            m_group.Unlink(i);
            m_group.LinkFront(swPtxGroup::kFree, i);
        }
        i = next;
    }
}

void swPtxSystem::Draw()
{
    if (!m_rule || m_live == 0)
        return;
    const swPtxSavedStates saved;
    gfxSetFog(false);
    gfxSetBlendMode(m_rule->BlendSet, 0);
    swPtxSetDrawStates(m_rule->Texture(), m_rule->Columns());
    const float time = datFrameTimer::ElapsedTime();
    swPtxQuadBatch batch;
    for (int i = Front(swPtxGroup::kLive); i != swPtxGroup::kNone; i = m_group[i].next) {
        const swPtxParticle& p = m_group[i];
        const swPtxLifeStep& step = m_rule->Step(swPtxBirthRule::StepOf(p.lifeFraction, false));
        const swPtxLifeStep& turn = m_rule->Step(swPtxAngleStep(p.spin, p.lifeFraction, true));
        batch.Quad(m_rule->FrameAt(p.frame, time), turn.angle, p.position, step.sizeX, step.sizeY, step.colour);
    }
    // Needed before Restore: the batch's destructor runs only at the end of the function and would
    // draw the last quads with the restored states.
    batch.Flush();
    saved.Restore(true);
}

void swPtxSystem::KillAll()
{
    if (!m_rule)
        return;
    for (int i = Front(swPtxGroup::kLive); i != swPtxGroup::kNone;) {
        const int next = m_group[i].next;
        m_group.Unlink(i);
        m_group.LinkFront(swPtxGroup::kFree, i);
        i = next;
    }
    // The rule and the emission remainder are kept, so a rule with a rate goes on emitting at the
    // next Update.
    m_live = 0;
}

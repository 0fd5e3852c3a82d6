/*
 * Turns elapsed time into bursts of projectile particles. While enabled, PreUpdate advances the
 * envelopes and adds time × rate to an accumulator; the bursts taken from it go to EmitBursts,
 * which works out the cone and emit point once, draws a count for each kind and calls EmitParticle
 * for the single particles. Such a step ends by drawing a new rate and choosing one sound for all
 * its bursts. Reaching the burst limit clears m_bEnabled, and the "Particle System On" message
 * sets it and begins afresh.
 */
#include "rpg/ai/particles/ParticleSystemAI.h"

#include "rpg/ai/particles/ParticleAI.h"
#include "rpg/ai/particles/ParticleCone.h"
#include "rpg/ai/particles/ParticleInfo.h"
#include "rpg/ai/rendering/ParticleStartPositionType.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/models/Model.h"
#include "rpg/world/entities/animated/EntityProjectile.h"
#include "rpg/world/map/Layer.h"

#include <array>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kShortestLifetime = 0.01f;
constexpr float kFirstCollisionLifetime = 0.1f;
constexpr float kDebugConeLength = 50.0f;

// The direction at angle theta from the cone's axis (its x), around the axis at a random angle.
void ConeDirection(float theta, float out[3])
{
    // The result has length 1: theta sets the angle to x, phi the side it leans to. At theta 0 it
    // is (1, 0, 0) whatever phi is.
    const float phi = g_FirstRandom.RandomFloat(-kPi, kPi);
    out[0] = std::cos(theta);
    out[1] = std::sin(theta) * std::sin(phi);
    out[2] = -std::sin(theta) * std::cos(phi);
}

bool IsEntity(const CLayerPart* part) { return part->IsKindOf(CEntityBase::GetStaticClassInfo()); }

}  // namespace

// What one emitting step shares among its particles.
struct CParticleSystemAI::SEmission {
    CLayerPart*   part;
    SParticleCone cone;
    float         absolute[2];   // the part's map position with its ancestors'
    // EmitParticle adds the ancestors' offsets back after applying the start offset.
    float         emitPoint[3];  // relative to the part's parent
};

IMPLEMENT_ABSTRACT_CLASS_INFO(CParticleSystemAI, CLayerPartAI, 4.0f)

void CParticleSystemAI::RegisterProperties(CClassInfo&) {}

std::uint32_t CParticleSystemAI::OnTypeId()
{
    static const std::uint32_t id = RegisterMessageType("Particle System On");
    return id;
}

std::uint32_t CParticleSystemAI::OffTypeId()
{
    static const std::uint32_t id = RegisterMessageType("Particle System Off");
    return id;
}

void CParticleSystemAI::ResetToDefaults()
{
    CLayerPartAI::ResetToDefaults();
    m_fAccumulator = 1.0f;
    m_bEnabled = 1;
    m_nBurstsEmitted = 0;
}

void CParticleSystemAI::DrawFrequency()
{
    m_fCurrentFrequency = g_FirstRandom.RandomFloat(-m_fBurstVariance, m_fBurstVariance) + m_fBurstFrequency;
}

// Begin resets and PreUpdate advances the envelopes through this list, so one missing here would
// be neither reset nor advanced.
std::array<CEnvelope*, 6> CParticleSystemAI::Envelopes()
{
    return {&m_OuterConeAngle, &m_InnerConeAngle, &m_FaceAngle, &m_ConeTrajectory, &m_Speed, &m_Lifetime};
}

void CParticleSystemAI::Begin(CLayerPart* part)
{
    DrawFrequency();
    // A random phase keeps systems that begin in the same step from all bursting together.
    m_fAccumulator = g_FirstRandom.RandomFloat(0.0f, 1.0f);
    m_nBurstsEmitted = 0;
    for (CEnvelope* envelope : Envelopes()) envelope->Reset();
    if (m_pStartPosition) m_pStartPosition->Begin(part);
}

bool CParticleSystemAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId == OnTypeId()) {
        m_bEnabled = 1;
        // Begin runs even if the system is already enabled, so the burst count restarts at 0 and a
        // system stopped by its limit gets its full number again.
        Begin(part);
        return true;
    }
    if (message->m_nTypeId == OffTypeId()) {
        m_bEnabled = 0;
        return true;
    }
    return false;
}

SParticleCone CParticleSystemAI::GetCone(CLayerPart* part) const
{
    SParticleCone cone;
    cone.faceDegrees = m_FaceAngle.GetRampedValue();
    cone.trajectoryDegrees = m_ConeTrajectory.GetRampedValue();
    if (OrientsToParentsRotation()) cone.extraFacing = part->GetFacingAngle();
    return cone;
}

void CParticleSystemAI::GetEmitPoint(CLayerPart* part, float faceDegrees, bool ignoreChildMode, float out[3]) const
{
    const bool childMode = m_bMakeChild && !ignoreChildMode;
    SFloatPoint base;
    part->GetMapPosition(base);
    part->AddAncestorOffsets(base);
    // Child mode takes the part's own position back out of the base and, further down, leaves out
    // its rendering height.
    if (childMode) {
        SFloatPoint own;
        part->GetPosition(own);
        base.x -= own.x;
        base.y -= own.y;
    }
    float x = static_cast<float>(GetXOffset());
    float y = static_cast<float>(GetYOffset());
    float z = static_cast<float>(GetHeightOffset());
    if (!childMode && IsEntity(part)) z += static_cast<float>(part->GetRenderingHeight());
    // Only x and y turn, the height offset does not: with face 90 and facing 0, an offset of (10,
    // 0) becomes (0, 10).
    if (OrientsToParentsRotation()) {
        const float r = faceDegrees * kRadiansPerDegree + part->GetFacingAngle();
        const float turnedX = x * std::cos(r) - y * std::sin(r);
        y = x * std::sin(r) + y * std::cos(r);
        x = turnedX;
    }
    out[0] = base.x + x;
    out[1] = base.y + y;
    out[2] = z;
}

// With 3 sounds and 10 particles out of at most 14 the index is 30 / 15 = 2. The added 1 keeps the
// index below the sound count while actual is no more than maximum, and avoids dividing by 0.
std::uint32_t CParticleSystemAI::SoundIndexForBurst(std::uint32_t sounds, std::uint32_t actual, std::uint32_t maximum)
{
    // In 64 bits: a maximum of 2^32 - 1 must not wrap the divisor to 0.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(sounds) * actual /
                                      (static_cast<std::uint64_t>(maximum) + 1u));
}

void CParticleSystemAI::PreUpdate(CLayerPart* part, float timeStep)
{
    if (!m_bEnabled) return;
    for (CEnvelope* envelope : Envelopes()) envelope->Update(timeStep);
    if (m_pStartPosition) m_pStartPosition->Advance(timeStep);
    if (m_fCurrentFrequency == 0.0f) {
        DrawFrequency();
        m_fAccumulator = 1.0f - m_fCurrentFrequency * timeStep;
    }
    m_fAccumulator += timeStep * m_fCurrentFrequency;
    // Caught before the rounding and the cast to an integer, which has no defined result for such
    // a value.
    if (!std::isfinite(m_fAccumulator)) {
        m_fAccumulator = 0.0f;
        return;
    }
    if (m_fAccumulator < 1.0f || m_nKinds == 0) return;

    // Owed bursts beyond the cap are dropped, not carried: a huge rate from a file must not
    // build a debt that floods later steps.
    const float owed = std::nearbyint(m_fAccumulator);
    // Rounding to nearest can leave the accumulator negative: 1.75 owes 2 bursts and leaves -0.25,
    // so the next one comes later and the average rate holds. The whole debt is subtracted: of 100
    // owed bursts 64 are made and 36 are lost.
    m_fAccumulator -= owed;
    std::int32_t bursts = owed > static_cast<float>(kMaxBurstsPerStep) ? kMaxBurstsPerStep
                                                                        : static_cast<std::int32_t>(owed);
    m_nBurstsEmitted += bursts;
    const std::int32_t limit = GetNumBurstsToStopAfter();
    // With a limit of 10, 8 emitted and 5 due, the count reaches 13, so 3 are taken off and 2 go
    // out. The flag is cleared before EmitBursts, which still sends that last share.
    if (limit != 0 && m_nBurstsEmitted >= limit) {
        m_bEnabled = 0;
        bursts -= m_nBurstsEmitted - limit;
        m_nBurstsEmitted = limit;
    }
    // If the limit has dropped below the count already reached, bursts is negative here: 10
    // emitted, a limit of 5 and 1 due give -5, taken as 0.
    EmitBursts(part, bursts > 0 ? bursts : 0);
}

void CParticleSystemAI::EmitBursts(CLayerPart* part, std::int32_t bursts)
{
    SEmission emission{part, GetCone(part), {}, {}};
    SFloatPoint absolute;
    part->GetMapPosition(absolute);
    part->AddAncestorOffsets(absolute);
    emission.absolute[0] = absolute.x;
    emission.absolute[1] = absolute.y;
    GetEmitPoint(part, emission.cone.faceDegrees, false, emission.emitPoint);
    part->RemoveAncestorOffsets3D(emission.emitPoint[0], emission.emitPoint[1], emission.emitPoint[2]);

    std::uint32_t actual = 0, maximum = 0, made = 0;
    for (std::int32_t burst = 0; burst < bursts; ++burst) {
        for (std::uint32_t i = 0; i < m_nKinds; ++i) {
            const auto* kind = static_cast<const CParticleInfo*>(m_ppKinds[i]);
            if (!kind) continue;
            std::int32_t count = kind->m_nParticles + g_SecondRandom.RandomRange(-kind->m_nVariance, kind->m_nVariance);
            if (count < 0) count = 0;
            if (count > kMaxParticlesPerKind) count = kMaxParticlesPerKind;
            actual += static_cast<std::uint32_t>(count);
            maximum += static_cast<std::uint32_t>(kind->m_nParticles + kind->m_nVariance);
            // The variable made runs on across kinds and bursts, so the cap holds for the whole
            // step; actual still adds what was drawn, and the sound is chosen by that.
            for (std::int32_t n = 0; n < count && made < kMaxParticlesPerStep; ++n, ++made) EmitParticle(emission, *kind);
        }
    }
    DrawFrequency();
    PlayBurstSound(part, emission.emitPoint, actual, maximum);
}

void CParticleSystemAI::EmitParticle(SEmission& emission, const CParticleInfo& kind)
{
    CLayerPart* part = emission.part;
    // Uniform in angle, not in area, so directions crowd towards the inner edge. Inner 10 and
    // outer 20 give 10 to 30 degrees.
    const float theta =
        (m_InnerConeAngle.GetRampedValue() + g_FirstRandom.RandomFloat(0.0f, m_OuterConeAngle.GetRampedValue())) *
        kRadiansPerDegree;
    const float speed = m_Speed.GetRampedValue() + g_FirstRandom.RandomFloat(-m_fSpeedVariance, m_fSpeedVariance);
    float lifetime =
        m_Lifetime.GetRampedValue() + g_FirstRandom.RandomFloat(-m_fLifetimeVariance, m_fLifetimeVariance);
    // Speed 100 for 3 s with a maximum of 150 is cut to 1.5 s; with a minimum of 400 instead it is
    // stretched to 4 s. The minimum is applied second, so it wins where the two conflict.
    if (lifetime * speed > m_fMaxTravel) lifetime = m_fMaxTravel / speed;
    if (lifetime * speed < m_fMinTravel) lifetime = speed != 0.0f ? m_fMinTravel / speed : kShortestLifetime;
    // Written as a negation so that NaN is replaced too, not just 0 and negative lifetimes.
    if (!(lifetime > 0.0f)) lifetime = kShortestLifetime;
    float direction[3];
    ConeDirection(theta, direction);

    CLayerPart*  creator = UsesParticleAsShot() ? part->GetRootPart() : nullptr;
    CEntityBase* entity = CModel::CreateEntity(kind.m_nModel, CEntityProjectile::GetStaticClassInfo(), creator);
    if (!entity) return;
    // The entity belongs to this method until it is added to the part or the map, so one of
    // another class is deleted here, before the cast below.
    if (!entity->IsKindOf(CEntityProjectile::GetStaticClassInfo())) {
        delete entity;
        return;
    }
    auto* particle = static_cast<CEntityProjectile*>(entity);

    float offset[3] = {0.0f, 0.0f, 0.0f};
    if (m_pStartPosition) m_pStartPosition->GetStartOffset(offset, direction, part);
    float velocity[3] = {direction[0], direction[1], direction[2]};
    emission.cone.Orient(velocity);
    if (!m_pStartPosition || m_pStartPosition->RotatesWithCone()) emission.cone.Orient(offset);
    // Only y is foreshortened: an offset of 100 down the map moves the start by about 71.3.
    float at[3] = {emission.emitPoint[0] + offset[0], emission.emitPoint[1] + kMapFlattening * offset[1],
                   emission.emitPoint[2] + offset[2]};
    part->AddAncestorOffsets3D(at[0], at[1], at[2]);

    particle->SetShotDuration(lifetime);
    particle->AddFlags(LayerPartFlags::kActive | LayerPartFlags::kVisible);
    particle->RemoveFlags(LayerPartFlags::kStationary);
    if (OrientsToParentsRotation()) {
        particle->SetAimingAngle(part->GetFacingAngle(), true);
        particle->SetMovingAngle(part->GetFacingAngle(), true);
    }
    if (kind.m_bCollidable)
        particle->AddFlags(LayerPartFlags::kCollideable);
    else
        particle->RemoveFlags(LayerPartFlags::kCollideable);
    if (kind.m_bTriesToCollide) particle->AddFlags(LayerPartFlags::kTriesToCollide);
    if (m_bMakeChild)
        part->AddChild(particle);
    else if (CLayer* map = part->GetMap())
        map->AddLayerPart(particle);
    particle->SetMapPosition({emission.absolute[0], emission.absolute[1]});
    particle->SetPendingPosition(at[0], at[1]);
    particle->SetRenderingHeight(static_cast<std::int32_t>(std::lround(at[2])));
    // Runs before the clone of the kind's AI is added, so that AI takes no part in this
    // zero-length update.
    particle->UpdateAIs(0.0f);
    particle->SetVelocity3({velocity[0] * speed, velocity[1] * speed, velocity[2] * speed});
    if (m_bLimitToFirstCollision) {
        SCollisionHit contact;
        const SFloatPoint ahead{at[0] + velocity[0] * speed * lifetime, at[1] + velocity[1] * speed * lifetime};
        particle->CanMoveTo(ahead, contact);
        particle->SetShotDuration(kFirstCollisionLifetime);
    }

    if (kind.m_pAI) {
        // Each particle gets its own clone; the centre and flags set below would otherwise be
        // shared through the template.
        auto* ai = static_cast<CParticleAI*>(kind.m_pAI->Clone(0, 0));
        ai->SetCenter(emission.emitPoint[0], emission.emitPoint[1], emission.emitPoint[2]);
        ai->SetAnimation(kind.m_bAnimated != 0, kind.m_bObeySequenceFps != 0, false);
        ai->SetYToXRatio(m_pStartPosition ? m_pStartPosition->GetYToXRatio() : 1.0f);
        particle->AddAI(ai);
    }
}

void CParticleSystemAI::PlayBurstSound(CLayerPart* part, const float emitPoint[3], std::uint32_t actual,
                                       std::uint32_t maximum)
{
    // Must come first: with no sounds the random range below would run from 0 to -1.
    if (m_nSounds == 0) return;
    const std::uint32_t index =
        ChoosesSoundByBurst() ? SoundIndexForBurst(m_nSounds, actual, maximum)
                              : static_cast<std::uint32_t>(g_SecondRandom.RandomRange(0, static_cast<std::int32_t>(m_nSounds) - 1));
    if (CLayer* map = part->GetMap(); map && index < m_nSounds)
        map->BroadcastSoundAt(m_pSounds[index], {emitPoint[0], emitPoint[1]});
}

void CParticleSystemAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    static const CColor kRed(255, 0, 0, 255), kDarkGreen(0, 128, 0, 255), kGreen(0, 255, 0, 255),
        kYellow(255, 255, 0, 255);
    const SParticleCone cone = GetCone(part);
    float axis[3];
    ConeDirection(0.0f, axis);
    cone.Orient(axis);
    float emit[3];
    GetEmitPoint(part, cone.faceDegrees, true, emit);

    // Here alpha is the angle between axis and side. The sides keep a length of 50: at 60 degrees
    // the end ring's centre lies 25 along the axis and its radius is about 43.3.
    const auto drawCone = [&](float alpha, const CColor& colour) {
        const float tip[3] = {emit[0] + axis[0] * kDebugConeLength * std::cos(alpha),
                              emit[1] + axis[1] * kDebugConeLength * std::cos(alpha),
                              emit[2] + axis[2] * kDebugConeLength * std::cos(alpha)};
        frame->DrawLineFloat(emit[0], emit[1] - emit[2], tip[0], tip[1] - tip[2], &colour);
        const float radius = kDebugConeLength * std::sin(alpha);
        CParticleStartPositionType::DrawDebugRing(*frame, tip, radius, 1.0f, colour, cone);
        // At these two angles the cosine is about 0, so the sides run to the ring's two ends along
        // the cone frame's z.
        for (const float a : {kPi / 2.0f, 3.0f * kPi / 2.0f}) {
            const float side[3] = {0.0f, radius * std::cos(a), -radius * std::sin(a)};
            float x = 0.0f, y = 0.0f;
            CParticleStartPositionType::ToScreen(tip, side, cone, x, y);
            frame->DrawLineFloat(emit[0], emit[1] - emit[2], x, y, &colour);
        }
    };
    const float inner = m_InnerConeAngle.GetRampedValue() * kRadiansPerDegree;
    if (inner != 0.0f) drawCone(inner, kDarkGreen);
    // The outer angle is added to the inner one, as in EmitParticle, so the green cone bounds the
    // directions drawn there.
    drawCone(inner + m_OuterConeAngle.GetRampedValue() * kRadiansPerDegree, kGreen);

    const float x = emit[0], y = emit[1], z = emit[2];
    frame->DrawLineFloat(x - 4.0f, y, x + 5.0f, y, &kRed);
    frame->DrawLineFloat(x, y - 4.0f, x, y + 5.0f, &kRed);
    // At height 0 the yellow mark would fall on the red cross, so it is left out.
    if (z != 0.0f) {
        frame->DrawLineFloat(x, y, x, y - z, &kYellow);
        frame->DrawLineFloat(x - 2.0f, y - z - 2.0f, x + 3.0f, y - z + 3.0f, &kYellow);
        frame->DrawLineFloat(x - 2.0f, y - z + 2.0f, x + 3.0f, y - z - 3.0f, &kYellow);
    }
    if (m_pStartPosition) m_pStartPosition->DrawDebug(part, frame, cone, emit);
}

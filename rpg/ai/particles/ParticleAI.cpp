/*
 * Gives a flying particle its frame, its centre of motion and its exemption from collisions with
 * its siblings. PreUpdate passes movable parts to StepParticle, which a subclass can override and
 * which works from the flags set through SetAnimation. HandleMessage answers the collision query
 * on its own, without using that state.
 */
#include "rpg/ai/particles/ParticleAI.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityProjectile.h"

#include <cmath>

IMPLEMENT_ABSTRACT_CLASS_INFO(CParticleAI, CLayerPartAI, 2.0f)

void CParticleAI::RegisterProperties(CClassInfo& info)
{
    using C = CParticleAI;
    info.SetCategory("AI/Particle");
    info.AddProperty(new CFloatProperty("X Center Pos", MemberOffset(&C::m_fCenter), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    // Y and Z address the second and third float of m_fCenter by byte offset, so the three must
    // stay one contiguous float array.
    info.AddProperty(
        new CFloatProperty("Y Center Pos", MemberOffset(&C::m_fCenter) + 4, 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        new CFloatProperty("Z Center Pos", MemberOffset(&C::m_fCenter) + 8, 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Animated", MemberOffset(&C::m_bAnimated), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Obey Sequence FPS", MemberOffset(&C::m_bObeySequenceFps), 1, 1, false, nullptr));
    info.AddProperty(new CFloatProperty("Y To X Ratio", MemberOffset(&C::m_fYToXRatio), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
}

void CParticleAI::SetCenter(float x, float y, float z)
{
    m_fCenter[0] = x;
    m_fCenter[1] = y;
    m_fCenter[2] = z;
}

// Unlike the other two, followCreator is not registered as a property above.
void CParticleAI::SetAnimation(bool animated, bool obeySequenceFps, bool followCreator)
{
    m_bAnimated = animated;
    m_bObeySequenceFps = obeySequenceFps;
    m_bFollowCreator = followCreator;
}

void CParticleAI::PreUpdate(CLayerPart* part, float timeStep)
{
    if (AsMovable(part)) StepParticle(part, timeStep);
}

bool CParticleAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId != CCheckIfShouldCalculateCollision_Message::TypeId()) return false;
    auto* check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
    const CEntityAnimated* self = AsAnimatedEntity(part);
    const CEntityAnimated* other = AsAnimatedEntity(check->m_pOther);
    // A null creator must not count as a match, or two particles made without one would ignore
    // each other.
    if (self && other && self->GetCreatedBy() && self->GetCreatedBy() == other->GetCreatedBy())
        check->SetDoNotCalculate();
    // True means the message was recognised, whether or not the collision was ruled out.
    return true;
}

bool CParticleAI::StepParticle(CLayerPart* part, float)
{
    if (m_bAnimated && part->IsKindOf(CEntityProjectile::GetStaticClassInfo())) {
        auto* particle = static_cast<CEntityProjectile*>(part);
        const CRotationSequence* sequence = particle->GetCurrentSequence();
        const float lifetime = particle->GetLongestShotDuration();
        if (sequence && sequence->GetFrameCount() > 0 && lifetime > 0.0f) {
            const float frames = static_cast<float>(sequence->GetFrameCount());
            // With 8 frames, a lifetime of 2 s and 0.5 s left, elapsed is 1.5: spread over the
            // life the frame is 6, at 10 frames per second it is fmod(15, 8) = 7.
            const float elapsed = lifetime - particle->GetShotDuration();
            const float frame = m_bObeySequenceFps ? std::fmod(sequence->GetFramesPerSecond() * elapsed, frames)
                                                   : frames * elapsed / lifetime;
            if (std::isfinite(frame)) particle->SetCurFrame(frame);
        }
    }
    // Runs for particles that are not animated as well; without a creator the centre stays where
    // it was last set.
    if (m_bFollowCreator) {
        const CEntityAnimated* self = AsAnimatedEntity(part);
        if (CLayerPart* creator = self ? self->GetCreatedBy() : nullptr) {
            SFloatPoint at;
            creator->GetMapPosition(at);
            SetCenter(at.x, at.y, creator->GetRenderingHeightFloat());
        }
    }
    return true;
}

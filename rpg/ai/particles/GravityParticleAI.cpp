/*
 * Makes a particle fall under a constant downward acceleration and bounce at height 0. OnAttached
 * turns the gravity setting into pixels, and PreUpdate applies it again before each update. Update
 * then animates the particle and calls Bounce when it is below the ground. The two share
 * m_bBouncedLastFrame, which delays the bounce sound until an update finds the particle at or
 * above the ground.
 */
#include "rpg/ai/particles/GravityParticleAI.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityProjectile.h"

#include <cmath>

namespace {

constexpr double kPixelsPerMetre = 32.80839895;

// Replaces the whole acceleration, so sideways acceleration set elsewhere is cleared. A negative
// constant makes the particle rise.
void Pull(CEntityMovable& movable, float gravityConstant) { movable.SetAcceleration3({0.0f, 0.0f, -gravityConstant}); }

}  // namespace

IMPLEMENT_CLASS_INFO(CGravityParticleAI, CParticleAI, 3.0f)

void CGravityParticleAI::RegisterProperties(CClassInfo& info)
{
    using C = CGravityParticleAI;
    info.AddProperty(new CFloatProperty("Gravity", MemberOffset(&C::m_fGravity), 4, 1, 9.8f, nullptr, -100.0f, 100.0f));
    info.AddProperty(new CVirtualArrayItemProperty("Bounce Sound", MemberOffset(&C::m_nBounceSound), 4, 1,
                                                   &GetSoundList(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Use Velocity to Advance Frames", MemberOffset(&C::m_bVelocityAdvancesFrames), 1,
                                       1, false, nullptr));
    info.AddProperty(
        new CBoolProperty("Bounced Last Frame", MemberOffset(&C::m_bBouncedLastFrame), 1, 1, false, nullptr));
    info.AddProperty(
        new CFloatProperty("Gravity Constant", MemberOffset(&C::m_fGravityConstant), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
}

void CGravityParticleAI::OnAttached(CLayerPart* part)
{
    CEntityMovable* movable = AsMovable(part);
    if (!movable) return;
    // The default 9.8 becomes about 321.5 pixels per second squared. A later change to m_fGravity
    // has no effect until the AI is attached again.
    m_fGravityConstant = static_cast<float>(m_fGravity * kPixelsPerMetre);
    Pull(*movable, m_fGravityConstant);
}

void CGravityParticleAI::PreUpdate(CLayerPart* part, float)
{
    if (CEntityMovable* movable = AsMovable(part)) Pull(*movable, m_fGravityConstant);
}

bool CGravityParticleAI::StepParticle(CLayerPart* part, float timeStep)
{
    if (!m_bVelocityAdvancesFrames) return CParticleAI::StepParticle(part, timeStep);
    if (part->IsKindOf(CEntityProjectile::GetStaticClassInfo())) {
        auto* particle = static_cast<CEntityProjectile*>(part);
        const CRotationSequence* sequence = particle->GetCurrentSequence();
        const float fps = sequence ? sequence->GetFramesPerSecond() : 0.0f;
        if (fps != 0.0f) {
            const SVector3& v = particle->GetVelocity();
            // The frame advances with the ground distance covered, and the sequence's rate serves
            // as pixels per frame: 120 pixels a second for 0.1 seconds at rate 24 adds 12 / 24 =
            // 0.5 frame. Vertical speed does not count.
            particle->SetCurFrame(particle->GetCurFrame() + std::hypot(v.x, v.y) * timeStep / fps);
        }
    }
    return true;
}

void CGravityParticleAI::Update(CLayerPart* part, float timeStep)
{
    if (!AsMovable(part) || !part->HasFlags(LayerPartFlags::kTriesToCollide)) return;
    if (!StepParticle(part, timeStep)) return;
    const float height = part->GetRenderingHeightFloat();
    if (height < 0.0f) {
        Bounce(timeStep, part, height, 0.0f);
    } else if (m_bBouncedLastFrame) {
        // Heard once per landing: while the particle is found below the ground on each update, the
        // flag stays set and this branch is not reached.
        if (m_nBounceSound != kNoIndex) part->PlaySound(m_nBounceSound);
        m_bBouncedLastFrame = 0;
    }
}

void CGravityParticleAI::Bounce(float timeStep, CLayerPart* part, float height, float ground)
{
    CEntityMovable* movable = AsMovable(part);
    if (!movable) return;
    // The height before this step, worked back from the velocity that led here, so it must be read
    // before the bounce changes velocity and height.
    const float before = movable->GetRenderingHeightFloat() - movable->GetVelocity().z * timeStep;
    if (const CModel* model = movable->GetModel()) {
        SVector3 v = movable->GetVelocity();
        const float down = v.z;  // the velocity along the ground's normal (0, 0, 1)
        if (down < 0.0f) {
            SVector3 slide{v.x * (1.0f - model->GetBounceFriction()), v.y * (1.0f - model->GetBounceFriction()), 0.0f};
            if (std::hypot(slide.x, slide.y) < model->GetMinBounceFriction()) slide = {0.0f, 0.0f, 0.0f};
            v = slide;
            // Negative, because down is negative, so subtracting it sends the particle up: down
            // -70 with factor 0.5 gives -35, and v.z becomes 35. A rebound no larger than the
            // minimum leaves v.z at 0.
            const float rebound = down * model->GetBounceFactor();
            if (std::fabs(rebound) > model->GetMinBounce()) v.z -= rebound;
            movable->SetVelocity3(v);
        }
    }
    // Mirrors the height at the ground: -3 becomes 3.
    movable->SetRenderingHeightFloat(2.0f * ground - height);
    const float step = movable->GetVelocity().z * timeStep;
    // When the new velocity covers less than the gap between the earlier and the mirrored height,
    // the particle moves on from the earlier height instead. From 4, mirrored to 3, a step of 3.5
    // exceeds the gap of 1 and 3 stands; a step of 0 puts it back at 4.
    if (step < std::fabs(before - movable->GetRenderingHeightFloat())) movable->SetRenderingHeightFloat(before + step);
    m_bBouncedLastFrame = 1;
}

/*
 * Decides how hard a hit must be to break a prop, and what happens when one does. Init keeps the
 * placement and registers the pane; Break later looks that pane up by the banger's address, fills
 * in the hit and lets it shatter. Reset undoes the broken state from the compact pose, so the
 * matrix must be set before Init.
 */
#include "racing/vlgame/world/Banger.h"

#include "racing/vleffects/GlassManager.h"
#include "racing/vleffects/GlassPane.h"
#include "racing/vlgame/world/BangerArchetype.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"

#include <algorithm>

namespace {

// What the level does with a broken banger: it leaves the level.
constexpr int kVanish = 6;

constexpr float kHitRadius = 1.5f, kStillRadius = 0.5f;
constexpr float kHitterShare = 0.6f;

} // namespace

float vlBanger::GetImpactThreshold() const
{
    const phArchetype* archetype = GetArchetype();
    // With no archetype there is no mass to scale by, so the result is 900, as for a mass of 1.
    // With mass 2 and threshold 30 it is 2 x 30 x 30 = 1800.
    if (!archetype)
        return kThreshold * kThreshold;
    const float threshold = archetype->GetKind() == vlBangerArchetype::kKind
                                ? static_cast<const vlBangerArchetype*>(archetype)->impactThreshold
                                : kThreshold;
    return archetype->GetMass() * threshold * threshold;
}

void vlBanger::Init(const vlBangerGlass* type)
{
    resetPose.Store(OwnMatrix());
    glass = type;
    if (vlGlassManager* panes = vlGlassManager::GetInstance(); panes && glass)
        panes->AddPane(*this);
}

bool vlBanger::Break(phImpactList& list, phLevel*, int& code)
{
    broken = true;
    breakTime = datFrameTimer::ElapsedTime();
    code = kVanish;
    vlGlassManager* panes = vlGlassManager::GetInstance();
    vlGlassPane*    pane = panes ? panes->FindPane(this) : nullptr;
    if (!pane)
        return true;

    // These defaults stand when the impact list is empty: the pane then breaks from its own
    // origin.
    pane->impactPoint.Zero();
    pane->impactVelocity.Zero();
    pane->shatterRadius = kStillRadius;
    if (list.Count() > 0) {
        // The list names two instances and the banger may be either one; the hitter is the other.
        phInst* hitter = list.GetInstance(-1) == this ? list.InstanceB() : list.GetInstance(-1);
        Vector3 hit;
        list.GetCenter(hit);
        // The hit in the pane's own frame: the glass frame on the prop.
        Matrix34 paneFrame = glass->frame;
        // Pane to prop, then prop to world; UnTransform then takes the world hit point back
        // through both.
        paneFrame.Multiply(WorldMatrix());
        paneFrame.UnTransform(hit, pane->impactPoint);
        const phCollider*  collider = hitter ? list.GetCollider(hitter) : nullptr;
        const phRigidBody* body = collider ? collider->GetRigidBody() : nullptr;
        if (body)
            pane->impactVelocity = body->GetVelocity() * kHitterShare;
        pane->shatterRadius = kHitRadius;
    }
    // Shatter comes last, once point, velocity and radius are set.
    pane->Shatter();
    return true;
}

// The clamp keeps the result at 0 if the timer is set back: a break at 12.5 read at time 3 gives
// 0, not -9.5.
float vlBanger::TimeSinceBreak() const { return std::max(datFrameTimer::ElapsedTime() - breakTime, 0.0f); }

Matrix34 vlBanger::GetResetMatrix() const
{
    Matrix34 matrix;
    resetPose.ToMatrix(matrix);
    return matrix;
}

void vlBanger::Reset()
{
    OwnMatrix() = GetResetMatrix();
    broken = false;
    breakTime = 0.0f;
}

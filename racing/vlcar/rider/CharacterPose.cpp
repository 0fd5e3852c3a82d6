// vlCharacter's frame: one-shot triggers, the base state machine, the lean, the base pose with
// its blend, the one-shot over it and the ejection's hand-over to the ragdoll.

#include "racing/vlcar/rider/Character.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/gyro/BikeGyro.h"
#include "racing/vleffects/Random.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"

namespace {

// The base states whose clip runs from full left (frame 0) to full right rather than from the
// middle outward.
bool SpansBothSides(int state) { return state == 8 || state == 9 || state == 10 || state == 12 || state == 13; }

} // namespace

// The order matters: triggers and state rules choose the clips, the lean settles where in the base
// clip to read, the base pose is made, the one-shot goes over it, and the skeleton is posed last.
// A running ragdoll bypasses all of this and advances the one-shot itself.
void vlCharacter::Update()
{
    vehDriver::Update();
    if (!m_model || !m_skeleton || (GetFlags() & kDrawnByCar) || !m_visible || !m_sim)
        return;
    if (Ragdoll()) {
        RagdollPhase();
        return;
    }
    const vehTransmission* gearbox = m_sim->GetTransmission();
    const int   gear = gearbox ? gearbox->GetGear() : vehTransmission::kNeutral;
    const float v = ForwardSpeed();
    // Without a gearbox the gear reads neutral and the last shift a full second ago, so neither
    // the reverse nor the shift one-shot can start.
    OneShotTriggers(gear, gearbox ? gearbox->GetTimeSinceShift() : 1.0f);
    // A pending state is never reconsidered: the rules rest until its blend is done. The rate is
    // in blends per second, so 2.0 takes half a second and 5.0 a fifth; a rate of zero or less
    // switches at once.
    if (m_pending != kNone) {
        m_blendTimer = m_blendRate > 0.0f ? m_blendTimer + m_blendRate * datFrameTimer::Seconds() : 1.0f;
        if (m_blendTimer >= 1.0f) {
            m_state = m_pending;
            m_blendTimer = 0.0f;
            m_pending = kNone;
        }
    } else {
        BaseStateRules(v, gear);
    }
    LeanTowardTarget();
    // With no base pose the skeleton keeps its last one, and the one-shot does not advance either.
    if (!PoseBase())
        return;
    EndOfOneShot();
    if (m_oneShot != kNone && m_playing) {
        PoseOneShot(m_shot);
        // One-shots 1 to 4 replace the whole base pose; the others go over it through
        // CopySignificant, so the steering pose can still show beneath them.
        if (m_oneShot >= 1 && m_oneShot <= 4)
            m_base.Copy(m_shot);
        else
            m_base.CopySignificant(m_shot, 0.001f);
        AdvanceOneShot();
    }
    m_base.Pose(*m_skeleton, true);
    m_skeleton->Update();
    // The last frame must have been posed once (subframe above 0) before the hand-over. One-shots
    // 12 to 16 lead to 17 to 21, so 14 continues as 19. StartRagdoll reads the launch speed from
    // the clip in m_playing, so the flight one-shot may be set only after it.
    if (m_oneShot >= 12 && m_oneShot <= 16 && AtLastFrame() && m_subFrame > 0) {
        const int flight = m_oneShot + 5;
        if (StartRagdoll())
            SetOneShot(flight, kHold);
    }
}

void vlCharacter::OneShotTriggers(int gear, float sinceShift)
{
    const float s = m_sim->steering, t = m_sim->throttle, b = m_sim->brake, h = m_sim->handbrake;
    // Reports whether the slot holds a clip, so that in the chain below an empty slot 6 or 7 lets
    // the next condition have its turn.
    auto start = [this](int index, int mode) {
        if (!m_slots[kBaseSlots + index])
            return false;
        SetOneShot(index, mode);
        return true;
    };
    if (m_oneShot == kNone) {
        // The timer runs only in state 0 with steering and throttle at exactly zero, and stands
        // still while a one-shot plays because this branch is then not reached.
        m_idle = m_state == 0 && s == 0.0f && t == 0.0f ? m_idle + datFrameTimer::Seconds() : 0.0f;
        if (gear == vehTransmission::kReverse && m_pending == 10) {
            start(0, kOnce);
        } else if (m_idle > 10.0f) {
            start(vlEffectsRandom().RangeInt(1, 4), kOnce);
            m_idle = 0.0f;
        } else if (sinceShift < 0.1f && start(6, kOnce)) {
        } else if (b > 0.0f && start(7, kHold)) {
        } else if (h > 0.0f) {
            start(8, kHold);
        }
        return;
    }
    if (m_oneShot == 0) {
        if (gear != vehTransmission::kReverse)
            SetOneShot(kNone, kOnce);
        else if (AtLastFrame())
            SetOneShot(0, kOnce);
        return;
    }
    if (gear == vehTransmission::kReverse && m_pending == 10)
        start(0, kOnce);
    else if ((m_oneShot == 7 && b == 0.0f) || (m_oneShot == 8 && h == 0.0f) ||
             (m_oneShot >= 1 && m_oneShot <= 4 && (t > 0.0f || s != 0.0f)))
        SetOneShot(kNone, kOnce);
}

// Runs only while nothing is pending and requests at most one change, which Update then blends in.
// Within a state the first matching test wins, so the order of the tests is their priority.
void vlCharacter::BaseStateRules(float v, int gear)
{
    const std::uint16_t buttons = m_controls ? m_controls->buttons : 0;
    const bool  wt = (buttons & vehInput::kWeightXfer) != 0;
    const bool  lb = (buttons & vehInput::kLookBack) != 0;
    const float in = m_controls ? m_controls->steering : 0.0f;
    const float p = m_controls ? m_controls->leanPitch : 0.0f;
    const float r = m_controls ? m_controls->leanRoll : 0.0f;
    const float t = m_sim->throttle, b = m_sim->brake, h = m_sim->handbrake;
    const float air = m_sim->GetAirborneTime();
    const bool  airAllowed = !(m_sim->GetAbilityLocks() & vlCarSim::kLockIAC);
    const bool  level = std::fabs(r) <= 0.5f;
    auto lookBack = [&](float rate) { SetPending(in <= 0.1f ? 9 : 8, rate); };
    // The air poses under weight transfer: rolling (15) or pitched forward (14).
    auto airPose = [&](float rate) {
        // Roll is tested before pitch: 0.3 s in the air with roll 0.6 gives 15 whatever the pitch,
        // while roll 0.2 with pitch -0.6 gives 14. A false result lets the caller's chain go on.
        if (airAllowed && air > 0.25f && std::fabs(r) > 0.5f)
            SetPending(15, rate);
        else if (airAllowed && air > 0.25f && p < -0.5f)
            SetPending(14, rate);
        else
            return false;
        return true;
    };
    auto cruise = [&](float rate) { SetPending(v > 20.0f && t > 0.0f && b == 0.0f ? 3 : (v > 5.0f ? 2 : 1), rate); };
    switch (m_state) {
    case 0:
        m_leanRate = 5.0f;
        if (gear == vehTransmission::kReverse && v < -1.0f)
            SetPending(10, 3.0f);
        else if (m_sim->GetBurnoutLevel() > 0.0f && h > 0.0f)
            SetPending(7, 2.0f);
        else if (v > 2.0f)
            SetPending(1, 2.0f);
        break;
    case 1:
        m_leanRate = 5.0f;
        if (lb)
            lookBack(3.0f);
        else if (m_sim->GetBurnoutLevel() > 0.0f && h > 0.0f)
            SetPending(7, 3.0f);
        else if (v > 5.0f)
            SetPending(2, 2.0f);
        else if (v <= 1.0f)
            SetPending(0, 3.0f);
        break;
    case 2:
        m_leanRate = 2.5f;
        if (lb)
            lookBack(4.0f);
        else if (wt && airPose(5.0f)) {
        } else if (wt && t > 0.0f && level && p < -0.5f && v > 20.0f)
            SetPending(4, 2.0f);
        else if (wt && t > 0.0f && level && p > 0.5f)
            SetPending(6, 3.0f);
        else if (wt && b > 0.0f && level && p < 0.5f)
            SetPending(5, 5.0f);
        else if (v > 20.0f && t > 0.0f && b == 0.0f)
            SetPending(3, 2.0f);
        else if (v <= 5.0f)
            SetPending(1, 2.0f);
        break;
    case 3:
        m_leanRate = 2.5f;
        if (wt && airPose(5.0f)) {
        } else if (wt && b > 0.0f && level && p < 0.5f)
            SetPending(5, 5.0f);
        else if (wt && t > 0.0f && level && p > 0.5f)
            SetPending(6, 3.0f);
        else if (lb)
            lookBack(5.0f);
        else if (wt && t > 0.0f && level && p < -0.5f && v > 20.0f)
            SetPending(4, 3.0f);
        else if (t == 0.0f && b > 0.0f)
            SetPending(2, 5.0f);
        else if (v <= 15.0f)
            SetPending(2, 2.0f);
        break;
    case 4:
        m_leanRate = 2.0f;
        if (lb)
            lookBack(4.0f);
        else if (wt && airPose(5.0f)) {
        } else if (!(wt && air <= 0.25f && p <= -0.5f && v > 20.0f))
            SetPending(3, 2.0f);
        break;
    case 5:
        m_leanRate = 2.0f;
        if (v < 1.0f)
            SetPending(0, 3.0f);
        else if (b == 0.0f)
            SetPending(v > 15.0f ? 2 : 1, 3.0f);
        break;
    case 6:
        m_leanRate = 2.0f;
        // Entering needs pitch above 0.5, but staying only needs it not below -0.5, so easing the
        // stick back to the middle keeps the pose.
        if (!wt || std::fabs(r) > 0.99f || p < -0.5f || t == 0.0f)
            SetPending(2, 3.0f);
        break;
    case 7:
        m_leanRate = 2.0f;
        if (h <= 0.0f)
            SetPending(m_sim->GetSpeed() < 1.0f ? 0 : 2, m_sim->GetSpeed() < 1.0f ? 5.0f : 2.0f);
        break;
    case 8:
    case 9:
        m_leanRate = 2.5f;
        if (lb) {
            // Steering alone gives a lean target of half the input, so passing 0.45 takes more
            // than 0.9 of steering. The wide gap between the two limits keeps the sides from
            // swapping back and forth.
            if (m_state == 9 && m_leanValue > 0.45f)
                SetPending(8, 3.0f);
            else if (m_state == 8 && m_leanValue < -0.45f)
                SetPending(9, 3.0f);
        } else {
            cruise(5.0f);
        }
        break;
    case 10:
        m_leanRate = 5.0f;
        if (gear != vehTransmission::kReverse)
            SetPending(0, 3.0f);
        break;
    case 11:
    case 12:
    case 13:
        m_leanRate = 2.5f;
        cruise(2.0f);
        break;
    default:   // 14, 15: in the air
        m_leanRate = 1.0f;
        if (!wt || air <= 0.0f)
            cruise(5.0f);
        break;
    }
}

void vlCharacter::LeanTowardTarget()
{
    const float in = m_controls ? m_controls->steering : 0.0f;
    const float r = m_controls ? m_controls->leanRoll : 0.0f;
    float target = 0.5f * in;
    const vlCar* car = m_sim->GetGameCar();
    if (const auto* gyro = car ? dynamic_cast<const vlBikeGyro*>(car->GetGyro()) : nullptr) {
        // Roll input starts beyond what steering alone reaches: 0.2 gives (1 + 0.2) / 2 = 0.6 and
        // -0.2 gives -0.6, against at most 0.5 for full steering.
        if (gyro->PitchState() == 0 && r != 0.0f)
            target = ((r > 0.0f ? 1.0f : -1.0f) + r) * 0.5f;
        const float wobble = gyro->GetWobbleTimer() / gyro->BrakeWobbleFrequency;
        // As the ratio goes from 0 to 1 the offset swings from +0.25 to -0.25; a negative ratio
        // leaves the target alone.
        if (wobble >= 0.0f)
            target = std::clamp(target - (wobble - 0.5f) * 0.5f, -1.0f, 1.0f);
    }
    if (m_state == 7 || m_pending == 7) {
        const phRigidBody* body = m_sim->GetBody();
        const float omega = body ? body->GetAngVelocity().y : 0.0f;
        // In state 7 the lean is limited by the yaw rate: 2 rad/s allows 0.25, 4 rad/s or more the
        // full range, and no rotation or no body holds the rider upright.
        const float c = std::min((0.25f * omega) * (0.25f * omega), 1.0f);
        target = std::clamp(target, -c, c);
    }
    // A NaN let in here would stay in m_leanValue and reach the frame index computed in BasePose.
    if (std::isfinite(target))
        Approach(m_leanValue, target, m_leanRate, datFrameTimer::Seconds());
}

bool vlCharacter::MirrorBase(int state) const
{
    if (state == 9 || state == 13)
        return true;
    // One-sided clips serve both directions by mirroring on a negative lean. The test reads
    // m_state and m_pending rather than the argument, so both poses of a blend between one-sided
    // clips mirror together.
    return m_leanValue < 0.0f && !SpansBothSides(m_state) && (m_pending == kNone || !SpansBothSides(m_pending));
}

bool vlCharacter::MirrorOneShot() const
{
    // One-shot 16 is not mirrored, but 21, 26 and 31, which follow it in steps of five, are.
    return m_oneShot == 3 || m_oneShot == 9 || m_oneShot == 21 || m_oneShot == 26 || m_oneShot == 31;
}

bool vlCharacter::BasePose(int state, crFrame& out) const
{
    const crAnimation* clip = m_slots[state];
    if (!clip || clip->frameCount == 0)
        return false;
    // With five frames and a lean of -0.3, a two-sided clip reads 0.35 x 4 = 1.4, frame 1 blended
    // 0.4 toward frame 2; a one-sided clip reads 0.3 x 4 = 1.2 and is then mirrored.
    const float position = SpansBothSides(state) ? (m_leanValue + 1.0f) * 0.5f : std::fabs(m_leanValue);
    const int   last = clip->frameCount - 1;
    const float scaled = position * static_cast<float>(last);
    const int   k = std::clamp(static_cast<int>(scaled), 0, last);
    const float t = scaled - static_cast<float>(k);
    // The test for the last frame must come before the branches that read frame k + 1, which would
    // lie past the clip's end.
    if (t < 0.01f || k == last)
        out.Copy(clip->frames[k]);
    else if (t > 0.99f)
        out.Copy(clip->frames[k + 1]);
    else
        out.Blend(t, clip->frames[k], clip->frames[k + 1]);
    if (MirrorBase(state))
        out.Mirror(m_skeletonData);
    return true;
}

bool vlCharacter::PoseBase()
{
    if (!BasePose(m_state, m_base))
        return false;
    // If the pending state has no clip, the current pose is drawn alone until the blend time has
    // run out.
    if (m_pending == kNone || m_blendTimer < 0.01f || !BasePose(m_pending, m_pendingPose))
        return true;
    if (m_blendTimer > 0.99f)
        m_base.Copy(m_pendingPose);
    else
        m_base.Blend(m_blendTimer, m_base, m_pendingPose);
    return true;
}

bool vlCharacter::AtLastFrame() const { return m_playing && m_frame >= m_playing->frameCount - 1; }

void vlCharacter::EndOfOneShot()
{
    if (m_oneShot == kNone || !m_playing) {
        SetOneShot(kNone, kOnce);
        return;
    }
    // A subframe above 0 means the last frame has been posed at least once. With three updates a
    // frame, a five-frame kOnce clip fills 12 updates with frames 0 to 3, shows frame 4 in the
    // 13th and is cleared in the 14th.
    if (m_mode == kBackwards || !AtLastFrame() || m_subFrame <= 0)
        return;
    if (m_mode == kOnce) {
        SetOneShot(kNone, kOnce);
        return;
    }
    if (m_mode == kLoop)
        m_frame = 0;
    // For kHold this resets the count on the last frame each time, so the clip stays there until
    // something else replaces it.
    m_subFrame = 0;
}

void vlCharacter::PoseOneShot(crFrame& pose)
{
    const crFrame& now = m_playing->frames[m_frame];
    const int n = UpdatesPerFrame();
    const int next = m_mode == kBackwards ? m_frame - 1 : m_frame + 1;
    // There is no neighbour to blend toward at either end of the clip, so the end frame is shown
    // unblended.
    if (m_subFrame == 0 || next < 0 || next >= m_playing->frameCount)
        pose.Copy(now);
    else
        pose.Blend(static_cast<float>(m_subFrame) / static_cast<float>(n), now, m_playing->frames[next]);
    if (MirrorOneShot())
        pose.Mirror(m_skeletonData);
}

void vlCharacter::AdvanceOneShot()
{
    const int n = UpdatesPerFrame();
    if (++m_subFrame < n)
        return;
    m_subFrame = 0;
    if (m_mode != kBackwards) {
        // Forward play stops at the last frame and never wraps; whether the clip ends, holds or
        // loops is left to EndOfOneShot.
        if (m_frame < m_playing->frameCount - 1)
            ++m_frame;
        return;
    }
    // Backwards: one frame back every N updates; frame 0 is held for N updates, then it ends.
    if (m_frame > 0)
        --m_frame;
    else
        SetOneShot(kNone, kOnce);
}

/*
 * Judges once per Update whether a body has come to rest. While it is awake two rules can start
 * settling: a pose that has barely moved since a stored reference, tried first, and a run of still
 * frames. Settling and sleeping bodies take the still test too, and a frame that fails it makes
 * them awake again with fresh counters and a fresh reference pose. Update and Reset accept a
 * tracker with no body; the motion tests read the body directly, so Init must have given them one.
 */
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

float phSleepSettings::linearThreshold = 0.005f;
float phSleepSettings::angularThreshold = 0.006f;
int   phSleepSettings::stillFrames = 15;
int   phSleepSettings::settleFrames = 120;
int   phSleepSettings::poseInterval = 25;
bool  phSleepSettings::poseCheck = true;
float phSleepSettings::slowLinearFactor = 10.0f;
float phSleepSettings::slowAngularFactor = 17.5f;
float phSleepSettings::poseDistance = 0.03f;
float phSleepSettings::poseAngle = 0.04f;
float phSleepSettings::accumulation = 1.8f;

void phSleepTracker::Init(phRigidBody* body)
{
    m_body = body;
    Reset();
}

void phSleepTracker::Reset()
{
    keepTesting = 0;
    m_state = kAwake;
    m_stillFrames = 0;
    m_settleFrames = 0;
    m_linearSum.Zero();
    m_angularSum.Zero();
    m_poseCounter = 0;
    TakeReferencePose();
}

void phSleepTracker::TakeReferencePose()
{
    if (m_body)
        m_referencePose.FromMatrix34(m_body->GetMatrix());
    else
        m_referencePose.Identity();
}

Vector3 phSleepTracker::PushVelocity() const
{
    // A push is a displacement, so dividing by the frame time turns it into a speed: at 60 frames
    // a second a push of 0.01 counts as 0.6. The frame time must not be zero.
    return m_body->GetVelocity() + (m_body->GetPush() + m_body->GetPushThisFrame()) * (1.0f / datFrameTimer::Seconds());
}

bool phSleepTracker::IsStill()
{
    const float linear = phSleepSettings::linearThreshold;
    const float angular = phSleepSettings::angularThreshold;
    // A motion over its threshold counts as still only while its sum with the last frame's
    // stays under the accumulation limit; the sums are formed in locals and the members only
    // keep the last frame's motion, stored after both are read.
    const Vector3 omega = m_body->GetAngVelocity();
    // Steady spin doubles in the sum, so its square is four times as large, while alternating spin
    // cancels. With a squared speed of 0.01 the steady sum gives 0.04, over the limit of 1.8 *
    // 0.006 = 0.0108; rocking gives 0.
    const bool turning = omega.Mag2() > angular &&
                         (m_angularSum + omega).Mag2() > phSleepSettings::accumulation * angular;
    if (turning) {
        m_angularSum = omega;
        return false;
    }
    const Vector3 u = PushVelocity();
    const bool moving = u.Mag2() > linear && (m_linearSum + u).Mag2() > phSleepSettings::accumulation * linear;
    m_angularSum = omega;
    m_linearSum = u;
    if (moving)
        return false;

    // A slow body is still refused if this frame's momentum change would raise its squared speed
    // by more than the threshold. A change that slows it gives a negative difference and passes.
    Vector3 change;
    m_body->GetMomentumChange(datFrameTimer::Seconds(), change);
    const Vector3 w = m_body->GetVelocity() + change * m_body->GetInvMass();
    return w.Mag2() - m_body->GetVelocity().Mag2() <= linear;
}

bool phSleepTracker::IsSlow(float linearLimit, float angularLimit) const
{
    if (m_body->GetAngVelocity().Mag2() > angularLimit)
        return false;
    if (PushVelocity().Mag2() > linearLimit)
        return false;
    const Vector3 w = m_body->GetVelocity() + m_body->GetImpulse() * m_body->GetInvMass();
    return w.Mag2() - m_body->GetVelocity().Mag2() <= linearLimit;
}

bool phSleepTracker::PoseUnchanged()
{
    const float linear = phSleepSettings::linearThreshold;
    const float angular = phSleepSettings::angularThreshold;
    const float slowLinear = phSleepSettings::slowLinearFactor;
    const float slowAngular = phSleepSettings::slowAngularFactor;
    // The factors scale speeds but the thresholds are squares, so each factor goes in twice: 0.005
    // * 10 * 10 = 0.5, a speed of about 0.71.
    if (!IsSlow(linear * slowLinear * slowLinear, angular * slowAngular * slowAngular))
        return false;
    const float interval = static_cast<float>(phSleepSettings::poseInterval);
    const float moved = (m_body->GetPosition() - m_referencePose.p).Mag() / interval;
    const float distance = phSleepSettings::poseDistance;
    // Compares the average move per frame: the limit is about 0.0021, or 0.053 over 25 frames. The
    // negated less-than also makes a NaN position count as changed.
    if (!(moved * moved < distance * distance * linear))
        return false;
    QuatTransform now;
    now.FromMatrix34(m_body->GetMatrix());
    const float dot = now.q.Dot(m_referencePose.q);
    // Rounding can bring the dot product of two equal orientations to 1 or just past it, where
    // acos would give NaN; such a pair counts as no turn.
    const float angle = (dot > -1.0f && dot < 1.0f) ? 2.0f * std::acos(dot) / interval : 0.0f;
    const float tolerance = phSleepSettings::poseAngle;
    return angle * angle < tolerance * tolerance * angular;
}

void phSleepTracker::FallAsleep()
{
    // This is settling, not yet sleep: Update must still count settleFrames still frames before
    // the state becomes kAsleep.
    m_state = kSettling;
    m_settleFrames = 0;
    m_body->ResetMotion();
}

void phSleepTracker::Update()
{
    if (!m_body)
        return;
    if (m_state == kAwake && phSleepSettings::poseCheck) {
        if (m_poseCounter < 0) {
            m_poseCounter = 0;
            TakeReferencePose();
        } else if (m_poseCounter < phSleepSettings::poseInterval) {
            // With an interval of 25, the 25 calls after a new reference only count; the 26th
            // compares the poses.
            ++m_poseCounter;
        } else if (PoseUnchanged()) {
            FallAsleep();
            return;
        } else {
            m_poseCounter = 0;
            TakeReferencePose();
        }
    }
    if (!IsStill()) {
        if (m_state != kAwake) {
            m_stillFrames = 0;
            m_settleFrames = 0;
            m_state = kAwake;
            // IsStill has just stored the waking motion. Clearing it lets the next frame be judged
            // by its own motion alone.
            m_linearSum.Zero();
            m_angularSum.Zero();
            m_poseCounter = 0;
            TakeReferencePose();
        } else {
            m_stillFrames = 0;
            m_settleFrames = 0;
        }
        return;
    }
    if (m_state == kAwake) {
        if (++m_stillFrames >= phSleepSettings::stillFrames)
            FallAsleep();
        return;
    }
    // Must follow IsStill, which reads the frame's momentum change and so can still wake the body.
    m_body->ClearAccumulators();
    if (++m_settleFrames >= phSleepSettings::settleFrames)
        m_state = kAsleep;
}

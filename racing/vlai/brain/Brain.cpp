/*
 * Turns one snapshot of the car and the race into a steer target. The current state supplies
 * spheres or a ready target; Think passes spheres through the race line when it can be solved and
 * through FollowSpheres otherwise, and holds the car when the state offers neither. Personalities
 * lie over the states: entering one swaps the current state or raises a request, while the saved
 * state remembers where ClearPersonality returns to. ThinkRaceLine and FollowSpheres share one
 * race line object, whose valid flag Think drops first, so a valid line was set up in the same
 * frame. Raised turbo, nitro and fire requests wait until a Take call fetches and clears them.
 */
#include "racing/vlai/brain/Brain.h"

#include "racing/vlai/states/StateAttack.h"
#include "racing/vlai/states/StateAvoidSST.h"
#include "racing/vlai/states/StateChase.h"
#include "racing/vlai/states/StateIdle.h"
#include "racing/vlai/states/StatePatrol.h"
#include "racing/vlai/states/StateRace.h"
#include "racing/vlai/states/StateShortcut.h"
#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

#include "racing/vlcar/sim/CarAIInfo.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/math/Scalar.h"

#include <algorithm>
#include <cmath>

using namespace aiGround;

namespace {

// Metres per second in one mile per hour: 60 * 0.44704 is about 26.8 m/s.
constexpr float kMetresPerMile = 0.44704f;

// The point nearest the car on the gate through centre across (toward - centre).
Vector3 GatePoint(const aiSteeringSphere& sphere, const Vector3& toward, const Vector3& car)
{
    const Vector3 centre = sphere.Centre();
    const Vector3 across = LeftNormal(Unit(toward - centre));
    // Keeps the point 1.5 m inside either edge: with radiusAcross 6 and the car 7 m off centre,
    // the offset is 4.5. A gate narrower than the margin gives 0, which keeps the clamp's bounds
    // in order and aims at the centre.
    const float   half = std::max(sphere.radiusAcross - 1.5f, 0.0f);
    const float   offset = std::clamp(Dot(Flat(car) - centre, across), -half, half);
    return centre + across * offset;
}

} // namespace

aiBrain::aiBrain(int mode, const aiBrainWorld& world, aiBrainOwner* owner)
    : raceLineMode(mode), m_world(world), m_owner(owner)
{
    // The states are built once and kept; a state change later only moves m_current to another
    // slot. Each gets a reference to this brain, so the brain must stay at its address.
    m_states[kIdle] = std::make_unique<aiStateIdle>(*this);
    m_states[kRace] = std::make_unique<aiStateRace>(*this);
    m_states[kShortcutDrive] = std::make_unique<aiStateShortcut>(*this);
    m_states[kPatrol] = std::make_unique<aiStatePatrol>(*this);
    m_states[kPatrolRoute] = std::make_unique<aiStatePatrolRoute>(*this);
    m_states[kChase] = std::make_unique<aiStateChase>(*this);
    m_states[kAttack] = std::make_unique<aiStateAttack>(*this);
    m_states[kBlock] = std::make_unique<aiStateBlock>(*this);
    m_states[kAvoidSST] = std::make_unique<aiStateAvoidSST>(*this);
    // Set directly, so the idle state's Enter is not called here.
    m_current = m_states[kIdle].get();
    ClearPersonalityBytes();
    ResetDriving();
}

// Defined where the state headers are included, because destroying the owned states needs their
// complete types.
aiBrain::~aiBrain() = default;

void aiBrain::Reset()
{
    // The running state gets its Exit call while the driving data it may read is still there;
    // ResetDriving clears that afterwards.
    SetState(kIdle, 0);
    ResetDriving();
    // For draws from 0 to 32767 this lies between -2.6 and just under -1.8; 16384 gives -2.2. It
    // is compared with the race time, which makes it a moment before time zero. ResetDriving has
    // already taken one draw, so the order matters for a repeatable seed.
    m_burnoutStartTime = -2.6f + 0.8f * static_cast<float>(coreRand()) / 32768.0f;
}

// Leaves the current state and the personality fields alone but makes idle the saved state, so a
// caller that wants another state has to set it afterwards.
void aiBrain::ResetDriving()
{
    m_target.Reset();
    m_previousTarget.Reset();
    m_raceLine.Reset();
    m_spheres.hasPrevious = 0;
    m_spheres.count = 0;
    referenceDistance = 0.0f;
    m_turboRequest = m_nitroRequest = m_burnout = m_launch = 0;
    m_fireRequest = 0;
    m_powerUpHold = 0.0f;
    m_lightFlags[0] = m_lightFlags[1] = 0;
    m_throttleScale = 1.0f;
    m_lightPhase = static_cast<float>(coreRand()) * 100.0f / 32768.0f;
    m_inCorridor = 0;
    m_recoveryFrame.Identity();
    m_corridorPoint = VEC3_ZERO;
    m_speedCap = kDefaultSpeedCap;
    m_savedState = kIdle;
}

// Switches without touching the saved state, which is what makes a personality's state temporary.
// The old state is left before the index is checked, so a refused index leaves no current state
// and Think holds the car. The argument is stored before Enter so that Enter can read it. Naming
// the running state again restarts it through Exit and Enter.
bool aiBrain::SetStateRaw(int index, int argument)
{
    if (m_current != nullptr)
        m_current->Exit();
    if (index < 0 || index >= kStateCount) {
        coreWarningf("aiBrain: state index %d is not a drive state; holding the car", index);
        m_current = nullptr;
        return false;
    }
    m_current = m_states[index].get();
    m_current->argument = argument;
    m_current->Enter();
    return true;
}

void aiBrain::SetState(int index, int argument)
{
    if (SetStateRaw(index, argument))
        m_savedState = index;
    // A refused index leaves the saved state as it was, so a personality still returns somewhere.
}

// Unlike SetState, does not restart a state that is already running: the call is then dropped with
// its argument, and the saved state stays as it was.
void aiBrain::ChangeState(int index, int argument)
{
    if (index >= 0 && index < kStateCount && m_current == m_states[index].get())
        return;
    SetState(index, argument);
}

void aiBrain::SetPersonality(const std::int8_t (&bytes)[kPersonalityBytes])
{
    std::copy(std::begin(bytes), std::end(bytes), m_personality);
    m_hasPlayerPersonality = m_hasOpponentPersonality = 0;
    // Byte 5 takes no part in the two flags. A byte of 0 or more counts for the opponents, and
    // kBoth sets both flags.
    for (int i : {0, 1, 2, 3, 4, 6, 7}) {
        const std::int8_t b = m_personality[i];
        if (b == kPlayers || b == kBoth)
            m_hasPlayerPersonality = 1;
        if (b == kOpponents || b == kBoth || b >= 0)
            m_hasOpponentPersonality = 1;
    }
}

void aiBrain::ClearPersonalityBytes()
{
    std::int8_t none[kPersonalityBytes];
    std::fill(std::begin(none), std::end(none), kNever);
    SetPersonality(none);
}

// State personalities go through SetStateRaw, so the saved state survives them; the others only
// raise a request and leave the current state driving. An unlisted number is still recorded as
// active, with its timer and target, but does nothing more.
void aiBrain::EnterPersonality(int number, float duration, int target)
{
    coreDisplayf("aiBrain:EnterPersonality - %d", number);
    m_activePersonality = number;
    m_personalityTimer = duration;
    m_personalityTarget = target;
    switch (number) {
    case kRam: SetStateRaw(kAttack, 2); break;
    case kFishtail: SetStateRaw(kAttack, 8); break;
    case kBlockPersonality: SetStateRaw(kBlock, 16); break;
    case kAvoidSlipstream: SetStateRaw(kAvoidSST, 0); break;
    case kTurbo: m_turboRequest = 1; break;
    case kNitro: m_nitroRequest = 1; break;
    case kAttackCops: SetStateRaw(kAttack, 0); break;
    case kFireForward:
        m_fireRequest = 1;
        coreDisplayf("Using powerup");
        break;
    case kFireBackwards:
        // The sign carries the direction: 1 forwards, -1 backwards, 0 no request.
        m_fireRequest = -1;
        coreDisplayf("Using powerup (firing backwards)");
        break;
    case kBurnout:
        m_burnout = 1;
        coreDisplayf("should burnout");
        break;
    default: break;
    }
}

void aiBrain::ClearPersonality()
{
    m_personalityTimer = 0.0f;
    m_personalityTarget = -1;
    m_activePersonality = kNoPersonality;
    // The saved state is entered afresh with argument 0, even after a personality that only raised
    // a request. Requests not yet taken stay pending.
    SetState(m_savedState, 0);
}

// The cast relies on the constructor having put this type in this slot.
aiStateRace& aiBrain::RaceState() { return static_cast<aiStateRace&>(*m_states[kRace]); }

aiStateShortcut& aiBrain::ShortcutState() { return static_cast<aiStateShortcut&>(*m_states[kShortcutDrive]); }

void aiBrain::Teleport(const Matrix34& pose, const Vector3& velocity)
{
    if (m_owner == nullptr)
        return;
    Matrix34 frame = pose;
    // Only a determinant of exactly 0, meaning collapsed axes, is repaired, and on the copy; any
    // other pose goes to the owner unchanged.
    if (frame.Determinant3x3() == 0.0f) {
        coreWarningf("Determinant==0 for player");
        frame.Orthonormalize();
    }
    m_owner->PlaceCar(frame, velocity);
}

void aiBrain::SetForwardSpeed(float speed)
{
    // The matrix's c axis points to the car's rear, hence the minus sign. The whole velocity is
    // replaced, so sideways and vertical motion is lost.
    if (m_owner != nullptr)
        m_owner->SetCarVelocity(m_owner->CarMatrix().c * -speed);
}

void aiBrain::SkipPreRacePath()
{
    const vlRaceShortcut* path = m_world.preRacePath;
    // Two nodes are the minimum because the car's heading comes from the last leg.
    if (path == nullptr || path->nodes.size() < 2 || m_owner == nullptr)
        return;
    const vlRaceShortcutNode& last = path->nodes.back();
    const vlRaceShortcutNode& before = path->nodes[path->nodes.size() - 2];
    float height = 0.0f;
    // The car is set 5 cm above the ground found. On a failed lookup the height is set to 0 again,
    // so nothing the call may have written is used.
    if (m_owner->GroundHeight(last.x, last.z, height))
        height += 0.05f;
    else
        height = 0.0f;
    Matrix34      pose;
    const Vector3 at{last.x, height, last.z};
    pose.Identity();
    pose.LookAt(at, at + Vector3{last.x - before.x, 0.0f, last.z - before.z});
    Teleport(pose, VEC3_ZERO);
    ShortcutState().SkipToEnd();
}

void aiBrain::SetSpeedCap(float speed)
{
    // Written as a negated comparison so that NaN is refused along with negative speeds; the old
    // cap then stays.
    if (!(speed >= 0.0f))
        return;
    m_speedCap = std::min(speed, kSpeedCapLimit);
}

// Sets only position, direction and speed; the target's other fields keep their values unless the
// caller has reset them.
void aiBrain::HoldPosition(const Vector3& carPosition)
{
    m_target.position = carPosition;
    m_target.direction = VEC3_ZERO;
    m_target.speed = 0.0f;
}

void aiBrain::SteerAt(const Vector3& position, const Vector3& direction)
{
    m_target.Reset();
    m_target.position = position;
    m_target.direction = direction;
    // A fresh target has no speed, which would stop the car; the turn ahead still limits it.
    m_target.speed = aiSteerTarget::kNoSpeedLimit;
}

bool aiBrain::TargetObstacle(aiBrainObstacle& out) const
{
    return m_owner != nullptr && m_owner->Obstacle(GetTarget(), out);
}

// On failure position is left untouched.
bool aiBrain::TargetPosition(Vector3& position) const
{
    aiBrainObstacle target;
    if (!TargetObstacle(target))
        return false;
    position = target.position;
    return true;
}

bool aiBrain::TakeTurboRequest()
{
    const bool on = m_turboRequest != 0;
    m_turboRequest = 0;
    return on;
}

bool aiBrain::TakeNitroRequest()
{
    const bool on = m_nitroRequest != 0;
    m_nitroRequest = 0;
    return on;
}

int aiBrain::TakeFireRequest()
{
    const int fire = m_fireRequest;
    m_fireRequest = 0;
    // The hold time is cleared even when no shot was requested.
    m_powerUpHold = 0.0f;
    return fire;
}

// Scales the throttle by the signed distance d. At 0 or below it moves from limit towards
// behindMaximumThrottle, at most 1: limit 0.9, maximum 1.0 and f 0.5 give 0.95. Above 0 it moves
// towards minimumThrottle and never exceeds limit: minimum 0.5 and f 0.5 give 0.7.
float aiBrain::RubberBandScale(const RubberBand& band, float limit, float d, float speed)
{
    // A slow car gets full throttle whatever the limit, so the band cannot keep it from picking up
    // speed.
    if (speed <= band.minimumSpeed)
        return 1.0f;
    if (d <= 0.0f) {
        const float f = Ratio(-d, band.behindMinimumDistance, band.behindMaximumDistance);
        return std::min(limit + (band.behindMaximumThrottle - limit) * f, 1.0f);
    }
    const float f = Ratio(d, band.minimumDistance, band.maximumDistance);
    return std::min(limit + (band.minimumThrottle - limit) * f, limit);
}

float aiBrain::DifficultyScale(float s, float difficulty, float speed)
{
    // Zero, negative or NaN difficulty switches the scaling off and returns s without the final
    // clamp.
    if (!(difficulty > 0.0f))
        return s;
    // k stretches or shrinks the cut 1 - s: difficulty 0.5 leaves it alone, 1 removes it, and 0.25
    // gives k 1.5, which turns 0.8 into 0.7. The clamp keeps difficulties above 1 from reversing
    // the cut.
    const float k = std::clamp(2.0f * (1.0f - difficulty), 0.0f, 2.0f);
    s = 1.0f - (1.0f - s) * k;
    // Low difficulties also get a ceiling at speed: at 0.25 it is 0.7125 and applies above 65 mph,
    // about 29 m/s.
    if (difficulty < 0.49f && speed > (100.0f * difficulty + 40.0f) * kMetresPerMile)
        s = std::min(s, 1.25f * difficulty + 0.4f);
    // The floor is needed because k can near 2: s 0.4 would then come out close to -0.2.
    return std::clamp(s, 0.2f, 1.0f);
}

int aiBrain::TargetSide(const Vector3& me, const Vector3& velocity, const Vector3& target)
{
    const Vector3 h = Unit(velocity);
    const Vector3 to = Flat(target - me);
    const float   along = Dot(h, to);
    // A car at rest has no heading: every target counts as straight ahead.
    const float across = Length(velocity) > 0.0f ? Cross2(h, to) : 0.0f;
    // Outside a box of 10 m along and 4 m across the heading the answer is 0. Inside, -1 means
    // ahead or level and 1 behind: 6 m ahead and 2 m aside gives -1, 12 m ahead gives 0.
    if (std::fabs(along) >= 10.0f || std::fabs(across) >= 4.0f)
        return 0;
    return along >= 0.0f ? -1 : 1;
}

bool aiBrain::OnLongStraight(const aiSteerTarget& target, const aiBrainCar& car)
{
    if (car.speed < 60.0f * kMetresPerMile || target.planeDistance < 1.0f)
        return false;
    // A cosine of 0.98 lets the car point at most about 11 degrees off the road.
    if (Dot(target.roadDirection, car.forward) <= 0.98f)
        return false;
    // With no turn ahead (negative distance) 50 m is added, so planeDistance must exceed 150. With
    // a turn and halfIdealRadius 300, 30 m is added and it must exceed 170.
    const float ahead = target.distanceToTurn >= 0.0f ? target.halfIdealRadius * 0.1f : 50.0f;
    return target.planeDistance + ahead > 200.0f;
}

bool aiBrain::TryNitro(const aiBrainCar& car)
{
    // A turbo that is requested or ready takes precedence. The straight is judged from m_target,
    // so the target must already be filled in when this is called.
    if (m_turboRequest != 0 || car.powerUp.turboReady || !car.powerUp.nitroAvailable || !OnLongStraight(m_target, car))
        return false;
    EnterPersonality(kNitro, 0.0f, -1);
    return true;
}

void aiBrain::UpdateWaitingForStart(const aiBrainCar& car, const aiBrainFrame& frame)
{
    m_car = car;
    m_frame = frame;
    m_raceLine.SetValid(false);
    HoldPosition(car.position);
    m_previousTarget = m_target;
    // The return keeps burnout and launch apart: once the burnout time has passed, later waiting
    // frames end here too and do not set m_launch.
    if (m_personality[kBurnout] == kFlagOn && frame.raceTime > m_burnoutStartTime) {
        m_burnout = 1;
        return;
    }
    // With earlyStart 0.5 the launch flag goes up once the race time passes -1.5. Think clears it.
    if (frame.raceTime > earlyStart - 2.0f)
        m_launch = 1;
}

void aiBrain::UpdateLights()
{
    m_lightFlags[0] = m_lightFlags[1] = 1;
    // Folds the phase into a cycle of 16; a loop is used because ResetDriving may start it near
    // 100. A phase of 37 becomes 5 and both flags stay on, while 30 becomes 14 and the second goes
    // off.
    while (m_lightPhase > 16.0f)
        m_lightPhase -= 16.0f;
    if (m_lightPhase >= 10.0f)
        m_lightFlags[1] = 0;
}

void aiBrain::Think(const aiBrainCar& car, const aiBrainFrame& frame)
{
    m_car = car;
    m_frame = frame;
    m_raceLine.SetValid(false);
    m_target.Reset();
    m_launch = 0;

    float stateSpeed = 0.0f;
    // GetTarget is asked only when GetSpheres returns false, so a state that fills spheres takes
    // precedence with them.
    if (m_current != nullptr && m_current->GetSpheres(m_spheres, stateSpeed)) {
        m_target.speed = stateSpeed;
        // A state may report more spheres than the buffer holds; three are all the race line reads.
        m_spheres.count = std::min<std::uint16_t>(m_spheres.count, 3);
        const aiSteeringSphere* previous = m_spheres.hasPrevious != 0 ? &m_spheres.previous : nullptr;
        if (raceLineMode != kRaceLineOn || !ThinkRaceLine(previous, m_spheres.spheres, m_spheres.count, stateSpeed, car))
            FollowSpheres(car, stateSpeed);
    } else if (m_current == nullptr || !m_current->GetTarget(m_target)) {
        // Also overwrites the position, direction and speed of a target that a state began to fill
        // before refusing.
        HoldPosition(car.position);
    }

    // The rubber band comes first; the difficulty then scales the cut it left.
    m_throttleScale =
        DifficultyScale(RubberBandScale(rubberBand, throttleLimit, referenceDistance, car.speed), frame.difficulty, car.speed);
    UpdateLights();

    // The recovery frame and point are renewed only while the car is within the corridor, so after
    // it leaves they still hold the last pose and centre point inside. FollowSpheres may have set
    // up this line, not only ThinkRaceLine.
    if (m_raceLine.Valid() && m_raceLine.DistanceFromSegment(car.position) >= 0.0f) {
        Vector3 centre;
        m_raceLine.ClosestPointOnCentreLine(car.position, centre);
        m_inCorridor = 1;
        if (m_owner != nullptr) {
            m_recoveryFrame = m_owner->CarMatrix();
        } else {
            m_recoveryFrame.LookAt(car.position, car.position + car.forward);
        }
        m_corridorPoint = {centre.x, 0.0f, centre.z};
    }
    m_previousTarget = m_target;
}

bool aiBrain::SetupRaceLine(const aiSteeringSphere* previous, const aiSteeringSphere* ahead, int aheadCount,
                            const aiBrainCar& car)
{
    // Needs at least one sphere ahead; both callers check this first.
    const aiSteeringSphere& current = ahead[0];
    const Vector3 corner = current.Centre();
    Vector3       back = VEC3_ZERO, next = VEC3_ZERO, nextNext = VEC3_ZERO;
    if (previous != nullptr)
        back = previous->Centre() - corner;
    if (aheadCount >= 2)
        next = ahead[1].Centre() - corner;
    if (aheadCount >= 3)
        nextNext = ahead[2].Centre() - ahead[1].Centre();
    // Both directions point away from the corner, so a straight road gives a dot product of -1, a
    // right angle 0 and a full reversal 1.
    const Vector3 backDirection = Unit(back);
    const Vector3 nextDirection = Unit(next);
    // A hairpin doubling back by more than about 143 degrees has no race line.
    if (Dot(backDirection, nextDirection) > 0.8f) {
        back.Print("vp", true);
        next.Print("vn", true);
        backDirection.Print("up", true);
        nextDirection.Print("un", true);
        m_raceLine.SetValid(false);
        return false;
    }
    const float turnIn = car.aiInfo != nullptr ? car.aiInfo->HBEarlyTime : vlCarAIInfo().HBEarlyTime;
    const bool  havePrevious = previous != nullptr;
    const bool  haveNext = aheadCount >= 2;
    m_raceLine.Setup(car.position, car.forward, car.speed, turnIn, back, backDirection,
                     havePrevious ? previous->radiusAcross : 0.0f, havePrevious ? previous->kind : 0, current, next,
                     nextDirection, haveNext ? ahead[1].radiusAcross : 0.0f, haveNext ? ahead[1].kind : 0, havePrevious,
                     haveNext, car.position.y, car.carClass);
    m_raceLine.SetValid(true);
    if (aheadCount >= 3)
        m_raceLine.SetNextTurn(nextNext, Unit(nextNext), ahead[2].radiusAcross, ahead[2].kind);
    m_raceLine.BuildCorridor();
    return true;
}

bool aiBrain::ThinkRaceLine(const aiSteeringSphere* previous, const aiSteeringSphere* ahead, int aheadCount,
                            float stateSpeed, const aiBrainCar& car)
{
    if (ahead == nullptr || aheadCount < 1) {
        coreDisplayf("none ahead");
        m_raceLine.SetValid(false);
        return false;
    }
    // The cap outlives the frame: a sphere with speed 0 leaves the last cap in force.
    if (ahead[0].speed > 0)
        m_speedCap = std::min(static_cast<float>(ahead[0].speed), kSpeedCapLimit);
    if (m_target.speed < 0.0f)
        m_target.speed = aiSteerTarget::kNoSpeedLimit;
    if (!SetupRaceLine(previous, ahead, aheadCount, car))
        return false;
    // Checked after the setup on purpose: without a sphere on both sides there is no line to
    // solve, but the valid corridor remains for FollowSpheres and for Think's recovery point.
    if (previous == nullptr || aheadCount < 2)
        return false;
    m_raceLine.Solve();
    m_raceLine.CopyTarget(m_target);
    m_target.position.y = car.position.y;
    m_target.direction.y = 0.0f;
    // The lowest limit wins: a line speed of 40, a state speed of 30 and a cap of 25 give 25.
    m_target.speed = std::min({m_target.speed, stateSpeed, m_speedCap});
    m_target.fresh = 1;
    return true;
}

void aiBrain::FollowSpheres(const aiBrainCar& car, float stateSpeed)
{
    // Without spheres the target stays as Think left it: reset, with the state's speed.
    if (m_spheres.count < 1)
        return;
    const aiSphereBuffer&   buffer = m_spheres;
    const aiSteeringSphere* ahead = buffer.spheres;
    const aiSteeringSphere& current = ahead[0];
    const aiSteeringSphere* previous = buffer.hasPrevious != 0 ? &buffer.previous : nullptr;
    const bool    haveNext = buffer.count >= 2;
    const Vector3 c = current.Centre();
    const Vector3 dn = haveNext ? Unit(ahead[1].Centre() - c) : VEC3_ZERO;
    const Vector3 db = previous != nullptr ? Unit(previous->Centre() - c) : VEC3_ZERO;
    const Vector3 carGround = Flat(car.position);

    bool aimed = false;
    // Recovery into the corridor comes before every other aim. A line that ThinkRaceLine set up
    // this frame is reused; otherwise it is set up here. The dot product test comes first so that
    // a hairpin, which SetupRaceLine refuses, is not tried again.
    if (Dot(db, dn) <= 0.8f && (m_raceLine.Valid() || SetupRaceLine(previous, ahead, buffer.count, car)) &&
        m_raceLine.RecoverIntoCorridor()) {
        m_raceLine.CopyTarget(m_target);
        aimed = true;
    }
    if (!aimed && previous != nullptr && haveNext) {
        // Negated so that 1 means straight on and -1 doubling back. Above 0.8, a bend under about
        // 37 degrees, the gate is the aim; below -0.8 there is no race line, so the corner's
        // centre is used, facing the next sphere. Anything between follows the road.
        const float cosine = -Dot(db, dn);
        if (cosine > 0.8f) {
            m_raceLine.AimThroughGate();
            m_raceLine.CopyTarget(m_target);
        } else if (cosine < -0.8f) {
            m_target.position = c;
            m_target.direction = dn;
        } else {
            m_raceLine.AimAlongRoad();
            m_raceLine.CopyTarget(m_target);
        }
    } else if (!aimed && haveNext) {
        // With no previous sphere the gate is laid across the way to the next one.
        m_target.position = GatePoint(current, ahead[1].Centre(), carGround);
        m_target.direction = Unit(ahead[1].Centre() - m_target.position) * 0.45f;
    } else if (!aimed && previous != nullptr) {
        // At the last sphere the gate is laid across the way back to the previous one instead.
        m_target.position = GatePoint(current, previous->Centre(), carGround);
        m_target.direction = Unit(carGround - m_target.position) * 0.45f;
    } else if (!aimed) {
        m_target.position = c;
        m_target.direction = Unit(carGround - c) * 0.45f;
    }
    // The aims above work on the ground plane, so every branch gets the car's own height and a
    // level direction here.
    m_target.position.y = car.position.y;
    m_target.direction.y = 0.0f;
    m_target.speed = std::min(m_target.speed, stateSpeed);
}

/*
 * Runs a police car as a state machine laid over the driving states of aiBrain: m_policeState
 * holds the stage of the pursuit, while SetState and ChangeState pick the way of driving that goes
 * with it. In PreThink, Scan looks for suspects and may replace the target, then Pursue moves the
 * stage on by distance, speed and time on target. m_target and m_offence belong together: Scan and
 * OfferTarget raise them as a pair and GiveUp clears both. Cars work together only through
 * aiCopMgr, which shares known offences, counts the attackers and passes on calls for backup.
 * PostUpdate turns the resulting stage into lights and siren.
 */
#include "racing/vlai/police/CopController.h"

#include "racing/vlai/police/CopMgr.h"
#include "racing/vlai/routes/PathGraph.h"

#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Random.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr float kPatrolRadius = 70.0f;       // sweep and detection while free
constexpr float kPursuitDetection = 20.0f;   // detection round the eye while pursuing
constexpr float kEyeAhead = 20.0f;
// 45: the eye ahead sees at most 20 + 20 = 40 along the car's forward line, so the eye moves onto
// a target a little before it comes into that reach.
constexpr float kEyeOnTarget = kEyeAhead + kPursuitDetection + 5.0f;
constexpr float kSweepRate = 2.0f;
// 112.5 here, 75 to catch up and 150 to lose. The gaps between them keep a car near one limit from
// switching stage back and forth.
constexpr float kCloseDistance = 150.0f * 0.75f;
constexpr float kCatchUpDistance = 150.0f * 0.5f;
constexpr float kLoseDistance = 150.0f;
constexpr float kFarLoseDistance = 1000.0f;
constexpr float kFarTimeout = 20.0f;
constexpr float kRespawnTimeout = 10.0f;
constexpr float kStopSpeed = 1.0f;
constexpr float kArrestDistance = 40.0f;
constexpr float kBackupInterval = 5.0f;
constexpr float kPatrolResetDistance = 500.0f;
constexpr float kBackupReach = 1000.0f;

// The Attack state's bits: the police stop (a warning, a detain), the second attacker's
// offset, and the behaviours.
constexpr int kWarn = 32, kDetain = 64, kSecond = 128;
// The flags are added together, not or-ed, so the bits must stay distinct and each kind may be
// added only once.
constexpr int kByAlongside = 256, kByBlock = 16, kByNudge = 4, kByRam = 1;

} // namespace

aiCopController::aiCopController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner,
                                 const aiCopBehaviour& behaviour, float initialSpeed, bool enabledAtStart)
    : aiBrain(raceLineMode, world, owner), m_behaviour(behaviour), m_initialSpeed(initialSpeed),
      m_enabledAtStart(enabledAtStart ? 1 : 0)
{
    kind = kCop;
    // Must equal the number of non-zero behaviour bytes, because ChooseBehaviour draws below this
    // count and then steps through the bytes that are set.
    m_behaviourCount = (behaviour.alongside != 0) + (behaviour.block != 0) + (behaviour.nudge != 0) + (behaviour.ram != 0);
    aiCopMgr::AddCop(this);
}

aiCopController::~aiCopController() { aiCopMgr::RemoveCop(this); }

void aiCopController::PostInit()
{
    m_policeState = kInactive;
    m_candidateCount = 0;
    m_target = -1;
    m_offence = 0;
}

// A pre-race path with nodes takes precedence over m_enabledAtStart, so a car that is disabled at
// the start still drives its path first. Target, offence, clock and lights are put back whichever
// way the car starts.
void aiCopController::Reset()
{
    if (World().route != nullptr)
        World().route->Rewind();
    const bool preRace = World().preRacePath != nullptr && !World().preRacePath->nodes.empty();
    if (preRace) {
        m_policeState = kPreRacePath;
        SetState(kShortcutDrive, 0);
        CurrentState()->Start();
        SetForwardSpeed(m_initialSpeed);
    } else if (m_enabledAtStart == 0) {
        Park();
    } else {
        m_policeState = kPatrollingRoute;
        SetState(kPatrolRoute, 0);
        SetForwardSpeed(m_initialSpeed);
    }
    m_candidateCount = 0;
    m_target = -1;
    m_offence = 0;
    m_timeOnTarget = 0.0f;
    ClearLookTimers();
    m_lightClock = 0;
    SetLights(kBarLeft | kBarRight, true);
    SetLights(kFlashLeft | kFlashRight, false);
    ResetDriving();
    raceLineMode = 0;
}

void aiCopController::Park()
{
    m_policeState = kParked;
    SetState(kIdle, 0);
}

// The route is rewound before the race state starts, so the drive begins at the route's first
// point. PostUpdate notices when that drive is done and moves the car on to the patrol route.
void aiCopController::StartRoute()
{
    if (World().route == nullptr) {
        m_policeState = kClosePursuit;
        SetState(kChase, 0);
        return;
    }
    m_policeState = kToRouteStart;
    SetState(kRace, 0);
    World().route->Rewind();
    CurrentState()->Start();
}

void aiCopController::GoPatrolRoute()
{
    m_policeState = kPatrollingRoute;
    SetState(kPatrolRoute, 0);
}

// The target is kept, but it has no effect in this state: MoveLookPoint refuses to scan, Pursue
// has no case for it and GetTarget answers -1.
void aiCopController::Deactivate()
{
    m_policeState = kInactive;
    SetState(kIdle, 0);
}

void aiCopController::UpdateWaitingForStart(const aiBrainCar& car, const aiBrainFrame& frame)
{
    switch (m_policeState) {
    case kPatrollingRoute:
    case kToRouteStart: Think(car, frame); break;
    case kPreRacePath:
        Think(car, frame);
        // Parks the car at the end of its path or a tenth of a second before race time 0,
        // whichever comes first.
        if (CurrentState()->done != 0 || frame.raceTime > -0.1f)
            Park();
        break;
    default: aiBrain::UpdateWaitingForStart(car, frame); break;
    }
}

// Outside the route patrol the answer is true with a zero point. False means that the car patrols
// a route but no road was found for its current point. The point's height is 0, as only the road's
// ground centre is used.
bool aiCopController::GetRoutePoint(Vector3& point)
{
    point = VEC3_ZERO;
    if (m_policeState != kPatrollingRoute)
        return true;
    const aiPathGraph*   route = World().route;
    const aiRailNetwork* network = World().network;
    const aiRoad* road = route != nullptr && network != nullptr && route->CurrentPoint() != nullptr
                             ? network->GetRoad(route->CurrentIntersection())
                             : nullptr;
    if (road == nullptr)
        return false;
    point = {road->centreX, 0.0f, road->centreZ};
    return true;
}

int aiCopController::GetTarget() const
{
    // The comparison relies on the enum order: the four pursuit stages must stay next to each
    // other, from kFarPursuit to kAttacking. It asks the virtual PoliceState, so an override
    // decides here too.
    return PoliceState() >= kFarPursuit && PoliceState() <= kAttacking ? m_target : -1;
}

bool aiCopController::CarDisabled() const { return Owner() != nullptr && Owner()->CarOutOfAction(); }

float aiCopController::AttackDistance(float targetSpeed)
{
    // The speed has a floor, so a slow or standing target still gets about 26.4; at speed 100 the
    // distance is 1.447 × 20, about 28.9.
    return (1.0f + 0.0044704727f * std::max(targetSpeed, 71.5264f)) * 20.0f;
}

int aiCopController::AttackFlags(int n, bool targetIsOpponent, int k)
{
    // An opponent is always attacked alongside, whatever k says. For a player, n = 1 and k = 3
    // give 128 + 32 + 4 = 164, while n = 0 and k = 4 give 64 + 1 = 65. The offset bit goes to odd
    // n only, and never to a ram.
    const int behaviour = targetIsOpponent || k == 1 ? kByAlongside : k == 2 ? kByBlock : k == 3 ? kByNudge : kByRam;
    const int second = n % 2 != 0 && behaviour != kByRam ? kSecond : 0;
    return second + (n != 0 ? kWarn : kDetain) + behaviour;
}

int aiCopController::ChooseBehaviour() const
{
    // Draws only when there is a choice, so a car with one behaviour does not advance the shared
    // generator. With block and ram set, a draw of 1 passes over block and returns 4.
    int r = m_behaviourCount > 1 ? coreRand() % m_behaviourCount : 0;
    const std::uint8_t set[] = {m_behaviour.alongside, m_behaviour.block, m_behaviour.nudge, m_behaviour.ram};
    for (int k = 0; k < 4; ++k) {
        if (set[k] == 0)
            continue;
        if (r == 0)
            return k + 1;
        --r;
    }
    return 4;
}

bool aiCopController::CanBackUp(const aiOffenceRecord& record) const
{
    aiBrainObstacle suspect;
    return m_policeState != kParked && Owner() != nullptr && Owner()->Obstacle(record.target, suspect) &&
           aiGround::Distance(suspect.position, Owner()->CarMatrix().d) <= kBackupReach;
}

bool aiCopController::OfferTarget(const aiOffenceRecord& record)
{
    // The suspect already pursued is accepted before the other tests, so an attacking car answers
    // true for its own target.
    if (record.target == m_target)
        return true;
    if (record.level <= m_offence || m_policeState == kAttacking || CarDisabled())
        return false;
    // Only the target changes here. A parked or patrolling car enters the pursuit when Pursue next
    // runs and finds m_target set.
    m_target = record.target;
    m_offence = record.level;
    SayForPlayer(aiBrainOwner::kPolicePursuit);
    return true;
}

void aiCopController::CallBackup()
{
    if (const aiOffenceRecord* record = aiCopMgr::FindOffence(m_target))
        aiCopMgr::CallBackup(this, *record);
}

// The stage decides how far the car sees: a wide sweep while free, a small circle ahead or on the
// target while pursuing, and just the target's spot during an attack, which keeps an attacker from
// being drawn to others nearby.
bool aiCopController::MoveLookPoint(const aiBrainCar& car, float dt)
{
    aiBrainObstacle target;
    const bool      haveTarget = Owner() != nullptr && Owner()->Obstacle(m_target, target);
    Vector3         eye = car.position;
    switch (m_policeState) {
    case kParked:
    case kPatrolling:
    case kPatrollingRoute: m_look.sweepRadius = m_look.detectionRadius = kPatrolRadius; break;
    case kFarPursuit:
    case kRespawnPursuit:
    case kClosePursuit:
        m_look.sweepRadius = 0.0f;
        m_look.detectionRadius = kPursuitDetection;
        eye = haveTarget && aiGround::Distance(target.position, car.position) < kEyeOnTarget
                  ? target.position
                  : car.position + car.forward * kEyeAhead;
        break;
    case kAttacking:
        m_look.sweepRadius = m_look.detectionRadius = 0.0f;
        if (haveTarget)
            eye = target.position;
        break;
    default: return false;
    }
    m_look.sweepRate = kSweepRate;
    Matrix34 matrix;
    if (Owner() != nullptr) {
        matrix = Owner()->CarMatrix();
    } else {
        matrix.Identity();
        matrix.d = car.position;
    }
    m_look.Update(matrix, eye, dt);
    return true;
}

int aiCopController::OffenceOf(const aiBrainObstacle& suspect, bool isPlayer) const
{
    // Level 0 never exceeds m_offence, so without a road network or router no suspect is taken on
    // the car's own judgement; an offence already in the shared table can still count.
    if (World().network == nullptr || World().router == nullptr)
        return 0;
    aiOffenceCandidate candidate;
    candidate.position = suspect.position;
    candidate.velocity = suspect.velocity;
    candidate.backward = suspect.forward * -1.0f;
    candidate.player = isPlayer;
    return aiCopMgr::OffenceLevel(candidate, *World().network, *World().router);
}

// Works in two passes: first up to kMaxCandidates visible suspects are collected, then they are
// judged. Players come first in the index order, so they are the first to fill the places. A
// shield hides only a player, and the police test applies only to the others.
void aiCopController::Scan(const aiBrainCar& car, float dt)
{
    m_candidateCount = 0;
    if (!MoveLookPoint(car, dt) || Owner() == nullptr)
        return;
    // The players are the first obstacles, the race's opponents follow; police cars are no suspects.
    const int players = Owner()->PlayerCount();
    const int end = m_behaviour.attackPlayersOnly != 0 ? players : Owner()->ObstacleCount();
    for (int i = 0; i < end && m_candidateCount < kMaxCandidates; ++i) {
        aiBrainObstacle suspect;
        const bool      isPlayer = i < players;
        if (Owner()->Obstacle(i, suspect) && !suspect.disabled && (isPlayer ? !suspect.shielded : !suspect.police) &&
            m_look.Contains(suspect.position))
            m_candidates[m_candidateCount++] = Candidate{i, static_cast<std::uint8_t>(isPlayer ? 1 : 0)};
    }
    const int before = m_target;
    for (int i = 0; i < m_candidateCount; ++i) {
        aiBrainObstacle suspect;
        Owner()->Obstacle(m_candidates[i].suspect, suspect);
        const int level = OffenceOf(suspect, m_candidates[i].isPlayer != 0);
        const int index = m_candidates[i].suspect;
        // The comparison is strict and m_offence rises as the loop runs, so the first of two equal
        // offenders wins and the current target is not dropped for an equal one. With m_offence 1
        // and levels 2, 3, 3, the second candidate is taken. An offence seen here goes into the
        // shared table; otherwise a higher level already recorded there is used.
        if (level > m_offence) {
            m_target = index;
            m_offence = level;
            aiCopMgr::NoteOffence({index, level});
        } else if (const aiOffenceRecord* known = aiCopMgr::FindOffence(index); known != nullptr && known->level > m_offence) {
            m_target = index;
            m_offence = level;
        }
    }
    // Compares with the target before the scan, so changing suspects restarts the time that Pursue
    // uses for its timeouts and for backup.
    if (m_target != before)
        m_timeOnTarget = 0.0f;
    else if (dt > 0.0f)
        m_timeOnTarget += dt;
}

void aiCopController::PreThink(const aiBrainCar& car, const aiBrainFrame& frame)
{
    if (m_policeState == kToRouteStart || m_policeState == kPreRacePath)
        return;
    Scan(car, frame.dt);
    if (m_target >= 0) {
        Pursue(car);
        return;
    }
    // The order matters: TryRespawn is reached only in free patrol, and a successful respawn
    // returns before the car can also ask to be reset.
    if (m_policeState != kPatrolling || TryRespawn())
        return;
    // A free patrol car that every player has left far behind goes back to its start.
    if (Owner() != nullptr && Owner()->PlayerCount() > 0 && !Owner()->PlayerWithin(car.position, kPatrolResetDistance))
        Owner()->RequestReset();
}

// Takes at most one step of the pursuit per call, using the target's data as of this frame. A
// target that can't be found counts as lost, with distance and speed 0, so the lost tests must
// come before the distance tests.
void aiCopController::Pursue(const aiBrainCar& car)
{
    aiBrainObstacle target;
    const bool      found = Owner() != nullptr && Owner()->Obstacle(m_target, target);
    const bool      lost = !found || target.disabled;
    const bool      stealthed = found && target.shielded;
    const float     d = found ? (target.position - car.position).Mag() : 0.0f;
    const float     targetSpeed = found ? target.velocity.Mag() : 0.0f;
    switch (m_policeState) {
    case kParked:
    case kPatrolling:
    case kPatrollingRoute:
        // A successful respawn sets its own stage, so the chase below must not overwrite it.
        if (TryRespawn() || lost)
            break;
        // At 100 the car starts in close pursuit. At 120 it starts far, and then has to come under
        // 75 to be promoted.
        m_policeState = d <= kCloseDistance ? kClosePursuit : kFarPursuit;
        ChangeState(kChase, 0);
        m_timeOnTarget = 0.0f;
        break;
    case kFarPursuit:
        if (lost || stealthed || d > kFarLoseDistance || m_timeOnTarget > kFarTimeout) {
            GiveUp();
        } else if (d < kCatchUpDistance) {
            m_policeState = kClosePursuit;
            m_timeOnTarget = 0.0f;
        }
        break;
    case kRespawnPursuit:
        // Distance alone does not end this stage: a respawned car begins beyond the losing
        // distance and gets 10 seconds to close in.
        if (lost || stealthed || (d > kLoseDistance && m_timeOnTarget > kRespawnTimeout)) {
            GiveUp();
        } else if (d < kCloseDistance) {
            m_policeState = kClosePursuit;
            m_timeOnTarget = 0.0f;
        }
        break;
    case kClosePursuit:
        if (lost || stealthed) {
            GiveUp();
            break;
        }
        if (d > kLoseDistance) {
            SayForPlayer(aiBrainOwner::kPoliceLost);
            GiveUp();
            break;
        }
        if (d < AttackDistance(targetSpeed)) {
            SayForPlayer(aiBrainOwner::kPoliceAttack);
            StartAttack();
        }
        // Restarting the time spaces the calls at least 5 seconds apart. While there is no room
        // the time runs on, so the call goes out as soon as a place is free.
        if (m_timeOnTarget > kBackupInterval && aiCopMgr::HasPursuerRoom({m_target, m_offence})) {
            CallBackup();
            m_timeOnTarget = 0.0f;
        }
        break;
    case kAttacking: {
        const int before = aiCopMgr::CountAttackersBefore({m_target, m_offence}, this);
        if (stealthed) {
            GiveUp();
        } else if (lost) {
            // A crashed target is left to the first attacker, and only a single player is waited for.
            if (before > 0 || Owner()->PlayerCount() > 1 || m_target == 0)
                GiveUp();
        } else if (targetSpeed < kStopSpeed && d < kArrestDistance) {
            // A target that has all but stopped gets a police stop: the first attacker detains it
            // (64 + 4 = 68) and later ones warn (32 + 4 = 36). This is tested every frame, so the
            // role changes when the number of earlier attackers does.
            Attack(before > 0 ? kWarn + kByNudge : kDetain + kByNudge);
        } else if (d > 1.1f * AttackDistance(targetSpeed)) {
            // The extra tenth keeps the car from flickering between chase and attack: with a slow
            // target it attacks inside 26.4 and falls back only beyond about 29.0.
            m_policeState = kClosePursuit;
            ChangeState(kChase, 0);
        }
        break;
    }
    default: break;
    }
}

void aiCopController::StartAttack()
{
    m_policeState = kAttacking;
    const int n = aiCopMgr::CountAttackersBefore({m_target, m_offence}, this);
    // The behaviour is drawn for opponents as well, although AttackFlags ignores it for them, so
    // the draw still advances the shared generator.
    ChangeState(kAttack, AttackFlags(n, !TargetIsPlayer(), ChooseBehaviour()));
}

void aiCopController::Attack(int flags)
{
    // Pursue calls this every frame during a police stop; without the test the attack state would
    // be set anew each time.
    if (CurrentState() == State(kAttack) && CurrentState()->argument == flags)
        return;
    SetState(kAttack, flags);
}

// Ends in free patrol even if the car was parked or on its route before. With the offence back at
// 0, the next scan may take any offender, including the one just given up.
void aiCopController::GiveUp()
{
    m_policeState = kPatrolling;
    m_target = -1;
    m_offence = 0;
    ClearLookTimers();
    SetState(kPatrol, 0);
}

bool aiCopController::TargetIsPlayer() const
{
    return Owner() != nullptr && m_target >= 0 && m_target < Owner()->PlayerCount();
}

void aiCopController::SayForPlayer(aiBrainOwner::PoliceEvent event) const
{
    // TargetIsPlayer is true only with an owner, so the call needs no test of its own.
    if (TargetIsPlayer())
        Owner()->OnPoliceEvent(event);
}

void aiCopController::ClearLookTimers()
{
    m_look.angle = 0.0f;
    m_look.counter = 0;
}

void aiCopController::SetLights(std::uint16_t bits, bool on) const
{
    if (Owner() != nullptr)
        Owner()->SetCarLights(bits, on);
}

Vector3 aiCopController::PostUpdate(const aiBrainCar&, float dt)
{
    // Leaves before the light clock runs, so lights and siren stay as they were for this one
    // frame.
    if (m_policeState == kToRouteStart && CurrentState() == State(kRace) && CurrentState()->done != 0) {
        m_policeState = kPatrollingRoute;
        SetState(kPatrolRoute, 0);
        return VEC3_ZERO;
    }
    // Whole milliseconds of the frame; a frame without time (or a broken one) adds none.
    const float ms = dt > 0.0f ? std::min(dt, 1.0f) * 1000.0f : 0.0f;
    // Added as unsigned so that the clock wraps instead of overflowing a signed value. Fractions
    // are dropped: a frame of 1/60 second adds 16, which makes 960 per second.
    m_lightClock = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_lightClock) + static_cast<std::uint32_t>(ms));
    // Far and respawn pursuit are left out, so a car still closing in from a distance comes
    // without siren.
    const bool pursuing = m_policeState == kClosePursuit || m_policeState == kAttacking;
    if (pursuing) {
        // Bit 256 swaps the side every 256 ms and bit 64 turns the flasher on and off every 64 ms,
        // giving two flashes per side. At 320 (256 + 64) the left bar and the left flasher are
        // lit; at 384 the flashers are dark.
        const bool left = (m_lightClock & 256) != 0;
        SetLights(kBarLeft, left);
        SetLights(kBarRight, !left);
        if ((m_lightClock & 64) != 0)
            SetLights(left ? kFlashLeft : kFlashRight, true);
        else
            SetLights(kFlashLeft | kFlashRight, false);
    }
    if (Owner() != nullptr)
        Owner()->SetSiren(pursuing);
    return VEC3_ZERO;
}

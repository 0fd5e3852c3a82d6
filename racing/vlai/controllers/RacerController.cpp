/*
 * Decides when a racer attacks and moves it between its pre-race, race and idle states. PreThink
 * copies the car's position, velocity, heading and the race clock into members before
 * PersonalityThink runs; the ram, fishtail, block and police attempts build an aiRacerPair from
 * that copy through Pair, test it and enter a personality on success. Without a PreThink in the
 * same frame they would judge an old position. s_lastRamTime is shared by all racers, so one car's
 * ram holds back the others.
 */
#include "racing/vlai/controllers/RacerController.h"

#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlai/states/StateRace.h"
#include "racing/vlrace/race/RaceBase.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"

#include <cmath>

namespace {

constexpr float kRamCooldown = 1.5f;
constexpr float kManoeuvreSpeed = 17.88f;   // 40 mph: slower targets are left alone

float Draw() { return static_cast<float>(coreRand()) / 32768.0f; }

// The target's place relative to my course on the ground plane, and our speeds.
struct Relation {
    float mySpeed, targetSpeed, cosine, along, across;
};

// False when I stand or the target is slower than a manoeuvre is worth.
bool Relate(const aiRacerPair& pair, Relation& r)
{
    r.mySpeed = pair.myVelocity.Mag();
    r.targetSpeed = pair.targetVelocity.Mag();
    if (r.mySpeed == 0.0f || r.targetSpeed < kManoeuvreSpeed)
        return false;
    // Both divisors are non-zero by now: a standing car and a target below 17.88 have been turned
    // away.
    r.cosine = pair.myVelocity.Dot(pair.targetVelocity) / (r.targetSpeed * r.mySpeed);
    const float ground = std::sqrt(pair.myVelocity.x * pair.myVelocity.x + pair.myVelocity.z * pair.myVelocity.z);
    const float hx = ground > 0.0f ? pair.myVelocity.x / ground : 0.0f;
    const float hz = ground > 0.0f ? pair.myVelocity.z / ground : 0.0f;
    const Vector3 d = pair.target - pair.me;
    // With a course along +z and a target at d = (2, 0, -1), along is -1, a metre behind, and
    // across is 2; the sign of across tells the side, and the tests take its absolute value.
    r.along = d.x * hx + d.z * hz;
    r.across = d.x * hz - d.z * hx;
    return true;
}

} // namespace

float aiRacerController::s_lastRamTime = aiRacerController::kNoRamYet;

aiRacerController::aiRacerController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner, int racerIndex,
                                     float initialSpeed)
    : aiBrain(raceLineMode, world, owner), m_racerIndex(racerIndex), m_initialSpeed(initialSpeed)
{
    kind = kRacer;
}

bool aiRacerController::RamGeometry(const aiRacerPair& pair)
{
    Relation r{};
    // A cosine of 0.935 is about 21 degrees between the courses, and the absolute value admits
    // opposite courses as well.
    if (!Relate(pair, r) || std::fabs(r.cosine) < 0.935f)
        return false;
    // At 40 m/s for me and 36 for the target the ratio is 0.9, which suits a ram but falls short
    // of the 0.95 that a fishtail or a block needs.
    const float ratio = r.targetSpeed / r.mySpeed;
    return ratio >= 0.7f && ratio <= 1.3f && r.along > -3.0f && r.along < 0.5f && std::fabs(r.across) > 0.5f &&
           std::fabs(r.across) < 5.0f;
}

bool aiRacerController::FishtailGeometry(const aiRacerPair& pair)
{
    Relation r{};
    if (!Relate(pair, r) || std::fabs(r.cosine) < 0.935f)
        return false;
    const float ratio = r.targetSpeed / r.mySpeed;
    return ratio >= 0.95f && ratio <= 1.3f && r.along > 0.5f && r.along < 4.0f && std::fabs(r.across) > 0.5f &&
           std::fabs(r.across) < 3.0f;
}

// Wants the target behind by less than 15 m, nearly in line and at no less than 0.95 of my speed.
// The cosine keeps its sign, so an oncoming car fails.
bool aiRacerController::BlockGeometry(const aiRacerPair& pair)
{
    Relation r{};
    if (!Relate(pair, r) || r.cosine < 0.93f)
        return false;
    return r.targetSpeed / r.mySpeed >= 0.95f && r.along > -15.0f && r.along < 0.0f && std::fabs(r.across) < 1.5f;
}

bool aiRacerController::TestRam(const aiRacerPair& pair, bool skipGate) const
{
    if (!skipGate) {
        // A ram at 10.0 makes this refuse every racer until 11.5. The refusal comes before the
        // draw, so no random number is taken then.
        if (m_clock - s_lastRamTime < kRamCooldown)
            return false;
        // The draw always passes; it keeps the shared sequence in step.
        if (Draw() > 1.0f)
            return false;
    }
    return RamGeometry(pair);
}

bool aiRacerController::TestFishtail(const aiRacerPair& pair, bool withDraw) const
{
    if (withDraw && Draw() > 1.0f)
        return false;
    return FishtailGeometry(pair);
}

bool aiRacerController::TestBlock(const aiRacerPair& pair) const
{
    // The draw comes before any geometry, so that it is taken whatever the cars do.
    return Draw() <= 0.3f && BlockGeometry(pair);
}

// On false the pair is left unfilled. The callers test the result first, and so take no draw for a
// target that cannot be read.
bool aiRacerController::Pair(int target, aiRacerPair& pair) const
{
    aiBrainObstacle other;
    if (Owner() == nullptr || !Owner()->Obstacle(target, other))
        return false;
    pair.me = m_position;
    pair.myVelocity = m_velocity;
    pair.target = other.position;
    pair.targetVelocity = other.velocity;
    return true;
}

bool aiRacerController::TryRam(int target)
{
    aiRacerPair pair;
    if (!Pair(target, pair) || !TestRam(pair, false))
        return false;
    s_lastRamTime = m_clock;
    EnterPersonality(kRam, 0.3f, target);
    return true;
}

bool aiRacerController::TryFishtail(int target)
{
    aiRacerPair pair;
    if (!Pair(target, pair) || !TestFishtail(pair, true))
        return false;
    coreDisplayf("entering fishtail");
    EnterPersonality(kFishtail, 0.5f, target);
    return true;
}

bool aiRacerController::TryBlock(int target)
{
    aiRacerPair pair;
    if (!Pair(target, pair) || !TestBlock(pair))
        return false;
    EnterPersonality(kBlockPersonality, 0.05f, target);
    return true;
}

// Checks only the geometry for a target: no cooldown, no draw, and the shared ram time is left
// alone.
bool aiRacerController::TestRam(int target)
{
    aiRacerPair pair;
    return Pair(target, pair) && TestRam(pair, true);
}

bool aiRacerController::TestFishtail(int target)
{
    aiRacerPair pair;
    return Pair(target, pair) && TestFishtail(pair, false);
}

bool aiRacerController::ConsiderAttack(const aiRacerPair& police, const Vector3& myForward, const Vector3& player)
{
    // A squared distance, about 31.6 m; both the police car and the player have to be inside it.
    constexpr float kNear2 = 1000.0f;
    // For a forward of unit length this means the player is more than 7 m behind.
    constexpr float kBehind = -7.0f;
    // With my speed at 30, a police car at 27 gives 0.9 and is attacked, while one at 20 gives
    // 0.67 and is rejected; the 0.001 keeps a standing car from dividing by zero.
    constexpr float kFaster = 0.8f;
    const Vector3 c = police.target - police.me;
    const Vector3 p = player - police.me;
    const char*   verdict = "reject";
    bool          attack = false;
    if (c.Mag2() < kNear2 && p.Mag2() < kNear2) {
        if (myForward.Dot(p) < kBehind)
            verdict = "near... reject";
        else if (police.targetVelocity.Mag() / (police.myVelocity.Mag() + 0.001f) <= kFaster)
            verdict = "near... not behind... reject";
        else {
            verdict = "near... not behind... fast... attack!";
            attack = true;
        }
    }
    coreDisplayf("considering attack: %s", verdict);
    return attack;
}

// Takes the first police car in index order that pursues this player and passes ConsiderAttack,
// then stops looking.
bool aiRacerController::TryAttackCops(int player)
{
    aiBrainObstacle suspect;
    if (Owner() == nullptr || !Owner()->Obstacle(player, suspect))
        return false;
    for (int i = Owner()->PlayerCount(); i < Owner()->ObstacleCount(); ++i) {
        aiBrainObstacle police;
        aiRacerPair     pair;
        if (!Owner()->Obstacle(i, police) || !police.police || police.pursuing != player || !Pair(i, pair) ||
            !ConsiderAttack(pair, m_forward, suspect.position))
            continue;
        coreDisplayf("I'll take out that cop");
        EnterPersonality(kAttackCops, 0.5f, i);
        return true;
    }
    return false;
}

bool aiRacerController::TryUseTurbo()
{
    if (!Car().powerUp.turboReady || TurboRequested() || !OnLongStraight(Target(), Car()))
        return false;
    EnterPersonality(kTurbo, 0.0f, -1);
    return true;
}

void aiRacerController::Reset()
{
    aiBrain::Reset();
    m_finished = 0;
    if (World().route != nullptr)
        World().route->Rewind();
    ClearPersonality();
    // A pre-race path without nodes counts as none, and the car begins in the Race state.
    const bool preRace = World().preRacePath != nullptr && !World().preRacePath->nodes.empty();
    SetState(preRace ? kShortcutDrive : kRace, 0);
    SetForwardSpeed(m_initialSpeed);
    CurrentState()->Start();
    // If the clock starts over, a ram time of 120 kept against a clock of 5 would give -115, below
    // 1.5, and refuse rams until 121.5.
    s_lastRamTime = kNoRamYet;
}

void aiRacerController::UpdateWaitingForStart(const aiBrainCar& car, const aiBrainFrame& frame)
{
    if (CurrentState() != State(kShortcutDrive)) {
        aiBrain::UpdateWaitingForStart(car, frame);
        return;
    }
    // The pre-race path is driven through the countdown; the race takes over when it runs out
    // or the start is a tenth of a second away.
    Think(car, frame);
    if (CurrentState()->done != 0 || frame.raceTime > -0.1f) {
        SetState(kRace, 0);
        SetSpeedCap(kDefaultSpeedCap);
        CurrentState()->Start();
    }
}

void aiRacerController::ResetDriving()
{
    // The car has just been put back: the brain's view of it is still where it was before.
    if (CurrentState() != nullptr && CurrentState() == State(kRace))
        RaceState().RewindTo(Owner() != nullptr ? Owner()->CarMatrix().d : Car().position);
    aiBrain::ResetDriving();
}

void aiRacerController::PreThink(const aiBrainCar& car, const aiBrainFrame& frame)
{
    m_position = car.position;
    m_velocity = car.velocity;
    m_forward = car.forward;
    m_clock = frame.raceTime;
    if (IsFinished())
        SetState(kIdle, 0);
    const aiBrainOther* others = nullptr;
    const int           count = Owner() != nullptr ? Owner()->Rivals(others) : 0;
    PersonalityThink(car, frame, others, count);
}

Vector3 aiRacerController::PostUpdate(const aiBrainCar& car, float dt)
{
    // m_finished is a latch: a later frame whose finished is 0 does not clear it, but Reset does.
    if (m_finished == 0 && Frame().finished != 0)
        m_finished = 1;
    return aiBrain::PostUpdate(car, dt);
}

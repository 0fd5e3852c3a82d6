/*
 * Takes a follow car through its ride: m_ride goes from kWaiting, by way of kToStart when there is
 * a lead-in, to kRiding and kFinished. PreThink drives the change, running the police watch first
 * so that AnswerSignal tests this frame's timer; once a player is followed, KeepUp measures the
 * distance and moves the ride on. The static s_waiting is shared by all instances, so one car's
 * signal, loss or Reset changes what the others may do. The Race state serves both the lead-in and
 * the ride.
 */
#include "racing/vlai/controllers/FollowController.h"

#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlai/states/StateDrive.h"
#include "racing/vlai/states/StatePatrol.h"

#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>

std::uint8_t aiFollowController::s_waiting = 1;

aiFollowController::aiFollowController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner,
                                       float initialSpeed, aiPathGraph* leadIn)
    : aiBrain(raceLineMode, world, owner), m_initialSpeed(initialSpeed), m_leadIn(leadIn)
{
    kind = kFollow;
    Reset();
}

void aiFollowController::PostInit()
{
    m_look.sweepRadius = 40.0f;
    m_look.detectionRadius = 40.0f;
    m_look.sweepRate = 3.0f;
    EnableVelocityCorrection(true, 7.5f);
}

void aiFollowController::Reset()
{
    aiBrain::Reset();
    // One follow car's Reset opens the signal for all of them, and since the constructor calls
    // Reset, so does building one.
    s_waiting = 1;
    m_lost = 0;
    m_loseTimer = 0.0f;
    m_followed = -1;
    SetForwardSpeed(m_initialSpeed);
    m_policeTimer = 0.0f;
    m_look.angle = 0.0f;
    m_look.counter = 0;
    if (World().route != nullptr)
        World().route->Rewind();
    if (m_leadIn != nullptr)
        m_leadIn->Rewind();
    static_cast<aiStateDrive*>(State(kRace))->SetRoute(World().route);
    m_ride = kWaiting;
    SetState(kPatrolRoute, 0);
    const Matrix34 m = Owner() != nullptr ? Owner()->CarMatrix() : Matrix34(VEC3_ZERO, VEC3_ZERO, VEC3_ZERO, VEC3_ZERO);
    coreDisplayf("current path graph %p", static_cast<const void*>(World().route));
    coreDisplayf("c after restart cruise %f %f %f", m.c.x, m.c.y, m.c.z);
    coreDisplayf("d after restart cruise %f %f %f", m.d.x, m.d.y, m.d.z);
}

void aiFollowController::Think(const aiBrainCar& car, const aiBrainFrame& frame)
{
    // The base think runs first so that HoldPosition comes after whatever it decided. With
    // startReached set, a finished ride is held too.
    aiBrain::Think(car, frame);
    // Waiting, the car's drive is off: it stands where it is.
    if (m_ride == kWaiting || (startReached != 0 && m_ride != kToStart && m_ride != kRiding))
        HoldPosition(car.position);
}

void aiFollowController::UpdateWaitingForStart(const aiBrainCar& car, const aiBrainFrame&) { HoldPosition(car.position); }

bool aiFollowController::GetRoutePoint(Vector3& point)
{
    return m_ride == kWaiting && static_cast<const aiStatePatrolRoute*>(State(kPatrolRoute))->PatrolPoint(point);
}

void aiFollowController::PreThink(const aiBrainCar& car, const aiBrainFrame& frame)
{
    WatchForPolice(car, frame.dt);
    if (Owner() != nullptr)
        Owner()->SetCompetitor(IsCompetitor());
    // KeepUp uses the owner untested: m_followed reaches 0 or more only in AnswerSignal, which
    // returns early without an owner.
    if (m_followed >= 0 && m_ride != kWaiting)
        KeepUp(car, frame.dt);
    else if (m_ride == kWaiting)
        AnswerSignal(car);
}

void aiFollowController::WatchForPolice(const aiBrainCar&, float dt)
{
    aiBrainOwner* owner = Owner();
    if (owner == nullptr)
        return;
    m_look.Update(owner->CarMatrix(), dt);
    // The timer is lowered before the scan, so a sighting in this frame leaves the full 5 s.
    m_policeTimer = std::max(m_policeTimer - dt, 0.0f);
    aiBrainObstacle other;
    for (int i = owner->PlayerCount(); i < owner->ObstacleCount(); ++i)
        if (owner->Obstacle(i, other) && other.police && m_look.Contains(other.position))
            m_policeTimer = kPoliceTime;
}

void aiFollowController::DriveRoute(aiPathGraph* route)
{
    route->Rewind();
    static_cast<aiStateDrive*>(State(kRace))->SetRoute(route);
    SetState(kRace, 0);
    CurrentState()->Start();
}

void aiFollowController::StartRide()
{
    coreDisplayf("follow start found, go to follow race");
    DriveRoute(World().route);
    m_ride = kRiding;
}

void aiFollowController::KeepUp(const aiBrainCar& car, float dt)
{
    // The else matters: on the frame the lead-in ends and the ride starts, done is not looked at
    // again, so the same frame cannot finish the ride as well.
    if (m_ride == kToStart && (startReached != 0 || CurrentState()->done != 0))
        StartRide();
    else if (m_ride == kRiding && CurrentState()->done != 0)
        m_ride = kFinished;
    aiBrainObstacle player;
    if (!Owner()->Obstacle(m_followed, player))
        return;
    const float dx = player.position.x - car.position.x, dz = player.position.z - car.position.z;
    const float d2 = dx * dx + dz * dz;
    if (d2 <= kLoseDistance2) {
        m_loseTimer = kLoseTime;
    } else if ((m_loseTimer -= dt) < 0.0f) {
        m_lost = 1;
        // The timer stays below 0 as long as the player is far, and the flag, while it is 1, keeps
        // the event from being sent again each frame.
        if (s_waiting == 0) {
            s_waiting = 1;
            Owner()->OnFollowEvent(aiBrainOwner::kFollowLost, m_followed);
        }
    }
    referenceDistance = std::sqrt(d2);
}

void aiFollowController::AnswerSignal(const aiBrainCar& car)
{
    aiBrainOwner* owner = Owner();
    if (owner == nullptr)
        return;
    aiBrainObstacle player;
    for (int i = 0; i < owner->PlayerCount(); ++i) {
        if (!owner->Obstacle(i, player))
            continue;
        const float dx = player.position.x - car.position.x, dz = player.position.z - car.position.z;
        if (dx * dx + dz * dz > kSignalRange * kSignalRange || std::fabs(player.position.y - car.position.y) > kSignalHeight ||
            !player.signalling || s_waiting == 0)
            continue;
        owner->OnFollowEvent(aiBrainOwner::kFollowSignalled, i);
        // The signal is used up before the route and the police are checked, so a refused ride
        // still leaves the flag at 0.
        s_waiting = 0;
        if (World().route == nullptr) {
            // Without a route the ride is over at once, and m_followed stays -1, so KeepUp does
            // not run.
            m_ride = kFinished;
            return;
        }
        if (m_policeTimer > 0.0f)
            return;
        m_followed = i;
        m_loseTimer = kLoseTime;
        if (m_leadIn == nullptr) {
            StartRide();
        } else {
            DriveRoute(m_leadIn);
            m_ride = kToStart;
        }
        return;
    }
}

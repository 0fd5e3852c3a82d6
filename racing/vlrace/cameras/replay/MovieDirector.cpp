/*
 * Chooses the replay's shots and decides when to cut. Play, or PausedStep while the game is
 * paused, runs Step, which advances the timers, moves the camera man, checks that he sees the car
 * and then lets Update keep or replace the shot. A new shot is written into m_shot and reaches the
 * camera man only through ApplyChoice. Init must supply the car and view first, and OnRaceReset
 * prepares each race. The random sequence, the special countdown and the special history are
 * shared by all directors.
 */
#include "racing/vlrace/cameras/replay/MovieDirector.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlrace/cameras/replay/CameraSweep.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/sim/Gyro.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTimeScale = 3.3569333e-5f;   // a 15-bit draw times this lies in [0, 1.1)
constexpr float kFinishMinTime = 3.0f;

// Shared by all directors and put back only by ResetSharedState; the count goes up with each
// construction and does not go down when a director is destroyed.
int   g_directorsCreated = 0;
bool  g_noSpecialShownYet = true;
float g_specialCountdown = 0.0f;

bool PauseMenuShowing() { return vlRaceStateNow().pauseMenuFirstPage; }

bool InReplayState()
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->GetState() == kStateReplay;
}

float RaceClock()
{
    const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    return state ? state->RaceClock() : 0.0f;
}

vlRaceBase* Race()
{
    vlRaceManager* races = vlRaceManager::GetInstance();
    return races ? races->GetRace() : nullptr;
}

} // namespace

// Row i here belongs with row i of look: SetFollowTarget reads both with one index, so the tables
// must be reordered or extended together, along with kTypes.
const Vector3 vlFollowOffsets::camera[kTypes] = {{1.0f, 3.75f, 5.35f}, {0.0f, 3.75f, -10.0f}, {0.0f, 3.75f, 10.0f},
                                                 {1.65f, 1.13f, 3.5f}, {1.4f, 1.0f, -2.5f},    {1.79f, 1.13f, 0.79f}};
const Vector3 vlFollowOffsets::look[kTypes] = {{0.0f, 2.3f, 0.0f},    {0.0f, 2.3f, 0.0f},  {0.0f, 2.3f, 0.0f},
                                               {1.65f, 1.0f, -2.5f}, {1.4f, 1.13f, 2.5f}, {1.79f, 1.0f, -2.5f}};

vlFinishPoint::vlFinishPoint()
{
    finishMatrix.Identity();
    latestMatrix.Identity();
}

vlRandom& vlMovieDirector::Random()
{
    // One sequence serves every director, so a draw made by one changes what the next one gets.
    static vlRandom random;
    return random;
}

float& vlMovieDirector::SpecialCountdown() { return g_specialCountdown; }

void vlMovieDirector::ResetSharedState()
{
    g_directorsCreated = 0;
    g_noSpecialShownYet = true;
    g_specialCountdown = 0.0f;
    Random().Seed(0);
}

vlMovieDirector::vlMovieDirector() : m_choice(Random())
{
    m_shot.ellipsoid.radius = 35.0f;
    m_shot.ellipsoid.verticalAxis = 5.0f;
    ++g_directorsCreated;
}

void vlMovieDirector::Init(int playerIndex, vlCar* car, camViewCS* view)
{
    m_playerIndex = static_cast<std::uint32_t>(playerIndex);
    m_car = car;
    m_view = view;
    m_cameraMan.Init(playerIndex, car, view);
    // The countdown is shared, so initialising one director clears it for the others too. At zero,
    // Update may try a special at once.
    g_specialCountdown = 0.0f;
    m_finishMode = m_finishRecorded = m_specialActive = m_pausedByDirector = m_directorPauseSeen = 0;
    m_skipRequested = 0;
}

void vlMovieDirector::SetRoads(const aiRailNetwork* network, const aiRouter* router)
{
    m_network = network;
    m_router = router;
}

const Vector3& vlMovieDirector::CarPosition() const { return m_car->GetMatrix()->d; }

// Prefers the matrix of the simulated rigid body and falls back to the car's own matrix when there
// is no simulation or body.
const Matrix34& vlMovieDirector::CarBody() const
{
    const vlCarSim*    sim = m_car->GetCarSim();
    const phRigidBody* body = sim ? sim->GetBody() : nullptr;
    return body ? body->GetMatrix() : *m_car->GetMatrix();
}

float vlMovieDirector::CarSpeed() const
{
    const vehSim* sim = m_car->GetSim();
    const float   speed = sim ? sim->GetSpeed() : 0.0f;
    // A speed that is not finite counts as standing still, which keeps it out of the shot timer
    // test and the revolve rate.
    return std::isfinite(speed) ? speed : 0.0f;
}

bool vlMovieDirector::OnTwoWheels() const
{
    const vehGyro* gyro = m_car->GetGyro();
    return gyro && gyro->SidewaysCount() != 0;
}

bool vlMovieDirector::InWater() const
{
    const vehSim*   sim = m_car->GetSim();
    const vehFluid* fluid = sim ? sim->GetFluid() : nullptr;
    return fluid && fluid->IsInWater();
}

float vlMovieDirector::Draw01() { return static_cast<float>(Random().Next()) * (1.0f / 32768.0f); }

void vlMovieDirector::OnRaceReset()
{
    coreDisplayf("vlMovieDirector::OnRaceReset() ... ");
    m_finishMode = 0;
    if (!vlPlayerManager::GetInstance() || !m_car)
        return;
    // Once more than four directors have been created and no special has been shown, one is
    // granted outright. Otherwise a race after one that allowed a special gets none, and the
    // remaining races have a chance of about one in four.
    if (g_directorsCreated > 4 && g_noSpecialShownYet)
        m_specialsAllowed = 1;
    else if (m_specialsAllowed != 0)
        m_specialsAllowed = 0;
    else
        m_specialsAllowed = Draw01() > 0.75f ? 1 : 0;
    m_specialsShown = 0;
    m_shotsChosen = 0;
    m_shot.Reset();
    // Must precede CreateViewer, which builds its dolly, probed and ellipsoid shots from this
    // road.
    m_nearestRoad = NearestRoad();
    // In a replay the shots decide whether the turbo blurs the screen; in a live race the turbo
    // does, whatever the last replay's shot left.
    if (vlSSTurbo* turbo = m_car->GetCarSim() ? m_car->GetCarSim()->GetTurbo() : nullptr)
        turbo->screenBlur = InReplayState() ? 0 : 1;
    m_choice.Reset();
    CreateViewer();
    m_specialActive = 0;
}

void vlMovieDirector::TrackFinishPoint()
{
    vlRaceBase* race = Race();
    if (!m_car || !race || static_cast<int>(m_playerIndex) >= race->GetParticipantCount())
        return;
    const vlRaceProgress& progress = race->GetProgress(static_cast<int>(m_playerIndex));
    const bool finished = progress.finished && !progress.busted && !progress.timedOut &&
                          progress.finishTime >= kFinishMinTime;
    // Losing the finished state rearms the recorder, so the next valid finish is captured afresh.
    if (!finished) {
        m_finishRecorded = 0;
        return;
    }
    // The finish matrix is taken once, on the first call that sees the finish, while latestMatrix
    // below keeps following the car. Without checkpoints nothing is recorded and the finish camera
    // never starts.
    if (!m_finishRecorded && race->GetCheckpointCount() > 0) {
        m_finish.finishTime = progress.finishTime;
        m_finish.finishMatrix = *m_car->GetMatrix();
        m_finish.checkpoint = race->GetCheckpoint(race->GetCheckpointCount() - 1);
        m_finish.finishMatrix.d.Print(" Finsih pt, (place where the car hits the chk pt)", true);
        m_finishRecorded = 1;
    }
    m_finish.latestMatrix = *m_car->GetMatrix();
}

void vlMovieDirector::Play(float frameTime)
{
    // The game runs again: a pause of the director's that a player has lifted is no longer its.
    if (m_pausedByDirector && m_directorPauseSeen)
        m_pausedByDirector = m_directorPauseSeen = 0;
    m_frameTime = std::isfinite(frameTime) && frameTime > 0.0f ? frameTime : 0.0f;
    Step(m_frameTime);
}

void vlMovieDirector::PausedStep()
{
    if (PauseMenuShowing())
        return;
    // Notes that the requested pause has really begun. Until then Play may still run, and without
    // this mark it would take the pause as already lifted and give up the right to resume.
    if (m_pausedByDirector)
        m_directorPauseSeen = 1;
    // Outside a special the camera is still placed, but with a step of zero, so neither the shot
    // timer nor the lost sight timer advances.
    if (!m_specialActive) {
        m_frameTime = 0.0f;
        Step(0.0f);
        return;
    }
    m_frameTime = kSpecialStep;
    Step(kSpecialStep);
    m_timing.shotTimer += kSpecialStep;
}

void vlMovieDirector::Step(float step)
{
    if (!m_car)
        return;
    m_nearestRoad = NearestRoad();
    // A shot does not age while the car stands or crawls, so a parked car is not cut from one view
    // to another on time alone.
    if (CarSpeed() > kMinSpeed && step > 0.000001f)
        m_timing.shotTimer += step;
    // Uses the visibility found by the previous ApplyCamera, since this step's camera has not
    // moved yet.
    m_timing.lostSightTimer = m_timing.carVisible ? 0.0f : m_timing.lostSightTimer + m_frameTime;
    ApplyCamera(step);
    Update();
}

void vlMovieDirector::ApplyCamera(float step)
{
    m_cameraMan.Update(step);
    // Has to follow the camera man's update, because the sight test starts from his new position.
    m_timing.carVisible = CanSee(m_cameraMan.Position()) ? 1 : 0;
}

void vlMovieDirector::Update()
{
    if (!PauseMenuShowing()) {
        if (vlKeys::Current().Pressed(vlKey::kLeft))
            m_skipRequested = 1;
        if (m_specialActive)
            m_skipRequested = 0;
    }
    // Entered once per recorded finish. The camera is applied at once so that the closeness test
    // below judges the finish shot and not the one before it.
    if (m_finishRecorded && !m_finishMode && IsFinishTime()) {
        m_finishMode = 1;
        CreateFinishCamera();
        ApplyCamera(m_frameTime);
    }
    bool change = false, tooClose = false, specialEnded = false;
    if (m_finishMode) {
        // During the finish only closeness to geometry forces a new shot; range, time and lost
        // sight no longer count. The car itself is included in this test.
        change = TooClose(false);
        if (change) {
            tooClose = true;
            coreWarningf("Finish Camera Changed since it came too close to an object ");
        }
    } else {
        if (!m_specialActive) {
            // Only player 0 runs the shared countdown down; otherwise several directors would each
            // subtract their frame time from it.
            if (m_playerIndex == 0 && g_specialCountdown > 0.0f)
                g_specialCountdown -= m_frameTime;
            change = ShouldChange(tooClose);
        } else if (SpecialOutOfTime()) {
            // Refilling the countdown before the check below keeps another special from starting
            // in the same update. For a revolve shot this is 5 seconds, or 7 if a skip was pending
            // when it was chosen.
            g_specialCountdown = m_timing.maxShotTime;
            specialEnded = true;
            m_specialActive = 0;
            ResumeGame();
            change = true;
        }
        if (!m_specialActive && g_specialCountdown < 0.001f)
            StartSpecial();
    }
    const bool inWater = InWater();
    if (!(m_skipRequested || inWater || (!m_specialActive && change)))
        return;
    if (!inWater && !specialEnded) {
        if (!tooClose) {
            CreateViewer();
        } else {
            // Point of view needs no search for a free place, and TooClose does not test it, so it
            // ends the closeness trouble at once.
            m_shot.motionType = kPovCamMotionType;
            ApplyChoice();
        }
    } else {
        m_shot.motionType = kRotationOnlyCamMotionType;
        m_shot.offsetType = 0xFFFF;
        m_shot.zoomOn = 1;
        m_shot.zoomDivisor = 1.0f;
        // In water the camera goes 30 above the car. After a special it stays where the revolve
        // ended and only turns, so the view does not jump.
        m_shot.position = inWater ? CarPosition() + Vector3(0.0f, 30.0f, 0.0f) : m_cameraMan.Position();
        ApplyChoice();
    }
    ApplyCamera(m_frameTime);
    // Cleared only after the choice, because ChooseTimes reads the request to pick the skip times.
    m_skipRequested = 0;
}

bool vlMovieDirector::IsFinishTime() const
{
    // Time left until the finish. The longer lead waits until the current shot has had its minimum
    // time; the shorter one cuts in regardless. Once the clock passes the finish, d is negative
    // and the answer stays true.
    const float d = m_finish.finishTime - RaceClock();
    return (d < m_timing.finishLeadTime && m_timing.shotTimer >= m_timing.minShotTime) ||
           d < m_timing.shortFinishLeadTime;
}

bool vlMovieDirector::ShouldChange(bool& tooClose)
{
    // Reported apart from the result: closeness to geometry does not by itself return true, but
    // steers Update to point of view when another reason asks for a change.
    tooClose = TooClose(true);
    bool      change = false;
    const int type = m_cameraMan.MotionType();
    const bool closeUp = type == kPovCamMotionType || type == kFollowTargetMotionType;
    // Both sides are squared distances. Point of view and follow shots are exempt because they
    // ride close to the car by design.
    if (m_cameraMan.Position().Dist2(CarPosition()) < m_timing.tooCloseDistance2 && !closeUp) {
        coreDisplayf("Camera Too Close ... \n");
        change = true;
    } else if (m_timing.shotTimer >= m_timing.minShotTime && !m_cameraMan.InRange()) {
        coreDisplayf("Out of Good Range \n");
        change = true;
    }
    if (m_timing.shotTimer >= m_timing.maxShotTime) {
        coreDisplayf("Out of Max Time \n");
        change = true;
    }
    if (!closeUp) {
        // Ordinary shots may lose the car for lostSightLimit; close-ups get 0.13 seconds more.
        if (m_timing.lostSightTimer > m_timing.lostSightLimit)
            change = true;
    } else if (m_timing.lostSightTimer > m_timing.lostSightLimit + 0.13f) {
        coreDisplayf("Close Camera Lost for Long \n");
        change = true;
    }
    return change;
}

bool vlMovieDirector::TooClose(bool excludeCar)
{
    const int type = m_cameraMan.MotionType();
    // Dolly and point of view shots are never rejected for closeness.
    if (type == kDollyCamMotionType || type == kPovCamMotionType)
        return false;
    phLevel* level = phLevel::GetCurrent();
    if (!level)
        return false;
    phIntersection hit;
    // The test radius is 0.449, slightly under the camera's 0.499, so a camera resting at its own
    // radius from a wall does not count as too close.
    if (!level->TestSphere(m_cameraMan.Position(), vlCameraQuery::kCameraRadius - 0.05f, hit,
                           excludeCar ? m_car : nullptr, vlCameraQuery::kSphereFlags))
        return false;
    coreWarningf("Change Camera : Almost Penetrating/ Too Close to Objects ");
    return true;
}

bool vlMovieDirector::CanSee(const Vector3& position)
{
    phLevel* level = phLevel::GetCurrent();
    // Without a level nothing can block the view, so the answer is true; with one, a position that
    // is not finite counts as unseen.
    if (!level || !position.IsFinite())
        return level == nullptr;
    Vector3 carPoint = CarPosition();
    carPoint.y += 0.5f;
    phProbe        probe;
    phIntersection hit;
    probe.start = carPoint;
    probe.end = position;
    if (level->TestProbe(probe, hit, m_car, vlCameraQuery::kProbeFlags))
        return false;
    // ApplyCamera and CreateViewer pass the camera man's own position, so for them this probe runs
    // the same line in the opposite direction.
    probe.start = m_cameraMan.Position();
    probe.end = carPoint;
    return !level->TestProbe(probe, hit, m_car, vlCameraQuery::kProbeFlags);
}

void vlMovieDirector::ChooseTimes()
{
    float& lo = m_timing.minShotTime;
    float& hi = m_timing.maxShotTime;
    if (m_skipRequested) {
        lo = 3.3f;
        hi = 7.0f;
        return;
    }
    switch (m_shot.motionType) {
    case kFixedCamMotionType:
    case kFreeCamMotionType:
    case kFollowTargetMotionType:
        // Gives a minimum from 2.5 to just under 3.6 seconds. A draw of 16384 adds 0.55, so the
        // shot lasts at least 3.05 and at most 3.4.
        lo = 2.5f + static_cast<float>(Random().Next()) * kTimeScale;
        hi = lo + 0.35f;
        break;
    case kRotationOnlyCamMotionType:
    case kPovCamMotionType:
        lo = 4.0f;
        hi = 5.35f;
        break;
    default:
        lo = 3.3f;
        hi = 5.0f;
        break;
    }
}

void vlMovieDirector::ApplyChoice()
{
    coreDisplayf("%s %s", "Current Camera Chosen ", vlMotionTypeName(m_shot.motionType));
    ChooseTimes();
    // A point of view shot following another is not applied again, but its times are chosen anew
    // and both timers restart.
    if (!(m_shot.motionType == kPovCamMotionType && m_cameraMan.MotionType() == kPovCamMotionType))
        m_cameraMan.Apply(m_shot);
    m_timing.shotTimer = 0.0f;
    m_timing.lostSightTimer = 0.0f;
}

bool vlMovieDirector::CreateViewer()
{
    const int n = m_choice.Count();
    bool      ok = false;
    // Each try builds one kind, applies it and judges it from the real camera position; a kind
    // that fails gives way to the next, for at most n tries.
    for (int tries = 0; tries < n && !ok;) {
        int kind = m_choice.Next();
        // The first shot of a race draws on until it meets kind 3 or kind 0, so it opens on a
        // probed standing camera or a dolly where those can be built.
        if (m_shotsChosen == 0 && kind != 3)
            for (int advance = 0; advance < n && kind != 3 && kind != 0; ++advance)
                kind = m_choice.Next();
        if (OnTwoWheels())
            coreDisplayf(" On twoo Wheels in CreateViewer choice() .. ");
        switch (kind) {
        case 0:
        case 1:
        case 2:
            ok = ChooseDolly(m_nearestRoad, m_shot.dolly);
            if (ok && m_shot.dolly.length > 100.0f) {
                const float t = m_shot.dolly.target;
                // A target well inside a long rail gets a wide window, one near an end a narrow
                // one. With the car at 0.3 of a 200 m rail, the camera starts at 0.8 and covers
                // those 100 m in about 0.75 seconds.
                m_shot.dolly.SetStart(CarPosition(), t > 0.2f && t < 0.8f ? 0.5f : 0.1f);
            }
            m_shot.motionType = kDollyCamMotionType;
            break;
        case 3:
            ok = FormProbedCameraPosition(m_nearestRoad, m_shot.position, CarPosition());
            m_shot.motionType = kRotationOnlyCamMotionType;
            break;
        case 4:
            ok = FormEllipsoid(m_nearestRoad, m_shot.ellipsoid);
            m_shot.motionType = kEllipsoidCamMotionType;
            break;
        case 5:
            m_shot.motionType = kPovCamMotionType;
            ok = true;
            break;
        default:
            ok = SetFollowTarget(m_followOffsetType);
            // Moves on even if the shot is rejected later, so the next follow shot uses another
            // offset.
            m_followOffsetType = m_followOffsetType + 1 >= vlFollowOffsets::kTypes ? 0 : m_followOffsetType + 1;
            m_shot.motionType = kFollowTargetMotionType;
            break;
        }
        ++tries;
        if (!ok)
            continue;
        ApplyChoice();
        // A zero step places the camera without advancing it; CanSee and TooClose below read that
        // position.
        ApplyCamera(0.0f);
        if (m_cameraMan.MotionType() != kPovCamMotionType) {
            ok = CanSee(m_cameraMan.Position());
            if (ok && TooClose(true)) {
                ok = false;
                coreWarningf(" Success Cam is Not SAFE, rejectint it and trying again ");
            } else if (!ok) {
                coreWarningf(" Success Cam was rejected since it was not visible , trying again ");
            }
        }
    }
    if (m_shot.motionType == kFollowTargetMotionType) {
        m_shot.zoomOn = 0;
        m_shot.zoomDivisor = 1.0f;
    } else {
        m_shot.zoomOn = 1;
        // From 0.5 to just under 1.5, so the same distance to the car is not always zoomed alike.
        m_shot.zoomDivisor = 0.5f + Draw01();
    }
    ++m_shotsChosen;
    if (!ok) {
        // The camera man keeps the last shot on screen.
        m_shot.motionType = kPovCamMotionType;
        return false;
    }
    // The tries applied the shot before its zoom was chosen. This second call hands the zoom over,
    // except when point of view is already running, and restarts the timers.
    ApplyChoice();
    m_choice.CountUse();
    return true;
}

bool vlMovieDirector::SetFollowTarget(int offsetType)
{
    // Keeps an index outside the tables on their first or last row.
    const int type = std::clamp(offsetType, 0, vlFollowOffsets::kTypes - 1);
    m_shot.motionType = kFollowTargetMotionType;
    m_shot.offsetType = 0xFFFF;
    m_shot.followOffset = vlFollowOffsets::camera[type];
    m_shot.lookOffset = vlFollowOffsets::look[type];
    coreDisplayf("Computed Follow Target Camera for Offset Type %d", static_cast<int>(m_followOffsetType));
    return true;
}

bool vlMovieDirector::SpecialOutOfTime() const
{
    if (m_timing.shotTimer < m_timing.maxShotTime)
        return false;
    coreDisplayf("SpecialCamera Out of Max Time \n");
    return true;
}

bool vlMovieDirector::StartSpecial()
{
    m_specialActive = 1;
    Vector3 centre;
    float   radius = 0.0f;
    if (m_specialsShown < m_specialsAllowed && FindLargestSphere(centre, radius)) {
        // The circle starts on its +x side at the height of the centre. A standing car gives a
        // rate of zero, and the camera then hangs still there.
        const Vector3 start = centre + Vector3(radius, 0.0f, 0.0f);
        // A quarter turn at the car's speed: R pi / (2 R / v).
        m_shot.revolve.Set(centre, start, kPi * CarSpeed() / 2.0f);
        m_shot.revolve.direction = m_revolveDirection;
        // Successive specials of this director circle in opposite directions.
        m_revolveDirection = m_revolveDirection ? 0 : 1;
        m_shot.position = m_shot.revolve.current;
        m_shot.motionType = kRevolveCamMotionType;
        m_shot.zoomOn = 0;
        ApplyChoice();
        PauseGame();
        ++m_specialsShown;
        g_noSpecialShownYet = false;
        return true;
    }
    m_specialActive = 0;
    return false;
}

void vlMovieDirector::PauseGame()
{
    if (PauseMenuShowing()) {
        coreDisplayf("Could not Call Pause ");
        return;
    }
    coreDisplayf("Callling Pause ");
    // Only a pause the director made itself is the director's to lift: a game that is paused
    // already stays as it is.
    m_directorPauseSeen = 0;
    m_pausedByDirector = vlIsSimPaused() ? 0 : 1;
    if (m_pausedByDirector)
        vlPostGameRequest(kRequestPause);
}

void vlMovieDirector::ResumeGame()
{
    // Remembered before the flags are cleared. A resume is posted only for the director's own
    // pause, and only while the simulation is still paused.
    const bool mine = m_pausedByDirector != 0;
    m_pausedByDirector = m_directorPauseSeen = 0;
    if (mine && vlIsSimPaused())
        vlPostGameRequest(kRequestResume);
}

void vlMovieDirector::CreateFinishCamera()
{
    if (!m_finishRecorded)
        return;
    const Matrix34& finish = m_finish.finishMatrix;
    Vector3         p = finish.d;
    if (OnTwoWheels()) {
        p.AddScaled(finish.b, 0.5f);
        p.y += 1.0f;
    } else {
        p.AddScaled(finish.b, 2.0f);
    }
    phIntersection hit;
    phLevel*       level = phLevel::GetCurrent();
    // Moves the start out of any geometry it overlaps, so that the sweep to the checkpoint does
    // not begin inside a surface. The car is excluded because the point lies right beside it.
    if (level && level->TestSphere(p, vlCameraQuery::kProbeRadius, hit, m_car, vlCameraQuery::kSphereFlags)) {
        p.AddScaled(hit.normal, hit.depth);
        coreDisplayf("start of Finish Pt Got Sphere Tested ");
    }
    Vector3 k = m_finish.checkpoint.position;
    k.y += 1.0f;
    Vector3 r;
    // The sweep fills r whether it hits or not: the pushed-off contact, or the point 1 above the
    // checkpoint. The result only decides the print.
    if (vlCameraSweep(m_car, r, p, k))
        r.Print(" The Finish Chk pt Got Probed ", true);
    const float   arrow = std::isfinite(m_finish.checkpoint.arrowValue) ? m_finish.checkpoint.arrowValue : 0.0f;
    const Vector3 d = finish.d + Vector3(2.0f, 0.3f * arrow, 2.0f);
    Vector3       a, b;
    // Order matters: a is settled by a short sweep down onto r, and b by a sweep from a toward d,
    // so the rail ends before the first surface on its line.
    vlCameraSweep(m_car, a, r + Vector3(0.0f, 1.0f, 0.0f), r);
    vlCameraSweep(m_car, b, a, d);
    // About one finish in four gets a dolly. Dist2 is squared, so the rail has to be longer than
    // about 1.73, not 3.
    if (Draw01() < 0.25f && a.Dist2(b) > 3.0f) {
        m_shot.motionType = kDollyCamMotionType;
        // The rail is left unstarted, so Track keeps the camera at the car's own parameter instead
        // of chasing it.
        m_shot.dolly.Set(a, b);
        a.Print("Fin Dolly Start ", true);
        d.Print("oDollyEnd ", true);
        b.Print("Probed Dolly End ", true);
    } else {
        m_shot.position = r;
        m_shot.motionType = kRotationOnlyCamMotionType;
    }
    // The zoom settings are not touched here, so the finish shot inherits those of the shot before
    // it.
    ApplyChoice();
    m_shot.position.Print("Created a Roatation Finish Camera ", true);
}

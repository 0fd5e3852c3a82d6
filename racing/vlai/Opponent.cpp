/*
 * Runs one AI car from a race entry: Init builds the car, its routes and the brain that suits the
 * race, and Update then drives it. Each driving frame measures the motion, checks whether the car
 * is stuck, lets the brain pick a target, bends that target around road edges and obstacles, and
 * hands it to the car's input, whose controls go to the simulation. The shared m_target is
 * rewritten by each of these steps, so their order matters. The remaining methods answer the
 * brain's questions about the world or carry out its requests. The brain exists only after a
 * successful Init.
 */
#include "racing/vlai/Opponent.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlai/car/CarFactory.h"
#include "racing/vlai/car/VehInput.h"
#include "racing/vlai/controllers/BattleController.h"
#include "racing/vlai/controllers/FollowController.h"
#include "racing/vlai/controllers/RacerController.h"
#include "racing/vlai/police/CopController.h"
#include "racing/vlai/states/StateRace.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarAIInfo.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/world/obstacles/ObstacleGrid.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/phcore/numerics/Equations.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Metres per second in one mile per hour, so 100 mph is 44.704 m/s.
constexpr float kMph = 0.44704f;
// 250 mph in metres per second, the ceiling for speeds worked out from turns.
constexpr float kNoSpeedLimit = 111.76f;
constexpr int   kAiResourceSlot = 4;

} // namespace

// One set of tuning values serves all opponents. It is built on the first call and stays at the
// same address, which AddFields relies on when it hands out pointers to its members.
aiOpponent::Globals& aiOpponent::Shared()
{
    static Globals globals;
    return globals;
}

aiOpponent::aiOpponent() { team = 1; }

aiOpponent::~aiOpponent()
{
    // The brain's states hold the route and the car's respawn hook: it goes first.
    m_brain.reset();
}

void aiOpponent::AddFields(datParser& parser)
{
    Globals& g = Shared();
    parser.AddField(parFloat, "PassingMargin", &g.passingMargin);
    parser.AddField(parFloat, "ObstructionMargin", &g.obstructionMargin);
    parser.AddField(parInt, "MaxRecursion", &g.maxRecursion);
    parser.AddField(parFloat, "MinTurnSpeed", &g.minTurnSpeed);
    parser.AddField(parFloat, "MaxTurnSpeed", &g.maxTurnSpeed);
    parser.AddField(parFloat, "MaxLinearSpeed", &g.maxLinearSpeed);
}

// Checks the parsed values and puts defaults in place of unusable ones, so that the speed sums
// need not test for them.
void aiOpponent::PostLoad()
{
    Globals&       g = Shared();
    const Globals  defaults;
    // Infinity, NaN and negative numbers are replaced; zero is accepted.
    const auto     check = [](float& value, float fallback, const char* name) {
        if (std::isfinite(value) && value >= 0.0f)
            return;
        coreErrorf("aiOpponent: tune value %s out of range, using %g", name, static_cast<double>(fallback));
        value = fallback;
    };
    check(g.passingMargin, defaults.passingMargin, "PassingMargin");
    check(g.obstructionMargin, defaults.obstructionMargin, "ObstructionMargin");
    check(g.minTurnSpeed, defaults.minTurnSpeed, "MinTurnSpeed");
    check(g.maxTurnSpeed, defaults.maxTurnSpeed, "MaxTurnSpeed");
    check(g.maxLinearSpeed, defaults.maxLinearSpeed, "MaxLinearSpeed");
    // Both limits go back together, because a default for just one of them could still leave the
    // pair in the wrong order.
    if (g.minTurnSpeed > g.maxTurnSpeed) {
        coreErrorf("aiOpponent: MinTurnSpeed above MaxTurnSpeed, using the defaults");
        g.minTurnSpeed = defaults.minTurnSpeed;
        g.maxTurnSpeed = defaults.maxTurnSpeed;
    }
    // Each level may try every later blocking obstacle on both sides: chains never pass more
    // than the ten blocking obstacles, so a deeper limit only costs time.
    if (g.maxRecursion < 0 || g.maxRecursion > kMaxNearby - 2) {
        coreErrorf("aiOpponent: MaxRecursion %d out of range, using %d", g.maxRecursion, defaults.maxRecursion);
        g.maxRecursion = defaults.maxRecursion;
    }
}

// The cast is unchecked: a car given to this opponent must have an aiVehInput as its controls. The
// result is null without a car, and may be null with one, so callers test it.
aiVehInput* aiOpponent::Input() const { return GetCar() ? static_cast<aiVehInput*>(GetCar()->GetControls()) : nullptr; }

Vector3 aiOpponent::Position() const { return GetCar() ? GetCar()->GetMatrix()->d : VEC3_ZERO; }

Matrix34 aiOpponent::CarMatrix() const
{
    Matrix34 m;
    m.Identity();
    return GetCar() ? *GetCar()->GetMatrix() : m;
}

// Loads the car's AI resource file, unless race resources are switched off by the configuration or
// the command line.
void aiOpponent::OpenAiResources(const char* carName, bool resourcesOpened)
{
    if (VLCONFIG.mLoadedRaceConfig.mResources == 0 || argIsSet("noraceresources"))
        return;
    char bound[96];
    std::snprintf(bound, sizeof bound, "%s_bound", carName);
    // When the caller has already opened the resources, finding the car's bound in the index means
    // there is nothing left to load.
    if (resourcesOpened && datResourceIndex::Find(bound, datFourCC('V', 'B', 'N', '0')) != nullptr)
        return;
    // The name comes from the car table; it still names nothing outside its folder.
    if (!IsPlainFileName(carName)) {
        coreErrorf("aiOpponent:Init - car name '%s' is no file name", carName);
        return;
    }
    char name[128];
    std::snprintf(name, sizeof name, "%s/vehicle/%s_ai", "resource_x", carName);
    m_aiResources.Load(name, kAiResourceSlot, name);
}

// Builds everything in dependency order: car, routes, world view, controller, then the race's
// values. It returns false when no car could be assembled, and the opponent then has no brain.
bool aiOpponent::Init(int index, const char* carName, const vlRaceOpponentDef& entry, aiOpponentRace* race,
                      bool resourcesOpened)
{
    coreDisplayf("aiOpponent:Init, %d %s", index, carName);
    m_race = race;
    // The entry is borrowed, as is the race, and m_world may point at the entry's pre-race path
    // too, so both must outlive this opponent.
    m_entry = &entry;
    m_index = index;
    OpenAiResources(carName, resourcesOpened);
    aiCarFactory factory(carName, index);
    SetCar(factory.Assemble());
    if (!GetCar()) {
        coreErrorf("aiOpponent:Init - no car '%s' for opponent %d", carName, index);
        return false;
    }
    vlCarSim* sim = GetCar()->GetCarSim();
    sim->SetStartPosition(entry.position);
    sim->SetStartOrientation({0.0f, entry.heading, 0.0f});
    m_initialSpeed = entry.initialSpeed;

    // Routes are loaded before the controller is made, because the controller receives m_world and
    // perhaps m_leadIn and looks at whether they hold any waypoints.
    if (race != nullptr && race->network != nullptr && !entry.route.waypoints.empty() && race->shortcuts != nullptr)
        m_route.Load(entry.route, *race->network, *race->shortcuts);
    if (race != nullptr && race->network != nullptr && !entry.leadIn.waypoints.empty() && race->shortcuts != nullptr)
        m_leadIn.Load(entry.leadIn, *race->network, *race->shortcuts);
    m_world.network = race != nullptr ? race->network : nullptr;
    m_world.router = race != nullptr ? race->router : nullptr;
    m_world.shortcuts = race != nullptr ? race->shortcuts : nullptr;
    // A route that loaded no waypoints is passed on as null, the same as having no route.
    m_world.route = m_route.WaypointCount() > 0 ? &m_route : nullptr;
    m_world.preRacePath = entry.hasPreRacePath ? &entry.preRacePath : nullptr;
    MakeController(entry);
    CopyRaceValues(entry);
    m_brain->PostInit();
    // Read back from the brain rather than from the argument, since the controller may have
    // settled on another mode.
    if (aiVehInput* input = Input())
        input->SetLineMode(m_brain->raceLineMode);
    SetCompetitor(entry.competitor != 0);

    if (vlCarAIInfo* info = sim->GetAIInfo()) {
        // The order of these pointers must match the slots of carAiInfo in the entry. A negative
        // slot keeps the car's own value, while zero overrides it.
        float* const fields[vlRaceOpponentDef::kCarAiInfoCount] = {
            &info->TurnConst, &info->HBEarlyTime, &info->HBSteerMultiplier, &info->MaxBrakeDecel,
            &info->SteerScalar, &info->CarFrictionHandling, &info->FrictionMultiplier, &info->SlidingFrictionFactor};
        for (int i = 0; i < vlRaceOpponentDef::kCarAiInfoCount; ++i)
            if (entry.carAiInfo[i] >= 0.0f)
                *fields[i] = entry.carAiInfo[i];
        // After the race's own handling values, so that its friction values reach the tyres.
        GripWheels(*sim, *info);
    }
    m_enabledAtStart = entry.enabledAtStart;
    m_velocity = VEC3_ZERO;
    Load();
    return true;
}

// Sets each wheel's sideways grip to its own grip times the multiplier, then moves the lengthwise
// grip part of the way towards that. With grips of 2 sideways and 1 lengthwise, a multiplier of
// 1.5 and a factor of 0.5, the results are 3 and 1 + (3 - 1) * 0.5 = 2.
void aiOpponent::GripWheels(vlCarSim& sim, const vlCarAIInfo& info)
{
    sim.SetNormalGrip(info.CarFrictionHandling);
    for (int i = 0; i < sim.GetNumWheels(); ++i) {
        vehWheel&   wheel = sim.GetWheel(i);
        const float lateral = info.FrictionMultiplier * wheel.GetLatGrip();
        const float longitudinal = wheel.GetLongGrip() + (lateral - wheel.GetLongGrip()) * info.SlidingFrictionFactor;
        wheel.SetTyreGrip(lateral, longitudinal);
    }
}

// Chooses the class first and creates the matching brain from it. The class is kept because Update
// and RecoversOwnWreck later treat racers and followers differently.
void aiOpponent::MakeController(const vlRaceOpponentDef& entry)
{
    // The race line is on unless the command line argument gives another mode.
    int mode = aiBrain::kRaceLineOn;
    argGetInt("raceline", 0, &mode);
    // Every AI car of a flag or bomb race battles; elsewhere racers race, police cars pursue and
    // hookmen wait for a player to follow them.
    const int raceType = m_race != nullptr ? m_race->raceType : 0;
    // The race type is tested before the entry's kind, so a police entry in a bomb race gets the
    // bomb controller and none of its police settings.
    m_class = raceType == kRaceCaptureTheFlag                  ? kClassFlag
            : raceType == kRaceBombTag                         ? kClassDetonation
            : entry.kind == vlRaceOpponentDef::kRacer          ? kClassRacer
            : entry.kind == vlRaceOpponentDef::kPolice         ? kClassPolice
            : entry.kind == vlRaceOpponentDef::kFollow         ? kClassFollow
                                                               : kClassPlain;
    if (m_class == kClassFollow) {
        m_brain = std::make_unique<aiFollowController>(mode, m_world, this, m_initialSpeed,
                                                       m_leadIn.WaypointCount() > 0 ? &m_leadIn : nullptr);
        m_brain->hookman = entry.hookman;
    } else if (m_class == kClassFlag) {
        m_brain = std::make_unique<aiFlagController>(mode, m_world, this);
    } else if (m_class == kClassDetonation) {
        m_brain = std::make_unique<aiBombController>(mode, m_world, this);
    } else if (m_class == kClassRacer) {
        m_brain = std::make_unique<aiRacerController>(mode, m_world, this, m_index, m_initialSpeed);
    } else if (m_class == kClassPolice) {
        aiCopBehaviour behaviour;
        behaviour.respawn = entry.respawnCop;
        behaviour.attackPlayersOnly = entry.attackPlayersOnly;
        behaviour.alongside = entry.copAlongside;
        behaviour.block = entry.copBlock;
        behaviour.nudge = entry.copNudge;
        behaviour.ram = entry.copRam;
        m_brain = std::make_unique<aiCopController>(mode, m_world, this, behaviour, m_initialSpeed, entry.enabledAtStart != 0);
    } else {
        m_brain = std::make_unique<aiBrain>(mode, m_world, this);
    }
    // Personality and early start are set for racers alone; other classes keep what their
    // controller began with.
    if (m_class == kClassRacer) {
        m_brain->SetPersonality(entry.personality);
        m_earlyStart = entry.earlyStartTime;
        m_brain->earlyStart = m_earlyStart;
    }
}

// Copies the throttle limit and the rubber band into the brain. It needs the brain, so it runs
// after MakeController.
void aiOpponent::CopyRaceValues(const vlRaceOpponentDef& entry)
{
    aiBrain& brain = *m_brain;
    brain.throttleLimit = entry.throttleLimit;
    // Comes after the entry's limit so that the command line wins.
    argGetFloat("maxThrottle", 0, &brain.throttleLimit);
    using O = vlRaceOpponentDef;
    // A negative slot means unset. For the maximum distance, -1 gives 11000 while 0 stays 0.
    const auto value = [&](int slot, float fallback) { return entry.rubberBand[slot] >= 0.0f ? entry.rubberBand[slot] : fallback; };
    aiBrain::RubberBand& band = brain.rubberBand;
    band.maximumDistance = value(O::kMaxDist, 11000.0f);
    band.minimumDistance = value(O::kMinDist, 10000.0f);
    band.minimumThrottle = value(O::kMinThrottle, 0.7f);
    band.behindMinimumDistance = value(O::kBehindMinDist, 10000.0f);
    band.behindMaximumDistance = value(O::kBehindMaxDist, 11000.0f);
    band.behindMaximumThrottle = value(O::kBehindMaxThrottle, 1.0f);
    band.minimumSpeed = value(O::kMinSpeed, 223.69f);
    // Applied last, so it overrides the entry's values and also a throttle limit given on the
    // command line.
    if (argIsSet("norubberbanding")) {
        band.minimumDistance = 10000.0f;
        band.maximumDistance = 11000.0f;
        band.minimumThrottle = 0.7f;
        brain.throttleLimit = 1.0f;
    }
}

// Returns the car, the measurements and the brain to their starting state. The car is reset first,
// because the position and heading stored below are read from it.
void aiOpponent::Reset()
{
    if (!GetCar())
        return;
    GetCar()->Reset();
    // Taken after the car has moved, so that the next Measure does not see the jump as speed.
    m_lastPosition = Position();
    m_stuck.Reset();
    m_lastTeleportCount = m_teleportTally = 0;
    m_velocity = VEC3_ZERO;
    m_speed = 0.0f;
    m_heading = aiGround::Flat(-GetCar()->GetMatrix()->c);
    m_target.Reset();
    std::fill(std::begin(m_curvePoints), std::end(m_curvePoints), VEC3_ZERO);
    std::fill(std::begin(m_curveTangents), std::end(m_curveTangents), VEC3_ZERO);
    m_haveRespawn = 0;
    m_nearbyCount = m_blockingCount = 0;
    m_brain->Reset();
    // An opponent not enabled at the start idles. This follows the brain's reset, which could
    // otherwise choose another state.
    if (m_enabledAtStart == 0)
        m_brain->SetState(aiBrain::kIdle, 0);
    // A controller may choose its driving line afresh at each reset.
    if (aiVehInput* input = Input())
        input->SetLineMode(m_brain->raceLineMode);
    // Cleared last, so a request raised while resetting does not cause a second reset.
    resetRequested = 0;
}

// Gathers what the brain may know of its own car into one snapshot. The caller must have a car and
// should call Measure first, since velocity and speed come from there.
aiBrainCar aiOpponent::View() const
{
    aiBrainCar car;
    const Matrix34& m = *GetCar()->GetMatrix();
    car.position = m.d;
    car.forward = -m.c;
    car.velocity = m_velocity;
    car.speed = m_speed;
    car.halfWidth = m_halfWidth;
    car.halfLength = m_halfLength;
    const vlCarSim* sim = GetCar()->GetCarSim();
    car.throttleInput = sim->throttle;
    car.aiInfo = sim->GetAIInfo();
    if (const vlPowerUpState* powerUps = GetCar()->GetPowerUpState()) {
        car.powerUp.held = powerUps->GetHeldType();
        car.powerUp.carrying = powerUps->IsFlagCarrier();
    }
    // Nitro counts as available only with at least one charge left, not merely because the car is
    // fitted with it.
    car.powerUp.nitroAvailable = sim->GetNitro() != nullptr && sim->GetNitro()->Charges() > 0;
    return car;
}

void aiOpponent::Measure(float dt)
{
    const Vector3 position = Position();
    if (dt > 0.0f)
        m_velocity = (position - m_lastPosition) * (1.0f / dt);
    m_lastPosition = position;
    m_speed = m_velocity.Mag();
    Vector3 heading = aiGround::Flat(-GetCar()->GetMatrix()->c);
    // The heading is turned by up to an eighth of a circle for a steering value of 1, so it points
    // where the wheels lead rather than where the body faces.
    heading.RotateY(GetCar()->GetCarSim()->steering * -0.785398163f);
    // One hundredth of the difference to the velocity is mixed in, so the heading is not of unit
    // length. A level car going straight at 50 m/s gets a length of 1 + 49 * 0.01 = 1.49.
    heading = heading + (m_velocity - heading) * 0.01f;
    heading.y = 0.0f;
    m_heading = heading;
}

// The target is copied after the escape update, so it reflects all three steps. Later steps change
// this copy and not the brain's own.
void aiOpponent::Think(const aiBrainCar& car, const aiBrainFrame& frame)
{
    m_brain->PreThink(car, frame);
    m_brain->Think(car, frame);
    m_brain->UpdateEscape();
    m_target = m_brain->Target();
}

// Speed in m/s that grows with the square root of x, which must not be negative. With a TurnConst
// of 10, an x of 16 gives 40 mph, or about 17.9 m/s.
float aiOpponent::TurnSpeedFactor(float x) const
{
    const vlCarAIInfo* info = GetCar()->GetCarSim()->GetAIInfo();
    return std::sqrt(x) * (info != nullptr ? info->TurnConst : vlCarAIInfo().TurnConst) * kMph;
}

// Gives the highest speed, in m/s, for a car that must turn towards d. Without the race line it
// uses the shared tuning; with it, the car's own handling values and the distance to the next
// turn.
float aiOpponent::SpeedForDirection(const Vector3& d) const
{
    const Globals& g = Shared();
    const Vector3  forward = GetCar() ? aiGround::Flat(-GetCar()->GetMatrix()->c) : Vector3{0.0f, 0.0f, -1.0f};
    if (m_brain->raceLineMode < aiBrain::kRaceLineOn) {
        constexpr float kScale = 0.508666f * 0.508666f;
        // Each factor runs from 0 for opposed to 2 for aligned directions. Fully aligned gives
        // about 1.035, above the threshold, and so the linear speed. With d at a right angle to
        // the car but along the target, t is about 0.517; limits of 20 and 100 mph then give about
        // 61 mph.
        const float t = (1.0f + aiGround::Dot(forward, d)) * (aiGround::Dot(m_target.direction, d) + 1.0f) * kScale;
        const float mph = t < 0.0f ? g.minTurnSpeed
                        : t > 0.999f ? g.maxLinearSpeed
                                     : g.minTurnSpeed + (g.maxTurnSpeed - g.minTurnSpeed) * t;
        return mph * kMph;
    }
    // The clamp keeps theta above zero, as it divides below. The absolute value makes a direction
    // straight behind count like one straight ahead.
    const float c = std::min(std::fabs(aiGround::Dot(aiGround::Unit(forward), d)), 0.99999f);
    // The sharper the angle, the lower the speed: 0.5 rad gives 36 * 0.18726592, about 6.74, whose
    // root makes the speed about 2.6 times TurnConst in mph.
    const float theta = std::acos(c);
    float       v = std::min(TurnSpeedFactor(std::fabs(18.0f / theta) * 0.18726592f), kNoSpeedLimit);
    if (m_target.distanceToTurn > 0.0f) {
        const vlCarAIInfo* info = GetCar()->GetCarSim()->GetAIInfo();
        const float        b = info != nullptr ? info->MaxBrakeDecel : vlCarAIInfo().MaxBrakeDecel;
        // The speed s the turn itself allows. The quadratic finds the braking time t for which s *
        // t + b * t * t / 2 covers the distance to the turn, and s + b * t is then the fastest
        // approach. With s 20, b 10 and 50 m to go, t is about 1.74 and the approach about 37.4
        // m/s.
        const float        s = TurnSpeedFactor(m_target.halfIdealRadius);
        float              r1 = 0.0f, r2 = 0.0f;
        const int          roots = phSolveQuadratic(2.0f * s / b, -2.0f * m_target.distanceToTurn / b, &r1, &r2, 0.001f);
        const float        t = roots == 2 ? std::max(r1, r2) : roots == 1 ? r1 : 0.0f;
        v = std::min(v, std::min(s + b * t, kNoSpeedLimit));
    }
    return v;
}

// Lowers the target speed to what the steering curve allows and, in states that are not free
// driving, moves the target around obstacles. It needs the obstacles gathered for this frame.
void aiOpponent::LimitSpeed()
{
    const Vector3 position = Position();
    const Vector3 d = aiVehInput::SteeringCurve(position, m_target.position, m_target.direction, m_curvePoints, m_curveTangents);
    for (Vector3& point : m_curvePoints)
        point = point + position;
    float limit = SpeedForDirection(d);
    const aiState* state = m_brain->CurrentState();
    // Kept because PlanDetour may move the target in place, and the length of that move is needed
    // afterwards.
    const Vector3  before = m_target.position;
    if (state != nullptr && !state->IsFreeDriving() && PlanDetour(DetourFrame(), m_target.position, m_target.direction)) {
        // The detour's length eases the limit: 20 m/s with a 10 m move becomes the root of 400 +
        // 319.7, about 26.8 m/s. The curve to the moved target then caps it again.
        const float moved = 1.78816f * aiGround::Distance(before, m_target.position);
        limit = std::sqrt(limit * limit + moved * moved);
        limit = std::min(limit, SpeedForDirection(aiVehInput::SteeringCurve(position, m_target.position, m_target.direction)));
    }
    // A target speed of kNoLimit or more is left alone; a lower one can only go down here.
    if (m_target.speed < kNoLimit)
        m_target.speed = std::min(m_target.speed, limit);
}

// Replaces the target when the car is over a road's edge. It does nothing unless recovery is
// enabled and the race has both a network and a router.
void aiOpponent::RecoverFromRoadEdge()
{
    if (roadEdgeRecovery == 0 || m_race == nullptr || m_race->network == nullptr || m_race->router == nullptr)
        return;
    const Vector3 car = Position();
    std::uint16_t road = 0;
    if (m_race->network->RoadsAtPoint(car, &road, 1) < 1)
        return;
    Vector3 start, end;
    // A car that the router finds running on a rail is left to follow it.
    if (m_race->network->EdgeTest(road, car, &start, &end) == 0 || m_race->router->RunningOnRail(car, 5.0f) != aiRouter::kNone)
        return;
    // Back to a point 2 m inside the edge, some way on in the direction the brain was heading.
    // The edge test found the car beyond the edge, so the inside is the side away from the car,
    // whichever way round the edge line runs.
    Vector3 along = aiGround::Unit(aiGround::Flat(end - start));
    Vector3 inward{along.z, 0.0f, -along.x};
    float   d = aiGround::Dot(car - start, inward);
    // After this d is zero or negative and inward points away from the car's side of the edge
    // line.
    if (d > 0.0f) {
        inward = inward * -1.0f;
        d = -d;
    }
    // A car 3 m outside has d = -3, so it is moved 5 m inward and ends 2 m inside.
    Vector3 look = car + inward * (2.0f - d);
    look.y = car.y;
    // The edge may run either way, so it is flipped when the brain's target lies behind it.
    if (aiGround::Dot(m_target.position - car, along) < 0.0f)
        along = along * -1.0f;
    // The look-ahead grows with speed: 5 m at rest, 8 m at 30 m/s.
    m_target.position = look + along * (0.1f * m_speed + 5.0f);
    m_target.direction = along;
}

// Takes the brain's place while the stuck detector reports a state, setting a target suited to the
// way the car is stuck. The target starts as standing still on the spot, which remains for states
// that set nothing else.
void aiOpponent::RecoveryDriving(float dt)
{
    const Matrix34& m = *GetCar()->GetMatrix();
    const Vector3   roadDirection = m_target.roadDirection;
    m_target.position = m.d;
    m_target.direction = VEC3_ZERO;
    m_target.speed = 0.0f;
    switch (m_stuck.Current()) {
    case aiStuckDetector::kBlockedForwards: {
        const aiRaceLine& line = m_brain->RaceLine();
        const float       steering = GetCar()->GetCarSim()->steering;
        if (line.Valid()) {
            Vector3 centre;
            // Aims 4 m along the road from the nearest point of the centre line, so the car comes
            // back to the line at a slant.
            line.ClosestPointOnCentreLine(m.d, centre);
            m_target.position = centre + roadDirection * 4.0f;
            m_target.direction = roadDirection * 0.45f;
            // Multiplying by the absolute value keeps the sign while softening small inputs: a
            // steering of 0.5 turns the body at 0.375 rad/s.
            if (std::fabs(steering) > 0.05f) {
                // Spun on the spot towards the line while backing out.
                float rate = 1.5f * steering * std::fabs(steering);
                vehTransmission* box = GetCar()->GetCarSim()->GetTransmission();
                if (box != nullptr && box->GetGear() == vehTransmission::kReverse)
                    rate = -rate;
                if (box != nullptr && box->GetGear() > 2)
                    box->SetGear(2);
                if (phRigidBody* body = GetCar()->GetCarSim()->GetBody())
                    body->GetMatrix().RotateY(-dt * rate);
            }
        } else if (std::fabs(steering) <= 0.05f) {
            // With no race line and the wheels nearly straight, the target is 5 m behind the car,
            // as the matrix's c axis points backwards.
            m_target.position = m.d + m.c * 5.0f;
        }
        break;
    }
    // Blocked while reversing, so the target is 5 m in front.
    case aiStuckDetector::kBlockedReversing: m_target.position = m.d - m.c * 5.0f; break;
    case aiStuckDetector::kTipped:
    case aiStuckDetector::kTippedLeft: {
        // Lifted by 0.3 m before being levelled, to give the body room above the ground. The
        // flattened axis keeps the car facing the way it did.
        Matrix34 upright = m;
        upright.d.y += 0.3f;
        upright.LookAt(upright.d, upright.d - aiGround::Flat(m.c));
        GetCar()->GetCarSim()->SetMatrix(upright);
        break;
    }
    default: break;
    }
}

// Passes the finished target and the brain's requests to the car's input. It must run before
// StepDriver, which turns them into controls.
void aiOpponent::ApplyControls()
{
    aiVehInput* input = Input();
    if (input == nullptr)
        return;
    input->SetTarget(m_target);
    input->turboRequest = m_brain->TakeTurboRequest() ? 1 : 0;
    input->nitroRequest = m_brain->TakeNitroRequest() ? 1 : 0;
    input->powerUpRequest = static_cast<std::int8_t>(m_brain->TakeFireRequest());
    input->burnoutStart = m_brain->Burnout() ? 1 : 0;
    input->brakeStandStart = m_brain->Launch() ? 1 : 0;
    // A negative scale means the brain has no opinion, and the input keeps its limit.
    if (m_brain->ThrottleScale() >= 0.0f)
        input->throttleLimit = m_brain->ThrottleScale();
}

// Lets the input work out the controls from the target and copies them into the simulation.
void aiOpponent::StepDriver(float dt)
{
    aiVehInput* input = Input();
    vlCarSim*   sim = GetCar()->GetCarSim();
    if (input == nullptr)
        return;
    const Matrix34& m = *GetCar()->GetMatrix();
    aiVehCar car;
    car.position = m.d;
    car.backward = m.c;
    car.heading = m_heading;
    car.vehicleType = sim->GetNumWheels() == 2 ? 2 : 0;
    car.airTime = sim->GetAirborneTime();
    car.hasNitro = sim->GetNitro() != nullptr;
    car.aiInfo = sim->GetAIInfo();
    const aiVehActions actions = input->Step(car, dt);
    sim->steering = input->simSteering;
    sim->throttle = input->simThrottle;
    sim->brake = input->simBrake;
    sim->handbrake = input->simHandbrake;
    // Only the direction is handed over: -1 for reverse, 1 for drive and 0 for any other gear.
    if (actions.shift != 0 || actions.forceGear)
        sim->SelectDirection(input->gear == aiVehInput::kReverse ? -1 : input->gear == aiVehInput::kDrive ? 1 : 0);
    if (actions.fireNitro && sim->GetNitro() != nullptr)
        sim->GetNitro()->TryFire();
}

// The shorter step before the start: the brain sets the target and the car obeys it, with no stuck
// check, detour or speed limit in between.
void aiOpponent::UpdateWaitingForStart(float dt, float raceClock)
{
    if (!GetCar())
        return;
    m_raceClock = raceClock;
    Measure(dt);
    aiBrainFrame frame;
    frame.dt = dt;
    frame.raceTime = raceClock;
    m_brain->UpdateWaitingForStart(View(), frame);
    m_target = m_brain->Target();
    ApplyControls();
    StepDriver(dt);
}

// Tells whether a crashed car is repaired by this class, which takes a racer or follower whose
// brain is in its race state.
bool aiOpponent::RecoversOwnWreck() const
{
    return (m_class == kClassRacer || m_class == kClassFollow) && m_brain != nullptr &&
           m_brain->CurrentState() == m_brain->State(aiBrain::kRace);
}

void aiOpponent::ResetInWater()
{
    if (GetCar())
        PutBackOnRoute(false);
}

// Puts the car at its respawn point, or at the start when none has been set, at rest. The caller
// must have checked that there is a car.
void aiOpponent::PutBackOnRoute(bool wreck)
{
    vlCarSim* sim = GetCar()->GetCarSim();
    // Where the route last passed an intersection, upright and facing the car's way on the
    // ground; or the start.
    Matrix34 pose;
    if (m_haveRespawn != 0) {
        // Copied before the resets below, which may turn the car and lose the way it was facing.
        const Matrix34 m = *GetCar()->GetMatrix();
        pose.MakeUprightFacing({0.0f, 1.0f, 0.0f}, m.c, -m.b);
        pose.d = m_respawn;
    } else {
        sim->GetStartMatrix(pose);
    }
    // A wreck needs the whole car reset and the stuck detector cleared; otherwise resetting the
    // simulation is enough.
    if (wreck)
        ResetCar();
    else
        sim->Reset();
    // Placed after the reset, which would otherwise undo the new pose.
    PlaceCar(pose, VEC3_ZERO);
    // Refills without taking any away: 1 charge of 3 becomes 3, while 5 of 3 stays 5.
    if (vlNitro* nitro = sim->GetNitro())
        nitro->SetCharges(std::max(nitro->Charges(), nitro->NitrosMax));
    m_brain->ResetDriving();
}

// One frame of driving. Wrecks, cars not in the driving state and cars below the world are dealt
// with first and end the frame, so the steps after them can count on a car under control.
void aiOpponent::Update(float dt, float raceClock, float difficulty)
{
    if (!GetCar())
        return;
    // A wreck the car leaves to its AI: repaired and put back on the route once its timer ends.
    const vlCarSim*    sim = GetCar()->GetCarSim();
    const vlCarDamage* damage = GetCar()->GetCarDamage();
    // A car without a damage model has no timer to wait for and is put back at once.
    if (sim->GetState() == vlCarSim::kCrashed && RecoversOwnWreck() && (damage == nullptr || damage->recoveryTimer <= 0.0f)) {
        PutBackOnRoute(true);
        return;
    }
    if (sim->GetState() != vlCarSim::kDriving)
        return;
    m_raceClock = raceClock;
    // More than 10 m under the router's lowest point, the car can no longer reach the road.
    if (m_race != nullptr && m_race->router != nullptr && Position().y < m_race->router->Minimum().y - 10.0f) {
        coreDisplayf("aiOpponent fallen through world - resetting");
        Reset();
        return;
    }
    Measure(dt);
    if (m_race != nullptr && m_race->obstacles != nullptr)
        m_race->obstacles->Update(*this);

    aiStuckCar stuckCar;
    const Matrix34& m = *GetCar()->GetMatrix();
    stuckCar.position = m.d;
    stuckCar.forward = -m.c;
    stuckCar.upY = m.b.y;
    stuckCar.steering = GetCar()->GetCarSim()->steering;
    stuckCar.throttle = GetCar()->GetCarSim()->throttle;
    if (const vehTransmission* box = GetCar()->GetCarSim()->GetTransmission())
        stuckCar.gear = box->GetGear();
    const bool reallyStuck = m_stuck.Update(stuckCar, dt, raceClock);
    // The race state's counter is compared for change, not for growth, so a counter that starts
    // again also adds one to the tally.
    if (m_brain->CurrentState() == m_brain->State(aiBrain::kRace)) {
        const int count = m_brain->RaceState().TeleportCount();
        if (count != m_lastTeleportCount)
            ++m_teleportTally;
        m_lastTeleportCount = count;
    }

    // TakeReallyStuck is tested last, so it is called only for a racer or follower that was found
    // stuck this frame.
    if ((m_class == kClassRacer || m_class == kClassFollow) && reallyStuck && m_stuck.TakeReallyStuck()) {
        ++m_reallyStuckCount;
        PutBackOnRoute(false);
        return;
    }

    // While the car is free the brain drives; otherwise recovery sets the target and the brain
    // does not think. SeeRivals comes before Think, because the brain reads that list through
    // Rivals.
    if (m_stuck.Current() == aiStuckDetector::kNone) {
        aiBrainFrame frame;
        frame.dt = dt;
        frame.raceTime = raceClock;
        frame.difficulty = difficulty;
        frame.finished = raceFinished;
        SeeRivals();
        Think(View(), frame);
        // The brain may ask for a reset while thinking. Its target then belongs to the old
        // position, so the frame ends here.
        if (resetRequested != 0) {
            Reset();
            return;
        }
        // The edge recovery may replace the target, so it comes before the detour that LimitSpeed
        // plans around the obstacles gathered in between.
        RecoverFromRoadEdge();
        GatherObstacles(DetourFrame());
        LimitSpeed();
    } else {
        RecoveryDriving(dt);
    }
    ApplyControls();
    StepDriver(dt);
    // Added to the body's velocity as it stands, without scaling by dt here.
    const Vector3 push = m_brain->PostUpdate(View(), dt);
    if (push.Mag2() > 0.0f)
        if (phRigidBody* body = GetCar()->GetCarSim()->GetBody())
            body->SetVelocity(body->GetVelocity() + push);
}

// Moves the car to a pose in the level, the simulation and the body alike, and gives it the
// velocity passed in.
void aiOpponent::PlaceCar(const Matrix34& pose, const Vector3& velocity)
{
    if (!GetCar())
        return;
    vlCarSim* sim = GetCar()->GetCarSim();
    // The level stops simulating a car that came to rest or left its extent; a car put back
    // must move again, so it is made active and reset there at the new pose.
    phLevel*      level = phLevel::GetCurrent();
    const phInst* instance = sim->GetInstance();
    if (level != nullptr && instance != nullptr && instance->levelIndex != phInst::kNoIndex) {
        if (level->GetState(instance->levelIndex) == phLevel::STATE_INACTIVE)
            level->ActivateObject(instance->levelIndex);
        level->ResetActiveObject(instance->levelIndex, pose);
    }
    sim->SetMatrix(pose);
    if (phRigidBody* body = sim->GetBody())
        body->SetVelocity(velocity);
    // Without this the next Measure would read the move as motion: 100 m within 0.02 s would be
    // 5000 m/s.
    m_lastPosition = pose.d;
}

void aiOpponent::SetCarVelocity(const Vector3& velocity)
{
    if (phRigidBody* body = GetCar() ? GetCar()->GetCarSim()->GetBody() : nullptr)
        body->SetVelocity(velocity);
}

// The direction is not used, since PutBackOnRoute takes the facing from the car itself.
void aiOpponent::SetRespawn(const Vector3& position, const Vector3&)
{
    m_respawn = position;
    m_haveRespawn = 1;
}

// Probes straight down at x and z. On a miss it returns false, with the height set to zero if
// there is a car.
bool aiOpponent::GroundHeight(float x, float z, float& height)
{
    if (!GetCar())
        return false;
    height = 0.0f;
    phLevel* level = phLevel::GetCurrent();
    if (level == nullptr)
        return false;
    // Starts 1 m above the first player, or above this car when there are no players, so ground
    // higher than that is not found.
    const float    from = (m_race != nullptr && !m_race->players.empty() ? m_race->players[0].position.y : Position().y) + 1.0f;
    phProbe        probe;
    phIntersection hit;
    probe.start.Set(x, from, z);
    probe.end.Set(x, -200.0f, z);
    if (!level->TestProbe(probe, hit, GetCar()->GetCarSim()->GetInstance(), vlCarSim::kGroundKinds))
        return false;
    height = hit.position.y;
    return true;
}

bool aiOpponent::PlayerWithin(const Vector3& point, float distance) const
{
    if (m_race == nullptr)
        return false;
    for (const aiBrainObstacle& player : m_race->players)
        if (aiGround::Distance(player.position, point) < distance)
            return true;
    return false;
}

// Players come first in the numbering and opponents follow: with 2 players, index 3 is the second
// opponent. A bad index returns false and leaves out untouched.
bool aiOpponent::Obstacle(int index, aiBrainObstacle& out) const
{
    if (m_race == nullptr || index < 0 || index >= ObstacleCount())
        return false;
    const int players = PlayerCount();
    out = index < players ? m_race->players[static_cast<std::size_t>(index)]
                          : m_race->opponents[static_cast<std::size_t>(index - players)];
    return true;
}

// Hands out this opponent's own array, which the next SeeRivals overwrites.
int aiOpponent::Rivals(const aiBrainOther*& list) const
{
    list = m_rivals;
    return m_rivalCount;
}

// Lists the players alone as rivals, up to kMaxRivals, each with an index equal to its place among
// the race's players.
void aiOpponent::SeeRivals()
{
    m_rivalCount = 0;
    if (m_race == nullptr)
        return;
    for (const aiBrainObstacle& player : m_race->players) {
        if (m_rivalCount == kMaxRivals)
            break;
        aiBrainOther& other = m_rivals[m_rivalCount];
        other.position = player.position;
        other.index = m_rivalCount;
        other.isPlayer = true;
        other.shielded = player.shielded;
        other.sameTeam = false;
        ++m_rivalCount;
    }
}

int aiOpponent::NearbyObstacles(const aiBrainObstacle*& list) const
{
    list = m_nearbyView;
    return m_nearbyCount;
}

// Selects the hookman when he has signalled; any other event counts as losing him. Either way the
// ability locks of the player concerned are brought up to date.
void aiOpponent::OnFollowEvent(FollowEvent event, int player)
{
    vlProgressManager* career = vlProgressManager::GetInstance();
    if (event == kFollowSignalled) {
        if (career != nullptr)
            career->SelectHookmanSlot(m_brain->hookman);
    } else {
        if (vlAudioManager* audio = vlAudioManager::GetInstance())
            audio->HookmanLost();
        if (career != nullptr)
            career->ClearCurrentHookman();
    }
    // The player of that obstacle index: the players with cars in slot order.
    for (int slot = 0, seen = 0; slot < vlRaceBase::kMaxPlayers; ++slot) {
        vlPlayer* p = vlGetPlayer(slot);
        if (p == nullptr || p->GetCar() == nullptr)
            continue;
        // Slots without a player or car are skipped in the count. If slot 0 is empty and slots 1
        // and 2 have cars, player 1 is the one in slot 2.
        if (seen++ == player) {
            p->GetCar()->GetCarSim()->UpdateAbilityLocks();
            return;
        }
    }
}

void aiOpponent::SetCompetitor(bool competitor)
{
    if (GetCar())
        GetCar()->competitor = competitor ? 1 : 0;
}

void aiOpponent::OnPoliceEvent(PoliceEvent event)
{
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (audio == nullptr)
        return;
    // Police on the ground: the helicopter flag of each police line is clear.
    switch (event) {
    case kPoliceWarning: audio->Say(vlRaceSpeech::kWarning, 0); break;
    case kPoliceDetain: audio->Say(vlRaceSpeech::kDetain, 0); break;
    case kPolicePursuit: audio->Say(vlRaceSpeech::kEnteringPursuit, 0); break;
    // The commentary warns of the cops closing in.
    case kPoliceAttack: audio->Say(vlRaceSpeech::kCops, 0); break;
    case kPoliceLost: audio->Say(vlRaceSpeech::kLosesPlayer, 0); break;
    }
}

// A wiped-out car still counts as in action, unlike one in any other state than driving.
bool aiOpponent::OutOfAction(const vlCarSim& sim)
{
    return sim.GetState() != vlCarSim::kDriving && sim.GetState() != vlCarSim::kWipedOut;
}

int aiOpponent::PlayerCount() const { return m_race != nullptr ? static_cast<int>(m_race->players.size()) : 0; }

int aiOpponent::ObstacleCount() const
{
    return m_race != nullptr ? static_cast<int>(m_race->players.size() + m_race->opponents.size()) : 0;
}

// Resets the car and the stuck detector but leaves the brain and the measurements alone, unlike
// Reset.
void aiOpponent::ResetCar()
{
    if (!GetCar())
        return;
    GetCar()->Reset();
    m_stuck.Reset();
}

// Having no car counts as being out of action.
bool aiOpponent::CarOutOfAction() const { return !GetCar() || OutOfAction(*GetCar()->GetCarSim()); }

// Null outside a battle, so callers can use the pointer itself as the test.
const aiBrainBattle* aiOpponent::Battle() const { return m_race != nullptr && m_race->battle ? &m_race->objective : nullptr; }

// Fraction and normal are written only on a hit; a caller must not read them after false.
bool aiOpponent::Probe(const Vector3& from, const Vector3& to, int mask, float& fraction, Vector3& normal)
{
    phLevel* level = phLevel::GetCurrent();
    if (level == nullptr || !GetCar())
        return false;
    phProbe        probe;
    phIntersection hit;
    probe.start = from;
    probe.end = to;
    if (!level->TestProbe(probe, hit, GetCar()->GetCarSim()->GetInstance(), static_cast<std::uint32_t>(mask)))
        return false;
    fraction = hit.fraction;
    normal = hit.normal;
    return true;
}

void aiOpponent::SetCarLights(std::uint16_t bits, bool on)
{
    if (vlCarModel* model = GetCar() ? GetCar()->GetCarModel() : nullptr)
        model->SetLightFlag(bits, on);
}

// Lights and siren are switched separately, so a car lacking a model or audio still gets the
// other.
void aiOpponent::SetSiren(bool on)
{
    if (!GetCar())
        return;
    if (vlCarModel* model = GetCar()->GetCarModel())
        model->copLightsOn = on;
    if (vlCarAudio* audio = GetCar()->GetCarAudio())
        audio->SetSiren(on);
}

// Only raises a flag. Update carries out the reset once Think has returned, so the brain is not
// reset in the middle of its own step.
void aiOpponent::RequestReset() { resetRequested = 1; }

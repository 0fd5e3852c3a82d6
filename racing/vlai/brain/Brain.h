#pragma once
// aiBrain: the controller of one AI car and the base of every AI controller. Once per frame its
// owner hands it a view of the car (aiBrainCar) and the frame (aiBrainFrame); Think leaves a
// steering target, a throttle scale and button requests that the owner takes into the car's
// input. The brain owns its nine drive states and switches among them; the current state feeds
// spheres (turned into a target by the race line, or by the simpler follower on hairpins) or a
// ready target. On top sit the racer's personality bytes, rubber-banding and the global AI
// difficulty, the light flags and the start-line requests.
//
// Bad input: a state index outside 0..8 is refused with a report and leaves the brain without
// a state (it then holds the car); negative or non-numeric speed caps are ignored; rubber-band
// distances with minimum equal to maximum act as a step at that distance instead of dividing.
// Every draw comes from the process-wide generator (coreRand) that the route branches and the
// rest of the race logic share and that a replay reseeds, so the order in which cars think
// changes the outcome and a replay draws the same again. The world (network, route, pre-race path) and the owner
// are borrowed from the race and the opponent and must outlive the brain; either may be absent,
// and a state without what it needs offers nothing, so the brain holds its car. A degenerate
// teleport frame is repaired with a warning. Main thread only; Think allocates nothing.

#include "racing/vlai/brain/RaceLine.h"
#include "racing/vlai/brain/SteerTarget.h"
#include "racing/vlai/routes/SteeringSphere.h"
#include "racing/vlai/states/State.h"

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class aiPathGraph;
class aiRailNetwork;
class aiRouter;
class aiStateRace;
class aiStateShortcut;
class vlCarAIInfo;
struct vlRaceShortcut;

// What the drive states steer over, borrowed from the race; each may be none.
struct aiBrainWorld {
    aiRailNetwork*                     network = nullptr;
    const aiRouter*                    router = nullptr;
    const std::vector<vlRaceShortcut>* shortcuts = nullptr;   // the race's shortcut list
    aiPathGraph*                       route = nullptr;
    const vlRaceShortcut*              preRacePath = nullptr;
};

// Another car or obstacle as the drive states see it.
struct aiBrainObstacle {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Vector3 forward{0.0f, 0.0f, -1.0f};   // minus the third matrix row
    float   halfWidth = 1.0f, halfLength = 2.5f;
    int     type = 0;                     // 0 player, 1 opponent, 2 ambient vehicle
    bool    shielded = false;             // power-up type 4 active
    bool    disabled = false;             // its car's simulation is out of action (crashed, finished)
    bool    police = false;               // an opponent driven by a police controller
    int     pursuing = -1;                // a police car's target (an obstacle index), -1 for none
    int     team = 0;                     // 1 or 2 in a team race
    int     controllerKind = -1;          // an opponent's controller kind (aiBrain::Kind), -1 for a player
    bool    aiming = false;               // an opponent's controller is after something, at aim
    Vector3 aim{0.0f, 0.0f, 0.0f};
    bool    signalling = false;           // a player sounding the horn: the follow cars' signal
};

// A flag or bomb race as the battle controllers see it.
struct aiBrainBattle {
    bool    bomb = false;
    bool    teamRace = false;
    bool    atHome = true;   // the object waits at its spawn point
    Vector3 spawn{0.0f, 0.0f, 0.0f};
    Vector3 delivery{0.0f, 0.0f, 0.0f};   // the capture or detonation point
    int     carrier = -1;                 // the carrier's obstacle index, -1 for none
    int     carrierTeam = 0;
};

// Another car in the race as the personality dispatch sees it.
struct aiBrainOther {
    Vector3 position{0.0f, 0.0f, 0.0f};
    int     index = 0;           // the opponent's index, or the player's
    bool    isPlayer = false;
    bool    shielded = false;    // power-up type 4 active: left alone
    bool    sameTeam = false;    // a team race with both on one team
};

// The brain's owner (the opponent): what the brain does to its car and asks of the race.
class aiBrainOwner {
public:
    // A police car's warning or detain of a player, a pursuit it starts on one, the attack, and
    // the player it lost.
    enum PoliceEvent : int { kPoliceWarning, kPoliceDetain, kPolicePursuit, kPoliceAttack, kPoliceLost };

    virtual ~aiBrainOwner() = default;
    virtual Matrix34 CarMatrix() const = 0;
    // Moves the car's body to the pose with the velocity.
    virtual void PlaceCar(const Matrix34& pose, const Vector3& velocity) = 0;
    virtual void SetCarVelocity(const Vector3& velocity) = 0;
    // Where the race puts the car back after a crash.
    virtual void SetRespawn(const Vector3& position, const Vector3& vector) = 0;
    // The ground height at (x, z), probed from 1 m above the first player's car down to -200;
    // false when nothing is hit.
    virtual bool GroundHeight(float x, float z, float& height) = 0;
    // True when a player's car is within distance of the point on the ground plane.
    virtual bool PlayerWithin(const Vector3& point, float distance) const = 0;
    // The obstacle with the index; false when there is none.
    virtual bool Obstacle(int index, aiBrainObstacle& out) const = 0;
    // The obstacles near the car as gathered in the last frame.
    virtual int NearbyObstacles(const aiBrainObstacle*& list) const = 0;
    // The other cars the personality may act on, players first; their indices are those that
    // Obstacle answers.
    virtual int Rivals(const aiBrainOther*& list) const
    {
        list = nullptr;
        return 0;
    }
    virtual void OnPoliceEvent(PoliceEvent) {}
    // How many of the obstacles (from index 0) are players.
    virtual int  PlayerCount() const { return 0; }
    // How many obstacles Obstacle answers: the players, then the race's opponents.
    virtual int  ObstacleCount() const { return PlayerCount(); }
    // The car's own simulation is out of action.
    virtual bool CarOutOfAction() const { return false; }
    // The car model's light flags, and the siren with its light bar.
    virtual void SetCarLights(std::uint16_t, bool) {}
    virtual void SetSiren(bool) {}
    // Puts the car back at its start once the frame's think is over.
    virtual void RequestReset() {}
    // Repairs the car and clears its driving state before the brain places it elsewhere.
    virtual void ResetCar() {}
    // The flag or bomb race the car takes part in; none in other races.
    virtual const aiBrainBattle* Battle() const { return nullptr; }
    // The car's team (1 or 2 in a team race).
    virtual int  Team() const { return 0; }
    // A segment test of the world from `from` to `to` against the include mask; on a hit, the
    // fraction of the way and the surface normal.
    virtual bool Probe(const Vector3& /*from*/, const Vector3& /*to*/, int /*mask*/, float& /*fraction*/,
                       Vector3& /*normal*/)
    {
        return false;
    }
    // The car's stuck detector says it is stuck.
    virtual bool CarStuck() const { return false; }
    // A follow car took a player's signal (the ride's hookman becomes the career's) or lost the
    // player (the speech and music of the ride stop, the hookman is cleared); both refresh the
    // player's abilities.
    enum FollowEvent : int { kFollowSignalled, kFollowLost };
    virtual void OnFollowEvent(FollowEvent, int /*player*/) {}
    // The car's competitor flag: whether it competes for places.
    virtual void SetCompetitor(bool) {}
};

// The car's power-up state as the brain reads it.
struct aiBrainPowerUp {
    static constexpr int kNone = 16;
    int  held = kNone;    // the kind of power-up held
    bool active = false;  // one is running now
    bool aimed = false;   // the held one is aimed at a target
    bool nitroAvailable = false;
    bool turboReady = false;   // the slipstream turbo can fire
    bool carrying = false;     // the car carries the flag or the bomb
};

struct aiBrainCar {
    Vector3 position{0.0f, 0.0f, 0.0f};   // row d of the car matrix
    Vector3 forward{0.0f, 0.0f, -1.0f};   // minus row c
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    float   speed = 0.0f;
    float   halfWidth = 1.0f, halfLength = 2.5f;
    int     carClass = 0;
    float   throttleInput = 0.0f;   // the car input's throttle
    aiBrainPowerUp powerUp;
    const vlCarAIInfo* aiInfo = nullptr;   // borrowed; none: the default turn-in time
};

struct aiBrainFrame {
    float dt = 0.0f;
    float raceTime = 0.0f;      // the race state's time: negative in the countdown, 0 at the start
    float difficulty = -1.0f;   // the global AI difficulty; negative = off
    std::uint8_t finished = 0;  // the race's record of this car says it has finished
};

class aiBrain {
public:
    static constexpr float kSpeedCapLimit = 112.76f;
    static constexpr float kDefaultSpeedCap = 111.76f;
    static constexpr int   kRaceLineOn = 200;

    enum Kind : std::int32_t { kPlain, kCop, kFollow, kRacer, kCaptureFlag, kDetonation };
    enum StateIndex : std::int32_t {
        kIdle, kRace, kShortcutDrive, kPatrol, kPatrolRoute, kChase, kAttack, kBlock, kAvoidSST, kStateCount
    };
    enum Personality : std::int32_t {
        kRam, kFishtail, kBlockPersonality, kAvoidSlipstream, kTurbo, kNitro, kAttackCops, kFireForward,
        kFireBackwards, kBurnout, kNoPersonality = 11
    };
    static constexpr int kPersonalityBytes = 10;
    // Personality byte values.
    static constexpr std::int8_t kNever = -1, kPlayers = -2, kOpponents = -3, kFlagOn = -4, kBoth = -5;

    struct RubberBand {
        float minimumSpeed = 223.69f;
        float minimumDistance = 10000.0f, maximumDistance = 11000.0f, minimumThrottle = 0.7f;
        float behindMinimumDistance = 10000.0f, behindMaximumDistance = 11000.0f, behindMaximumThrottle = 1.0f;
    };

    // raceLineMode: the option "raceline" when set, else kRaceLineOn.
    explicit aiBrain(int raceLineMode = kRaceLineOn, const aiBrainWorld& world = {},
                     aiBrainOwner* owner = nullptr);
    virtual ~aiBrain();
    aiBrain(const aiBrain&) = delete;
    aiBrain& operator=(const aiBrain&) = delete;

    virtual void PostInit() {}
    virtual void Reset();
    virtual void Think(const aiBrainCar& car, const aiBrainFrame& frame);
    // Before the start: holds the car and raises the burnout or launch request.
    virtual void UpdateWaitingForStart(const aiBrainCar& car, const aiBrainFrame& frame);
    // Places the car at the end of its pre-race path, facing along its last leg.
    virtual void SkipPreRacePath();
    virtual void ResetDriving();
    virtual bool ReservedQuery(int) { return false; }
    virtual bool GetRoutePoint(Vector3&) { return false; }
    // The obstacle the controller is after (by index); -1 for none.
    virtual int  GetTarget() const { return -1; }
    // What the chase and attack states pursue: by default the obstacle GetTarget names; false
    // for none.
    virtual bool TargetObstacle(aiBrainObstacle& out) const;
    // Where that is; false for none.
    bool         TargetPosition(Vector3& position) const;
    virtual bool IsFinished() const { return false; }
    // Before each think while racing.
    virtual void PreThink(const aiBrainCar&, const aiBrainFrame&) {}
    virtual void UpdateEscape() {}
    // The velocity change that pushes a car drifting out of its race-line corridor back in.
    virtual Vector3 PostUpdate(const aiBrainCar& car, float dt);
    // Personality tries at another car (by index); true when one started.
    virtual bool TryRam(int) { return false; }
    virtual bool TryFishtail(int) { return false; }
    virtual bool TryBlock(int) { return false; }
    virtual bool TryAvoidSlipstream(int) { return false; }
    virtual bool TryAttackCops(int) { return false; }
    virtual bool TryUseTurbo() { return false; }
    // Nitro on a long straight.
    virtual bool TryNitro(const aiBrainCar& car);
    virtual bool TryBurnoutStart() { return false; }
    // Whether a ram or fishtail at the target (by index) may go on; the Attack state ends the
    // manoeuvre when not. Only racers ram, so the base answers no.
    virtual bool TestRam(int) { return false; }
    virtual bool TestFishtail(int) { return false; }

    // The personality dispatch a racer runs before each think: ends a personality whose state or
    // time is over, tries the personalities at the cars within 50 m (after 5 s of racing), then
    // turbo, nitro, the random power-up use and the burnout start. Players come first in others.
    void PersonalityThink(const aiBrainCar& car, const aiBrainFrame& frame, const aiBrainOther* others, int count);
    // The random power-up use and the aimed use at a target (-1 fire forward, +1 backwards).
    void RandomPowerUp(const aiBrainCar& car, float dt);
    int  AimedPowerUp(const aiBrainCar& car, const Vector3& target);

    // The race-line step over a sphere buffer: previous (none when unknown) and up to three
    // spheres ahead. True when the race line produced the target.
    bool ThinkRaceLine(const aiSteeringSphere* previous, const aiSteeringSphere* ahead, int aheadCount, float stateSpeed,
                       const aiBrainCar& car);

    // Drive states. SetState remembers the state a personality returns to; SetStateRaw does not.
    void SetState(int index, int argument);
    bool SetStateRaw(int index, int argument);
    void ChangeState(int index, int argument);
    const aiState* CurrentState() const { return m_current; }
    const aiState* State(int index) const { return m_states[index].get(); }
    int            SavedState() const { return m_savedState; }

    // Personality.
    void SetPersonality(const std::int8_t (&bytes)[kPersonalityBytes]);
    void ClearPersonalityBytes();
    // target: the index of the obstacle the personality is aimed at, -1 for none.
    void EnterPersonality(int number, float duration, int target);
    void ClearPersonality();
    std::int8_t PersonalityByte(int i) const { return m_personality[i]; }
    bool HasPlayerPersonality() const { return m_hasPlayerPersonality != 0; }
    bool HasOpponentPersonality() const { return m_hasOpponentPersonality != 0; }
    int  ActivePersonality() const { return m_activePersonality; }
    int  PersonalityTarget() const { return m_personalityTarget; }

    // Throttle scale from rubber-banding (reference distance d, positive = ahead) and the global
    // difficulty (negative = off) at a car speed in m/s.
    static float RubberBandScale(const RubberBand& band, float throttleLimit, float d, float speed);
    static float DifficultyScale(float scale, float difficulty, float speed);

    // Side of a target within the aimed power-up box: -1 ahead, +1 behind, 0 outside.
    static int TargetSide(const Vector3& me, const Vector3& velocity, const Vector3& target);
    // Whether the road ahead of a steering target is a long straight (nitro's condition).
    static bool OnLongStraight(const aiSteerTarget& target, const aiBrainCar& car);

    // Moves the car to the pose (a degenerate one is repaired with a warning) with the velocity.
    void Teleport(const Matrix34& pose, const Vector3& velocity);
    // The car's velocity becomes speed along its forward axis.
    void SetForwardSpeed(float speed);

    // What the states read: the car and frame of the think in progress (or the last one), the
    // world, the owner (may be none) and the shared generator.
    const aiBrainCar&   Car() const { return m_car; }
    const aiBrainFrame& Frame() const { return m_frame; }
    const aiBrainWorld& World() const { return m_world; }
    aiBrainOwner*       Owner() const { return m_owner; }
    aiState*            CurrentState() { return m_current; }
    aiState*            State(int index) { return m_states[index].get(); }
    aiStateRace&        RaceState();
    aiStateShortcut&    ShortcutState();
    const Matrix34&     RecoveryFrame() const { return m_recoveryFrame; }

    void SetSpeedCap(float speed);
    void EnableVelocityCorrection(bool on, float strength = 2.0f)
    {
        m_velocityCorrection = on ? 1 : 0;
        m_correctionStrength = strength;
    }
    void HoldPosition(const Vector3& carPosition);

    // Button requests, taken once per frame.
    bool TakeTurboRequest();
    bool TurboRequested() const { return m_turboRequest != 0; }
    bool TakeNitroRequest();
    int  TakeFireRequest();
    void RequestNitro() { m_nitroRequest = 1; }
    bool Burnout() const { return m_burnout != 0; }
    bool Launch() const { return m_launch != 0; }
    bool LightFlag(int i) const { return m_lightFlags[i] != 0; }

    const aiSteerTarget& Target() const { return m_target; }
    const aiRaceLine&    RaceLine() const { return m_raceLine; }
    float                SpeedCap() const { return m_speedCap; }
    float                ThrottleScale() const { return m_throttleScale; }
    float                BurnoutStartTime() const { return m_burnoutStartTime; }
    bool                 InCorridor() const { return m_inCorridor != 0; }
    const Vector3&       CorridorPoint() const { return m_corridorPoint; }

    std::int32_t kind = kPlain;
    std::int8_t  hookman = -1;
    std::int32_t raceLineMode = kRaceLineOn;
    float        referenceDistance = 0.0f;
    float        throttleLimit = 1.0f;
    float        earlyStart = 0.0f;   // the opponent's early-start time
    RubberBand   rubberBand;

protected:
    // The steering target becomes a bare point to drive at, at full speed.
    void SteerAt(const Vector3& position, const Vector3& direction);

private:
    bool SetupRaceLine(const aiSteeringSphere* previous, const aiSteeringSphere* ahead, int aheadCount,
                       const aiBrainCar& car);
    void FollowSpheres(const aiBrainCar& car, float stateSpeed);
    void UpdateLights();
    bool PersonalityAt(const aiBrainCar& car, const aiBrainOther& other);

    aiBrainWorld  m_world;
    aiBrainOwner* m_owner;
    aiBrainCar    m_car;
    aiBrainFrame  m_frame;
    Matrix34      m_recoveryFrame;
    float         m_speedCap = kDefaultSpeedCap;
    float         m_throttleScale = 1.0f;
    std::uint8_t  m_inCorridor = 0;
    Vector3       m_corridorPoint{0.0f, 0.0f, 0.0f};

    aiSphereBuffer m_spheres;

    aiRaceLine    m_raceLine;
    aiSteerTarget m_target;
    aiSteerTarget m_previousTarget;

    std::uint8_t m_turboRequest = 0, m_nitroRequest = 0, m_burnout = 0, m_launch = 0;
    std::int8_t  m_fireRequest = 0;
    std::uint8_t m_lightFlags[2] = {0, 0};
    float        m_powerUpHold = 0.0f;
    std::uint8_t m_velocityCorrection = 0;
    float        m_correctionStrength = 2.0f;
    float        m_lightPhase = 0.0f;
    float        m_burnoutStartTime = -2.2f;

    aiState*                 m_current = nullptr;
    std::int32_t             m_savedState = kIdle;
    std::unique_ptr<aiState> m_states[kStateCount];

    std::int8_t  m_personality[kPersonalityBytes];
    std::int32_t m_activePersonality = kNoPersonality;
    float        m_personalityTimer = 0.0f;
    std::uint8_t m_hasPlayerPersonality = 0, m_hasOpponentPersonality = 0;
    std::int32_t m_personalityTarget = -1;
};

#pragma once
// aiOpponent: one computer-driven car of a race. It owns the car (built by the AI car factory),
// the controller that decides what to do (a brain), the route it drives, a stuck detector and its
// AI resource file. Once per frame it measures the car, lets the controller think, limits the
// target speed by the turn ahead (and the braking distance to it), gets the car out when it is
// stuck and copies the controller's wishes into the car's AI driver, which it steps.
//
// It is also the brain's owner: it moves the car for the brain, hands it the race's players and
// obstacles (and the players as the personality's rivals) and keeps the respawn point the drive
// states feed. As a racer of the race (the car is held by that base) it is an obstacle: each
// frame it drives, it enters itself in the level's obstacle grid. The shared AI values ("tune/ai",
// class "global", file "default") are loaded again by every opponent's Init.
//
// Bad input: tune values that are not finite or out of range fall back to their defaults with
// a report; a car that cannot be built leaves the opponent without a car (Init answers false)
// and every operation then does nothing; the AI resource file is named from the car table's name
// only when that is a plain file name. The race (network, router, shortcuts, players) is
// borrowed and must outlive the opponent. Main thread only; the per-frame update allocates
// nothing.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/car/StuckDetector.h"
#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/vlgame/world/obstacles/AuxiliaryFace.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/zel/src/parse/FileIO.h"

#include <memory>
#include <vector>

class aiObstacle;
class aiObstacleGrid;
class aiRaceLine;
class aiVehInput;
class vlCar;
class vlCarAIInfo;
class vlCarSim;
struct vlRaceOpponentDef;

// What an opponent reads of its race, borrowed; each may be none.
struct aiOpponentRace {
    aiRailNetwork*               network = nullptr;
    const aiRouter*              router = nullptr;
    std::vector<vlRaceShortcut>* shortcuts = nullptr;
    int                          raceType = 0;
    // The players' cars (for the brain's questions about players); players come first as obstacles.
    std::vector<aiBrainObstacle> players;
    // The opponents' cars as the frame began, in the manager's order; they follow the players
    // as obstacles (index players + opponent index).
    std::vector<aiBrainObstacle> opponents;
    // The flag or bomb race, refreshed each frame while battle is set.
    bool                         battle = false;
    aiBrainBattle                objective;
    // The city's obstacles the detour steers round, where the cars of the race enter
    // themselves each frame; none: nothing is ever in the way.
    aiObstacleGrid*              obstacles = nullptr;
};

// What the obstacle detour reads of the car in one frame. The path is the last steering curve:
// twelve points in world space (point 0 at the car) and twelve unit directions (direction 0 the
// steering direction). Pointers are borrowed for the call.
struct aiDetourFrame {
    Vector3               position{0.0f, 0.0f, 0.0f};
    Vector3               forward{0.0f, 0.0f, -1.0f};   // minus the third matrix row
    Vector3               heading{0.0f, 0.0f, -1.0f};   // unit, y = 0
    Vector3               velocity{0.0f, 0.0f, 0.0f};
    float                 speed = 0.0f;
    float                 halfWidth = 1.0f, halfLength = 2.5f;
    const Vector3*        pathPoints = nullptr;       // 12
    const Vector3*        pathDirections = nullptr;   // 12
    Vector3               steerTarget{0.0f, 0.0f, 0.0f};   // the brain's steering target position
    const aiRaceLine*     raceLine = nullptr;       // read while valid
    const aiObstacle*     self = nullptr;           // the car's own face, never in its way
    const aiObstacle*     target = nullptr;         // the obstacle the controller is after
    const aiObstacleGrid* grid = nullptr;
};

// The opponent is a racer: its car is what the rest of the AI and the traffic see in the
// obstacle grid (kind kOpponent), where each frame of its own puts it.
class aiOpponent : public vlRacer, public parFileIO, public aiBrainOwner {
public:
    // The shared values of the tune file.
    struct Globals {
        float        passingMargin = 0.3f;
        float        obstructionMargin = 0.4f;
        std::int32_t maxRecursion = 3;
        float        minTurnSpeed = 40.0f;    // mph
        float        maxTurnSpeed = 110.0f;   // mph
        float        maxLinearSpeed = 175.0f; // mph
    };
    static Globals& Shared();

    enum ControllerClass : std::int32_t { kClassPlain, kClassRacer, kClassFollow, kClassPolice, kClassFlag, kClassDetonation };
    static constexpr float kNoLimit = 133.112f;

    aiOpponent();
    ~aiOpponent() override;

    const char* GetDirectory() const override { return "tune/ai"; }
    const char* GetClassName() const override { return "global"; }
    void        AddFields(datParser& parser) override;
    // Values that are not finite, negative, or turn speeds out of order fall back to the
    // defaults with a report: every speed limit divides and takes roots of them.
    void        PostLoad() override;

    // Builds the car and the controller for a race-file entry; false when the car could not be
    // built (the opponent then stays inert).
    bool Init(int index, const char* carName, const vlRaceOpponentDef& entry, aiOpponentRace* race, bool resourcesOpened);
    // The full frame; raceClock is the race state's time, difficulty the global AI difficulty.
    void Update(float dt, float raceClock, float difficulty);
    // Before the start: the controller holds the car and may raise the burnout or launch request.
    void UpdateWaitingForStart(float dt, float raceClock);
    // Back to the start pose with a fresh controller (race restart, fallen through the world).
    void Reset() override;
    int  GetObstacleKind() const override { return kOpponent; }

    // The speed (m/s) the car may drive towards the steering direction d.
    float SpeedForDirection(const Vector3& d) const;
    float TurnSpeedFactor(float x) const;

    bool                 HasCar() const { return GetCar() != nullptr; }
    aiBrain*             Controller() const { return m_brain.get(); }
    aiVehInput*          Input() const;
    const aiSteerTarget& SteerTarget() const { return m_target; }
    const aiStuckDetector& Stuck() const { return m_stuck; }
    const Vector3&       Velocity() const { return m_velocity; }
    float                Speed() const { return m_speed; }
    const Vector3&       Heading() const { return m_heading; }
    Vector3              Position() const;
    int                  Index() const { return m_index; }
    int                  ControllerClassOf() const { return m_class; }
    float                EarlyStart() const { return m_earlyStart; }
    bool                 EnabledAtStart() const { return m_enabledAtStart != 0; }
    int                  TeleportTally() const { return m_teleportTally; }
    // What its name tag's colour tells: the controller is after another car, and the car drives
    // normally (the first of the stuck detector's modes) rather than getting itself out.
    bool                 HasTarget() const { return m_brain && m_brain->GetTarget() >= 0; }
    bool                 InFirstMode() const { return m_stuck.Current() == aiStuckDetector::kNone; }
    // How often the car was put back because it was really stuck.
    int                  ReallyStuckCount() const { return m_reallyStuckCount; }
    // A racer or follow car driving its route (the Race state) gets its own car out: when it
    // is really stuck, and when it crashed, once the wreck's timer has run out. The car leaves
    // such a wreck to it instead of standing it up where it lies.
    bool                 RecoversOwnWreck() const;
    // A wreck that the car repaired in the water: put back on its route as a stuck car is.
    void                 ResetInWater();
    bool                 AiResourcesOpen() const { return m_aiResources.IsLoaded(); }
    // A car the police no longer pursue nor count: crashed, waiting or finished.
    static bool          OutOfAction(const vlCarSim& sim);

    std::uint8_t resetRequested = 0;
    // Set by the manager from the race's record of this opponent.
    std::uint8_t raceFinished = 0;
    // Whether a car that left the road beyond its edge steers back inside it.
    std::uint8_t roadEdgeRecovery = 1;

    // aiBrainOwner
    Matrix34 CarMatrix() const override;
    void     PlaceCar(const Matrix34& pose, const Vector3& velocity) override;
    void     SetCarVelocity(const Vector3& velocity) override;
    void     SetRespawn(const Vector3& position, const Vector3& vector) override;
    bool     GroundHeight(float x, float z, float& height) override;
    bool     PlayerWithin(const Vector3& point, float distance) const override;
    bool     Obstacle(int index, aiBrainObstacle& out) const override;
    int      NearbyObstacles(const aiBrainObstacle*& list) const override;
    int      Rivals(const aiBrainOther*& list) const override;
    // A police car's events about a player go to the race speech's police lines.
    void     OnPoliceEvent(PoliceEvent event) override;
    // The career's hookman and the ride's speech and music, and the player's abilities.
    void     OnFollowEvent(FollowEvent event, int player) override;
    void     SetCompetitor(bool competitor) override;
    int      PlayerCount() const override;
    int      ObstacleCount() const override;
    // The car's own reset (damage, simulation state) and a fresh stuck detector.
    void     ResetCar() override;
    bool     CarOutOfAction() const override;
    const aiBrainBattle* Battle() const override;
    int      Team() const override { return team; }
    // A probe of the physics level that passes through the car's own body.
    bool     Probe(const Vector3& from, const Vector3& to, int mask, float& fraction, Vector3& normal) override;
    bool     CarStuck() const override { return m_stuck.Current() != aiStuckDetector::kNone; }
    void     SetCarLights(std::uint16_t bits, bool on) override;
    // The model's siren lights and the siren's sound together.
    void     SetSiren(bool on) override;
    // Taken at the end of the frame's think: the car goes back to its start.
    void     RequestReset() override;

    // The obstacle detour. GatherObstacles lists the obstacles the car reaches within 2 s (at
    // most 10, nearest first) and the shorter list of those blocking its way; a crossing truck
    // with a trailer stands in it as two boxes. PlanDetour searches the chain of corners round
    // the blocking ones that turns the car least and leaves a clear line to the steering target,
    // and moves the look point and direction to its first corner; false (both untouched) when
    // nothing blocks or no chain is clear. The lists point into the grid for this frame only;
    // the drive states read copies (NearbyObstacles). Nothing allocates.
    static constexpr int kMaxGathered = 24;
    static constexpr int kMaxNearby = 10;
    void GatherObstacles(const aiDetourFrame& frame);
    bool PlanDetour(const aiDetourFrame& frame, Vector3& lookPoint, Vector3& lookDirection);
    int               NearbyCount() const { return m_nearbyCount; }
    int               BlockingCount() const { return m_blockingCount; }
    const aiObstacle* Blocking(int i) const { return m_blocking[i]; }
    bool              TruckSplitUsed() const { return m_truckSplit != 0; }
    // Signed ground distance of p from the path (plus on the left of its direction).
    static float SignedPathDistance(const aiDetourFrame& frame, const Vector3& p);
    // The path point nearest p (three dimensions), the lowest index on ties.
    static int   NearestPathPoint(const aiDetourFrame& frame, const Vector3& p);
    // PlanDetour's steps, open to checks of its search: the corners of every blocking obstacle
    // (its first step); the corner a chain aims at and the one it leaves from on one side of
    // obstacle i; a chain's first leg round obstacle i (false when no chain starts there; p and q
    // as the corners, possibly moved onto the path, cost the race line's); and whether a leg from
    // `from` to `to` passes every blocking obstacle at the radius.
    void PrepareDetourCorners(const aiDetourFrame& frame);
    void DetourCorners(int i, bool minus, Vector3& aimed, Vector3& leaving) const;
    bool FirstDetourLeg(const aiDetourFrame& frame, int i, bool minus, Vector3& p, Vector3& q, float& cost) const;
    bool DetourLegClear(const aiDetourFrame& frame, const Vector3& from, const Vector3& to, float radius) const
    {
        return FirstBlocking(frame, from, to, radius, -1) < 0;
    }

private:
    void OpenAiResources(const char* carName, bool resourcesOpened);
    void MakeController(const vlRaceOpponentDef& entry);
    void CopyRaceValues(const vlRaceOpponentDef& entry);
    // The computer driver's grip: the normal grip scale and each wheel's tyre grip from the
    // car's AI handling values.
    static void GripWheels(vlCarSim& sim, const vlCarAIInfo& info);
    aiBrainCar View() const;
    void Think(const aiBrainCar& car, const aiBrainFrame& frame);
    void LimitSpeed();
    // Off the road beyond an edge and away from every rail: the target moves back onto the road.
    void RecoverFromRoadEdge();
    void RecoveryDriving(float dt);
    // A really stuck car, or a wreck (repaired first), is reset and placed where its route
    // last passed an intersection (the start before that), with its nitro topped up and a
    // fresh drive.
    void PutBackOnRoute(bool wreck);
    void ApplyControls();
    void StepDriver(float dt);
    void Measure(float dt);
    // The players as the personality sees them this frame.
    void SeeRivals();
    aiDetourFrame DetourFrame() const;
    // A crossing ambient truck with a trailer: places the two auxiliary faces; false otherwise.
    bool SplitTruck(const aiObstacle& obstacle, const Vector3& direction);
    // The first blocking entry other than skip whose sweep along from..to hits; -1 for none.
    int  FirstBlocking(const aiDetourFrame& frame, const Vector3& from, const Vector3& to, float radius, int skip) const;
    void SearchDetour(const aiDetourFrame& frame, const Vector3& from, const Vector3& previousDirection, int index,
                      const Vector3& first, const Vector3& leaving, bool minusSide, float cost);

    aiOpponentRace*          m_race = nullptr;
    std::unique_ptr<aiBrain> m_brain;
    aiPathGraph              m_route;
    aiPathGraph              m_leadIn;   // a follow car's way to its ride's start
    aiBrainWorld             m_world;
    const vlRaceOpponentDef* m_entry = nullptr;
    aiStuckDetector          m_stuck;
    vlResourceBlock          m_aiResources;
    aiSteerTarget            m_target;
    Vector3                  m_velocity{0.0f, 0.0f, 0.0f};
    Vector3                  m_lastPosition{0.0f, 0.0f, 0.0f};
    float                    m_speed = 0.0f;
    Vector3                  m_heading{0.0f, 0.0f, 0.0f};
    Vector3                  m_respawn{0.0f, 0.0f, 0.0f};
    std::uint8_t             m_haveRespawn = 0;
    float                    m_initialSpeed = 0.0f;
    float                    m_earlyStart = 0.0f;
    std::int32_t             m_class = kClassPlain;
    int                      m_index = 0;
    std::uint8_t             m_enabledAtStart = 1;
    int                      m_lastTeleportCount = 0;
    int                      m_teleportTally = 0;
    int                      m_reallyStuckCount = 0;
    float                    m_halfWidth = 1.0f, m_halfLength = 2.5f;
    Vector3                  m_curvePoints[12];
    Vector3                  m_curveTangents[12];

    int                      m_nearbyCount = 0;
    const aiObstacle*        m_nearby[kMaxGathered] = {};
    float                    m_nearbyHit[kMaxGathered] = {};
    aiBrainObstacle          m_nearbyView[kMaxNearby];
    static constexpr int     kMaxRivals = 8;
    aiBrainOther             m_rivals[kMaxRivals];
    int                      m_rivalCount = 0;
    int                      m_blockingCount = 0;
    const aiObstacle*        m_blocking[kMaxNearby] = {};
    float                    m_blockingHit[kMaxNearby] = {};
    std::uint8_t             m_truckSplit = 0;
    aiAuxiliaryFace          m_faces[2];
    // PlanDetour's working storage, rebuilt by every call.
    struct DetourSearch {
        Vector3      a[kMaxNearby], b[kMaxNearby], c[kMaxNearby], d[kMaxNearby];
        std::uint8_t pairs[kMaxNearby][kMaxNearby];
        int          depth = 0;
        float        bestCost = 0.0f;
        Vector3      bestFirst{0.0f, 0.0f, 0.0f};
        Vector3      candidate{0.0f, 0.0f, 0.0f};
    };
    DetourSearch             m_search;
    float                    m_raceClock = 0.0f;
};

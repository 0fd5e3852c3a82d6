#pragma once
// aiOpponent: one computer-driven car of a race. It owns the car (built by the AI car factory),
// the controller that decides what to do (a brain), the route it drives, a stuck detector and its
// AI resource file. Once per frame it measures the car, lets the controller think, limits the
// target speed by the turn ahead (and the braking distance to it), gets the car out when it is
// stuck and copies the controller's wishes into the car's AI driver, which it steps.
//
// It is also the brain's owner: it moves the car for the brain, hands it the race's players and
// obstacles and keeps the respawn point the drive states feed. The shared AI values ("tune/ai",
// class "global", file "default") are loaded again by every opponent's Init.
//
// Bad input: tune values that are not finite or out of range fall back to their defaults with
// a report; a car that cannot be built leaves the opponent without a car (Init answers false)
// and every operation then does nothing; the AI resource file is named from the car table's name
// only when that is a plain file name. The race (network, router, shortcuts, players) is
// borrowed and must outlive the opponent. Main thread only; the per-frame update allocates
// nothing.

#include "racing/vlai/Brain.h"
#include "racing/vlai/PathGraph.h"
#include "racing/vlai/StuckDetector.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/zel/src/parse/FileIO.h"

#include <memory>
#include <vector>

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
};

class aiOpponent : public parFileIO, public aiBrainOwner {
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

    enum ControllerClass : std::int32_t { kClassPlain, kClassRacer, kClassPolice = 3, kClassFlag, kClassDetonation };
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
    void Reset();

    // The speed (m/s) the car may drive towards the steering direction d.
    float SpeedForDirection(const Vector3& d) const;
    float TurnSpeedFactor(float x) const;

    bool                 HasCar() const { return m_car != nullptr; }
    vlCar*               GetCar() const { return m_car.get(); }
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
    // How often the car was put back because it was really stuck.
    int                  ReallyStuckCount() const { return m_reallyStuckCount; }
    bool                 AiResourcesOpen() const { return m_aiResources.IsLoaded(); }

    std::int32_t team = 1;
    std::uint8_t resetRequested = 0;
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
    // A police car's warning or detain of a player goes to the race speech's police lines.
    void     OnPoliceEvent(PoliceEvent event) override;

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
    void ApplyControls();
    void StepDriver(float dt);
    void Measure(float dt);
    void StartDriving();

    aiOpponentRace*          m_race = nullptr;
    std::unique_ptr<vlCar>   m_car;
    std::unique_ptr<aiBrain> m_brain;
    aiPathGraph              m_route;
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
    float                    m_raceClock = 0.0f;
};

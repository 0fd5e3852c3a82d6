#pragma once
// The battle controllers: aiFlagController drives every AI car of a capture-the-flag race,
// aiBombController every AI car of a detonation race. Each frame (PreThink) they choose an
// objective: fetch the object from its spawn point, carry it to the delivery point, hunt the
// enemy carrier or guard their own team's carrier against the nearest free enemy player. The
// objective becomes a target (another car, or the controller's goal beacon standing for a bare
// point) that the Chase state drives to and the Attack state takes on within 50 m. Where more
// than two rivals of the same kind already close in on the carrier, or no enemy needs guarding
// against, the car takes the first free node on the road route from the spawn to the delivery
// point instead. A stealthed car is aimed at where it was, refreshed every 2 s. After the think
// the escape (UpdateEscape) steers off a freeway towards a street, round a target above the car
// or out of a stuck place towards the most open of 13 directions.
//
// They read the race through their owner (Battle; none: nothing to do, the car keeps its
// state) and the other cars by obstacle index. Rivals are counted among the controllers of the
// caller's own kind, so that bomb carriers see bomb hunters too. Every division is guarded: a
// target straight above the car or a zero-length direction changes nothing. Main thread only;
// nothing allocates after construction.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/controllers/GoalBeacon.h"

struct aiRoad;

class aiBattleController : public aiBrain {
public:
    static constexpr float kAttackDistance2 = 2500.0f;     // 50 m
    static constexpr float kCompetitorDistance2 = 10000.0f;   // 100 m
    static constexpr float kStealthRefresh = 2.0f;
    static constexpr int   kProbes = 13;
    static constexpr float kProbeLength = 150.0f;
    static constexpr int   kProbeMask = 31;

    void PostInit() override { Reset(); }
    void Reset() override;
    int  GetTarget() const override { return m_beaconTarget ? -1 : m_target; }
    bool TargetObstacle(aiBrainObstacle& out) const override;
    // The objective choice, then the personality dispatch (which, without personality bytes,
    // only clears the burnout request).
    void PreThink(const aiBrainCar& car, const aiBrainFrame& frame) override;
    void UpdateEscape() override;

    // The controllers of my kind that aim exactly at the point from within 100 m and nearer to
    // it than I am.
    int     CountCompetitorsAt(const Vector3& point) const;
    // The first node of the road route from the spawn to the delivery point that no rival aims
    // at; the delivery point when there is no route or every node is taken.
    Vector3 FindSafeApproach() const;

    bool                HasTarget() const { return m_beaconTarget || m_target >= 0; }
    bool                AimsAtBeacon() const { return m_beaconTarget; }
    const aiGoalBeacon& Beacon() const { return m_beacon; }
    float               EscapeTimer() const { return m_escapeTimer; }
    const Vector3&      EscapeGoal() const { return m_escapeGoal; }

protected:
    aiBattleController(int kind, int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner);

    // Steps of the objective that differ by kind: carrying the object (false: nothing changes
    // this frame), fetching it from home, and a target within attack distance.
    virtual bool Carry() = 0;
    virtual void Fetch() {}
    virtual void Close(const aiBrainCar& car, const Vector3& toTarget);
    virtual void ClearMode() {}

    void AimAtGoal(const Vector3& goal);

private:
    void ChooseObjective(const aiBrainCar& car, const aiBrainFrame& frame, const aiBrainBattle& battle);
    // Steps 4 to 6 of the choice: the car to go after, or the beacon; -1 when it went to the beacon.
    int  Escort(const aiBrainBattle& battle, const aiBrainObstacle& carrier);
    void HideFromStealth(const aiBrainObstacle& chosen, float dt);
    // The escape from a freeway: towards the last street joining the nearest road.
    void LeaveFreeway(const aiRoad& freeway, const Vector3& me);
    // Whether an escape starts or goes on this frame.
    bool Escaping(const Vector3& me);
    // The most open of the probe directions round me (in target-above mode a ramp scores more).
    Vector3 OpenDirection(const Vector3& me);
    void    SteerToEscapeGoal(const Vector3& me);

    aiGoalBeacon m_beacon;
    Vector3      m_position{0.0f, 0.0f, 0.0f};   // the car's, as the objective is chosen
    int          m_target = -1;
    bool         m_beaconTarget = false;
    float        m_stealthTimer = 0.0f;
    float        m_escapeTimer = -1.0f;
    Vector3      m_escapeGoal{0.0f, 0.0f, 0.0f};
    std::uint8_t m_targetAbove = 0, m_freeway = 0;
};

class aiFlagController final : public aiBattleController {
public:
    aiFlagController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner);

private:
    bool Carry() override;
};

class aiBombController final : public aiBattleController {
public:
    enum Mode : std::int32_t { kNoMode, kNear, kFetching, kCarrying };
    static constexpr float kNitroAngle = 0.1f;

    aiBombController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner);

    int Mode() const { return m_mode; }

private:
    bool Carry() override;
    void Fetch() override { m_mode = kFetching; }
    void Close(const aiBrainCar& car, const Vector3& toTarget) override;
    void ClearMode() override { m_mode = kNoMode; }

    std::int32_t m_mode = kNoMode;
};

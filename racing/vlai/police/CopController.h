#pragma once
// aiCopController: the controller of a police car. Each frame it looks round the car for
// suspects (the players, and the other opponents unless it attacks players only), judges their
// offence with the police's shared table (aiCopMgr), and runs its pursuit: far or close pursuit
// in the Chase state, an attack (ram, nudge, block or alongside, as its behaviour bytes allow) inside
// the attack distance, backup after 5 s on a target, and giving up when the target is lost,
// in stealth or out of reach. A free patrol car that every player left 500 m behind asks its
// owner to put it back at its start, unless it may respawn: then it reappears on a rail more
// than 300 m from a player, ahead of it, and chases it at 120 mph. While pursuing it flashes
// its light bar and sounds the siren.
//
// The controller registers itself with the police tables when built and leaves them when
// destroyed. Suspects are obstacles by index (the players first), looked up each frame through
// the owner, so a car that goes away is simply no longer found and ends the pursuit. A frame of
// time 0 changes no clock, and a target at distance 0 is inside every radius, so nothing
// divides. Random choices come from the shared generator (coreRand). Main thread only;
// nothing allocates per frame.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/controllers/LookPoint.h"

#include <cstdint>

struct aiOffenceRecord;

// The race file's police behaviour for one car.
struct aiCopBehaviour {
    std::uint8_t respawn = 0;             // "RespawnCop"
    std::uint8_t attackPlayersOnly = 0;   // "AttackPlayersOnly"
    std::uint8_t alongside = 0, block = 0, nudge = 0, ram = 0;
};

class aiCopController : public aiBrain {
public:
    enum PoliceStateIndex : std::int32_t {
        kInactive, kParked, kPatrolling, kPatrollingRoute, kFarPursuit, kRespawnPursuit, kClosePursuit, kAttacking,
        kToRouteStart, kPreRacePath
    };
    // The car's light flags the light bar alternates, and its two flashers.
    static constexpr std::uint16_t kBarLeft = 1, kBarRight = 2, kFlashLeft = 0x400, kFlashRight = 0x800;
    static constexpr int kMaxCandidates = 8;

    explicit aiCopController(int raceLineMode = kRaceLineOn, const aiBrainWorld& world = {}, aiBrainOwner* owner = nullptr,
                             const aiCopBehaviour& behaviour = {}, float initialSpeed = 0.0f, bool enabledAtStart = true);
    ~aiCopController() override;

    void    PostInit() override;
    void    Reset() override;
    void    UpdateWaitingForStart(const aiBrainCar& car, const aiBrainFrame& frame) override;
    bool    GetRoutePoint(Vector3& point) override;
    // The suspect while pursuing or attacking (states 4 to 7), else none.
    int     GetTarget() const override;
    // The pursuit: the scan, then the state machine.
    void    PreThink(const aiBrainCar& car, const aiBrainFrame& frame) override;
    // The light bar and the siren; no velocity correction.
    Vector3 PostUpdate(const aiBrainCar& car, float dt) override;

    // Ends the pre-race path: the car waits, idle.
    void Park();
    // What the race's opponent triggers do to a police car. StartRoute drives the car's route
    // (state 8; the patrol route follows once it is done), or, without a route, chases (state 6);
    // GoPatrolRoute goes back on the patrol route (state 3); Deactivate idles it (state 0).
    void StartRoute();
    void GoPatrolRoute();
    void Deactivate();

    // Whether the car may join a pursuit of the record's suspect: not parked, within 1000 m.
    virtual bool CanBackUp(const aiOffenceRecord& record) const;
    // Takes the record's suspect when its offence is higher than the one pursued; false when
    // attacking, out of action or the offence is not higher.
    virtual bool OfferTarget(const aiOffenceRecord& record);
    // Brings other cars into the pursuit when the police know the suspect's offence.
    void CallBackup();
    // Moves the look point, fills the candidates it sees and takes the worst offender as the
    // target.
    void Scan(const aiBrainCar& car, float dt);
    // With respawn allowed: puts the car on a rail ahead of a player more than 300 m away
    // (outside the immune areas), at 120 mph in respawn pursuit of that player; false when
    // no rail qualifies.
    bool TryRespawn();

    virtual int  PoliceState() const { return m_policeState; }
    // A car whose simulation is out of action counts in no pursuit.
    virtual bool CarDisabled() const;

    int            Suspect() const { return m_target; }
    int            Offence() const { return m_offence; }
    float          TimeOnTarget() const { return m_timeOnTarget; }
    int            CandidateCount() const { return m_candidateCount; }
    const aiLookPoint& LookPoint() const { return m_look; }

    // (1 + 0.0044704727 × max(v, 71.5264)) × 20: the attack begins inside it.
    static float AttackDistance(float targetSpeed);
    // The Attack state's argument: n cars attack the target before this one; k is the
    // behaviour (1 alongside, 2 block, 3 nudge, 4 ram).
    static int AttackFlags(int n, bool targetIsOpponent, int k);
    // A behaviour among those set, chosen by a draw when more than one is set; 4 (ram) when none.
    int ChooseBehaviour() const;

private:
    struct Candidate {
        int          suspect = -1;
        std::uint8_t isPlayer = 0;
    };
    // The respawn's search over the roads round a player: the cheapest rail so far.
    struct SpawnSearch {
        Vector3       player{0.0f, 0.0f, 0.0f};
        Vector3       heading{0.0f, 0.0f, -1.0f};   // the player's ground forward, unit
        float         minAlignment = -1.0f;         // below 0: any direction
        float         bestScore = 500.0f;
        int           budget = 100;                 // rails still to look at
        std::uint16_t bestRail = 0xFFFF;
    };

    // False in the states that do not scan.
    bool MoveLookPoint(const aiBrainCar& car, float dt);
    int  OffenceOf(const aiBrainObstacle& suspect, bool isPlayer) const;
    void Pursue(const aiBrainCar& car);
    // The neighbours of the road within the player's cone, their rails scored by the rail way
    // to the player over the alignment, then their neighbours while depth is left.
    void FindSpawnRail(int depth, std::uint16_t road, SpawnSearch& search) const;
    void StartAttack();
    // Enters the Attack state with the argument, also when attacking with another one.
    void Attack(int flags);
    void GiveUp();
    void SayForPlayer(aiBrainOwner::PoliceEvent event) const;
    bool TargetIsPlayer() const;
    void ClearLookTimers();
    void SetLights(std::uint16_t bits, bool on) const;

    std::int32_t   m_policeState = kInactive;
    aiCopBehaviour m_behaviour;
    std::int32_t   m_behaviourCount = 0;
    Candidate      m_candidates[kMaxCandidates];
    std::int32_t   m_candidateCount = 0;
    std::int32_t   m_target = -1;
    std::int32_t   m_offence = 0;
    float          m_timeOnTarget = 0.0f;
    aiLookPoint    m_look;
    std::int32_t   m_lightClock = 0;
    float          m_initialSpeed;
    std::uint8_t   m_enabledAtStart;
};

#pragma once
// aiFollowController: a hookman's car that waits in the city until a player comes up to it and
// signals (sounds the horn within 50 m on the ground and 5 m in height), then leads the player
// along its ride route. While waiting the car stands still; a police car inside its look
// point's reach in the last 5 s keeps the ride from starting, and then no follow car answers a
// signal until the next reset (one waiting flag shared by all follow cars). Once riding, a
// player more than 200 m away for 5 s loses the ride; the ride is over when the route is.
// Each frame it tells its car whether it competes for places: always once engaged, while
// waiting only as long as no follow car has taken a signal.
//
// The race file gives the ride route and may give a lead-in route before it: then the signal
// sends the car along the lead-in (driving to the start) and the ride begins where the lead-in
// ends. A car told to wait for its start (start reached) holds its position outside the ride.
// The lead-in route is borrowed from the opponent. Main thread only; nothing allocates after
// construction.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/controllers/LookPoint.h"

class aiFollowController : public aiBrain {
public:
    enum RideState : std::int32_t { kWaiting, kToStart, kRiding, kFinished };
    static constexpr float kLoseDistance2 = 40000.0f;   // 200 m
    static constexpr float kLoseTime = 5.0f;
    static constexpr float kPoliceTime = 5.0f;
    static constexpr float kSignalRange = 50.0f, kSignalHeight = 5.0f;

    // The world's route is the ride; `leadIn` may be none.
    aiFollowController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner, float initialSpeed,
                       aiPathGraph* leadIn = nullptr);

    void PostInit() override;
    void Reset() override;
    void Think(const aiBrainCar& car, const aiBrainFrame& frame) override;
    void UpdateWaitingForStart(const aiBrainCar& car, const aiBrainFrame& frame) override;
    bool GetRoutePoint(Vector3& point) override;
    bool IsFinished() const override { return m_ride == kFinished; }
    // The ride: the police watch, the player's signal, then keeping up with the player.
    void PreThink(const aiBrainCar& car, const aiBrainFrame& frame) override;

    bool IsWaiting() const { return m_ride == kWaiting; }
    bool IsEngaged() const { return m_ride != kWaiting; }
    bool IsFallingBehind() const { return IsEngaged() && m_loseTimer < kLoseTime; }
    bool IsCompetitor() const { return s_waiting != 0 || m_ride != kWaiting; }
    bool Lost() const { return m_lost != 0; }
    int  Ride() const { return m_ride; }
    int  FollowedPlayer() const { return m_followed; }
    float PoliceTimer() const { return m_policeTimer; }
    const aiLookPoint& Look() const { return m_look; }
    static bool Waiting() { return s_waiting != 0; }

    std::uint8_t startReached = 0;   // set by the race when it gives the ride's start itself

private:
    void WatchForPolice(const aiBrainCar& car, float dt);
    void AnswerSignal(const aiBrainCar& car);
    void KeepUp(const aiBrainCar& car, float dt);
    void StartRide();
    // The Race state along `route` (rewound) from its start.
    void DriveRoute(aiPathGraph* route);

    float        m_initialSpeed;
    aiPathGraph* m_leadIn;
    float        m_loseTimer = 0.0f;
    int          m_followed = -1;   // the player's obstacle index
    std::int32_t m_ride = kWaiting;
    std::uint8_t m_lost = 0;
    aiLookPoint  m_look;
    float        m_policeTimer = 0.0f;

    static std::uint8_t s_waiting;
};

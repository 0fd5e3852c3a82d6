#pragma once
// vlMovieDirector: directs a player's replay like a television crew. From its shuffled deck of
// shot kinds (vlReplayViewChoice) it picks dollies along the road, cameras ahead of the car,
// ellipsoids over the road, the car's point of view and cameras that follow the car; checks that
// each shot sees the car and stands clear of geometry; keeps it for a window of time and changes
// it when it becomes poor; now and then circles the frozen scene with a special revolving camera
// (pausing the game meanwhile); and near the end films the place where the car crossed the
// finish in the live race. Its camera man (vlCameraMan) carries each shot out. The left arrow
// asks for the next shot.
//
// Every draw comes from the directors' own generator (Random), which replay playback seeds, so
// the replayed game's generator sees no draw of theirs and a replay filmed twice gives the same
// shots. A placement that cannot be made (a car off every road, a rail of no length, no room
// for a sphere) skips that kind; when every kind fails the previous shot stays on screen.
//
// One per player camera set, owned by the replay camera controller (vlReplayCam). The car and
// the view are the player's, borrowed. The roads are the city's, looked up each time, unless a
// caller that owns a network for the director's whole life gives its own (SetRoads). Main
// thread only; nothing allocates per frame.

#include <cstdint>

#include "racing/vleffects/Random.h"
#include "racing/vlrace/cameras/replay/CameraMan.h"
#include "racing/vlrace/cameras/replay/ReplayViewChoice.h"
#include "racing/vlrace/race/RaceBase.h"

class aiRailNetwork;
class aiRouter;
class camViewCS;
class vlCar;

struct vlDirectorTiming {
    float        tooCloseDistance2 = 9.0f;
    float        minShotTime = 3.3f;
    float        maxShotTime = 7.0f;
    float        finishLeadTime = 2.5f;
    float        shortFinishLeadTime = 2.0f;
    float        lostSightLimit = 0.13f;
    float        lostSightTimer = 0.0f;
    float        shotTimer = 0.0f;
    std::uint8_t carVisible = 1;
    float        sideDistance = 60.0f;
    float        aheadDistance = 200.0f;
};

struct vlFinishPoint {
    vlFinishPoint();

    vlRaceCheckpointData checkpoint;
    float                finishTime = 0.0f;
    Matrix34             finishMatrix;
    Matrix34             latestMatrix;
};

// The follow-the-car shots' camera and look offsets in the car's heading frame, by offset type.
struct vlFollowOffsets {
    static constexpr int kTypes = 6;
    static const Vector3 camera[kTypes];
    static const Vector3 look[kTypes];
};

class vlMovieDirector {
public:
    static constexpr std::uint16_t kNoRoad = 0xFFFF;
    static constexpr float         kMinSpeed = 1.38f;
    static constexpr float         kSpecialStep = 1.0f / 30.0f;

    vlMovieDirector();
    virtual ~vlMovieDirector() = default;
    vlMovieDirector(const vlMovieDirector&) = delete;
    vlMovieDirector& operator=(const vlMovieDirector&) = delete;

    // The directors' own generator; replay playback seeds it.
    static vlRandom& Random();
    static float&    SpecialCountdown();
    // The state all directors share as the program starts it: none created yet, no special
    // camera shown yet, no countdown, their generator at its first state. For a process that
    // starts the game more than once.
    static void      ResetSharedState();

    void Init(int playerIndex, vlCar* car, camViewCS* view);
    // A caller-owned road network and router (null: the city's).
    void SetRoads(const aiRailNetwork* network, const aiRouter* router);

    void OnRaceReset();
    void TrackFinishPoint();
    void Play(float frameTime);
    void PausedStep();

    void Step(float step);
    void Update();
    void ApplyCamera(float step);
    void ApplyChoice();
    bool CreateViewer();
    void ChooseTimes();
    bool ShouldChange(bool& tooClose);
    bool TooClose(bool excludeCar);
    bool CanSee(const Vector3& position);
    bool IsFinishTime() const;
    bool SpecialOutOfTime() const;
    bool StartSpecial();
    void PauseGame();
    void ResumeGame();
    void CreateFinishCamera();
    bool SetFollowTarget(int offsetType);

    // Placement queries: each answers false (and changes nothing on screen) when it cannot place.
    bool ChooseDolly(std::uint16_t road, vlCamDolly& dolly);
    bool FormRoadDolly(std::uint16_t road, vlCamDolly& dolly);
    bool FormIntersectionDolly(std::uint16_t road, vlCamDolly& dolly);
    bool FormSegmentDolly(std::uint16_t road, vlCamDolly& dolly);
    bool FormSideDolly(const Vector3& side, vlCamDolly& dolly);
    bool ValidateDollyParam(vlCamDolly& dolly, const Vector3& carPosition);
    bool FormProbedCameraPosition(std::uint16_t road, Vector3& position, const Vector3& carPosition);
    bool FormEllipsoid(std::uint16_t road, vlCamEllipsoid& ellipsoid);
    bool FormRoadEllipsoidCamera(std::uint16_t road, vlCamEllipsoid& ellipsoid);
    bool FormFreeEllipsoid(vlCamEllipsoid& ellipsoid);
    bool FindLargestSphere(Vector3& centre, float& radius);
    // The road whose lane is nearest the car within 5 m, kNoRoad for none.
    std::uint16_t NearestRoad() const;

    vlCameraMan&            CameraMan() { return m_cameraMan; }
    vlCameraShot&           Shot() { return m_shot; }
    vlDirectorTiming&       Timing() { return m_timing; }
    vlReplayViewChoice&     Choice() { return m_choice; }
    const vlFinishPoint&    Finish() const { return m_finish; }
    int                     ShotsChosen() const { return m_shotsChosen; }
    int                     SpecialsAllowed() const { return m_specialsAllowed; }
    bool                    SpecialActive() const { return m_specialActive != 0; }
    bool                    InFinishMode() const { return m_finishMode != 0; }
    bool                    FinishRecorded() const { return m_finishRecorded != 0; }
    bool                    PausedByDirector() const { return m_pausedByDirector != 0; }
    std::uint16_t           CurrentRoad() const { return m_nearestRoad; }
    void                    RequestSkip() { m_skipRequested = 1; }

private:
    const aiRailNetwork* Network() const;
    const aiRouter*      Router() const;
    const Vector3&       CarPosition() const;
    const Matrix34&      CarBody() const;
    float                CarSpeed() const;
    bool                 OnTwoWheels() const;
    bool                 InWater() const;
    float                Draw01();
    // The height of a road's lanes (the mean of its first lane's end nodes); false without one.
    bool                 RoadSegment(std::uint16_t road, Vector3& start, Vector3& end) const;

    std::int32_t       m_specialsAllowed = -1;
    std::int32_t       m_specialsShown = 0;
    std::uint32_t      m_playerIndex = 0;
    std::uint32_t      m_shotsChosen = 0;
    std::uint16_t      m_nearestRoad = kNoRoad;
    std::uint8_t       m_finishMode = 0;
    std::uint8_t       m_finishRecorded = 0;
    std::uint8_t       m_specialActive = 0;
    std::uint8_t       m_pausedByDirector = 0;
    std::uint8_t       m_directorPauseSeen = 0;
    std::int32_t       m_skipRequested = 0;
    vlCar*             m_car = nullptr;    // borrowed
    camViewCS*         m_view = nullptr;   // borrowed
    vlCameraMan        m_cameraMan;
    vlCameraShot       m_shot;
    vlDirectorTiming   m_timing;
    std::int32_t       m_followOffsetType = 0;
    std::uint8_t       m_revolveDirection = 0;
    vlFinishPoint      m_finish;
    vlReplayViewChoice m_choice;
    float              m_frameTime = 0.0f;
    const aiRailNetwork* m_network = nullptr;   // borrowed from SetRoads' caller
    const aiRouter*      m_router = nullptr;    // borrowed from SetRoads' caller
};

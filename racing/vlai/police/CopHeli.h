#pragma once
// aiCopHeli: a police helicopter. It has no physics: it flies a point above a moving target
// point, along its node path from the race file (at each node's speed and height), along the
// rails of the road network once the path ends, or above a player it has spotted, on an orbit
// between 10 and 30 m round the target (or a ring a metre wide round the edge of a
// respawn-immune area it or its target is over), 40 m above it, at 5 to 89.408 m/s. Its searchlight sweeps
// round the target; a player whose car comes under the light (within 5 m of the light's height)
// is tracked and the police are called once for the track; a player more than 20 m from the
// light's aim is lost and the rails take over again.
//
// The police tables (aiCopMgr) run each registered helicopter once a frame (Frame) and reset it
// at a race restart; a flying helicopter shows its body and its searchlight in each player's
// view (DrawBody and DrawSearchlight, through the police tables), and plays its
// rotor (aiCopHeliLooks); an inactive one is neither seen nor heard. A frame of time 0 keeps
// every value of the last, and a target straight below keeps the flight's last offset, so no
// NaN reaches the searchlight.
// The world (network, router, players) is borrowed from the race. Main thread only; nothing
// allocates per frame.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/police/CopHeliLooks.h"
#include "racing/vlai/police/HeliPath.h"

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <vector>

class aiRailNetwork;
class aiRouter;
struct vlRaceHelicopterDef;

// What a helicopter flies over and looks for, borrowed from the race; each may be none.
struct aiCopHeliWorld {
    const aiRailNetwork*                network = nullptr;
    const aiRouter*                     router = nullptr;
    const std::vector<aiBrainObstacle>* players = nullptr;   // by player index
};

class aiCopHeli {
public:
    enum Mode : std::int32_t { kPath = 0, kRails = 1 };
    static constexpr float kCruiseHeight = 40.0f;
    static constexpr float kInnerOrbit = 10.0f, kOuterOrbit = 30.0f;
    static constexpr float kMinSpeed = 5.0f, kMaxSpeed = 89.408f;
    static constexpr int   kNoTrack = -1;

    explicit aiCopHeli(const aiCopHeliWorld& world = {});
    // Leaves the police tables.
    virtual ~aiCopHeli();
    aiCopHeli(const aiCopHeli&) = delete;
    aiCopHeli& operator=(const aiCopHeli&) = delete;

    // One frame of dt seconds: search, then fly (an inactive helicopter does neither).
    virtual void Frame(float dt);
    // Back at its start, searching, active.
    virtual void Reset();
    void SetPosition(const Vector3& p);
    void SetMode(int mode);
    void SetActive() { m_active = 1; }
    // The race's helicopter: its path (Reset puts the helicopter at its first node and flies
    // it), else its position; one that starts inactive waits for SetActive.
    void Load(const vlRaceHelicopterDef& def);
    // The body in the current view, when active.
    void DrawBody();
    // The beam and the spot in the current view, when active.
    void DrawSearchlight();
    // The body, beam and rotor as the last frame left them.
    const aiCopHeliLooks& Looks() const { return m_looks; }

    // The search: spots a player under the light, calls the police for a new track.
    void Search();
    // The flight: target, position, aim.
    void Update(float dt);

    bool           Active() const { return m_active != 0; }
    int            Mode() const { return m_mode; }
    const Vector3& Position() const { return m_position; }
    const Vector3& Direction() const { return m_direction; }
    float          Speed() const { return m_speed; }
    const Vector3& Target() const { return m_target; }
    const Vector3& AimPoint() const { return m_aim; }
    const Vector3& LightHit() const { return m_lightHit; }
    // How far along the beam, from the helicopter, the light meets the world; 1 when nowhere.
    float          LightFraction() const { return m_lightFraction; }
    // Where the beam ends: a quarter past the aim point.
    const Vector3& BeamEnd() const { return m_beamEnd; }
    float          SweepRadius() const { return m_sweepRadius; }
    int            Tracked() const { return m_tracked; }
    bool           Reported() const { return m_reported != 0; }
    int            OrbitCounter() const { return m_orbitCounter; }
    int            Rail() const { return m_rail; }
    const aiHeliPath& Path() const { return m_path; }

private:
    void UpdateTarget(float dt);
    // Along the path's segment to the follower's node at the node's speed; false once the path
    // has ended or has no nodes.
    bool FollowPath(float dt);
    // From the segment start to the follower's node; a segment shorter than 0.0001 counts as 1.
    void MeasureSegment();
    void Fly(float dt);
    void Aim(float dt);
    // Where the beam meets the level: the light hit point, fraction and normal.
    void ProbeLight();
    // The rail after the current one from its end node; -1 when none.
    int  NextRail() const;

    aiCopHeliWorld m_world;
    std::int32_t   m_mode = kRails;
    std::uint8_t   m_active = 1;
    Vector3        m_position{0.0f, 0.0f, 0.0f}, m_direction{0.0f, 0.0f, 1.0f};
    float          m_speed = 1.0f;
    std::int32_t   m_orbitCounter = 0;
    Vector3        m_aim{0.0f, 0.0f, 0.0f}, m_beamEnd{0.0f, 0.0f, 0.0f};
    float          m_beamRadius = 4.5f;
    Vector3        m_target{0.0f, 0.0f, 0.0f}, m_targetVelocity{0.0f, 0.0f, 0.0f}, m_previousTargetVelocity{0.0f, 0.0f, 0.0f};
    int            m_rail = -1;
    float          m_fraction = 0.0f;
    Vector3        m_segmentStart{0.0f, 0.0f, 0.0f};
    float          m_inverseLength = 1.0f;
    float          m_sweepAngle = 0.0f, m_sweepRadius = 7.0f;
    int            m_tracked = kNoTrack;
    std::uint8_t   m_reported = 0;
    Vector3        m_lightHit{0.0f, 0.0f, 0.0f};
    float          m_lightFraction = 1.0f;
    Vector3        m_lightNormal{0.0f, 1.0f, 0.0f};
    float          m_height = kCruiseHeight, m_previousHeight = kCruiseHeight;
    Vector3        m_start{0.0f, kCruiseHeight, 0.0f};
    std::uint8_t   m_startInactive = 0;
    aiHeliPath     m_path;
    aiCopHeliLooks m_looks;
};

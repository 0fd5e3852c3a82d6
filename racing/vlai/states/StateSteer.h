#pragma once
// aiStateSteer: the base of the drive states that steer through spheres. It owns a steer source
// (may be none) and keeps a queue of up to three spheres ahead of the car; each Update passes at
// most one sphere (the car reaches it, or its pass-at-once flag is set) and tops the queue up by
// one. The last sphere passed is remembered for the race line, and the car's respawn point
// trails two spheres behind: a passed ordinary sphere becomes the pending point, handed to the
// owner when the next one is passed (never for the follow controller, never a shortcut sphere).
// An empty queue sets done. Main thread only; nothing allocates after construction.

#include "racing/vlai/routes/SteeringSphere.h"
#include "racing/vlai/states/State.h"

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <memory>

class aiSteerSource;

class aiStateSteer : public aiState {
public:
    static constexpr int kQueue = 3;

    explicit aiStateSteer(aiBrain& brain, std::unique_ptr<aiSteerSource> source = nullptr);
    ~aiStateSteer() override;

    // Empties the queue and forgets the passed sphere and respawn point; resetSource also
    // restarts the source.
    void Reset(bool resetSource);
    // Appends the source's current sphere and advances the source; false when the queue is full
    // or the source has none.
    bool AddSphere();
    void FillSpheres(bool resetSource);
    // The arrival test on the first sphere, passing and refilling: true when one was passed.
    bool Update() override;

    int                     SphereCount() const { return m_count; }
    const aiSteeringSphere& Sphere(int i) const { return m_spheres[i]; }
    bool                    PassedValid() const { return m_passedValid != 0; }
    const aiSteeringSphere& Passed() const { return m_passed; }
    float                   PassTime() const { return m_passTime; }
    bool                    RespawnPending() const { return m_respawnPending != 0; }
    const Vector3&          RespawnPoint() const { return m_respawnPoint; }
    aiSteerSource*          Source() const { return m_source.get(); }

protected:
    void PackSpheres();

    std::unique_ptr<aiSteerSource> m_source;

private:
    bool Reached(const Vector3& car) const;
    void TrailRespawn();

    int              m_count = 0;
    aiSteeringSphere m_spheres[kQueue];
    std::uint8_t     m_passedValid = 0;
    aiSteeringSphere m_passed;
    float            m_passedHeight = 0.0f;
    float            m_passTime = -1.0f;
    std::uint8_t     m_respawnPending = 0;
    Vector3          m_respawnPoint{0.0f, 0.0f, 0.0f};
};

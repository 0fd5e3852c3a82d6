#pragma once
// aiStateRace: the racer's route-following state. Besides driving its route it rescues a car
// that has not reached a sphere for too long: the interval (0.09 s per metre to the next sphere,
// 8 to 35 s) is recomputed whenever a sphere is passed, and once it runs out the car is put back
// on its last recorded corridor pose, facing the race line, at 20 m/s, provided no player is
// within 150 m of the car or of where it reappears; each teleport adds 30 s to the interval. A
// car that never drove inside its corridor since its last reset has no pose and is not moved.
// Main thread only.

#include "racing/vlai/states/StateDrive.h"

#include <cstdint>

class aiStateRace : public aiStateDrive {
public:
    using aiStateDrive::aiStateDrive;

    void        Start() override;
    bool        GetSpheres(aiSphereBuffer& buffer, float& speed) override;
    bool        Update() override;
    const char* GetName() const override { return "Race"; }

    int   TeleportCount() const { return m_teleportCount; }
    float TeleportInterval() const { return m_teleportInterval; }
    void  EnableTeleport(bool on) { m_teleportEnabled = on ? 1 : 0; }

private:
    void UpdateRecoveryTeleport();

    std::uint8_t m_teleportEnabled = 1;
    float        m_teleportInterval = -1.0f;
    int          m_teleportCount = 0;
};

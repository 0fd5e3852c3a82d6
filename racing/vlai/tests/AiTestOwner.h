/*
 * Stands in for the car and the race around a brain. What the brain does to its car is written
 * into public fields, and what it asks is answered from fields the test fills beforehand. The two
 * sides meet in the pose: PlaceCar overwrites the matrix that CarMatrix then reports. The player
 * list, the player count and the obstacle list are independent, so a test sets each one its case
 * needs.
 */
#pragma once
// A brain owner for the AI's tests: records what the brain does to its car and answers the
// race's questions from plain fields; and a seed for the shared generator.

#include "racing/vlai/brain/Brain.h"

#include <vector>
#include "racing/zel/src/core/Random.h"

// Seeds the shared generator; a member placed before the brains it must precede.
struct aiSeededDraws {
    explicit aiSeededDraws(std::uint32_t seed) { coreSrand(seed); }
};

struct aiTestOwner : aiBrainOwner {
    Matrix34 CarMatrix() const override { return matrix; }
    void     PlaceCar(const Matrix34& pose, const Vector3& v) override
    {
        // The count tells a placement apart from SetCarVelocity, which changes the velocity alone.
        matrix = pose;
        velocity = v;
        ++placed;
    }
    void SetCarVelocity(const Vector3& v) override { velocity = v; }
    void SetRespawn(const Vector3& position, const Vector3&) override { respawns.push_back(position); }
    bool GroundHeight(float, float, float& height) override
    {
        // The height is written even when there is no ground, so the result decides whether it
        // counts.
        height = ground;
        return hasGround;
    }
    bool PlayerWithin(const Vector3& point, float distance) const override
    {
        // Height is ignored and the limit is exclusive: a player 3 and 4 m away on x and z is
        // within 5.1 m but not within 5.
        for (const Vector3& p : players)
            if ((p.x - point.x) * (p.x - point.x) + (p.z - point.z) * (p.z - point.z) < distance * distance)
                return true;
        return false;
    }
    bool Obstacle(int index, aiBrainObstacle& out) const override
    {
        if (index < 0 || index >= static_cast<int>(obstacles.size()))
            return false;
        out = obstacles[static_cast<std::size_t>(index)];
        return true;
    }
    int NearbyObstacles(const aiBrainObstacle*& list) const override
    {
        // The pointer goes into the vector's own storage, so growing the obstacles afterwards
        // invalidates it.
        list = obstacles.data();
        return static_cast<int>(obstacles.size());
    }
    void OnPoliceEvent(PoliceEvent event) override { events.push_back(event); }
    int  PlayerCount() const override { return playerCount; }
    int  ObstacleCount() const override { return static_cast<int>(obstacles.size()); }
    void ResetCar() override { ++carResets; }
    bool CarOutOfAction() const override { return outOfAction; }
    void SetCarLights(std::uint16_t bits, bool on) override
    {
        // Switching off clears the named bits alone: 6 without 2 leaves 4.
        lights = static_cast<std::uint16_t>(on ? lights | bits : lights & ~bits);
    }
    void SetSiren(bool on) override { siren = on; }
    void RequestReset() override { ++resetRequests; }

    Matrix34                     matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    Vector3                      velocity{0.0f, 0.0f, 0.0f};
    int                          placed = 0;
    std::vector<Vector3>         respawns;
    float                        ground = 0.0f;
    bool                         hasGround = true;
    std::vector<Vector3>         players;
    std::vector<aiBrainObstacle> obstacles;
    std::vector<PoliceEvent>     events;
    int                          playerCount = 0;   // the first obstacles that are players
    bool                         outOfAction = false;
    std::uint16_t                lights = 0;
    bool                         siren = false;
    int                          resetRequests = 0;
    int                          carResets = 0;
};

#pragma once
// aiState: one drive state of a brain (idle, race, patrol, chase, ...). The brain owns one of
// each, calls Exit on the state it leaves and Enter on the one it switches to; every think the
// current state either fills the brain's sphere buffer or hands it a ready target. This base
// drives nowhere, so a brain whose state has nothing to offer holds its car. A state reads the
// car, the frame and the world through its brain, which owns it. Main thread only.

#include "racing/vlai/brain/SteerTarget.h"
#include "racing/vlai/routes/SteeringSphere.h"

#include <cstdint>

class aiBrain;

// What a state hands the brain for the race line: the sphere last passed and up to three ahead,
// nearest first.
struct aiSphereBuffer {
    std::uint8_t     hasPrevious = 0;
    aiSteeringSphere previous;
    std::uint16_t    count = 0;
    aiSteeringSphere spheres[3];
};

class aiState {
public:
    explicit aiState(aiBrain& brain) : m_brain(brain) {}
    virtual ~aiState() = default;
    aiState(const aiState&) = delete;
    aiState& operator=(const aiState&) = delete;

    // The controller restarts the state's route right after switching to it.
    virtual void Start() {}
    virtual void Enter() { done = 0; }
    virtual void Exit() {}
    // A ready target when the state steers without spheres.
    virtual bool GetTarget(aiSteerTarget&) { return false; }
    // Fills the brain's sphere buffer; true with the speed the state allows.
    virtual bool GetSpheres(aiSphereBuffer&, float& /*speed*/) { return false; }
    virtual const char* GetName() const { return "None"; }
    // Steering the car directly rather than along the road: the opponent skips the detour step.
    virtual bool IsFreeDriving() const { return false; }
    // True once a state that a personality entered has done its job.
    virtual bool WantsToEnd() const { return false; }
    // The state's own step (passing spheres, following a lane); its queries call it.
    virtual bool Update() { return false; }

    std::uint8_t done = 0;   // nothing more to drive to
    int          argument = 0;

protected:
    aiBrain& m_brain;
};

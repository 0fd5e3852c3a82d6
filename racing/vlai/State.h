#pragma once
// aiState: one drive state of a brain (idle, race, patrol, chase, ...). The brain owns one of
// each and tells the current one when it is entered and left; every frame the current state
// either fills the brain's sphere buffer or hands it a ready target. The states that fill these
// operations in come with the drive-state family; this base drives nowhere, so a brain whose
// state has nothing to offer holds its car. Main thread only.

#include "racing/vlai/SteerTarget.h"

class aiBrain;

class aiState {
public:
    virtual ~aiState() = default;

    virtual void Enter() {}
    virtual void Exit() {}
    // Fills the brain's sphere buffer; true with the speed the state allows.
    virtual bool GetSpheres(aiBrain&, float& /*speed*/) { return false; }
    // A ready target when the state steers without spheres.
    virtual bool GetTarget(aiSteerTarget&) { return false; }
    // True once a state that a personality entered has done its job.
    virtual bool HasEnded() const { return false; }

    int argument = 0;
};

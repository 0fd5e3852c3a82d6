#pragma once
// aiStateDrive: follows the brain's route through spheres laid by a route steer source; the base
// of the Race state. Its target is the first queued sphere, arriving towards the second (or
// along the car's heading with one sphere left); its spheres carry no speed limit of their own.
// Without a road network in the brain's world the state has no source and offers nothing.
// Main thread only.

#include "racing/vlai/states/StateSteer.h"

class aiGraphSteerSource;
class aiPathGraph;

class aiStateDrive : public aiStateSteer {
public:
    explicit aiStateDrive(aiBrain& brain);

    void Start() override { FillSpheres(true); }
    void Exit() override {}
    bool GetTarget(aiSteerTarget& target) override;
    bool GetSpheres(aiSphereBuffer& buffer, float& speed) override;

    // After the car was repositioned: the route continues from its passed point nearest the car.
    void RewindTo(const Vector3& carPosition);
    void SetRoute(aiPathGraph* walker);

private:
    aiGraphSteerSource* GraphSource() const;
};

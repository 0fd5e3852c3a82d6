#pragma once
// camApproachBaseCS: a camera that does not jump to its goal but approaches it. Each frame the
// derived camera builds the goal matrix and the look point and calls ApplyApproach: position per
// axis and the "zxy" Euler angles each follow their goal as a first-order lag (rate per second;
// quadratically slower inside a slow zone), optionally filtered by AppApp and pulled toward
// looking at the look point (LookAt), with the distance from the look point kept within
// [MinDist, MaxDist] (MaxDist 0, or below MinDist, turns the limits off).
//
// camApproachCS adds the car it follows (a vehicle simulation, borrowed: the game clears or
// replaces it before the car goes), the reverse mode and the jolt, a short sideways shake that
// fades over JoltDuration, drawn each frame from a stream of its own (JoltRandom): a replay
// shows other cameras than the race did, so a jolt drawing from the game's generator would move
// the draws that the replayed race repeats (the wheels' bumps) and the replay would drift.
//
// Tune values that the maths divides by or that a rate may not exceed are range-checked after
// loading (see camBaseCS). A target whose matrix is not finite is ignored for that frame: the
// camera keeps its last place. Main thread only; nothing allocates per frame.

#include <cstdint>

#include "racing/zel/src/camera/BaseCS.h"

class vehSim;
class vlRandom;

class camApproachBaseCS : public camBaseCS {
public:
    void AddFields(datParser& parser) override;

    // The camera matrix becomes the goal (ApproachOn 0 or the snap flag), else Approach.
    void ApplyApproach();
    void Approach();
    // Moves value toward goal; true when it got there. rate is per second.
    bool ApproachValue(float& value, float goal, float slowZone, float cap, float& speed, float rate) const;
    void ClampDistance();

    Vector3      TrackTo{0.0f, 0.8f, 0.0f};
    std::int32_t ApproachOn = 0;
    std::int32_t AppAppOn = 0;
    float        AppRot = 0.5f;
    float        AppXRot = 0.5f;
    float        AppYPos = 0.5f;
    float        AppXZPos = 0.0f;
    float        AppApp = 0.1f;
    float        AppRotMin = 0.5f;
    float        AppPosMin = 0.5f;
    float        LookAbove = 0.0f;
    std::int32_t snap = 0;
    float        MaxDist = 0.0f;
    float        MinDist = 0.0f;
    float        LookAt = 0.01f;
    Vector3      lookPoint{0.0f, 0.0f, 0.0f};
    Vector3      angleSpeeds{0.0f, 0.0f, 0.0f};
    Vector3      positionSpeeds{0.0f, 0.0f, 0.0f};

protected:
    void CheckTune() override;
};

class camApproachCS : public camApproachBaseCS {
public:
    // Follows the car (none: nothing); with a name, reads "<name>.<class name>".
    void SetTarget(vehSim* car, const char* name);
    void Jolt() { joltLeft = JoltDuration; }
    virtual void UpdateJolt();
    // The stream every camera's jolt draws from.
    static vlRandom& JoltRandom();

    vehSim*      car = nullptr;   // borrowed
    std::int32_t ReverseOn = 0;
    float        JoltAmplitude = 0.5f;
    float        JoltDuration = 0.4f;
    float        joltLeft = 0.0f;

protected:
    void CheckTune() override;
    // True when there is a target and its matrix is finite.
    bool TargetUsable() const;
};

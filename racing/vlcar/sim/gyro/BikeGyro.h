#pragma once
// vlBikeGyro: the riding aid of every game vehicle with two wheels. Each frame it adds, through
// the engine gyro's force operations: a steering assist at the yaw rate of the steering
// geometry, a burnout turn, brake and reverse spins, a brake wobble at high speed, a drift
// thrust, self-balancing with a lean into turns (and falling over past the lean limits),
// wheelies and stoppies with a launch boost, control in the air, one cheat push and pushing
// backward in reverse gear. A crashed or wiped-out bike gets no assist.
//
// The pitch state is the wheelie state: 0 level, +1 wheelie, 99 wheelie ending, -1 stoppie; the
// roll state stays 0. The front wheel is the first of the chassis's wheels, the rear the second.
// Tunable "vehGyro" in "tune/vehicle"; values out of range (a wobble period that is not above 0,
// a negative boost duration) keep their defaults with a report. The car simulation and the
// input are borrowed and outlive the gyro. Main thread only.

#include "racing/zel/src/vehicle/sim/Gyro.h"

class vehControls;
class vehWheel;
class vlCarSim;

class vlBikeGyro : public vehGyro {
public:
    vlBikeGyro();

    void AddFields(datParser& parser) override;
    void PostLoad() override;
    void Init(vlCarSim* sim, const char* tuneName);
    using vehGyro::Init;
    void Reset() override;
    void Update() override;

    void  SetInput(const vehControls* input) { m_input = input; }
    float GetWobbleTimer() const { return m_wobble; }
    float GetWheelieTimer() const { return m_wheelieTimer; }

    float LeanAngle = 0.5f;
    float WheelieAngle = 0.6f;
    float WheelieBoostAcc = 15.0f;
    float WheelieBoostDuration = 2.0f;
    float BrakeWobbleFrequency = 0.5f;   // the wobble's period, seconds
    float BrakeWobbleAmplitude = 0.15f;
    float BurnoutTurn = 50.0f;
    float BurnoutLean = 50.0f;
    float ReverseAcc = 5.0f;
    float ReverseLimit = 0.5f;
    float DriftThrust = 0.0f;
    float DriftDecay = 0.0f;
    float LeanFactor = 0.2f;
    float TurnFactor = 0.8f;
    float LeanOffsetCG = 0.15f;
    float LeanBikeLimit = 0.87f;
    float LeanGasLimit = 0.71f;
    float LeanBrakeLimit = 0.5f;
    float LeanSkidLimit = 0.34f;

private:
    void SteeringAssist(float v, float share);
    void BurnoutTurning();
    void SpinsAndWobble(float v);
    void Balance();
    void WheelieAndStoppie();
    // Holds the pitch angle at the target with a torque about the wheel's axle at its contact.
    void PitchToward(const vehWheel& wheel, float target);
    void AirControl();
    void CheatPush();
    void ReversePush(float v);

    vehWheel* Front() const;
    vehWheel* Rear() const;

    vlCarSim*          m_sim = nullptr;     // borrowed
    const vehControls* m_input = nullptr;   // borrowed
    float              m_driftValue = 0.0f;
    float              m_wobble = -1.0f;
    float              m_wheelieTimer = 0.0f;
};

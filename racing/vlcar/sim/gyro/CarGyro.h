#pragma once
// vlCarGyro: the arcade handling aid of every game car with more than two wheels. Each frame it
// adds, through the engine gyro's force operations: handbrake drifts (and a burnout turn) with a
// drift thrust, a burnout wheelie, driving on two wheels after a flick, brake and reverse spins,
// a turning assist, and control of the car in the air with the weight-transfer button.
//
// The roll state is the two-wheel state (0 none, -1 or +1 the side, 99 ended by a heavy hit);
// the pitch state stays 0. Tunable "vehGyro" in "tune/vehicle"; its `TwoWheelPower` is the car
// simulation's `HillHorsepowerFactor`. Values out of range keep their defaults with a report.
// The car simulation and the input are borrowed and outlive the gyro. Main thread only.

#include <cstdint>

#include "racing/zel/src/vehicle/sim/Gyro.h"

class vehControls;
class vlCarSim;
struct vlGyroContact;

class vlCarGyro : public vehGyro {
public:
    vlCarGyro();

    void AddFields(datParser& parser) override;
    void PostLoad() override;
    // Reads the tune file over the car simulation (whose hill power factor it sets).
    void Init(vlCarSim* sim, const char* tuneName);
    using vehGyro::Init;
    void Reset() override;
    void Update() override;
    float TwoWheelSteeringLimit() const override { return TwoWheelSteerLimit; }

    void SetInput(const vehControls* input) { m_input = input; }
    float GetDriftThrustValue() const { return m_driftValue; }
    int   GetTwoWheelLockout() const { return m_lockout; }

    float RollLimit = 0.1f;
    float RollDamp = 0.15f;
    float LeanLimit = 0.25f;
    float LeanDamp = 0.15f;
    float LeanImpulseUp = 50.0f;
    float LeanImpulseDn = 100.0f;
    float LeanSpeedMin = 10.0f;
    float DriftThrust = 0.0f;
    float DriftDecay = 0.0f;
    float TurnFactor = 0.0f;
    float BurnoutTurn = 18.0f;
    float TwoWheelSteerLimit = 0.1f;
    float TwoWheelLeanAngle = 0.7f;
    float TwoWheelCOG = 0.75f;
    float TwoWheelDrag = 0.0f;

private:
    void DriftAssist(float v, float share);
    void TwoWheels(float v);
    void EndTwoWheelDriving(bool onGround);
    void BurnoutWheelie();
    void Turning(float v, float share);
    void AirControl();
    // A torque of `amount` about the pair's contact normal at its midpoint.
    void TorqueAtPair(int first, int second, float amount);

    vlCarSim*          m_sim = nullptr;     // borrowed
    const vehControls* m_input = nullptr;   // borrowed
    float              m_driftValue = 0.0f;
    float              m_airborne = 0.0f;
    std::int16_t       m_lockout = 0;
    std::int16_t       m_side = 0;   // the side of the running two-wheel drive, kept past a forced end
};

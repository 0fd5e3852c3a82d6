#pragma once
// vehEngine: a car's engine. Its torque follows a power curve that peaks at OptRPM (MaxHorsePower
// there) and falls to 0 at MaxRPM, blended with an idle governor by the throttle; a gear change
// cuts the throttle for GCL seconds (a quarter of it for a downshift); it opens the clutch at a
// stall and closes it under throttle, runs a timed power boost, revs freely while declutched, and
// shakes the visible engine model with its load. Speeds are in radians per second, torque in
// newton metres, power in horsepower (746 W).
//
// The chassis owns it and wires the gearbox and drive train in (borrowed). Tune values are
// checked by ComputeConstants: OptRPM must be positive and below MaxRPM, else both keep their
// defaults, with a warning. The shake draws from the engine's C-library generator. Main thread
// only; nothing allocates after Init.

#include <memory>

#include "racing/zel/src/math/Matrix34.h"

class datParser;
class phRigidBody;
class vehChassis;
class vehDrivetrain;
class vehTransmission;

struct vehEngineTune {
    float MaxHorsePower = 500.0f;
    float IdleRPM = 1000.0f;
    float OptRPM = 5000.0f;
    float MaxRPM = 8000.0f;
    float GCL = 0.5f;                   // gear-change length, seconds
    float BoostDuration = 1.0f;
    float BoostHP = 300.0f;
    float GearChangeThrottle = 0.1f;
    float AngInertia = 1.0f;
};

class vehEngine {
public:
    vehEngine();
    virtual ~vehEngine();
    vehEngine(const vehEngine&) = delete;
    vehEngine& operator=(const vehEngine&) = delete;

    virtual void Reset();
    virtual void Update();
    virtual void AddFields(datParser& parser);

    // The body and instance matrix of the chassis; the pivot, when found, places the shaking
    // engine model.
    void  Init(vehChassis& chassis, const char* model, const char* pivot);
    void  ComputeConstants();
    void  SetDrivetrain(vehDrivetrain* drivetrain) { m_drivetrain = drivetrain; }
    void  SetTransmission(vehTransmission* transmission) { m_transmission = transmission; }
    float GetHorsePower() const;
    float GetTorque(float speed) const;
    float GetIdleTorque() const;
    void  StartBoost(float duration);
    void  StopBoost();
    bool  IsBoosting() const { return m_boostTimer > 0.0f; }

    vehEngineTune&       Tune() { return m_tune; }
    const vehEngineTune& Tune() const { return m_tune; }
    void  SetThrottle(float throttle) { m_throttle = throttle; }
    float GetThrottle() const { return m_throttle; }
    float GetSpeed() const { return m_speed; }
    void  SetSpeed(float speed) { m_speed = speed; }
    float GetRPM() const { return m_rpm; }
    float GetPower() const { return m_power; }
    float GetCurrentTorque() const { return m_torque; }
    float GetMaxSpeed() const { return m_maxSpeed; }
    float GetOptSpeed() const { return m_optSpeed; }
    float GetIdleSpeed() const { return m_idleSpeed; }
    float GetAngInertia() const { return m_tune.AngInertia; }
    void  SetPowerFactor(float factor) { m_powerFactor = factor; }
    bool  IsChangingGear() const { return m_gearChange != 0; }
    const Matrix34& GetOutputMatrix() const { return *m_output; }
    // The shaking model's matrix, when the model has an engine pivot.
    Matrix34* GetShakeMatrix() const { return m_shake.get(); }

private:
    void CheckTuning();
    // The clutch of the drive train: closed when the train drives from this engine.
    void Clutch(bool closed);

    vehEngineTune m_tune;
    float m_powerFactor = 1.0f;
    float m_maxSpeed = 0.0f, m_optSpeed = 0.0f, m_idleSpeed = 0.0f;
    float m_falloff = 0.0f, m_curve = 0.0f;
    float m_gearChangeTimer = 0.0f;
    short m_gearChange = 0;
    short m_off = 0;
    float m_throttle = 0.0f;
    float m_boostTimer = 0.0f;
    float m_speed = 0.0f, m_rpm = 0.0f, m_power = 0.0f, m_torque = 0.0f, m_optTorque = 0.0f;
    std::unique_ptr<Matrix34> m_rest;    // the engine pivot at rest
    std::unique_ptr<Matrix34> m_shake;   // the shaking engine model
    const Matrix34*           m_output = nullptr;
    float m_shakeAngle = 0.0f;
    vehDrivetrain*   m_drivetrain = nullptr;
    vehTransmission* m_transmission = nullptr;
    phRigidBody*     m_body = nullptr;
    const Matrix34*  m_instanceMatrix = nullptr;
};

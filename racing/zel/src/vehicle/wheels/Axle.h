#pragma once
// vehAxle: joins the two wheels of one end of a car. From the difference of their suspension
// compressions it pushes an anti-roll torque (TorqueCoef, damped by DampCoef) into the body
// while both wheels touch the ground, keeps the world matrix of the visible axle part (from the
// model's "axle0"/"axle1" pivot when there is one), and tilts the wheels for camber. The chassis
// owns its axles (one array); wheels and chassis are borrowed. A pivot placed level with the
// wheel (a zero lever) moves nothing instead of dividing by zero. Main thread only.

#include <memory>

#include "racing/zel/src/math/Matrix34.h"

class datParser;
class vehChassis;
class vehWheel;

class vehAxle {
public:
    vehAxle();
    virtual ~vehAxle();
    vehAxle(const vehAxle&) = delete;
    vehAxle& operator=(const vehAxle&) = delete;

    virtual void Init(vehChassis& chassis, const char* model, const char* pivot, vehWheel& wheelA, vehWheel& wheelB);
    virtual void Reset() {}
    virtual void Update();
    virtual void AddFields(datParser& parser);
    // The two constants from the tune values (checked here).
    void PostLoad();

    bool            HasPivot() const { return m_local != nullptr; }
    Matrix34&       GetMatrix() { return m_world; }
    const Matrix34& GetMatrix() const { return m_world; }
    float           GetSideLever() const { return m_sideLever; }
    float           GetUpLever() const { return m_upLever; }
    float           GetTorqueConstant() const { return m_torque; }
    float           GetDampConstant() const { return m_damp; }

    float TorqueCoef = 2.5f;
    float DampCoef = 0.25f;

private:
    const Matrix34& InstanceMatrix() const;

    std::unique_ptr<Matrix34> m_local;
    Matrix34                  m_world;
    vehChassis*               m_chassis = nullptr;
    vehWheel*                 m_wheelA = nullptr;
    vehWheel*                 m_wheelB = nullptr;
    float                     m_sideLever = 1.0f;   // kA
    float                     m_upLever = 1.0f;     // kC
    float                     m_torque = 0.0f;
    float                     m_damp = 0.0f;
};

// 1 / distance, or 0 for a distance of (almost) 0.
float vehLever(float distance);

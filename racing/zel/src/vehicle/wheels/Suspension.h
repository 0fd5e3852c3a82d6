#pragma once
// vehSuspension: one visible suspension link (shock absorber, wishbone arm or drive shaft) whose
// world matrix follows one wheel's compression and, for a steered link near the car's centre
// line, its steering. No effect on the physics. Mode: -1 inactive (no pivot), 0 follows the
// compression, 1 a steep link that stretches, 2 a steered link. The chassis owns its links (one
// array); wheel and chassis are borrowed. A zero lever moves nothing. Main thread only.

#include <memory>

#include "racing/zel/src/math/Matrix34.h"

class datParser;
class vehChassis;
class vehWheel;

class vehSuspension {
public:
    vehSuspension();
    virtual ~vehSuspension();
    vehSuspension(const vehSuspension&) = delete;
    vehSuspension& operator=(const vehSuspension&) = delete;

    virtual void Init(vehChassis& chassis, const char* model, const char* pivot, vehWheel& wheel);
    virtual void Reset() {}
    virtual void Update();
    virtual void AddFields(datParser& parser);

    Matrix34&       GetMatrix() { return m_world; }
    const Matrix34& GetMatrix() const { return m_world; }
    const Matrix34* GetLocalMatrix() const { return m_local.get(); }
    float           GetLever() const { return m_lever; }

    int Mode = -1;

private:
    vehChassis*               m_chassis = nullptr;
    std::unique_ptr<Matrix34> m_local;
    Matrix34                  m_world;
    vehWheel*                 m_wheel = nullptr;
    float                     m_lever = 1.0f;
};

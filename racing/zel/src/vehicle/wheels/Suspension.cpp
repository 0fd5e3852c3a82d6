/*
 * Poses a visible link by rewriting one row of its local matrix from the wheel's travel, then
 * carrying it into the world with the car's instance matrix. Init measures the link against the
 * wheel's pivot and tuning, so the wheel must be initialised first. Update only reads the wheel.
 */
#include "racing/zel/src/vehicle/wheels/Suspension.h"

#include <cmath>

#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"
#include "racing/zel/src/vehicle/wheels/Axle.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

vehSuspension::vehSuspension() { m_world.Identity(); }

vehSuspension::~vehSuspension() = default;

void vehSuspension::AddFields(datParser& parser) { parser.AddField(parInt, "Mode", &Mode); }

// Each path through here sets Mode, so a value parsed earlier does not survive.
void vehSuspension::Init(vehChassis& chassis, const char* model, const char* pivot, vehWheel& wheel)
{
    m_chassis = &chassis;
    m_wheel = &wheel;
    Matrix34 placement;
    if (!GetPivot(placement, model, pivot)) {
        Mode = -1;
        return;
    }
    m_local.reset(memNew Matrix34(placement));
    const Vector3& position = wheel.GetPivot();
    m_lever = vehLever(placement.c.Dot(position - placement.d));
    // A steep link stretches. A flatter one steers only if its wheel can steer and sits within 0.1
    // of the centre line; otherwise it just follows the travel.
    if (std::fabs(placement.c.y) >= 0.5f)
        Mode = 1;
    else
        Mode = wheel.Tune().SteeringLimit <= 0.0f || std::fabs(position.x) >= 0.1f ? 0 : 2;
    m_world.Product(*m_local, *chassis.GetInstance()->GetMatrix());
}

void vehSuspension::Update()
{
    if (Mode < 0 || Mode > 2 || !m_local)
        return;
    const float x = m_wheel->GetCompression() + m_wheel->GetRideOffset() - m_wheel->TyreSquash();
    // For x = 0.05 and a lever of 2, a stretching link gets 1.1, a length scale around 1, while
    // the others get 0.1, a slope around level.
    m_local->c.y = Mode == 1 ? x * m_lever + 1.0f : x * m_lever;
    const Matrix34& instance = *m_chassis->GetInstance()->GetMatrix();
    if (Mode != 2) {
        m_world.Product(*m_local, instance);
        return;
    }
    Vector3 axis = m_wheel->GetPivot() - m_local->d;
    axis.Normalize();   // a link at the wheel's pivot does not turn
    // Steering turns a copy, because turning m_local itself would add the angle again on each
    // update.
    Matrix34 turned = *m_local;
    if (axis.Mag2() > 0.0f)
        turned.RotateUnitAxis(axis, -m_wheel->GetSteerAngle());
    m_world.Product(turned, instance);
}

/*
 * Turns the difference between two wheels' suspension compressions into a body torque, an axle
 * matrix for display and a tilt of the wheels. Init fixes the levers and constants, and Update
 * then works from them and the wheels' current state. Init reads the first wheel's pivot, so that
 * wheel must be set up before it. Update rotates the wheel matrices in place, so it belongs after
 * the wheels have been placed for the frame.
 */
#include "racing/zel/src/vehicle/wheels/Axle.h"

#include <cmath>

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

float vehLever(float distance) { return std::fabs(distance) > 1e-6f ? 1.0f / distance : 0.0f; }

vehAxle::vehAxle() { m_world.Identity(); }

vehAxle::~vehAxle() = default;

const Matrix34& vehAxle::InstanceMatrix() const { return *m_chassis->GetInstance()->GetMatrix(); }

void vehAxle::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "TorqueCoef", &TorqueCoef);
    parser.AddField(parFloat, "DampCoef", &DampCoef);
}

void vehAxle::Init(vehChassis& chassis, const char* model, const char* pivot, vehWheel& wheelA, vehWheel& wheelB)
{
    m_chassis = &chassis;
    m_wheelA = &wheelA;
    m_wheelB = &wheelB;
    Matrix34 placement;
    // Without a pivot the levers are measured from the car's origin, and m_local stays null, which
    // Update takes as no axle part to move.
    if (GetPivot(placement, model, pivot)) {
        m_local.reset(memNew Matrix34(placement));
    } else {
        placement.Identity();
        placement.d.Zero();
    }
    const Vector3 lever = wheelA.GetPivot() - placement.d;
    m_upLever = vehLever(placement.c.Dot(lever));
    m_sideLever = vehLever(placement.a.Dot(lever));
    PostLoad();
    if (m_local)
        m_world.Product(*m_local, InstanceMatrix());
    else
        m_world.c = InstanceMatrix().c;
}

// The defaults come from a fresh vehAxle. TorqueCoef may not be negative because its square root
// is taken: 2.5 with a DampCoef of 0.25 gives a damping of about 0.79.
void vehAxle::PostLoad()
{
    const vehAxle d;
    coreCheckFloat(TorqueCoef, d.TorqueCoef, 0.0f, kCoreValueLimit, "vehAxle", "TorqueCoef");
    coreCheckFloat(DampCoef, d.DampCoef, "vehAxle", "DampCoef");
    m_torque = TorqueCoef;
    m_damp = 2.0f * std::sqrt(TorqueCoef) * DampCoef;
}

void vehAxle::Update()
{
    const vehWheel& a = *m_wheelA;
    const vehWheel& b = *m_wheelB;
    const float difference = a.GetCompression() - b.GetCompression();
    // Half the difference over the side distance approximates the roll angle: 0.1 with a wheel 0.8
    // to the side (lever 1.25) gives 0.0625 rad.
    const float swing = difference * m_sideLever * 0.5f;
    phRigidBody* body = m_chassis->GetBody();
    if (m_torque != 0.0f && a.IsProcessed() && b.IsProcessed() && body) {
        // Scaling by the inertia makes the coefficients angular accelerations, so a tune acts
        // alike on light and heavy bodies.
        const float roll = -(difference * m_torque + (a.GetCompressionSpeed() - b.GetCompressionSpeed()) * m_damp);
        body->AddTorque(body->GetMatrix().c * (roll * body->GetAngInertia().z));
    }
    if (m_local) {
        // Only the y parts of two rows change, a small-angle tilt that leaves the rows slightly
        // longer than unit length.
        m_local->a.y = swing;
        m_local->c.y = (a.GetCompression() + b.GetCompression()) * m_upLever * 0.5f;
        m_world.Product(*m_local, InstanceMatrix());
    } else {
        m_world.c = InstanceMatrix().c;
    }
    const float camberA = a.Tune().CamberLimit, camberB = b.Tune().CamberLimit;
    // A CamberLimit of -0.99 or less on either wheel selects a rigid axle: both wheels take its
    // swing instead of their own camber angles.
    if (camberA <= -0.99f || camberB <= -0.99f) {
        m_wheelA->GetMatrix().Rotate(m_world.c, swing);
        m_wheelB->GetMatrix().Rotate(m_world.c, swing);
    } else if (camberA != 0.0f || camberB != 0.0f) {
        m_wheelA->GetMatrix().Rotate(m_world.c, a.GetCamberAngle());
        m_wheelB->GetMatrix().Rotate(m_world.c, b.GetCamberAngle());
    }
}

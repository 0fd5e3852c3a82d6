/*
 * Holds the state shared by car simulations and keeps two placements in step: the rigid body's
 * matrix and the instance's, which differ by m_modelOffset. SyncInstance carries body to instance,
 * and SetMatrix sets both from an instance placement. Body and instance are both reached through
 * the collider, so without one these steps do nothing.
 */
#include "racing/zel/src/vehicle/sim/Sim.h"

#include <algorithm>

#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Axle.h"
#include "racing/zel/src/vehicle/wheels/Suspension.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

vehSim::vehSim() = default;

// Defined here because the owned parts are only declared in the header, and deleting them needs
// their full types.
vehSim::~vehSim() = default;

// The index is not checked; callers stay below GetNumWheels.
vehWheel& vehSim::GetWheel(int i) const { return m_wheels[i]; }

vehDrivetrain& vehSim::GetDrivetrain(int i) const { return m_drivetrains[i]; }

vehAxle& vehSim::GetAxle(int i) const { return m_axles[i]; }

vehSuspension& vehSim::GetLink(int i) const { return m_links[i]; }

phRigidBody* vehSim::GetBody() const { return m_collider ? m_collider->GetRigidBody() : nullptr; }

phInst* vehSim::GetInstance() const { return m_collider ? m_collider->GetInstance() : nullptr; }

void vehSim::Reset()
{
    m_smoothedPush.Zero();
    steering = throttle = brake = handbrake = 0.0f;
    m_speed = 0.0f;
    if (phRigidBody* body = GetBody())
        body->Reset();
}

void vehSim::HoldControlsInRange()
{
    // NaN fails both comparisons and becomes 0. For steering, 1.7 becomes 1 and -3 becomes -1.
    const auto hold = [](float& value, float lo) { value = value >= lo ? std::min(value, 1.0f) : value < lo ? lo : 0.0f; };
    hold(steering, -1.0f);
    hold(throttle, 0.0f);
    hold(brake, 0.0f);
    hold(handbrake, -1.0f);
}

void vehSim::UpdateSpeed()
{
    if (const phRigidBody* body = GetBody())
        m_speed = body->GetVelocity().Mag();
}

void vehSim::Update()
{
    if (const phRigidBody* body = GetBody()) {
        m_smoothedPush.Add(body->GetLastPush());
        // Scaling after the add makes a constant push p settle at 4p, since 0.8 * (4p + p) = 4p.
        m_smoothedPush.Scale(0.8f);
    }
}

void vehSim::ApplyPush()
{
    const phRigidBody* body = GetBody();
    phInst* instance = GetInstance();
    if (body && instance)
        instance->GetMatrix()->d.Add(body->GetPush());
}

void vehSim::GetStartMatrix(Matrix34& out) const
{
    out.FromEulersXYZ(m_startOrientation);
    out.d = m_startPosition;
}

void vehSim::SyncInstance()
{
    phRigidBody* body = GetBody();
    phInst* instance = GetInstance();
    if (!body || !instance)
        return;
    Matrix34& matrix = *instance->GetMatrix();
    matrix = body->GetMatrix();
    // The matrix already holds the body's rotation here, so the offset follows the car's tilt.
    matrix.d.Add(phRotateToWorld(matrix, m_modelOffset));
}

void vehSim::SetMatrix(const Matrix34& matrix)
{
    phRigidBody* body = GetBody();
    phInst* instance = GetInstance();
    if (!body || !instance)
        return;
    *instance->GetMatrix() = matrix;
    Matrix34& bodyMatrix = body->GetMatrix();
    bodyMatrix = matrix;
    // Reverses SyncInstance: with the default offset, an upright instance at height 0 puts the
    // body at 0.75, and syncing brings the instance back to 0.
    bodyMatrix.d.Subtract(phRotateToWorld(matrix, m_modelOffset));
}

/*
 * Turns the car's box into buoyancy and drag. Init spreads grid points over the box once; Update
 * carries them into the world each frame and adds a force and torque for each one under the
 * surface. Without Init there is no chassis, and Update returns early.
 */
#include "racing/zel/src/vehicle/sim/Fluid.h"

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

void vehFluid::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "Damp", &Damp);
    parser.AddField(parFloat, "Buoyancy", &Buoyancy);
    parser.AddField(parFloat, "Current", &Current);
}

void vehFluid::CheckTuning()
{
    const vehFluid d;
    coreCheckFloat(Damp, d.Damp, "vehFluid", "Damp");
    coreCheckFloat(Buoyancy, d.Buoyancy, "vehFluid", "Buoyancy");
    coreCheckFloat(Current, d.Current, "vehFluid", "Current");
}

void vehFluid::Init(vehChassis* chassis, const Vector3& boxMin, const Vector3& boxMax)
{
    m_chassis = chassis;
    // Four points span three gaps, so a side from -1 to 2 gets a step of 1 and points at -1, 0, 1
    // and 2.
    const Vector3 step = (boxMax - boxMin) * (1.0f / 3.0f);
    int n = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                m_points[n++] = boxMin + Vector3{step.x * float(i), step.y * float(j), step.z * float(k)};
}

void vehFluid::Update()
{
    phRigidBody* body = m_chassis ? m_chassis->GetBody() : nullptr;
    const phInst* instance = m_chassis ? m_chassis->GetInstance() : nullptr;
    if (!IsInWater() || !body || !instance)
        return;
    const Matrix34& matrix = *const_cast<phInst*>(instance)->GetMatrix();
    const float mass = body->GetMass();
    const float lift = Buoyancy * mass;
    Vector3 centre;
    matrix.Transform(m_chassis->GetCenterOfMass(), centre);
    for (const Vector3& local : m_points) {
        Vector3 point;
        matrix.Transform(local, point);
        if (point.y > waterHeight)
            continue;
        Vector3 velocity;
        body->GetLocalVelocity(point, velocity);
        // A point sinking at 2 m/s in still water with Damp 0.1 has drag.y -0.2; with Buoyancy 0.5
        // the upward force is then 0.7 times the mass.
        const Vector3 drag = (velocity - waterVelocity) * Damp;
        const Vector3 force{-drag.x * mass, lift - drag.y * mass, -drag.z * mass};
        body->AddForce(force);
        body->AddTorque(Cross(point - centre, force));
    }
}

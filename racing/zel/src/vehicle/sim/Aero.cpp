/*
 * Adds torques and forces to the chassis body once per update, reading the body's state afresh and
 * keeping none between frames. The damping works as an angular acceleration per body axis, limited
 * by the frame time; downforce and drag scale with mass, so the same tuning gives the same
 * acceleration to cars of different weight.
 */
#include "racing/zel/src/vehicle/sim/Aero.h"

#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

void vehAero::AddFields(datParser& parser)
{
    parser.AddField(parVector3, "AngCDamp", &AngCDamp);
    parser.AddField(parVector3, "AngVelDamp", &AngVelDamp);
    parser.AddField(parVector3, "AngVel2Damp", &AngVel2Damp);
    parser.AddField(parFloat, "Drag", &Drag);
    parser.AddField(parFloat, "Down", &Down);
}

void vehAero::CheckTuning()
{
    const vehAero d;
    coreCheckVector(AngCDamp, d.AngCDamp, "vehAero", "AngCDamp");
    coreCheckVector(AngVelDamp, d.AngVelDamp, "vehAero", "AngVelDamp");
    coreCheckVector(AngVel2Damp, d.AngVel2Damp, "vehAero", "AngVel2Damp");
    coreCheckFloat(Drag, d.Drag, "vehAero", "Drag");
    coreCheckFloat(Down, d.Down, "vehAero", "Down");
}

void vehAero::Update()
{
    phRigidBody* body = m_chassis ? m_chassis->GetBody() : nullptr;
    if (!(flags & 1) || !body)
        return;
    const float dt = datFrameTimer::Seconds();
    const Matrix34& matrix = body->GetMatrix();
    if (dampScale > 0.0f) {
        const Vector3* rows[3] = {&matrix.a, &matrix.b, &matrix.c};
        const float constant[3] = {AngCDamp.x, AngCDamp.y, AngCDamp.z};
        const float linear[3] = {AngVelDamp.x, AngVelDamp.y, AngVelDamp.z};
        const float quadratic[3] = {AngVel2Damp.x, AngVel2Damp.y, AngVel2Damp.z};
        const float inertia[3] = {body->GetAngInertia().x, body->GetAngInertia().y, body->GetAngInertia().z};
        for (int k = 0; k < 3; ++k) {
            const float w = body->GetAngVelocity().Dot(*rows[k]);
            const float size = std::fabs(w);
            if (size <= 0.1f)
                continue;
            // The three terms all oppose the spin. At 2 rad/s about x the defaults give -(3 + 0 +
            // 0.3 * 4) = -4.2 rad/s per second.
            float alpha = -(w > 0.0f ? constant[k] : -constant[k]) - w * linear[k] - size * w * quadratic[k];
            if (std::fabs(alpha) * dt > size)
                alpha = -w / dt;
            // Fades the damping in below 1 rad/s, so the constant term does not act at full
            // strength on a slow spin.
            if (size < 1.0f)
                alpha *= size;
            if (dampScale != 1.0f)
                alpha *= dampScale;
            // A scale above 1 may not push the damping past a stop: that would spin the body
            // the other way, faster each frame.
            if (std::fabs(alpha) * dt > size)
                alpha = -w / dt;
            // The inertia about the axis turns the angular acceleration into a torque.
            body->AddTorque(*rows[k] * (alpha * inertia[k]));
        }
    }
    const float speed = m_chassis->GetSpeed();
    const float mass = body->GetMass();
    if (speed > 15.0f) {
        // Negative along the body's own up axis, so a tilted car is pressed towards its own floor.
        // At 20 m/s the default is 0.001 * 1.2 * 400 = 0.48 m/s2.
        float down = -0.001f * Down * mass * speed * speed;
        int bottomed = 0;
        for (int i = 0; i < m_chassis->GetNumWheels(); ++i)
            bottomed += m_chassis->GetWheel(i).IsBottomedOut() ? 1 : 0;
        // One bottomed wheel of four leaves three quarters of the downforce, four leave none. The
        // test also keeps a car without wheels from dividing by zero.
        if (bottomed > 0)
            down *= 1.0f - static_cast<float>(bottomed) / static_cast<float>(m_chassis->GetNumWheels());
        if (dampScale < 1.0f)
            down *= dampScale;
        body->AddForce(matrix.b * down);
    }
    // Velocity times speed makes the drag quadratic: 0.36 m/s2 at 30 m/s by default. The damping
    // scale does not affect it.
    if (speed > 10.0f)
        body->AddForce(body->GetVelocity() * (-0.001f * Drag * mass * speed));
}

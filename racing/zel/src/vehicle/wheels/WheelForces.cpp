// The wheel's force step: suspension and tyre forces on the car body, the tyre's deflection and
// slip, camber and roll.

#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

// Whether a deflection lies at or past its target, on the target's side.
bool Reaches(float deflection, float target) { return target >= 0.0f ? deflection >= target : deflection <= target; }

// One direction of the tyre: its slip ratio, friction, deflection target and what relaxing did.
struct TyreDirection {
    float ratio;
    float speed;        // lateral speed, or the longitudinal slip speed
    float stiffness;
    float mu = 0.0f;
    float intensity = 0.0f;
    float target = 0.0f;
    float applied = 0.0f;   // the step the deflection took while sticking
    bool  slid = false;

    void SetTarget(float friction, float force) { target = Sign(speed) * friction * force / stiffness; }
    void Relax(float& deflection, float dt, float relax)
    {
        slid = vehWheel::RelaxDeflection(deflection, dt * speed, target, relax, applied);
    }
};

} // namespace

bool vehWheel::RelaxDeflection(float& deflection, float step, float target, float relax, float& applied)
{
    if (!Reaches(deflection + step, target)) {
        deflection += step;
        applied = step;
        return false;
    }
    deflection += std::clamp(target - deflection, -relax, relax);
    applied = 0.0f;
    return true;
}

void vehWheel::Update()
{
    const float dt = datFrameTimer::Seconds();
    if (!m_contact) {
        m_processed = m_skidding = 0;
        m_slipIntensity = 0.0f;
        m_latDeflection = m_longDeflection = 0.0f;
        m_latForce = m_longForce = m_torque = 0.0f;
    } else {
        m_processed = 1;
        TyreForces(dt);
        ApplyToBody(dt);
    }
    if (m_tune.CamberLimit > -1.0f && m_tune.CamberLimit != 0.0f)
        m_camber = Sign(m_pivot.x) * m_compression * m_tune.CamberLimit;
    if (m_tune.AxleLimit <= 0.0f) {
        m_roll = std::fmod(m_roll + dt * m_spin, kTwoPi);
    } else {
        float target = 0.0f;
        if (m_contact) {
            const auto arcSine = [](float v) { return std::asin(std::clamp(v, -1.0f, 1.0f)); };
            target = std::clamp(arcSine(m_matrix.c.y) - arcSine(m_contactFrame.c.y), -m_tune.AxleLimit, m_tune.AxleLimit);
        }
        Approach(m_roll, target, 4.0f, dt);
    }
    const float lateral = std::clamp(m_latDeflection, -m_tune.TireDispLimitLat, m_tune.TireDispLimitLat);
    m_matrix.d.AddScaled(m_matrix.a, -0.1f * lateral);
    m_matrix.d.AddScaled(m_matrix.b, m_compression - TyreSquash());
}

void vehWheel::TyreForces(float dt)
{
    const float o = m_tune.OptimumSlipPercent;
    const float load = m_suspensionForce;
    m_latSlip = SlipRatio(m_latSpeed, m_longSpeed);
    m_longSlip = SlipRatio(m_slipSpeed, m_longSpeed);
    const float muStatic = m_friction * m_tune.StaticFric;
    TyreDirection lat{m_latSlip, m_latSpeed, m_latStiffness};
    TyreDirection lon{m_longSlip, m_slipSpeed, m_longStiffness};
    const auto choose = [&](TyreDirection& d, float deflection, float grip) {
        d.mu = muStatic * grip;
        d.SetTarget(d.mu, load);
        if (std::fabs(d.ratio) <= o || Reaches(deflection, d.target) || Reaches(deflection + dt * d.speed, d.target)) {
            d.mu = FrictionForSlip(d.ratio, d.intensity, grip);
            d.SetTarget(d.mu, load);
        }
    };
    choose(lat, m_latDeflection, m_latGrip);
    choose(lon, m_longDeflection, m_longGrip);

    // Combined slip: past the optimum, the direction slipping most sets the friction of both.
    float limitMu = muStatic * std::max(m_latGrip, m_longGrip);
    if (std::max(std::fabs(lat.ratio), std::fabs(lon.ratio)) >= o) {
        limitMu = std::fabs(lon.ratio) >= std::fabs(lat.ratio) ? lon.mu : lat.mu;
        for (TyreDirection* d : {&lat, &lon})
            if (d->mu > limitMu)
                d->SetTarget(limitMu, load);
    }

    const float relax = 0.1f * std::fabs(m_spin * m_radius) * dt;
    lat.Relax(m_latDeflection, dt, relax);
    lon.Relax(m_longDeflection, dt, relax);
    m_latForce = -m_latStiffness * m_latDeflection - m_latDamping * (lat.applied / dt);
    m_longForce = -m_longStiffness * m_longDeflection - m_longDamping * (lon.applied / dt);
    const float limit = limitMu * load;
    const float magnitude2 = m_latForce * m_latForce + m_longForce * m_longForce;
    if (magnitude2 > limit * limit) {
        const bool sliding = (lat.slid && std::fabs(lat.ratio) > o) || (lon.slid && std::fabs(lon.ratio) > o);
        const float speed = std::sqrt(m_latSpeed * m_latSpeed + m_slipSpeed * m_slipSpeed);
        if (sliding && speed > 0.0f) {
            m_latForce = -limit * m_latSpeed / speed;
            m_longForce = -limit * m_slipSpeed / speed;
        } else {
            const float scale = limit / std::sqrt(magnitude2);
            m_latForce *= scale;
            m_longForce *= scale;
        }
    }
    if (lat.slid && lon.slid)
        m_slipIntensity = std::max(lat.intensity, lon.intensity);
    else
        m_slipIntensity = lat.slid ? lat.intensity : lon.slid ? lon.intensity : 0.0f;
    m_skidding = m_slipIntensity > 0.5f ? 1 : 0;
    m_torque = m_longForce * m_radius;
    m_latForce -= m_tune.TireDragCoefLat * m_latSpeed * std::fabs(m_latSpeed) * m_drag * load;
    m_longForce -= (1.0f + m_depth) * m_tune.TireDragCoefLong * m_longSpeed * std::fabs(m_longSpeed) * m_drag * load;
}

void vehWheel::ApplyToBody(float dt)
{
    const Matrix34& frame = m_contactFrame;
    const Vector3& normal = frame.b;
    const Vector3 arm = frame.d - m_body->GetPosition();
    if (m_implicit > 0.0f) {
        const float push = m_compression >= m_tune.SuspensionLimit ? 0.0f : m_springRate * m_compressionSpeed * dt;
        Matrix34 stiffness;
        stiffness.a = normal * (m_implicit * normal.x);
        stiffness.b = normal * (m_implicit * normal.y);
        stiffness.c = normal * (m_implicit * normal.z);
        stiffness.d.Zero();
        m_body->ApplyContactForce(normal * push, frame.d, stiffness, &arm);
    }
    Vector3 tyre = frame.a * m_latForce - frame.c * m_longForce;
    // A movable object under the wheel takes its share of the tyre force, and the car keeps the
    // rest.
    phLevel* level = phLevel::GetCurrent();
    const phInst* touched = m_hit.instance;
    if (level && touched && touched->levelIndex != phInst::kNoIndex) {
        const phCollider* collider = level->GetCollider(touched->levelIndex);
        if (phRigidBody* other = collider ? collider->GetRigidBody() : nullptr) {
            const float share = other->GetMass() / (other->GetMass() + m_body->GetMass());
            tyre.Scale(share);
            other->ApplyForceAt(-tyre, frame.d, true);
        }
    }
    const Vector3 total = normal * m_suspensionForce + tyre;
    m_body->ApplyForceAt(total, frame.d, false);
    Vector3 torque = Cross(arm, total);
    if (m_chassis) {
        const Vector3& ratio = m_chassis->GetInertiaRatio();
        torque.Set(torque.x * ratio.x, torque.y * ratio.y, torque.z * ratio.z);
    }
    m_body->AddTorque(torque);
}

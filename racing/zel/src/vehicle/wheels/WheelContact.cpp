// The wheel's contact step: what the probe found becomes the contact frame, the ground speeds,
// the surface values, the suspension state and the spin bound that the drivetrain respects.

#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/materials/Surface.h"

namespace {

constexpr float kSteep = 0.17f;
// A grip factor for every wheel of the game; 1 leaves the surfaces' friction as it is.
constexpr float kGlobalGrip = 1.0f;

} // namespace

void vehWheel::GroundVelocity(const Vector3& point, Vector3& out) const
{
    out.Zero();
    phInst* touched = m_hit.instance;
    if (!touched)
        return;
    phLevel* level = phLevel::GetCurrent();
    const phCollider* collider =
        level && touched->levelIndex != phInst::kNoIndex ? level->GetCollider(touched->levelIndex) : nullptr;
    if (collider) {
        if (const phRigidBody* body = collider->GetRigidBody())
            body->GetLocalVelocity(point, out);
        return;
    }
    touched->GetVelocityAtPoint(point, out);
}

void vehWheel::ReadSurface()
{
    const phLevel* level = phLevel::GetCurrent();
    const phMaterialBase* material = level ? level->GetMaterial(m_hit) : nullptr;
    m_surface = material && material->Kind() == 2 ? static_cast<const phSurface*>(material) : nullptr;
    if (!m_surface) {
        m_bump = m_bumpSpeed = m_drag = m_depth = m_surfaceHeight = 0.0f;
        m_friction = 1.0f;
        m_surfaceWidth = 1.0f;
        return;
    }
    m_drag = m_surface->drag;
    m_friction = m_surface->Friction();
    m_depth = m_surface->depth;
    m_surfaceHeight = m_surface->height;
    m_surfaceWidth = m_surface->width;
    float speed = std::sqrt(m_latSpeed * m_latSpeed + m_longSpeed * m_longSpeed);
    if (speed > 1.0f)
        speed = std::sqrt(std::sqrt(speed));
    const float previous = m_bump;
    m_bump = SurfaceBump(speed);
    m_bumpSpeed = (m_bump - previous) / datFrameTimer::Seconds();
}

void vehWheel::NoContact(float direction, float& coupling, float& bound, float& stiffness)
{
    m_contact = 0;
    UpdateSuspension(-m_tune.SuspensionExtent, false, 0.0f, 0.0f);
    bound = direction > 0.0f ? -1e10f : direction < 0.0f ? 1e10f : 0.0f;
    coupling = stiffness = 0.0f;
    m_contactFrame = m_matrix;
    m_contactFrame.d.AddScaled(m_matrix.b, -m_radius);
}

void vehWheel::ContactStep(float direction, float& coupling, float& bound, float& stiffness)
{
    const Vector3& up = m_matrix.b;
    const Vector3& normal = m_hit.normal;
    if (!m_contact || up.Dot(normal) < 0.0f || std::fabs(normal.y) < kSteep * 0.5f) {
        NoContact(direction, coupling, bound, stiffness);
        return;
    }
    Matrix34& frame = m_contactFrame;
    frame.b = normal;
    frame.c.Cross(m_matrix.a, normal);
    frame.c.Normalize();
    frame.a.Cross(normal, frame.c);
    frame.d = m_hit.position;
    const bool steep = std::fabs(normal.y) < kSteep;

    Vector3 velocity;
    m_body->GetLocalVelocity(frame.d, velocity);
    Vector3 ground;
    GroundVelocity(frame.d, ground);
    velocity.Subtract(ground);
    m_latSpeed = velocity.Dot(frame.a);
    m_longSpeed = -velocity.Dot(frame.c);
    m_normalSpeed = velocity.Dot(frame.b);
    m_slipSpeed = m_spin * m_radius + m_longSpeed;

    ReadSurface();
    float friction = steep ? 0.0f : m_friction;
    if (friction > 0.0f)
        friction = m_gripScale >= 1.0f ? friction / m_gripScale : (1.0f - m_gripScale) * (1.0f - friction) + friction;
    m_friction = friction * kGlobalGrip;
    const float muStatic = m_friction * m_tune.StaticFric;

    const float e = m_tune.SuspensionExtent, l = m_tune.SuspensionLimit;
    const float cosine = std::min(m_matrix.c.Dot(frame.c), m_matrix.a.Dot(frame.a));
    const float reach = cosine > 0.0f ? std::min(m_radius / cosine, 1.414f * m_radius) : 1.414f * m_radius;
    const float x = (l + 0.5f) + reach - ((1.414f * m_radius + e + l + 0.5f) * m_hit.fraction + m_depth);
    UpdateSuspension(x, true, up.Dot(normal), m_bumpSpeed);
    if (m_suspensionForce == 0.0f) {
        NoContact(direction, coupling, bound, stiffness);
        return;
    }
    frame.d = m_matrix.d + up * (m_compression - m_radius - TyreSquash());
    SpinBound(direction, muStatic * m_longGrip, coupling, bound, stiffness);
}

void vehWheel::SpinBound(float direction, float muStatic, float& coupling, float& bound, float& stiffness) const
{
    const float dt = datFrameTimer::Seconds();
    const float spin = m_spin, o = m_tune.OptimumSlipPercent, r = m_radius, v = m_longSpeed;
    const float force = m_suspensionForce;
    const float grip = (m_longDamping / dt + m_longStiffness) * r * r;
    const bool rolling = std::fabs(v) < 1e-7f;
    const float slide = rolling ? 0.0f : (1.0f / o) / std::fabs(v) * force * muStatic * r * r;
    float value;
    if (rolling || grip <= slide) {
        value = grip;
        const float w = force * muStatic / (dt * m_longStiffness * r);
        if (direction >= 0.0f) {
            if (spin > w) {
                bound = w;
                stiffness = grip;
            } else if (spin > -w) {
                bound = -w;
                stiffness = 0.0f;
            } else {
                bound = -1e9f;
                stiffness = grip;
            }
        } else if (spin < -w) {
            bound = -w;
            stiffness = grip;
        } else if (spin < w) {
            bound = w;
            stiffness = 0.0f;
        } else {
            bound = 1e8f;
            stiffness = grip;
        }
    } else {
        value = slide;
        const float g = -v / r;
        const float lo = (1.0f - o) * g, hi = (1.0f + o) * g;
        const float m = (1.0f - std::clamp(m_longSlip, -o, o)) * g;
        const float a = g >= 0.0f ? std::min(m, g) : std::max(m, g);
        const float b = g >= 0.0f ? std::max(m, g) : std::min(m, g);
        stiffness = slide;
        if (direction >= 0.0f) {
            const float first = v <= 0.0f ? b : a, second = v <= 0.0f ? lo : hi;
            if (spin > first) {
                bound = first;
            } else if (spin > second) {
                bound = second;
                stiffness = 0.0f;
            } else {
                bound = -1e11f;
            }
        } else {
            const float first = v <= 0.0f ? a : b, second = v <= 0.0f ? hi : lo;
            if (spin < first) {
                bound = first;
            } else if (spin < second) {
                bound = second;
                stiffness = 0.0f;
            } else {
                bound = 1e11f;
            }
        }
    }
    coupling = stiffness == 0.0f ? value : 0.0f;
}

#pragma once
// vlPropHinge: the joint a hinged breakable prop swings on once it is knocked. A collider on a
// rigid body that stays where the prop was placed and turns only about the hinge axis (the
// prop type's rotation axis, in the prop's frame), at most the type's limit either way from its
// placement, and is pulled back toward the placement by the type's restore strength. The city's
// physics level keeps a small pool of them (vlLevelSimple::TakeHinge); a prop holds its joint's
// index while it swings. Main thread only.

#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBodyConstrained.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

class vlPropHinge {
public:
    // A joint asleep further than this from its placement is woken to swing back.
    static constexpr float kWakeAngle = 0.02f;

    vlPropHinge();
    vlPropHinge(const vlPropHinge&) = delete;
    vlPropHinge& operator=(const vlPropHinge&) = delete;

    // Binds the joint to the prop as it stands, with the mass and inertia of its archetype; the
    // limit and the pull are measured from the placement. False, leaving the joint unbound, for
    // an axis that is zero or not finite or a prop without an archetype.
    bool Attach(phInst& prop, const Matrix34& placement, const Vector3& axis, float limit, float restore);
    // Unbinds the joint (it must be out of the level).
    void Detach();
    // One frame of the pull back toward the placement: an angular impulse about the hinge axis
    // of -sin(deflection) x restore x the moment of inertia about the axis x the frame time, so
    // that the joint swings like a spring of that many (rad/s)^2 per radian. A sleeping joint
    // further than kWakeAngle from its placement is woken first; one nearer stays asleep.
    void Restore(float dt);
    // The signed angle about the hinge axis from the placement to the body as it is now.
    float Deflection() const;

    phCollider&                   Collider() { return m_collider; }
    const phRigidBodyConstrained& Body() const { return m_body; }
    const Vector3&                Axis() const { return m_axis; }

private:
    phSleepTracker         m_tracker;
    phRigidBodyConstrained m_body;
    phCollider             m_collider;
    Vector3                m_axis{0.0f, 1.0f, 0.0f};     // the hinge axis in the world
    Vector3                m_sideLocal{1.0f, 0.0f, 0.0f};  // a unit vector normal to it, in the prop's frame
    Vector3                m_sideRest{1.0f, 0.0f, 0.0f};   // the same at the placement, in the world
    float                  m_restore = 0.0f;
};

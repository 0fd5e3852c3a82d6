#pragma once
// phBodyJoint: two rigid bodies held together at one point. Each body carries the anchor in its
// own frame; Prepare takes the target (A's anchor in the world) and the effective mass there,
// SolveVelocity applies the force that cancels the anchors' relative velocity and acceleration,
// and SolvePosition pushes the bodies so that B's anchor meets the target, each by the share of
// the other's mass (the lighter body moves more, and together they close the gap).
//
// phRigidBodyJointable is a rigid body that knows its joint; its joint-aware collision matrix is
// the joint's while the joint is enabled. The joint borrows both bodies: they must outlive it or
// be attached elsewhere. Derived joints answer the collision matrices of their bodies; the base
// answers each body's own. Main thread only.

#include "racing/zel/src/phcore/bodies/RigidBody.h"

class phBodyJoint;

class phRigidBodyJointable : public phRigidBody {
public:
    phBodyJoint* GetJoint() const { return m_joint; }
    void         SetJoint(phBodyJoint* joint) { m_joint = joint; }
    // The joint's collision matrix at the point while the joint is enabled, else the body's own.
    void GetJointCollisionMatrix(const Vector3& point, Matrix34& out) const;

private:
    phBodyJoint* m_joint = nullptr;   // borrowed
};

class phBodyJoint {
public:
    phBodyJoint();
    virtual ~phBodyJoint() = default;

    virtual void Attach(phRigidBodyJointable* bodyA, phRigidBodyJointable* bodyB, const Vector3& anchorA,
                        const Vector3& anchorB);
    virtual bool IsDisabled() const { return false; }
    virtual void GetCollisionMatrix(const phRigidBodyJointable& body, Matrix34& out, const Vector3& point) const;
    virtual void Prepare();
    virtual void SolveVelocity();
    virtual void SolvePosition();
    virtual const Matrix34& GetEffectiveMass() const { return m_effectiveMass; }

    void           Reset();
    const Vector3& GetTarget() const { return m_target; }

protected:
    phRigidBodyJointable* m_bodyA = nullptr;
    phRigidBodyJointable* m_bodyB = nullptr;
    Vector3               m_anchorA{0.0f, 0.0f, 0.0f};
    Vector3               m_anchorB{0.0f, 0.0f, 0.0f};
    Vector3               m_target{0.0f, 0.0f, 0.0f};
    Vector3               m_startAnchor{0.0f, 0.0f, 0.0f};
    Matrix34              m_effectiveMass;
    Vector3               m_spare{0.0f, 0.0f, 0.0f};
};

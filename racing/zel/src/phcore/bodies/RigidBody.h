#pragma once
// phRigidBody: the moving state of one collider: mass and inertia, world matrix, momenta and
// velocities, and the accumulators through which forces, impulses, contact forces and position
// pushes reach it until the next Update. The momenta are integrated and the velocities derived
// from them, within a speed limit and a per-axis angular-speed limit; contact forces that depend
// on the body's velocity switch the step to a linearised implicit one. Matrices use row vectors
// (p . R + d); angular quantities are in world axes. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"

struct phImpact;

class phRigidBody {
public:
    static constexpr float kHuge = 3.4028235e38f;

    phRigidBody();
    virtual ~phRigidBody() = default;

    virtual void Update(float dt);
    virtual void Reset() { ResetToIdentity(); }
    virtual void ResetToIdentity();
    virtual void ResetMotion();
    // Mass and principal moments; the moments are clamped to a twentieth of the largest.
    virtual void SetMass(float mass, float ix, float iy, float iz);
    virtual void SetMassProperties(float mass, float inverseMass, const Vector3& inertia, const Vector3& inverseInertia);
    virtual void ApplyImpulse(const Vector3& impulse, const Vector3& point);
    // Merges a position correction so that pushes along one direction do not add up.
    virtual void AddPush(const Vector3& push);
    virtual void ApplyPush();
    virtual void GetLocalVelocity(const Vector3& point, Vector3& out) const;
    // The same at a point of one part of the bound (-1 for none, as an impact's element names
    // it); parts mean something only to bodies with moving parts (linked bodies).
    virtual void ApplyImpulse(const Vector3& impulse, const Vector3& point, int) { ApplyImpulse(impulse, point); }
    virtual void AddPush(const Vector3& push, const Vector3&, int) { AddPush(push); }
    virtual void GetLocalVelocity(const Vector3& point, int, Vector3& out) const { GetLocalVelocity(point, out); }
    virtual void GetLocalAcceleration(const Vector3& point, Vector3& out) const;
    // The matrix mapping an impulse at the impact's point (first or second) to the velocity
    // change at `point`.
    virtual void GetCrossCollisionMatrix(const phImpact& impact, const Vector3& point, Matrix34& out, bool first) const;
    virtual void GetCollisionMatrixAt(const phImpact& impact, Matrix34& out, bool first) const;
    // The matrix mapping an impulse at the point to the velocity change of the point.
    virtual int  GetCollisionMatrix(const Vector3& point, Matrix34& out) const;
    virtual bool IsConstrained() const { return false; }
    virtual void Integrate(float dt);
    virtual void IntegrateImplicit(float dt);

    void SetMassBox(float mass, float x, float y, float z);
    void Rotate(const Vector3& rotation);
    void AddForce(const Vector3& force) { m_force.Add(force); }
    void AddTorque(const Vector3& torque) { m_torque.Add(torque); }
    // A torque of `amount` about the body's own first (side) axis.
    void AddSideAxisTorque(float amount) { AddTorque(m_matrix.a * amount); }
    void AddAngularImpulse(const Vector3& angularImpulse) { m_angularImpulse.Add(angularImpulse); }
    void AddImpulse(const Vector3& impulse) { m_impulse.Add(impulse); }
    void ApplyForceAt(const Vector3& force, const Vector3& point, bool withTorque);
    void GetForce(float scale, Vector3& out) const;
    void GetTorque(float scale, Vector3& out) const;
    // This frame's force (torque) with the pending impulses spread over the frame time.
    Vector3 GetTotalForce() const;
    Vector3 GetTotalTorque() const;
    void GetMomentumChange(float dt, Vector3& out) const;
    // A velocity-dependent contact force: `velocityMatrix` maps the contact point's velocity
    // change to the change of the force; `arm` defaults to point - position.
    void ApplyContactForce(const Vector3& force, const Vector3& point, const Matrix34& velocityMatrix, const Vector3* arm);
    void GetWorldInertia(Matrix34& out) const;
    void GetWorldInverseInertia(Matrix34& out) const;
    void SetVelocity(const Vector3& velocity);
    void SetAngularVelocity(const Vector3& angularVelocity);
    float GetStoppingImpulse(const Vector3& direction, float speed, const Vector3& point) const;
    void GetPointVelocityWithPush(const Vector3& point, Vector3& out) const;
    // The velocity at a world point with the pending position correction spread over this
    // frame (none for a frame time of 0).
    void GetCorrectedVelocityAtPoint(const Vector3& point, Vector3& out) const;
    void GetPointVelocityWithLimitedPush(const Vector3& point, Vector3& out) const;
    void GetPointDisplacement(const Vector3& point, Vector3& out) const;
    void GetVelocityWithPush(Vector3& out) const;
    void ClearAccumulators();

    float           GetMass() const { return m_mass; }
    float           GetInvMass() const { return m_inverseMass; }
    const Vector3&  GetAngInertia() const { return m_inertia; }
    const Vector3&  GetInvAngInertia() const { return m_inverseInertia; }
    Matrix34&       GetMatrix() { return m_matrix; }
    const Matrix34& GetMatrix() const { return m_matrix; }
    const Vector3&  GetPosition() const { return m_matrix.d; }
    void            SetPosition(const Vector3& position) { m_matrix.d = position; }
    const Vector3&  GetVelocity() const { return m_velocity; }
    const Vector3&  GetAngVelocity() const { return m_angularVelocity; }
    const Vector3&  GetMomentum() const { return m_momentum; }
    const Vector3&  GetAngMomentum() const { return m_angularMomentum; }
    const Vector3&  GetImpulse() const { return m_impulse; }
    const Vector3&  GetPush() const { return m_push; }
    const Vector3&  GetPushThisFrame() const { return m_pushThisFrame; }
    const Vector3&  GetLastPush() const { return m_lastPush; }
    int             GetOrthonormalCounter() const { return m_orthonormalCounter; }
    void            SetMaxSpeed(float speed) { m_maxSpeed = speed; }
    void            SetMaxAngSpeed(const Vector3& speed) { m_maxAngularSpeed = speed; }

protected:
    // What a constrained body keeps of a motion (all of it here): a linear vector (momentum,
    // velocity change, push) and the angular velocity or its change; whether it may translate
    // and turn at all; and what it checks after each rotation.
    virtual void ProjectLinear(Vector3&) const {}
    virtual void ProjectAngular(Vector3&) const {}
    virtual bool Translates() const { return true; }
    virtual bool Turns() const { return true; }
    virtual void AfterRotation() {}

    // Zeroes what one step consumes: forces, impulses, the rotation step and the implicit
    // integration's sums.
    void ClearStepInputs();
    void Orthonormalize();

    float    m_mass;
    float    m_inverseMass;
    Vector3  m_inertia;
    Vector3  m_inverseInertia;
    float    m_maxSpeed = 500.0f;
    Vector3  m_maxAngularSpeed{5.0f, 5.0f, 5.0f};
    Vector3  m_momentum{0.0f, 0.0f, 0.0f};
    Vector3  m_angularMomentum{0.0f, 0.0f, 0.0f};
    Matrix34 m_matrix;
    Vector3  m_velocity{0.0f, 0.0f, 0.0f};
    Vector3  m_angularVelocity{0.0f, 0.0f, 0.0f};
    Vector3  m_force{0.0f, 0.0f, 0.0f};
    Vector3  m_torque{0.0f, 0.0f, 0.0f};
    Vector3  m_contactForce{0.0f, 0.0f, 0.0f};
    Vector3  m_contactTorque{0.0f, 0.0f, 0.0f};
    std::uint8_t m_contactForcesPresent = 0;
    Vector3  m_impulse{0.0f, 0.0f, 0.0f};
    Vector3  m_angularImpulse{0.0f, 0.0f, 0.0f};
    Vector3  m_push{0.0f, 0.0f, 0.0f};
    Vector3  m_rotationStep{0.0f, 0.0f, 0.0f};
    Vector3  m_pushThisFrame{0.0f, 0.0f, 0.0f};
    Vector3  m_lastPush{0.0f, 0.0f, 0.0f};
    std::int32_t m_implicit = 0;
    Matrix34 m_linearDamping;    // D: the sum of the contact forces' velocity matrices
    Matrix34 m_coupling;         // E: the sum of [r]x M
    Matrix34 m_angularDamping;   // G: the sum of [r]x M [r]x^T
    std::int32_t m_orthonormalCounter = 0;
};

// Points and directions in the body's frame taken to the world and back (rotation rows only).
Vector3 phRotateToWorld(const Matrix34& m, const Vector3& v);
Vector3 phRotateToLocal(const Matrix34& m, const Vector3& v);

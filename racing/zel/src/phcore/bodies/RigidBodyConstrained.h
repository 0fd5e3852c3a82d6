#pragma once
// phRigidBodyConstrained: a rigid body whose translation and rotation may each be held to a
// line, a plane, nothing or left free, with an optional angle limit from a reference
// orientation that bounces the body back (breakable props on hinges, sliding or fixed props).
// Every path from forces, impulses and pushes to motion keeps only the allowed part; the
// collision matrix answers only with the allowed response.
//
// Modes, with the unit axis u (world axes): 0 locked, 1 along (linear) or about (angular) u
// only, 2 in the plane normal to u (linear) or about axes normal to u only (angular), 3 free.
// The angle limit acts only once SetReferenceOrientation was called. At the limit the swing's
// outward component is reversed and scaled by 1 + bounce. Within kNearLimit of the limit an
// impact whose impulse would turn the body further out gets no angular response in its
// collision matrix: the limit, not the contact, stops that turn. Main thread only.

#include "racing/zel/src/math/Quaternion.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

class phRigidBodyConstrained : public phRigidBody {
public:
    enum Mode : std::int32_t { kLocked = 0, kAlong = 1, kNormal = 2, kFree = 3 };
    static constexpr float kNearLimit = 0.1f;   // radians

    phRigidBodyConstrained();

    // Stores the mode (0 to 3; others are taken as free) and the axis, normalised.
    void SetLinearConstraint(int mode, const Vector3& axis);
    void SetAngularConstraint(int mode, const Vector3& axis);
    // The angle limit in radians from the matrix's orientation (the body's own when none).
    void SetReferenceOrientation(float limit, const Matrix34* matrix = nullptr);
    // The angle between the body's orientation and the reference.
    float GetAngleFromReference() const;
    void  SetBounce(float bounce) { m_bounce = bounce; }

    void ApplyPush() override;
    void GetLocalAcceleration(const Vector3& point, Vector3& out) const override;
    void GetCrossCollisionMatrix(const phImpact& impact, const Vector3& point, Matrix34& out, bool first) const override;
    void GetCollisionMatrixAt(const phImpact& impact, Matrix34& out, bool first) const override;
    int  GetCollisionMatrix(const Vector3& point, Matrix34& out) const override;
    bool IsConstrained() const override { return true; }

protected:
    void ProjectLinear(Vector3& v) const override { Project(m_linearMode, m_linearAxis, v); }
    void ProjectAngular(Vector3& v) const override { Project(m_angularMode, m_angularAxis, v); }
    bool Translates() const override { return m_linearMode != kLocked; }
    bool Turns() const override { return m_angularMode != kLocked; }
    void AfterRotation() override;

private:
    static void Project(int mode, const Vector3& axis, Vector3& v);
    // The body's moment of inertia about the world axis.
    float InertiaAbout(const Vector3& axis) const;
    // The allowed response matrix from the rigid body's (impulse at r2, velocity at r1); without
    // `turning` only the linear part.
    void  Constrain(Matrix34& out, const Vector3& r1, const Vector3& r2, bool turning = true) const;
    // Near the angle limit, whether an impulse along the direction at r would turn the body
    // further out.
    bool  TurnsPastLimit(const Vector3& r, const Vector3& direction) const;
    // The angle the limit measures: from the reference (hinge) or of the tilted axis (tilt).
    float LimitAngle(const Matrix34& m) const;
    // The orientation of the matrix, on the reference's side of the double cover.
    Quaternion Orientation(const Matrix34& m) const;
    // The angular axis as the matrix carries it from the reference.
    Vector3    TiltedAxis(const Matrix34& m) const;
    // Reverses the outward angular velocity component along the direction, scaled by 1 + bounce.
    void  Rebound(const Vector3& direction, float along);
    void  LimitHinge();
    void  LimitTilt();

    Vector3      m_linearAxis{0.0f, 1.0f, 0.0f};
    Vector3      m_angularAxis{0.0f, 1.0f, 0.0f};
    std::int32_t m_linearMode = kFree;
    std::int32_t m_angularMode = kFree;
    Quaternion   m_reference{0.0f, 0.0f, 0.0f, 1.0f};
    float        m_angleLimit = 1.5707964f;
    float        m_bounce = 0.2f;
    std::int32_t m_referenceSet = 0;
};

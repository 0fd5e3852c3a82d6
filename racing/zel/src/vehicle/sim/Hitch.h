#pragma once
// vehHitch: couples two rigid bodies at one point, like the hitch between a truck's cab and its
// trailer. Every frame it computes the force that makes both anchors accelerate alike (with a
// third of the anchors' relative velocity taken out per frame), applies it as torques and as
// impulses, places the world anchor midway between the two anchors and pulls the bodies
// together when those are more than 0.075 m apart. The constraint solver sees the joint through
// each body's response at a point (GetCollisionMatrix).
//
// A frame time of 0 or a singular response at the anchor adds nothing that frame, so no NaN
// reaches a body. Angular limits and break-away are not active: Init clears every flag, and the
// broken flag stays clear. Both bodies are borrowed and must outlive the hitch. Main thread only.

#include <cstdint>

#include "racing/zel/src/phcore/bodies/BodyJoint.h"

class vehHitch : public phBodyJoint {
public:
    static constexpr std::uint32_t kBroken = 1;
    // The largest gap between the two anchors before the bodies are pulled together, metres.
    static constexpr float kSlack = 0.075f;

    // Joins the bodies at their local anchors (in each body's own frame).
    virtual void Init(phRigidBodyJointable* bodyA, phRigidBodyJointable* bodyB, const Vector3& anchorA,
                      const Vector3& anchorB);
    virtual bool IsBroken() const { return (m_flags & kBroken) != 0; }
    // The response of the point on that body to a unit impulse there, the joint taken into
    // account: the body's own response less what the hitch passes on to the other body.
    void GetCollisionMatrix(const phRigidBodyJointable& body, Matrix34& out, const Vector3& point) const override;
    // Clears the broken flag and puts the world anchor back at body A's anchor.
    void Reset();
    // The frame's hitch force, torques, impulses and anchor; nothing while broken.
    void Update();

private:
    std::uint32_t m_flags = 0;
};

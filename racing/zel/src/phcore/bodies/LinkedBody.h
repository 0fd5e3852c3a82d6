#pragma once
// Linked bodies: a rigid body with a tree of light links hanging from it (ragdolls). The body is
// integrated and collided as an ordinary rigid body; the links follow it through their joints
// (Joint.h), which the owner updates once a frame after the body's integration. An impulse or a
// push on a part that a link owns reaches that link and every link up to the root; an impulse
// takes the body's angular response along, so that the links' anchors look ahead by the turn it
// gives the body over one step (the step of the last integration).
//
// phLinkSet holds the joints, one per link in link order (parents before children), and a map
// from the bound's parts to the links; it owns the joints. CreateBallJoint and CreateElbowJoint
// check the link, part and parent indexes (the ragdoll passes values from its tuning file): a
// link out of range, a part out of range, a link already made or a parent that is not an
// earlier link refuses the joint (false, with a warning).
//
// phLinkedBody owns its link array (AllocLinks) and borrows the link set (AttachLinks), which
// must outlive the body's use of it. Main thread only.

#include <memory>

#include "racing/zel/src/phcore/bodies/Joint.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

class phLinkSet {
public:
    phLinkSet(int linkCount, int partCount);
    ~phLinkSet();
    phLinkSet(const phLinkSet&) = delete;
    phLinkSet& operator=(const phLinkSet&) = delete;

    bool CreateBallJoint(int link, int part, float angleLimit, const Matrix34& centre, const Matrix34& initial,
                         const Vector3& anchorOffset, float linkScale, float inertia, float flex, float damping,
                         int parent);
    bool CreateElbowJoint(int link, int part, float angleLimit, float centreAngle, float initialAngle,
                          const Vector3& anchorOffset, float linkScale, float inertia, float flex, float damping,
                          int parent);

    int      GetNumLinks() const { return m_linkCount; }
    phJoint* GetJoint(int link) const { return link >= 0 && link < m_linkCount ? m_links[link] : nullptr; }
    // The link owning the part, -1 for none.
    int      GetLinkOfPart(int part) const { return part >= 0 && part < m_partCount ? m_partToLink[part] : -1; }

private:
    bool Adopt(phJoint* joint, int link, int part, float angleLimit, const Vector3& anchorOffset, float linkScale,
               float inertia, float flex, float damping, int parent);

    std::unique_ptr<phJoint*[]> m_links;
    std::unique_ptr<int[]>      m_partToLink;
    int                         m_linkCount;
    int                         m_partCount;
};

class phLinkedBody : public phRigidBody {
public:
    phLinkedBody() = default;

    // A fresh array of count links at rest; false (no links) for a negative count.
    bool AllocLinks(int count);
    // Takes the set (borrowed) and puts every link in its rest pose under its parent.
    void AttachLinks(phLinkSet* set);
    void UpdateRootTransform();
    void SetLinkWorld(int link, const QuatTransform& world);
    // The joint of the part's link, none when no link owns the part.
    phJoint* JointOfPart(int part) const;

    void Reset() override;
    void ResetToIdentity() override;
    void ResetMotion() override;
    void ApplyImpulse(const Vector3& impulse, const Vector3& point) override { ApplyImpulse(impulse, point, -1); }
    void ApplyImpulse(const Vector3& impulse, const Vector3& point, int part) override;
    void AddPush(const Vector3& push) override { AddPush(push, GetPosition(), -1); }
    // The part's link (and those above it) first take what they can by turning.
    void AddPush(const Vector3& push, const Vector3& point, int part) override;
    void ApplyPush() override;
    void GetLocalVelocity(const Vector3& point, Vector3& out) const override { GetLocalVelocity(point, -1, out); }
    void GetLocalVelocity(const Vector3& point, int part, Vector3& out) const override;
    // Element A of the impact (or B for the second partner) names the part.
    void GetCollisionMatrixAt(const phImpact& impact, Matrix34& out, bool first) const override;
    void Integrate(float dt) override;

    int           GetNumLinks() const { return m_linkCount; }
    phLink*       GetLinks() { return m_links.get(); }
    const phLink& GetLink(int index) const { return m_links[index]; }
    void          SetResetPending(bool pending) { m_resetPending = pending ? 1 : 0; }
    bool          ImpulseSeen() const { return m_impulseSeen != 0; }
    void          EnableLinks(bool enabled) { m_linksEnabled = enabled ? 1 : 0; }

private:
    void ClearLinkMotion();

    phLinkSet*                m_linkSet = nullptr;   // borrowed
    std::unique_ptr<phLink[]> m_links;
    QuatTransform             m_root{Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, Vector3{0.0f, 0.0f, 0.0f}};
    QuatTransform             m_previousRoot{Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, Vector3{0.0f, 0.0f, 0.0f}};
    std::uint8_t              m_linksEnabled = 1;
    std::uint8_t              m_resetPending = 0;
    std::uint8_t              m_impulseSeen = 0;
    int                       m_linkCount = 0;
    float                     m_step = 0.0f;   // of the last integration: how far the links look ahead
};

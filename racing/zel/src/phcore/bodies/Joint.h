#pragma once
// The joints of a linked body: each connects one link to its parent link (or to the body) and
// owns the link's behaviour: its rest pose, its springy swing under the parent's motion and
// under impulses, damping toward the body, a speed limit of 9 rad/s per component and an angle
// limit. phJointBall turns freely inside a cone about a centre orientation; phJointElbow turns
// about the link's local x axis within +-limit of a centre angle.
//
// Joints are created and owned by a phLinkSet; a joint borrows its parent joint. The link state
// they work on (phLink) lives in the body's link array, indexed by the joint's link index; an
// elbow keeps its hinge angle in relative.x and its hinge speed in angularVelocity.x. Angles are
// radians, vectors world axes. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/QuatTransform.h"

class Matrix34;

struct phLink {
    const QuatTransform* parentWorld = nullptr;      // the parent link's current world transform
    const QuatTransform* parentPrevious = nullptr;   // and its previous one
    QuatTransform        local;                      // relative to the parent
    QuatTransform        current;
    QuatTransform        previous;
    Quaternion           relative{0.0f, 0.0f, 0.0f, 1.0f};   // from the centre (ball); angle (elbow)
    Vector3              angularVelocity{0.0f, 0.0f, 0.0f};
    Vector3              step{0.0f, 0.0f, 0.0f};      // rotation gathered for the next update
    Vector3              anchor{0.0f, 0.0f, 0.0f};    // the anchor position at the last update
    std::uint8_t         atLimit = 0;

    phLink() { local.Identity(); current.Identity(); previous.Identity(); }
};

class phJoint {
public:
    static constexpr float kMaxSpin = 9.0f;   // rad/s per component
    static constexpr float kMaxPushTurn = 0.18849556f;   // 0.06 pi: the most one push turns a link

    virtual ~phJoint() = default;

    // The link back in its rest pose relative to its parent, at rest.
    virtual void ResetLink(phLink& link) const;
    // One frame of the link: `anchor` is where the link's anchor is now (world), `lever` the
    // arm from the anchor to the link's centre, `gravityDrop` how far gravity pulls this frame.
    virtual void Update(phLink* links, float dt, const Vector3& anchor, const Vector3& bodySpin, const Vector3& lever,
                        float gravityDrop) = 0;
    // An impulse at a point of the link's part turns the link and, through the parent, every
    // link up to the root. `bodySpin` is the spin the impulse gives the body (its angular
    // response) about `centre`, its centre of mass, and `dt` the frame over which that spin moves
    // the anchors. Each link's anchor record is moved ahead by what the body's spin carries its
    // anchor over the frame, and the record of the link below (`carried`, none for the struck
    // link) by this link's own turn, so that the next Update does not swing a link once more for
    // the same blow.
    virtual void ApplyImpulse(phLink* links, const Vector3& impulse, const Vector3& point, const Vector3& bodySpin,
                              const Vector3& centre, float dt, Vector3* carried) const = 0;
    // A positional push at a point of the link's part: the link takes what a turn about its
    // anchor can carry (into its step, applied at the next Update), held to its limit and to
    // kMaxPushTurn; the rest goes up the chain. Answers what is left for the body.
    virtual Vector3 TakePush(phLink* links, const Vector3& push, const Vector3& point) const;
    virtual void    SetAngleLimit(float angle) = 0;
    // A spring step toward the rest pose; false when the link is already near it.
    virtual bool    Relax(phLink& link, float step, float strength) const = 0;
    void            GetRestMatrix(Matrix34& out) const;
    virtual void    GetRestTransform(QuatTransform& out) const = 0;
    virtual void    GetAngularVelocity(const phLink* links, Vector3& out) const = 0;
    // Adds the link's (and its parents') response at the point to the collision matrix.
    virtual void    AddCollisionMatrix(const phLink* links, const Vector3& point, Matrix34& matrix) const;
    // Adds the link's (and its parents') own velocity at the point.
    virtual void    AddLinkVelocity(const phLink* links, const Vector3& point, Vector3& velocity) const;
    virtual void    SetFromWorld(phLink& link, const QuatTransform& world) const;

    void SetParameters(int link, int part, float responseFactor, const Vector3& anchorOffset, float flex,
                       float damping, const phJoint* parent);
    // Where the joint sits: in its parent joint's frame, or in the body's without a parent.
    void           SetAnchorOffset(const Vector3& offset) { m_anchorOffset = offset; }
    const Vector3& GetAnchorOffset() const { return m_anchorOffset; }
    int            GetLinkIndex() const { return m_linkIndex; }
    int            GetPartIndex() const { return m_partIndex; }
    const phJoint* GetParent() const { return m_parent; }

protected:
    // The start of an update: a link without flex follows its parent rigidly (false); else d is
    // the anchor's motion (true).
    bool    Start(phLink* links, phLink& link, float dt, const Vector3& anchor, float gravityDrop, Vector3& d) const;
    // Where the anchor moved since the last update, with the parent's own motion and gravity.
    Vector3 AnchorMotion(phLink* links, phLink& link, float dt, const Vector3& anchor, float gravityDrop) const;
    // The link's own spin (world) for the velocity and collision-matrix sums.
    virtual Vector3 OwnSpin(const phLink& link) const = 0;
    // The rest of an impulse's way once the link took `spin` from it (see ApplyImpulse).
    void PassImpulse(phLink* links, phLink& link, const Vector3& spin, const Vector3& impulse, const Vector3& point,
                     const Vector3& bodySpin, const Vector3& centre, float dt, Vector3* carried) const;

    const phJoint* m_parent = nullptr;   // borrowed from the link set
    Vector3        m_anchorOffset{0.0f, 0.0f, 0.0f};
    float          m_responseFactor = 1.0f;
    float          m_flex = 0.0f;
    float          m_damping = 0.0f;
    int            m_partIndex = -1;
    int            m_linkIndex = -1;
};

class phJointBall : public phJoint {
public:
    phJointBall(const Quaternion& centre, const Quaternion& initial);

    void    ResetLink(phLink& link) const override;
    void    Update(phLink* links, float dt, const Vector3& anchor, const Vector3& bodySpin, const Vector3& lever,
                   float gravityDrop) override;
    void    ApplyImpulse(phLink* links, const Vector3& impulse, const Vector3& point, const Vector3& bodySpin,
                         const Vector3& centre, float dt, Vector3* carried) const override;
    Vector3 TakePush(phLink* links, const Vector3& push, const Vector3& point) const override;
    void    SetAngleLimit(float angle) override;
    bool    Relax(phLink& link, float step, float strength) const override;
    void    GetRestTransform(QuatTransform& out) const override;
    void    GetAngularVelocity(const phLink* links, Vector3& out) const override;
    void    SetFromWorld(phLink& link, const QuatTransform& world) const override;

protected:
    Vector3 OwnSpin(const phLink& link) const override { return link.angularVelocity; }

private:
    // Holds the link on the cone; true when it was outside.
    bool KeepInCone(phLink& link) const;
    // The angle from the centre the link would have after its pending step and the turn.
    float ConeAngleAfter(const phLink& link, const Vector3& turn) const;

    Quaternion m_centre;
    Quaternion m_initial;
    float      m_cosHalfLimit = 1.0f;
    float      m_sinHalfLimit = 0.0f;
};

class phJointElbow : public phJoint {
public:
    phJointElbow(float centreAngle, float initialAngle);

    void    ResetLink(phLink& link) const override;
    void    Update(phLink* links, float dt, const Vector3& anchor, const Vector3& bodySpin, const Vector3& lever,
                   float gravityDrop) override;
    void    ApplyImpulse(phLink* links, const Vector3& impulse, const Vector3& point, const Vector3& bodySpin,
                         const Vector3& centre, float dt, Vector3* carried) const override;
    // Pushes of one sign in one frame do not add up: the larger stays; opposite pushes add.
    Vector3 TakePush(phLink* links, const Vector3& push, const Vector3& point) const override;
    // Stores the limit; the rest angle keeps the initial angle the link was created with.
    void    SetAngleLimit(float angle) override { m_limit = angle; }
    bool    Relax(phLink& link, float step, float strength) const override;
    void    GetRestTransform(QuatTransform& out) const override;
    void    GetAngularVelocity(const phLink* links, Vector3& out) const override;
    void    SetFromWorld(phLink& link, const QuatTransform& world) const override;

protected:
    Vector3 OwnSpin(const phLink& link) const override { return HingeAxis(link) * link.angularVelocity.x; }

private:
    static Vector3 HingeAxis(const phLink& link);
    static void    SetHinge(phLink& link, float angle);

    float m_limit = 0.0f;
    float m_centreAngle;
    float m_restAngle;
};

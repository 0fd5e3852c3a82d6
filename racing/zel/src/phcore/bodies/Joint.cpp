/*
 * Swings chains of links under a moving body and shares blows and pushes out along them. For a
 * link with flex, Update turns the anchor's motion since the last frame into spin, damps and
 * clamps it, then moves the link and holds it to its limit. Impulses change spin at once, while
 * pushes gather in step until the next Update; both climb from the struck link through m_parent.
 * World poses are parent world times local, so a parent must be updated before its children. A
 * ball integrates its world orientation and derives the local one; an elbow integrates its hinge
 * angle and derives the world pose.
 */
#include "racing/zel/src/phcore/bodies/Joint.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/math/Matrix34.h"

namespace {
// The dot of two unit quaternions is the cosine of half the angle between them, so this stands for
// a turn of 0.1 rad, the same tolerance as the elbow's.
constexpr float kRelaxedCos = 0.99875026f;   // cos(0.05): a ball link this near its rest pose is relaxed
constexpr float kRelaxedAngle = 0.1f;       // radians, for the elbow

// This is the inverse only for a unit quaternion, which is why orientations are kept normalised.
Quaternion Conjugate(const Quaternion& q) { return Quaternion{-q.x, -q.y, -q.z, q.w}; }

Quaternion Times(const Quaternion& a, const Quaternion& b)
{
    Quaternion out;
    out.Product(a, b);
    return out;
}

// 2 acos(w): 0 when w >= 1, pi when w <= -1.
float RotationAngle(float w)
{
    if (w >= 1.0f)
        return 0.0f;
    if (w <= -1.0f)
        return 3.14159265f;
    return 2.0f * std::acos(w);
}

const QuatTransform& Identity()
{
    static const QuatTransform identity{Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, Vector3{0.0f, 0.0f, 0.0f}};
    return identity;
}

// A link without a parent transform hangs from the world origin, so its local and current poses
// are then equal.
const QuatTransform& ParentOf(const phLink& link) { return link.parentWorld ? *link.parentWorld : Identity(); }

// The clamp is per component, so it can change the spin's direction: (18, 9, 0) becomes (9, 9, 0).
void ClampSpin(Vector3& w)
{
    w.x = std::clamp(w.x, -phJoint::kMaxSpin, phJoint::kMaxSpin);
    w.y = std::clamp(w.y, -phJoint::kMaxSpin, phJoint::kMaxSpin);
    w.z = std::clamp(w.z, -phJoint::kMaxSpin, phJoint::kMaxSpin);
}

// current = parent world o local; the local pose follows from the current orientation.
void PlaceFromLocal(phLink& link) { link.current.Product(ParentOf(link), link.local); }

void LocalFromCurrent(phLink& link)
{
    QuatTransform inverse;
    inverse.Inverse(ParentOf(link));
    link.local.Product(inverse, link.current);
}

// A push is taken by turning a link only when it does not run along the lever from the anchor
// (within about 10 degrees): a turn cannot carry such a push, which would spin the link wildly,
// so the body takes it whole.
constexpr float kAcrossShare = 0.03f;        // |lever x push|^2 >= 0.03 |lever|^2 |push|^2
constexpr float kMinLever2 = 1e-8f;          // m^2: a point at the anchor has no lever

bool PushesAcross(const Vector3& lever, const Vector3& push)
{
    // The zero tests come first because 0 >= 0 would pass the ratio test below, and TakePush
    // divides by the squared lever once this answers true. The ratio is the squared sine of the
    // angle: lever (1, 0, 0) and push (1, 0.1, 0) give 0.01 against 0.0303, so that push is
    // refused.
    const float lever2 = lever.Mag2(), push2 = push.Mag2();
    if (push2 <= 0.0f || lever2 <= kMinLever2)
        return false;
    return Cross(lever, push).Mag2() >= kAcrossShare * lever2 * push2;
}

void LimitTurn(Vector3& turn)
{
    // Scaling the whole vector keeps the axis. Comparing squares spares the root for small turns
    // and keeps a zero turn out of the division.
    const float turn2 = turn.Mag2();
    if (turn2 > phJoint::kMaxPushTurn * phJoint::kMaxPushTurn)
        turn = turn * (phJoint::kMaxPushTurn / std::sqrt(turn2));
}

Quaternion AboutX(float angle)
{
    Quaternion q;
    q.FromAxisAngle(Vector3{1.0f, 0.0f, 0.0f}, angle);
    return q;
}
}   // namespace

void phJoint::SetParameters(int link, int part, float responseFactor, const Vector3& anchorOffset, float flex,
                            float damping, const phJoint* parent)
{
    m_linkIndex = link;
    m_partIndex = part;
    m_responseFactor = responseFactor;
    m_anchorOffset = anchorOffset;
    // Zero or less makes the link rigid: it follows its parent's pose, takes no spin from impulses
    // and no turn from pushes, and adds nothing to the collision matrix.
    m_flex = flex;
    m_damping = damping;
    m_parent = parent;
}

// The caller sets link.local first, since the world pose is built from it; the parent link must
// already be in place.
void phJoint::ResetLink(phLink& link) const
{
    link.angularVelocity.Zero();
    link.step.Zero();
    link.previous = link.current;
    PlaceFromLocal(link);
    // Previous pose and anchor record both match the new pose, so the jump to it is not read as
    // motion by the next Update.
    link.previous = link.current;
    link.anchor = link.current.p;
    link.atLimit = 0;
}

bool phJoint::Start(phLink* links, phLink& link, float dt, const Vector3& anchor, float gravityDrop, Vector3& d) const
{
    if (m_flex <= 0.0f) {
        // Rigid follow: the link keeps its local pose under the parent.
        link.previous = link.current;
        PlaceFromLocal(link);
        return false;
    }
    d = AnchorMotion(links, link, dt, anchor, gravityDrop);
    return true;
}

Vector3 phJoint::AnchorMotion(phLink* links, phLink& link, float dt, const Vector3& anchor, float gravityDrop) const
{
    Vector3 moved = anchor;
    if (m_parent) {
        Vector3 velocity{0.0f, 0.0f, 0.0f};
        // The parent chain's own spin is sampled at this link's pivot, so a swinging parent drags
        // its child even while the body stands still.
        m_parent->AddLinkVelocity(links, link.current.p, velocity);
        moved.AddScaled(velocity, dt);
    }
    Vector3 d = moved - link.anchor;
    // The record is stored before gravity is mixed into d, so gravity's share enters anew each
    // frame instead of cancelling out in the next difference.
    link.anchor = moved;
    d.y -= gravityDrop;
    return d;
}

void phJoint::PassImpulse(phLink* links, phLink& link, const Vector3& spin, const Vector3& impulse,
                          const Vector3& point, const Vector3& bodySpin, const Vector3& centre, float dt,
                          Vector3* carried) const
{
    // Here carried is the anchor record of the child that passed the impulse up. It moves by this
    // link's turn about its pivot, and this link's own record by the body's turn about its centre.
    // With a body spin of 2 rad/s about z, an anchor 0.5 m from the centre along x and dt 0.02,
    // the record moves 0.02 m along y.
    if (m_flex > 0.0f) {
        if (carried)
            carried->AddScaled(Cross(spin, *carried - link.current.p), dt);
        link.anchor.AddScaled(Cross(bodySpin, link.anchor - centre), dt);
    }
    // The impulse goes up undiminished, whatever spin this link took. Handing over this link's
    // anchor lets the parent advance it by the parent's own turn.
    if (m_parent)
        m_parent->ApplyImpulse(links, impulse, point, bodySpin, centre, dt, &link.anchor);
}

Vector3 phJoint::TakePush(phLink* links, const Vector3& push, const Vector3& point) const
{
    // The base takes nothing itself; at the root of the chain what is left returns to the caller
    // for the body.
    return m_parent ? m_parent->TakePush(links, push, point) : push;
}

void phJoint::GetRestMatrix(Matrix34& out) const
{
    QuatTransform rest;
    GetRestTransform(rest);
    rest.ToMatrix34(out);
    if (m_parent) {
        Matrix34 parent;
        m_parent->GetRestMatrix(parent);
        // The recursion goes up to the root joint, so the result is the rest pose in the body's
        // frame and not just in the parent's.
        out.Multiply(parent);
    }
}

void phJoint::AddCollisionMatrix(const phLink* links, const Vector3& point, Matrix34& matrix) const
{
    const phLink& link = links[m_linkIndex];
    if (m_flex > 0.0f) {
        // A turn of the link about its anchor answers an impulse at r with c (|r|^2 I - r r^T).
        const Vector3 r = point - link.current.p;
        const float   c = m_responseFactor;
        const float   r2 = r.Mag2();
        // For r = (2, 0, 0) and c = 0.5 the x entry gets -2 here and +2 below, so the link yields
        // nothing along its lever, while y and z get 2 each.
        matrix.a.AddScaled(r, -r.x * c);
        matrix.b.AddScaled(r, -r.y * c);
        matrix.c.AddScaled(r, -r.z * c);
        matrix.a.x += r2 * c;
        matrix.b.y += r2 * c;
        matrix.c.z += r2 * c;
    }
    if (m_parent)
        m_parent->AddCollisionMatrix(links, point, matrix);
}

void phJoint::AddLinkVelocity(const phLink* links, const Vector3& point, Vector3& velocity) const
{
    const phLink& link = links[m_linkIndex];
    // The sum is added to what velocity already holds, so the caller must start it from zero or
    // from the body's velocity.
    velocity = velocity + Cross(OwnSpin(link), point - link.current.p);
    if (m_parent)
        m_parent->AddLinkVelocity(links, point, velocity);
}

void phJoint::SetFromWorld(phLink& link, const QuatTransform& world) const
{
    link.current = world;
    // Local is derived from the parent's current pose, so the parent has to be set before this
    // link.
    LocalFromCurrent(link);
    link.previous = link.current;
}

// Ball joints.

phJointBall::phJointBall(const Quaternion& centre, const Quaternion& initial) : m_centre(centre), m_initial(initial) {}

void phJointBall::SetAngleLimit(float angle)
{
    // The limit is kept as the cosine and sine of its half angle to compare directly with a
    // quaternion's w. A limit of 1 rad gives 0.8776 and 0.4794.
    m_cosHalfLimit = std::cos(angle * 0.5f);
    // Rounding could push the difference just below zero, and the root would then be NaN.
    m_sinHalfLimit = std::sqrt(std::max(0.0f, 1.0f - m_cosHalfLimit * m_cosHalfLimit));
    if (angle < 0.0f)
        m_sinHalfLimit = -m_sinHalfLimit;
}

void phJointBall::GetRestTransform(QuatTransform& out) const
{
    out.q = m_initial;
    out.p = m_anchorOffset;
}

void phJointBall::ResetLink(phLink& link) const
{
    // Local must hold the rest pose before the base runs, because the base places the link from
    // it.
    GetRestTransform(link.local);
    link.relative = Times(Conjugate(m_centre), m_initial);
    phJoint::ResetLink(link);
}

bool phJointBall::KeepInCone(phLink& link) const
{
    link.relative = Times(Conjugate(m_centre), link.local.q);
    // q and -q are the same orientation, so the size of w alone tells the angle. With a limit of 1
    // rad, a link at 1.4 rad has w = 0.7648, below 0.8776, and is brought back.
    if (std::fabs(link.relative.w) >= m_cosHalfLimit) {
        link.atLimit = 0;
        return false;
    }
    link.atLimit = 1;
    Vector3 axis{link.relative.x, link.relative.y, link.relative.z};
    // Flipping the axis with a negative w keeps it on the short way round, matching the positive
    // half-angle cosine used in the rebuild.
    if (link.relative.w < 0.0f)
        axis = -axis;
    axis.Normalize();
    // No spin further out: the axis in world terms is the centre's axis under the parent.
    Vector3 worldAxis;
    Times(ParentOf(link).q, m_centre).Transform(axis, worldAxis);
    // Just the outward part of the spin is removed; spin back toward the centre or around the cone
    // goes on.
    const float outward = link.angularVelocity.Dot(worldAxis);
    if (outward > 0.0f)
        link.angularVelocity.AddScaled(worldAxis, -outward);
    // The link keeps its direction of lean and gets exactly the limit angle; local and world poses
    // are then rebuilt from it so that the three agree.
    link.relative = Quaternion{axis.x * m_sinHalfLimit, axis.y * m_sinHalfLimit, axis.z * m_sinHalfLimit, m_cosHalfLimit};
    link.local.q = Times(m_centre, link.relative);
    PlaceFromLocal(link);
    return true;
}

void phJointBall::Update(phLink* links, float dt, const Vector3& anchor, const Vector3& bodySpin, const Vector3& lever,
                         float gravityDrop)
{
    phLink& link = links[m_linkIndex];
    Vector3 d;
    if (!Start(links, link, dt, anchor, gravityDrop, d))
        return;
    // Flex above 1 does not strengthen the swing here, though ApplyImpulse uses it in full.
    const float k = std::min(m_flex, 1.0f) * m_responseFactor;
    // The link's centre lags behind its anchor. With d * k = (0.2, 0, 0) and lever (0, -0.5, 0)
    // the spin gains -0.1 about z, which carries the hanging centre toward -x.
    link.angularVelocity = link.angularVelocity + Cross(d * k, lever);
    // Damping closes the share dt * m_damping of the gap to the body's spin: a tenth for dt 0.02
    // and damping 5.
    link.angularVelocity.AddScaled(bodySpin - link.angularVelocity, dt * m_damping);
    ClampSpin(link.angularVelocity);

    // Step may already hold turns from TakePush, so pushes and spin are applied as one rotation.
    // The pushes are not subject to the spin clamp.
    link.step.AddScaled(link.angularVelocity, dt);
    link.previous = link.current;
    Quaternion turn;
    turn.FromRotationVector(link.step);
    // The turn is in world axes, hence the multiplication from the left; normalising afterwards
    // stops rounding from building up over frames.
    link.current.q.MultiplyLeft(turn);
    link.current.q.Normalize();
    link.step.Zero();
    // Only the orientation of this local pose is kept. The position is still last frame's, so it
    // is replaced by the anchor offset and the link is placed again under the parent.
    LocalFromCurrent(link);
    link.local.p = m_anchorOffset;   // the link turns about its anchor
    PlaceFromLocal(link);
    // Both signs mean one orientation. The link is kept on its parent's side, and current and
    // previous flip together so that the pair does not end up on opposite signs; local is then
    // derived again to match.
    if (ParentOf(link).q.Dot(link.current.q) < 0.0f) {
        link.current.q = Quaternion{-link.current.q.x, -link.current.q.y, -link.current.q.z, -link.current.q.w};
        link.previous.q = Quaternion{-link.previous.q.x, -link.previous.q.y, -link.previous.q.z, -link.previous.q.w};
        LocalFromCurrent(link);
    }
    // The cone comes last because it needs the final local orientation and may replace it.
    KeepInCone(link);
}

void phJointBall::ApplyImpulse(phLink* links, const Vector3& impulse, const Vector3& point, const Vector3& bodySpin,
                               const Vector3& centre, float dt, Vector3* carried) const
{
    phLink& link = links[m_linkIndex];
    Vector3 spin{0.0f, 0.0f, 0.0f};
    if (m_flex > 0.0f) {
        // The new spin is not clamped here; the next Update does that before it moves the link.
        spin = Cross(point - link.current.p, impulse) * (m_flex * m_responseFactor);
        link.angularVelocity.Add(spin);
    }
    PassImpulse(links, link, spin, impulse, point, bodySpin, centre, dt, carried);
}

float phJointBall::ConeAngleAfter(const phLink& link, const Vector3& turn) const
{
    Quaternion turned;
    turned.FromRotationVector(link.step + turn);
    Quaternion q = link.current.q;
    q.MultiplyLeft(turned);
    // Taking the parent and then the centre off the turned world orientation leaves the turn from
    // the centre. The link itself is not changed.
    const Quaternion relative = Times(Conjugate(m_centre), Times(Conjugate(ParentOf(link).q), q));
    return RotationAngle(std::fabs(relative.w));
}

Vector3 phJointBall::TakePush(phLink* links, const Vector3& push, const Vector3& point) const
{
    phLink&       link = links[m_linkIndex];
    const Vector3 r = point - link.current.p;
    if (m_flex <= 0.0f || !PushesAcross(r, push))
        return phJoint::TakePush(links, push, point);
    // The turn that carries the point along the push.
    Vector3 turn = Cross(r, push) * (1.0f / r.Mag2());
    LimitTurn(turn);
    // Within the cone: the share of the turn up to the limit, by the angle it gains (near
    // enough for turns this small; Update holds the link on the cone exactly).
    const float limit = RotationAngle(m_cosHalfLimit);
    const float before = ConeAngleAfter(link, Vector3{0.0f, 0.0f, 0.0f});
    const float after = ConeAngleAfter(link, turn);
    // Requiring after > before lets turns back toward the centre through and keeps the divisor
    // positive. With limit 1, before 0.95 and after 1.05 half the turn is taken; a link already
    // past the limit takes none.
    if (after > limit && after > before)
        turn = turn * std::max(0.0f, (limit - before) / (after - before));
    link.step = link.step + turn;
    // Cross(turn, r) is the distance this link's turn covers, so the parent is offered only the
    // rest.
    return phJoint::TakePush(links, push - Cross(turn, r), point);
}

bool phJointBall::Relax(phLink& link, float step, float strength) const
{
    if (std::fabs(m_initial.Dot(link.local.q)) >= kRelaxedCos)
        return false;
    // This turn leads from the present local pose to the rest pose in the parent's axes, and the
    // sign flip below picks the short way. Its axis has a length because poses near rest have
    // already returned.
    Quaternion toRest = Times(m_initial, Conjugate(link.local.q));
    if (toRest.w < 0.0f)
        toRest = Quaternion{-toRest.x, -toRest.y, -toRest.z, -toRest.w};
    Vector3 axis{toRest.x, toRest.y, toRest.z};
    axis.Normalize();
    Vector3 spring = axis * (RotationAngle(toRest.w) * step / strength);
    // The spin is kept in world axes, so the spring has to leave the parent's frame first.
    ParentOf(link).q.TransformInPlace(spring);
    link.angularVelocity.AddScaled(spring, strength);
    return true;
}

void phJointBall::GetAngularVelocity(const phLink* links, Vector3& out) const { out = links[m_linkIndex].angularVelocity; }

void phJointBall::SetFromWorld(phLink& link, const QuatTransform& world) const
{
    phJoint::SetFromWorld(link, world);
    // The base knows nothing of the centre, so the ball's relative orientation is refreshed here.
    link.relative = Times(Conjugate(m_centre), link.local.q);
}

// Elbow joints.

phJointElbow::phJointElbow(float centreAngle, float initialAngle) : m_centreAngle(centreAngle), m_restAngle(initialAngle)
{
}

Vector3 phJointElbow::HingeAxis(const phLink& link)
{
    Vector3 axis;
    // The hinge turns about x alone, so the link's x axis is also its parent's and does not move
    // with the hinge angle.
    link.current.q.Transform(Vector3{1.0f, 0.0f, 0.0f}, axis);
    return axis;
}

void phJointElbow::SetHinge(phLink& link, float angle)
{
    // The angle and the local orientation are written together because Update, the limits and
    // Relax read the angle while the world pose comes from local.
    link.relative.x = angle;
    link.local.q = AboutX(angle);
}

void phJointElbow::GetRestTransform(QuatTransform& out) const
{
    out.q = AboutX(m_restAngle);
    out.p = m_anchorOffset;
}

void phJointElbow::ResetLink(phLink& link) const
{
    link.local.p = m_anchorOffset;
    SetHinge(link, m_restAngle);
    phJoint::ResetLink(link);
}

void phJointElbow::Update(phLink* links, float dt, const Vector3& anchor, const Vector3& bodySpin, const Vector3& lever,
                          float gravityDrop)
{
    phLink& link = links[m_linkIndex];
    Vector3 d;
    if (!Start(links, link, dt, anchor, gravityDrop, d))
        return;
    const Vector3 axis = HingeAxis(link);
    const float   k = std::min(m_flex, 1.0f) * m_responseFactor;
    float&        speed = link.angularVelocity.x;
    speed += axis.Dot(Cross(d * k, lever));
    // Speed is the link's whole spin along the hinge axis, not the rate relative to the parent, so
    // it is damped toward the body's spin on that axis.
    speed += (axis.Dot(bodySpin) - speed) * dt * m_damping;
    speed = std::clamp(speed, -kMaxSpin, kMaxSpin);

    Vector3 parentSpin = bodySpin;
    if (m_parent)
        m_parent->GetAngularVelocity(links, parentSpin);
    // The hinge angle changes only by the difference to the parent's spin: 3 rad/s against 1 over
    // 0.02 s opens it by 0.04 rad. A pending push turn is added once and then cleared.
    float angle = link.relative.x + (speed - parentSpin.Dot(axis)) * dt + link.step.x;
    link.step.x = 0.0f;
    const float deviation = angle - m_centreAngle;
    link.atLimit = 1;
    // With centre 0.5 and limit 0.3 the angle stays in 0.2 to 0.8; 0.9 becomes 0.8 and a positive
    // speed is dropped, while a negative one may carry the link back.
    if (deviation < -m_limit) {
        angle = m_centreAngle - m_limit;
        speed = std::max(speed, 0.0f);
    } else if (deviation > m_limit) {
        angle = m_centreAngle + m_limit;
        speed = std::min(speed, 0.0f);
    } else {
        link.atLimit = 0;
    }
    SetHinge(link, angle);
    // Last frame's pose must be saved before PlaceFromLocal overwrites it.
    link.previous = link.current;
    PlaceFromLocal(link);
}

void phJointElbow::ApplyImpulse(phLink* links, const Vector3& impulse, const Vector3& point, const Vector3& bodySpin,
                                const Vector3& centre, float dt, Vector3* carried) const
{
    phLink& link = links[m_linkIndex];
    Vector3 spin{0.0f, 0.0f, 0.0f};
    if (m_flex > 0.0f) {
        const Vector3 axis = HingeAxis(link);
        const float   torque = axis.Dot(Cross(point - link.current.p, impulse));
        // Resting against a limit, only impulses that turn it away from the limit are taken.
        const float deviation = link.relative.x - m_centreAngle;
        // The sign of the deviation tells which limit the link rests on. A blocked link takes no
        // spin, yet the impulse still goes on to its parent.
        const bool  blocked = link.atLimit && (deviation > 0.0f ? torque > 0.0f : torque < 0.0f);
        if (!blocked) {
            const float speed = torque * m_flex * m_responseFactor;
            link.angularVelocity.x += speed;
            spin = axis * speed;
        }
    }
    PassImpulse(links, link, spin, impulse, point, bodySpin, centre, dt, carried);
}

Vector3 phJointElbow::TakePush(phLink* links, const Vector3& push, const Vector3& point) const
{
    phLink&       link = links[m_linkIndex];
    const Vector3 axis = HingeAxis(link);
    Vector3       r = point - link.current.p;
    // Only the arm square to the hinge can move the point, so the part of r along the axis is
    // dropped.
    r.AddScaled(axis, -axis.Dot(r));
    if (m_flex <= 0.0f || !PushesAcross(r, push))
        return phJoint::TakePush(links, push, point);
    // The point moves along axis x r per radian of hinge turn.
    const Vector3 across = Cross(axis, r);
    // An arm of 0.5 and a push of 0.05 across it need 0.1 rad. A push along the hinge axis gives
    // zero and is passed on whole.
    Vector3       turnVector = axis * (across.Dot(push) / across.Mag2());
    LimitTurn(turnVector);
    float turn = turnVector.Dot(axis);
    // Of two pushes of one sign only the larger turns the link, so it is measured from the
    // angle without the pending one; an opposite push adds to it.
    float&     pending = link.step.x;
    const bool sameSign = pending * turn > 0.0f;
    const float from = link.relative.x + (sameSign ? 0.0f : pending);
    // From 0.75 with an upper end of 0.8, a turn of 0.1 is cut to 0.05. The outer bound at zero
    // keeps a link beyond its limit from being turned backwards by the cut.
    if (turn > 0.0f)
        turn = std::max(0.0f, std::min(turn, m_centreAngle + m_limit - from));
    else
        turn = std::min(0.0f, std::max(turn, m_centreAngle - m_limit - from));
    // With 0.04 pending, a turn of 0.1 leaves 0.1 and not 0.14, whereas a turn of -0.03 leaves
    // 0.01.
    if (!sameSign)
        pending += turn;
    else if (std::fabs(turn) > std::fabs(pending))
        pending = turn;
    // The rest is reckoned from this push's own turn even when a larger pending one stays, since
    // that one already covers it.
    return phJoint::TakePush(links, push - across * turn, point);
}

bool phJointElbow::Relax(phLink& link, float step, float strength) const
{
    if (std::fabs(link.relative.x - m_restAngle) < kRelaxedAngle)
        return false;
    link.angularVelocity.x += (m_restAngle - link.relative.x) * step * strength;
    return true;
}

void phJointElbow::GetAngularVelocity(const phLink* links, Vector3& out) const
{
    const phLink& link = links[m_linkIndex];
    out = HingeAxis(link) * link.angularVelocity.x;
}

void phJointElbow::SetFromWorld(phLink& link, const QuatTransform& world) const
{
    phJoint::SetFromWorld(link, world);
    // The half-angle cosine loses the direction, so the sign comes from x: a hinge at -0.4 has w =
    // cos 0.2 and x = -sin 0.2. A turn off the hinge axis is not held in the angle and is lost at
    // the next SetHinge.
    const float angle = RotationAngle(link.local.q.w);
    link.relative.x = link.local.q.x < 0.0f ? -angle : angle;
}

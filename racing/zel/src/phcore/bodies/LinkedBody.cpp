/*
 * Ties a chain of joints to a rigid body so that blows, pushes and contact queries on a part also
 * reach its link. The link set owns the joints and maps parts to links; the body owns the link
 * state and hands its array to the joints, which find their link by index. AllocLinks must come
 * before AttachLinks, which checks the count and wires pointers into the array. Impulses and
 * queries go through the rigid body first and then add the links' share, while a push is offered
 * to the links first. Integrate does not advance the links; it refreshes the root they hang from.
 */
#include "racing/zel/src/phcore/bodies/LinkedBody.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"

phLinkSet::phLinkSet(int linkCount, int partCount)
    : m_linkCount(linkCount > 0 ? linkCount : 0), m_partCount(partCount > 0 ? partCount : 0)
{
    m_links = std::make_unique<phJoint*[]>(static_cast<std::size_t>(m_linkCount));
    m_partToLink = std::make_unique<int[]>(static_cast<std::size_t>(m_partCount));
    for (int i = 0; i < m_linkCount; ++i)
        m_links[i] = nullptr;
    for (int i = 0; i < m_partCount; ++i)
        m_partToLink[i] = -1;
}

phLinkSet::~phLinkSet()
{
    for (int i = 0; i < m_linkCount; ++i)
        delete m_links[i];
}

bool phLinkSet::Adopt(phJoint* joint, int link, int part, float angleLimit, const Vector3& anchorOffset,
                      float linkScale, float inertia, float flex, float damping, int parent)
{
    // Ownership is taken before the checks, so a refused joint is deleted on return.
    std::unique_ptr<phJoint> owned(joint);
    // A parent must have a lower index and already exist, which lets loops in rising order reach
    // parents before children. A negative parent means the link hangs from the body.
    if (link < 0 || link >= m_linkCount || m_links[link] || part < 0 || part >= m_partCount ||
        parent >= link || (parent >= 0 && !m_links[parent])) {
        coreWarningf("phLinkSet:CreateJoint - link %d (of %d), part %d (of %d), parent %d refused", link, m_linkCount,
                     part, m_partCount, parent);
        return false;
    }
    m_links[link] = owned.release();
    m_partToLink[part] = link;
    // The response is the inverse of the scaled inertia: inertia 1 and link scale 2 give 0.25. A
    // scale of zero gives a response of 0, so the link does not answer impulses, instead of a
    // division by zero.
    const float scale = (inertia + 1.0f) * linkScale;
    joint->SetParameters(link, part, scale != 0.0f ? 1.0f / scale : 0.0f, anchorOffset, flex, damping,
                         parent >= 0 ? m_links[parent] : nullptr);
    joint->SetAngleLimit(angleLimit);
    return true;
}

bool phLinkSet::CreateBallJoint(int link, int part, float angleLimit, const Matrix34& centre, const Matrix34& initial,
                                const Vector3& anchorOffset, float linkScale, float inertia, float flex,
                                float damping, int parent)
{
    Quaternion centreQ, initialQ;
    // Only the orientations are taken from the matrices; the joint's position comes from
    // anchorOffset.
    centreQ.FromMatrix34(centre);
    initialQ.FromMatrix34(initial);
    return Adopt(new phJointBall(centreQ, initialQ), link, part, angleLimit, anchorOffset, linkScale, inertia, flex,
                 damping, parent);
}

bool phLinkSet::CreateElbowJoint(int link, int part, float angleLimit, float centreAngle, float initialAngle,
                                 const Vector3& anchorOffset, float linkScale, float inertia, float flex,
                                 float damping, int parent)
{
    return Adopt(new phJointElbow(centreAngle, initialAngle), link, part, angleLimit, anchorOffset, linkScale, inertia,
                 flex, damping, parent);
}

bool phLinkedBody::AllocLinks(int count)
{
    // The old set is dropped with the old links, so AttachLinks has to be called again. A negative
    // count leaves the body without links.
    m_links.reset();
    m_linkCount = 0;
    m_linkSet = nullptr;
    if (count < 0)
        return false;
    m_links = std::make_unique<phLink[]>(static_cast<std::size_t>(count));
    m_linkCount = count;
    m_resetPending = m_impulseSeen = 0;
    m_root.Identity();
    m_previousRoot.Identity();
    return true;
}

void phLinkedBody::AttachLinks(phLinkSet* set)
{
    m_linkSet = set;
    m_linksEnabled = 1;
    // Joints index the link array directly, so a set of another size is refused and the body goes
    // on without joints.
    if (!set || set->GetNumLinks() != m_linkCount) {
        coreWarningf("phLinkedBody:AttachLinks - %d links for a body of %d", set ? set->GetNumLinks() : 0, m_linkCount);
        m_linkSet = nullptr;
        return;
    }
    // Parents before children; each link's parent transforms are the parent link's or the root's.
    for (int i = 0; i < m_linkCount; ++i) {
        const phJoint* joint = set->GetJoint(i);
        phLink&        link = m_links[i];
        const phJoint* parent = joint ? joint->GetParent() : nullptr;
        // These pointers lead into this body's own array and root, so they hold only while neither
        // is moved or reallocated. A slot without a joint is wired to the root.
        link.parentWorld = parent ? &m_links[parent->GetLinkIndex()].current : &m_root;
        link.parentPrevious = parent ? &m_links[parent->GetLinkIndex()].previous : &m_previousRoot;
        if (!joint)
            continue;
        joint->GetRestTransform(link.local);
        joint->ResetLink(link);
    }
}

void phLinkedBody::UpdateRootTransform()
{
    m_previousRoot = m_root;
    m_root.FromMatrix34(GetMatrix());
}

void phLinkedBody::SetLinkWorld(int link, const QuatTransform& world)
{
    // The local pose is worked out from the parent's current one, so callers setting several links
    // must go from parent to child.
    if (const phJoint* joint = m_linkSet ? m_linkSet->GetJoint(link) : nullptr)
        joint->SetFromWorld(m_links[link], world);
}

phJoint* phLinkedBody::JointOfPart(int part) const
{
    // Null makes the callers treat the part as belonging to a plain rigid body.
    if (!m_linksEnabled || !m_linkSet)
        return nullptr;
    return m_linkSet->GetJoint(m_linkSet->GetLinkOfPart(part));
}

void phLinkedBody::ClearLinkMotion()
{
    for (int i = 0; i < m_linkCount; ++i) {
        m_links[i].angularVelocity.Zero();
        m_links[i].step.Zero();
        // Moving the anchor record to the present pivot keeps the next Update from swinging the
        // link for motion made before the clear. The pose is kept.
        m_links[i].anchor = m_links[i].current.p;
    }
}

void phLinkedBody::Reset()
{
    phRigidBody::Reset();
    if (m_resetPending) {
        ClearLinkMotion();
        m_resetPending = m_impulseSeen = 0;
    }
}

void phLinkedBody::ResetToIdentity()
{
    phRigidBody::ResetToIdentity();
    UpdateRootTransform();
    // Root and previous root are made equal so the jump does not look like a frame of motion; the
    // links then reset in rising order, each under a parent already placed.
    m_previousRoot = m_root;
    if (!m_linkSet)
        return;
    for (int i = 0; i < m_linkCount; ++i)
        if (const phJoint* joint = m_linkSet->GetJoint(i)) {
            joint->GetRestTransform(m_links[i].local);
            joint->ResetLink(m_links[i]);
        }
}

void phLinkedBody::ResetMotion()
{
    phRigidBody::ResetMotion();
    // While a reset is pending the links keep their motion, and Reset clears it together with the
    // flag.
    if (!m_resetPending)
        ClearLinkMotion();
}

void phLinkedBody::ApplyImpulse(const Vector3& impulse, const Vector3& point, int part)
{
    phRigidBody::ApplyImpulse(impulse, point);
    if (const phJoint* joint = JointOfPart(part)) {
        // The body's angular response: the torque taken through its world inverse inertia.
        Matrix34 inverseInertia;
        GetWorldInverseInertia(inverseInertia);
        Vector3 spin;
        // The torque about the body's centre times the inverse inertia is the spin the body gains,
        // which the joints use to move their anchor records ahead.
        inverseInertia.Transform3x3(Cross(point - GetPosition(), impulse), spin);
        // The struck link has no child in this chain, so there is no record to carry. The frame
        // length is the one from the last Integrate.
        joint->ApplyImpulse(m_links.get(), impulse, point, spin, GetPosition(), m_step, nullptr);
    }
    if (m_resetPending)
        m_impulseSeen = 1;
}

void phLinkedBody::AddPush(const Vector3& push, const Vector3& point, int part)
{
    const phJoint* joint = JointOfPart(part);
    // The links store their turns at once and the body is given only the remainder, unlike an
    // impulse, which the body takes in full.
    phRigidBody::AddPush(joint ? joint->TakePush(m_links.get(), push, point) : push);
}

void phLinkedBody::ApplyPush()
{
    phRigidBody::ApplyPush();
    // Only the position follows at once; the root's orientation and the previous root stay until
    // the next UpdateRootTransform.
    m_root.p = GetPosition();
}

void phLinkedBody::GetLocalVelocity(const Vector3& point, int part, Vector3& out) const
{
    phRigidBody::GetLocalVelocity(point, out);
    if (const phJoint* joint = JointOfPart(part))
        joint->AddLinkVelocity(m_links.get(), point, out);
}

void phLinkedBody::GetCollisionMatrixAt(const phImpact& impact, Matrix34& out, bool first) const
{
    phRigidBody::GetCollisionMatrixAt(impact, out, first);
    // The body may be either side of the impact, so first selects both the part and the contact
    // point of its own side.
    if (const phJoint* joint = JointOfPart(first ? impact.elementA : impact.elementB))
        joint->AddCollisionMatrix(m_links.get(), first ? impact.positionA : impact.positionB, out);
}

void phLinkedBody::Integrate(float dt)
{
    phRigidBody::Integrate(dt);
    // The root is read after the body has moved, so that links updated later hang from the new
    // pose.
    UpdateRootTransform();
    m_step = dt;
}

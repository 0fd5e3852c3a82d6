/*
 * Collects the impacts found between two partners, A and B, and answers questions about them
 * afterwards. An Init call clears the list and seats the partners, TestCollision lets A's bound
 * search the pair, and the Add methods store what is handed to them. Impacts are written from A's
 * point of view: the stored normal and impulse count as they are for A and negated for B. Adding,
 * merging and culling look only at impacts from m_start on, while the totals run over the whole
 * list. Once SetImpactInstances has run, the A partner is read from each impact instead of from
 * the list.
 */
#include "racing/zel/src/phcore/collision/ImpactList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
// Slack for plane tests: a point must lie more than about a millionth behind a plane to count as
// behind it, so points in the plane do not flip with rounding.
constexpr float kBehind = -1e-6f;

// Signed distance along the normal, positive in front of the plane; it is a true length only for a
// unit normal.
float PlaneDistance(const Vector3& point, const Vector3& planePoint, const Vector3& normal)
{
    return (point - planePoint).Dot(normal);
}
}   // namespace

void phImpactList::Reset()
{
    ResetPartners();
    m_previousA.Identity();
    m_previousB.Identity();
}

// Leaves both previous matrices as they were, so a caller must either seat two new partners next,
// as the Init methods do, or set the matrices itself, as Reset does.
void phImpactList::ResetPartners()
{
    m_count = 0;
    m_start = 0;
    fullTest = 0;
    impulsesGiven = 0;
    m_bothColliders = 0;
    m_pairMargin = 0.0f;
    m_extra.Zero();
    m_currentA = nullptr;
    m_currentB = nullptr;
    m_boundA = nullptr;
    m_boundB = nullptr;
    m_colliderA = nullptr;
    m_colliderB = nullptr;
    m_heldA = nullptr;
    m_heldB = nullptr;
    m_instanceA = nullptr;
    m_instanceB = nullptr;
}

void phImpactList::InitColliders(phCollider* first, phCollider* second)
{
    ResetPartners();   // both previous matrices are set with the partners
    // The bound with the higher kind becomes A, because TestCollision calls FindImpacts on A
    // alone. On equal kinds the first collider stays A.
    const bool secondFirst = second->GetBound()->GetKind() > first->GetBound()->GetKind();
    SetColliderA(secondFirst ? second : first);
    SetColliderB(secondFirst ? first : second);
}

void phImpactList::InitColliderInstance(phCollider* collider, phInst* instance, phBound* bound)
{
    ResetPartners();   // both previous matrices are set with the partners
    // Same ordering rule as for two colliders; on equal kinds the collider takes slot A.
    if (bound->GetKind() > collider->GetBound()->GetKind()) {
        SetInstanceA(instance, bound);
        SetColliderB(collider);
    } else {
        SetColliderA(collider);
        SetInstanceB(instance, bound);
    }
}

void phImpactList::InitInstances(phInst* first, phBound* firstBound, phInst* second, phBound* secondBound)
{
    ResetPartners();   // both previous matrices are set with the partners
    if (secondBound->GetKind() > firstBound->GetKind()) {
        SetInstanceA(second, secondBound);
        SetInstanceB(first, firstBound);
    } else {
        SetInstanceA(first, firstBound);
        SetInstanceB(second, secondBound);
    }
}

void phImpactList::SetColliderA(phCollider* collider)
{
    m_colliderA = collider;
    m_instanceA = collider->GetInstance();
    SetBoundA(collider->GetBound());
    m_currentA = collider->GetCurrentMatrix();
    m_previousA = collider->GetPreviousMatrix();
    // Right after ResetPartners the other slot is empty, so the first collider seated gives 0 and
    // the second turns the flag to 1.
    m_bothColliders = m_colliderB ? 1 : 0;
}

void phImpactList::SetColliderB(phCollider* collider)
{
    m_colliderB = collider;
    m_instanceB = collider->GetInstance();
    SetBoundB(collider->GetBound());
    m_currentB = collider->GetCurrentMatrix();
    m_previousB = collider->GetPreviousMatrix();
    m_bothColliders = m_colliderA ? 1 : 0;
}

void phImpactList::SetInstanceA(phInst* instance, phBound* bound)
{
    // Clearing the collider makes this partner one without a collider, so the flag must drop as
    // well, or TestCollision would call through a null pointer.
    m_colliderA = nullptr;
    m_bothColliders = 0;
    m_instanceA = instance;
    SetBoundA(bound);
    // The current matrix is held by pointer and follows the instance when it moves, while the
    // previous one is a copy taken now. The instance must therefore outlive its place in the list.
    m_currentA = &instance->OwnMatrix();
    m_previousA = *instance->GetMatrix();
}

void phImpactList::SetInstanceB(phInst* instance, phBound* bound)
{
    m_colliderB = nullptr;
    m_bothColliders = 0;
    m_instanceB = instance;
    SetBoundB(bound);
    m_currentB = &instance->OwnMatrix();
    m_previousB = *instance->GetMatrix();
}

// Fills slot A if it has no collider, otherwise slot B, replacing a collider already there.
void phImpactList::SetCollider(phCollider* collider)
{
    if (m_colliderA)
        SetColliderB(collider);
    else
        SetColliderA(collider);
}

// Any instance other than A's is taken to mean slot B, so the caller must pass one of the two
// partners.
void phImpactList::SetColliderFor(phCollider* collider, phInst* instance)
{
    if (instance == m_instanceA)
        SetColliderA(collider);
    else
        SetColliderB(collider);
}

// The bound already seated is kept; only the source of the matrices and the collider change. A
// collider that is in neither slot changes nothing.
void phImpactList::ReplaceColliderWithInstance(phCollider* collider, phInst* instance)
{
    if (collider == m_colliderA)
        SetInstanceA(instance, m_boundA);
    else if (collider == m_colliderB)
        SetInstanceB(instance, m_boundB);
}

// Clears only the instance and collider of the matching slot; bounds, matrices and stored impacts
// stay. Answers false when the instance is null or not a partner.
bool phImpactList::RemovePartner(const phInst* instance)
{
    if (!instance)
        return false;
    if (instance == m_instanceA) {
        m_instanceA = nullptr;
        m_colliderA = nullptr;
    } else if (instance == m_instanceB) {
        m_instanceB = nullptr;
        m_colliderB = nullptr;
    } else {
        return false;
    }
    m_bothColliders = 0;
    return true;
}

// Parks the collider in the held slot, so the partner counts as having none until ReleaseHeld puts
// it back. Its instance, bound and matrices stay seated in the meantime.
void phImpactList::HoldStill(phCollider* collider)
{
    if (!collider)
        return;
    if (collider == m_colliderA) {
        m_heldA = collider;
        m_colliderA = nullptr;
    } else if (collider == m_colliderB) {
        m_heldB = collider;
        m_colliderB = nullptr;
    }
    m_bothColliders = 0;
}

void phImpactList::ReleaseHeld()
{
    if (!m_heldA && !m_heldB)
        return;
    if (m_heldA)
        m_colliderA = m_heldA;
    if (m_heldB)
        m_colliderB = m_heldB;
    m_heldA = m_heldB = nullptr;
    // Worked out again from both slots, since the other partner may never have had a collider.
    m_bothColliders = m_colliderA && m_colliderB ? 1 : 0;
}

namespace {
// A composite with an active part stands for that part in every test.
phBound* Resolved(phBound* bound)
{
    if (const auto* composite = dynamic_cast<const phBoundComposite*>(bound))
        if (phBound* part = composite->GetActivePart())
            return part;
    return bound;
}
}   // namespace

void phImpactList::SetBoundA(phBound* bound)
{
    // The margin is taken from the bound as passed in, before an active part takes its place, so
    // these three lines must keep their order.
    m_boundA = bound;
    UpdateMargin();
    m_boundA = Resolved(bound);
}

void phImpactList::SetBoundB(phBound* bound)
{
    m_boundB = bound;
    UpdateMargin();
    m_boundB = Resolved(bound);
}

// A pair uses the smaller of its two margins: 0.04 and 0.01 give 0.01. While only one bound is
// seated its own margin stands, and with none it is zero.
void phImpactList::UpdateMargin()
{
    if (m_boundA && m_boundB)
        m_pairMargin = std::min(m_boundA->GetMargin(), m_boundB->GetMargin());
    else
        m_pairMargin = m_boundA ? m_boundA->GetMargin() : (m_boundB ? m_boundB->GetMargin() : 0.0f);
}

// Puts the higher kind in slot A and answers whether the partners changed places. Stored impacts
// are not turned round, unlike in SwapPartners. The pair margin needs no update, since a minimum
// does not depend on order.
bool phImpactList::OrderByKind()
{
    if (m_boundA->GetKind() >= m_boundB->GetKind())
        return false;
    std::swap(m_boundA, m_boundB);
    std::swap(m_currentA, m_currentB);
    std::swap(m_previousA, m_previousB);
    std::swap(m_colliderA, m_colliderB);
    std::swap(m_instanceA, m_instanceB);
    return true;
}

// Exchanges the partners and rewrites the impacts from index from on, so that they again read from
// the new A's side. Earlier impacts keep their old orientation.
void phImpactList::SwapPartners(int from)
{
    std::swap(m_boundA, m_boundB);
    std::swap(m_currentA, m_currentB);
    std::swap(m_previousA, m_previousB);
    std::swap(m_colliderA, m_colliderB);
    std::swap(m_instanceA, m_instanceB);
    for (int i = from; i < m_count; ++i) {
        phImpact& impact = m_impacts[i];
        impact.normal.Negate();
        std::swap(impact.partA, impact.partB);
        std::swap(impact.elementA, impact.elementB);
        std::swap(impact.positionA, impact.positionB);
        // Exchanges kinds 1 and 2 and keeps 0: (3 - 1) % 3 is 2, (3 - 2) % 3 is 1, and 3 % 3 is 0.
        // GetMaterialA and GetMaterialB rely on this, as they treat 1 and 2 as mirror images.
        impact.kind = (3 - impact.kind) % 3;
        if (impulsesGiven) {
            impact.impulse.Negate();
            std::swap(impact.pushA, impact.pushB);
        }
    }
}

// Stamps A's instance into each impact before clearing it from the list. From then on GetInstance
// and GetBoundFor go by the stamp, which lets impacts with different A partners share one list.
void phImpactList::SetImpactInstances()
{
    for (int i = m_start; i < m_count; ++i)
        m_impacts[i].instance = m_instanceA;
    m_instanceA = nullptr;
}

bool phImpactList::TestCollision()
{
    // With two moving partners, each previous matrix is fetched again with the other collider as
    // an argument, replacing the one stored when the partner was seated.
    if (m_bothColliders) {
        m_colliderA->GetPreviousMatrix(m_previousA, m_colliderB);
        m_colliderB->GetPreviousMatrix(m_previousB, m_colliderA);
    }
    return m_boundA->FindImpacts(*this);
}

// Writes every field of the impact once: the response fills friction, elasticity, impulse and
// pushes later, and they start at zero.
static void Fill(phImpact& impact, const Vector3& posA, const Vector3& posB, const Vector3& normal, float depth,
                 int kind, int partA, int partB, const Vector3& impulse, bool forceFlag)
{
    impact.kind = kind;
    impact.partA = partA;
    impact.partB = partB;
    impact.elementA = -1;
    impact.elementB = -1;
    impact.positionA = posA;
    impact.positionB = posB;
    impact.normal = normal;
    impact.depth = depth;
    impact.friction = 0.0f;
    impact.elasticity = 0.0f;
    impact.forceFlag = forceFlag ? 1 : 0;
    impact.impulse = impulse;
    impact.pushA.Zero();
    impact.pushB.Zero();
    impact.instance = nullptr;
}

// A pair test that divided by a zero length hands over NaN or an infinity, which one impact
// would spread into both bodies for good; such an impact is dropped.
static bool Finite(const Vector3& posA, const Vector3& posB, const Vector3& normal, float depth)
{
    return posA.IsFinite() && posB.IsFinite() && normal.IsFinite() && std::isfinite(depth);
}

bool phImpactList::AddImpact(const Vector3& posA, const Vector3& posB, const Vector3& normal, float depth, int kind,
                             int partA, int partB)
{
    // A dropped impact still answers whether the list is full, so the caller reads the result the
    // same way in both cases.
    if (!Finite(posA, posB, normal, depth))
        return IsFull();
    Fill(m_impacts[m_count], posA, posB, normal, depth, kind, partA, partB, Vector3{0.0f, 0.0f, 0.0f}, false);
    return Commit();
}

bool phImpactList::AddForceImpact(const Vector3& posA, const Vector3& posB, const Vector3& normal, float depth,
                                  int kind, int partA, int partB, const Vector3& impulse, bool forceFlag)
{
    if (!Finite(posA, posB, normal, depth) || !impulse.IsFinite())
        return IsFull();
    Fill(m_impacts[m_count], posA, posB, normal, depth, kind, partA, partB, impulse, forceFlag);
    return Commit();
}

// Counts the impact just written at m_count, so the slot must be filled first. True tells the
// caller that there is no room for another.
bool phImpactList::Commit()
{
    ++m_count;
    return IsFull();
}

// Adds an impact only if it holds its own against those already stored. With replace 0 an impact
// of the same kind and parts wins over the new one; with 1 it is overwritten in place, without
// filtering. Mode 1 then filters by parts and mode 2 by side of a plane. False also covers an
// impact that was dropped or merged, so it does not show that something was added.
bool phImpactList::AddImpactMerged(int replace, int mode, const Vector3& posA, const Vector3& posB,
                                   const Vector3& normal, float depth, int kind, int partA, int partB, bool transform,
                                   const Vector3& point, const Vector3& direction)
{
    if (!Finite(posA, posB, normal, depth))
        return false;
    phImpact added;
    Fill(added, posA, posB, normal, depth, kind, partA, partB, Vector3{0.0f, 0.0f, 0.0f}, false);
    // The replace value is kept in elementA, where Supersedes reads it as a rank.
    added.elementA = replace;

    const int existing = FindImpact(kind, partA, partB);
    if (replace == 0 && existing >= 0)
        return false;
    Vector3 sidePoint = point;
    Vector3 sideDirection = direction;
    // The new impact must be brought through A's current matrix before it is compared or stored,
    // because the filters measure it directly against stored positions. The normal is a direction
    // and gets no translation.
    if (transform) {
        m_currentA->Transform3x3(added.normal);
        m_currentA->Transform(added.positionA);
        m_currentA->Transform(added.positionB);
        // The dividing plane is used only by the mode 2 filter, which runs only when something is
        // already stored.
        if (m_count >= 1 && mode == 2) {
            m_currentA->Transform(sidePoint);
            m_currentA->Transform3x3(sideDirection);
        }
    }
    if (replace == 1 && existing >= 0) {
        m_impacts[existing] = added;
        return false;
    }
    if (m_count > 0) {
        if (mode == 1 && !FilterSameParts(added))
            return false;
        if (mode == 2 && !FilterSameSide(added, sidePoint, sideDirection))
            return false;
    }
    m_impacts[m_count] = added;
    return Commit();
}

// Decides between the new impact and one stored impact. False means the new one must be dropped.
// True means it may go on, either because it lies behind the old plane, where both stay for now,
// or because the old one has just been removed.
bool phImpactList::Supersedes(const phImpact& added, int index)
{
    const phImpact& old = m_impacts[index];
    if (PlaneDistance(added.positionA, old.positionA, old.normal) <= kBehind)
        return true;
    if (PlaneDistance(old.positionA, added.positionA, added.normal) <= kBehind)
        return false;
    // A higher rank wins whatever the depth. On equal rank the deeper one wins and a tie keeps the
    // old: against a stored 0.05, a new 0.05 is dropped and a new 0.06 takes over.
    if (old.elementA > added.elementA)
        return false;
    if (old.elementA == added.elementA && old.depth >= added.depth)
        return false;
    RemoveImpact(index);
    return true;
}

// Compares the new impact with stored ones on the same part, where the part matters only on a side
// whose bound is a kHotdog. If neither side is one, every impact from m_start on is compared.
bool phImpactList::FilterSameParts(const phImpact& added)
{
    const bool capsuleA = m_boundA && m_boundA->GetKind() == phBound::kHotdog;
    const bool capsuleB = m_boundB && m_boundB->GetKind() == phBound::kHotdog;
    auto matches = [&](const phImpact& impact) {
        return (!capsuleA || impact.partA == added.partA) && (!capsuleB || impact.partB == added.partB);
    };
    for (int i = m_start; i < m_count;) {
        const int countBefore = m_count;
        if (matches(m_impacts[i]) && !Supersedes(added, i))
            return false;
        // A removal moves the next impact into slot i, so the index advances only when nothing was
        // removed; otherwise that impact would be skipped.
        if (m_count == countBefore)
            ++i;
    }
    // The first pass can leave impacts that have the new one behind their plane. Those that are
    // not in turn behind the new plane go now: a distance of 0 is removed, -0.01 stays.
    for (int i = m_start; i < m_count;) {
        if (matches(m_impacts[i]) && PlaneDistance(m_impacts[i].positionA, added.positionA, added.normal) > kBehind)
            RemoveImpact(i);
        else
            ++i;
    }
    return true;
}

// Works like FilterSameParts, but compares impacts lying on the same side of the plane through
// point, across direction.
bool phImpactList::FilterSameSide(const phImpact& added, const Vector3& point, const Vector3& direction)
{
    const float side = (added.positionA - point).Dot(direction);
    // The product is positive only when both distances have the same sign: -0.2 and -0.3 give 0.06
    // and match, -0.2 and 0.3 do not. A new impact exactly in the plane matches nothing and passes
    // unfiltered.
    auto sameSide = [&](const phImpact& impact) { return (impact.positionA - point).Dot(direction) * side > 0.0f; };
    for (int i = m_start; i < m_count;) {
        const int countBefore = m_count;
        if (sameSide(m_impacts[i]) && !Supersedes(added, i))
            return false;
        if (m_count == countBefore)
            ++i;
    }
    for (int i = m_start; i < m_count;) {
        if (sameSide(m_impacts[i]) && PlaneDistance(m_impacts[i].positionA, added.positionA, added.normal) > kBehind)
            RemoveImpact(i);
        else
            ++i;
    }
    return true;
}

// Closes the gap by shifting, so the order is kept but every later index drops by one; loops that
// remove must allow for that.
void phImpactList::RemoveImpact(int index)
{
    for (int i = index; i + 1 < m_count; ++i)
        m_impacts[i] = m_impacts[i + 1];
    --m_count;
}

int phImpactList::FindImpact(int kind, int partA, int partB) const
{
    for (int i = m_start; i < m_count; ++i) {
        const phImpact& impact = m_impacts[i];
        if (impact.kind == kind && impact.partA == partA && impact.partB == partB)
            return i;
    }
    return -1;
}

// Drops impacts that push against the leading one and do not push along direction either. The
// leading one is the first whose normal, measured along direction and times 1.5, exceeds its
// depth: 0.1 gives 0.15, which passes for a depth of 0.12 but not for 0.2. Without a leading
// impact nothing is removed.
void phImpactList::CullOpposed(const Vector3& direction)
{
    if (m_count - m_start < 2)
        return;
    int primary = -1;
    for (int i = m_start; i < m_count && primary < 0; ++i)
        if (m_impacts[i].normal.Dot(direction) * 1.5f > m_impacts[i].depth)
            primary = i;
    if (primary < 0)
        return;
    // Copied by value, because the compaction below writes over the slots.
    const Vector3 primaryNormal = m_impacts[primary].normal;
    int kept = m_start;
    for (int i = m_start; i < m_count; ++i) {
        const phImpact& impact = m_impacts[i];
        const bool opposed = i != primary && impact.normal.Dot(primaryNormal) < kBehind &&
                             impact.normal.Dot(direction) <= 0.0f;
        // kept never runs ahead of i, so impacts are moved down in place before their slot is
        // needed, and their order holds.
        if (!opposed)
            m_impacts[kept++] = impact;
    }
    m_count = kept;
}

// The list's own A instance answers for every index while it is set; after SetImpactInstances the
// impact's stamp does. Index -1 means the last impact, and an empty list or an index out of range
// gives null.
phInst* phImpactList::GetInstance(int index) const
{
    if (m_instanceA)
        return m_instanceA;
    if (index == -1)
        index = m_count - 1;
    return index >= 0 && index < m_count ? m_impacts[index].instance : nullptr;
}

phCollider* phImpactList::GetCollider(const phInst* instance) const
{
    if (instance && instance == m_instanceA)
        return m_colliderA;
    if (instance && instance == m_instanceB)
        return m_colliderB;
    return nullptr;
}

// Gives the impulse as felt by the instance: as stored for A, negated for B, zero for anyone else.
void phImpactList::GetImpulse(int index, const phInst* instance, Vector3& out) const
{
    const phImpact& impact = m_impacts[index];
    if (instance == GetInstance(index))
        out = impact.impulse;
    else if (instance == m_instanceB)
        out = -impact.impulse;
    else
        out.Zero();
    // A flagged impact holds a force, which becomes an impulse when multiplied by the time step:
    // 600 over 0.02 seconds gives 12.
    if (impact.forceFlag)
        out.Scale(datFrameTimer::Seconds());
}

// Follows the sign rule of GetImpulse, except that a null instance asks for A's view.
void phImpactList::GetNormal(int index, const phInst* instance, Vector3& out) const
{
    const phImpact& impact = m_impacts[index];
    if (!instance || instance == GetInstance(index))
        out = impact.normal;
    else if (instance == m_instanceB)
        out = -impact.normal;
    else
        out.Zero();
}

void phImpactList::GetTotalImpulse(const phInst* instance, Vector3& out) const
{
    out.Zero();
    for (int i = 0; i < m_count; ++i) {
        Vector3 impulse;
        GetImpulse(i, instance, impulse);
        out.Add(impulse);
    }
}

void phImpactList::GetTotalNormal(const phInst* instance, Vector3& out, bool skipForces) const
{
    out.Zero();
    for (int i = 0; i < m_count; ++i) {
        if (skipForces && m_impacts[i].forceFlag)
            continue;
        Vector3 normal;
        GetNormal(i, instance, normal);
        out.Add(normal);
    }
    // Normals that cancel out, or an empty list, leave a sum too short to normalize, up to a
    // length of 0.001; the y axis stands in, so the caller still gets a unit vector.
    if (out.Mag2() <= 1e-6f)
        out.Set(0.0f, 1.0f, 0.0f);
    else
        out.Normalize();
}

void phImpactList::SumContactPoints(Vector3& out) const
{
    out.Zero();
    for (int i = 0; i < m_count; ++i) {
        out.Add(m_impacts[i].positionA);
        out.Add(m_impacts[i].positionB);
    }
}

void phImpactList::GetCenter(Vector3& out) const
{
    SumContactPoints(out);
    // Each impact adds two points, so three impacts are scaled by 1/6. An empty list keeps the
    // zero vector and avoids the division.
    if (m_count > 0)
        out.Scale(1.0f / (2.0f * static_cast<float>(m_count)));
}

// Joins the pushes without counting the same direction twice: each adds only what the sum so far
// does not already cover along it. The result can depend on the order of the impacts.
void phImpactList::SumPushes(bool ofA, Vector3& out) const
{
    out.Zero();
    for (int i = 0; i < m_count; ++i) {
        const Vector3& push = ofA ? m_impacts[i].pushA : m_impacts[i].pushB;
        const float along = out.Dot(push);
        const float length2 = push.Mag2();
        if (along <= 0.0f)
            out.Add(push);
        else if (along < length2)
            out.AddScaled(push, 1.0f - along / length2);
    }
}

void phImpactList::SumPushA(Vector3& out) const { SumPushes(true, out); }
void phImpactList::SumPushB(Vector3& out) const { SumPushes(false, out); }

// Sums lever arm cross impulse about the body's position, using the contact points on the
// collider's own side. A collider without a rigid body gives zero.
void phImpactList::GetTotalAngularImpulse(Vector3& out, const phCollider& collider) const
{
    out.Zero();
    const phRigidBody* body = collider.GetRigidBody();
    if (!body)
        return;
    const bool isA = &collider == m_colliderA;
    for (int i = 0; i < m_count; ++i) {
        Vector3 impulse;
        GetImpulse(i, collider.GetInstance(), impulse);
        const Vector3& position = isA ? m_impacts[i].positionA : m_impacts[i].positionB;
        out.Add(Cross(position - body->GetPosition(), impulse));
    }
}

// While A's instance is set, its seated bound serves all impacts; afterwards the bound comes from
// the stamped instance's archetype, and is null if either is absent.
phBound* phImpactList::GetBoundFor(int index) const
{
    if (m_instanceA)
        return m_boundA;
    const phInst* instance = m_impacts[index].instance;
    return instance && instance->GetArchetype() ? instance->GetArchetype()->GetBound() : nullptr;
}

phMaterialBase* phImpactList::GetMaterialA(int index) const
{
    const phBound* bound = GetBoundFor(index);
    if (!bound)
        return nullptr;
    const phImpact& impact = m_impacts[index];
    // For kinds 0 and 1 elementA can name a vertex or edge of A, which has its own material; for
    // other kinds the part decides.
    if (bound->HasVertices(impact.elementA) && (impact.kind == 0 || impact.kind == 1))
        return bound->GetVertEdgeMaterial(impact.elementA);
    return bound->GetPartMaterial(impact.partA, impact.elementA);
}

phMaterialBase* phImpactList::GetMaterialB(int index) const
{
    if (!m_boundB)
        return nullptr;
    const phImpact& impact = m_impacts[index];
    // Mirrors GetMaterialA with kind 2 in place of 1, matching the way SwapPartners exchanges the
    // two.
    if (m_boundB->HasVertices(impact.elementB) && (impact.kind == 0 || impact.kind == 2))
        return m_boundB->GetVertEdgeMaterial(impact.elementB);
    return m_boundB->GetPartMaterial(impact.partB, impact.elementB);
}

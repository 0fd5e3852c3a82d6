// Collision response: impacts become impulses and position pushes. One impact gets the impulse
// that stops the relative motion at the contact, limited to the friction cone and scaled for
// restitution; two impacts are solved together; three or more are first shared out as one
// momentum exchange between the bodies, then refined by planar or four-contact systems. Response
// matrices map an impulse at a point to a velocity change (row vectors, J . M).

#include <algorithm>
#include <cmath>

#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/numerics/DenseSolve.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/materials/Material.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/Simulator.h"

namespace {

// Sizes the matrices on SolveDirections' stack, so its n must not exceed this.
constexpr int kMaxSolved = 4;

Vector3 Times(const Vector3& v, const Matrix34& m)
{
    Vector3 out;
    m.Transform3x3(v, out);
    return out;
}

// Rounds to steps of 0.05: 0.33 becomes (0.355 * 20) = 7.1, cut to 7, and so 0.35. The cast cuts
// towards zero, so this is the nearest step for values from 0 up. The negated range test also
// returns a NaN unchanged.
float Snap(float value)
{
    const float scaled = (value + 0.025f) * 20.0f;
    // A value beyond an int (from a damaged material) has no step to snap to, and converting it
    // would be undefined: it stays as it is.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return value;
    return static_cast<float>(static_cast<int>(scaled)) * 0.05f;
}

const phInst* InstanceOfB(const phImpactList& list)
{
    return list.ColliderB() ? list.ColliderB()->GetInstance() : list.InstanceB();
}

// An instance or archetype that is missing counts as one without the limit.
bool LimitsLift(const phInst* instance)
{
    return instance && instance->GetArchetype() && (instance->GetArchetype()->TypeFlags() & 0x40) != 0;
}

Vector3 WorldInverseInertiaTimes(const phRigidBody& body, const Vector3& v)
{
    Matrix34 inverse;
    body.GetWorldInverseInertia(inverse);
    return Times(v, inverse);
}

}   // namespace

// The order matters. Friction and elasticity must be combined before the solver reads them, and a
// collider resting on support is held for the solve alone: it is released before NotifyImpacts,
// and ApplyImpulses is told to leave it unmoved. The count is tested after solving because the
// solver can drop impacts until none is left.
void phSimulator::ProcessImpacts(phImpactList& list)
{
    CombineMaterials(list);
    phCollider* still = nullptr;
    if (!list.impulsesGiven) {
        for (int i = 0; i < list.Count(); ++i)
            list.Impact(i).forceFlag = 0;
        PreNotifyImpacts(list);
        still = RestingSupport(list);
        list.HoldStill(still);
        SolveImpactList(list);
        list.ReleaseHeld();
    }
    if (list.Count() > 0) {
        NotifyImpacts(list);
        ApplyImpulses(list, still);
    }
}

// Chooses the solver by the number of impacts that remain once duplicates are gone. ComputeImpulse
// finishes its impact itself; the solvers for two and more leave restitution and pushes to
// FinishImpacts.
void phSimulator::SolveImpactList(phImpactList& list)
{
    if (list.Count() > 1)
        RemoveDuplicates(list);
    if (list.Count() == 1) {
        ComputeImpulse(list, 0, 1.0f);
    } else if (list.Count() == 2) {
        SolvePair(list);
        FinishImpacts(list);
    } else if (list.Count() > 2) {
        SolveMany(list);
        FinishImpacts(list);
    }
}

// An impulse is stored as A receives it, so it is negated for B after A has been served. The sign
// stays flipped in the list whenever B has a collider, even a still one, so a second pass over the
// same list would start from the opposite direction.
void phSimulator::ApplyImpulses(phImpactList& list, const phCollider* still)
{
    Matrix34 noVelocityMatrix;
    noVelocityMatrix.Zero();
    phCollider* a = list.ColliderA();
    phCollider* b = list.ColliderB();
    const bool  moveA = a && a != still;
    const bool  moveB = b && b != still;
    for (int i = 0; i < list.Count(); ++i) {
        phImpact& impact = list.Impact(i);
        if (impact.forceFlag) {
            if (moveA)
                a->ApplyImpactForce(impact.impulse, impact.positionA, noVelocityMatrix, impact.elementA, &impact.pushA, b);
            if (b)
                impact.impulse.Negate();
            if (moveB)
                b->ApplyImpactForce(impact.impulse, impact.positionB, noVelocityMatrix, impact.elementB, &impact.pushB, a);
        } else {
            if (moveA)
                a->ApplyImpactImpulse(list, i, impact.impulse, impact.positionA, impact.elementA, &impact.pushA, b);
            if (b)
                impact.impulse.Negate();
            if (moveB)
                b->ApplyImpactImpulse(list, i, impact.impulse, impact.positionB, impact.elementB, &impact.pushB, a);
        }
    }
}

// The rounded values are written back into the materials themselves and so outlast this list. The
// pair's friction and elasticity are products, 0.5 and 0.6 giving 0.3. Friction is kept at 0 or
// above, and elasticity at most 1, so restitution can at most double an impulse.
void phSimulator::CombineMaterials(phImpactList& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        phMaterialBase* a = list.GetMaterialA(i);
        phMaterialBase* b = list.GetMaterialB(i);
        if (!a)
            a = phMaterialMgr::GetDefaultMaterial();
        if (!b)
            b = phMaterialMgr::GetDefaultMaterial();
        for (phMaterialBase* m : {a, b}) {
            m->SetFriction(Snap(m->Friction()));
            m->SetElasticity(Snap(m->Elasticity()));
        }
        phImpact& impact = list.Impact(i);
        const float friction = a->Friction() * b->Friction();
        impact.friction = friction > 0.0f ? friction : 0.0f;
        impact.elasticity = std::min(a->Elasticity() * b->Elasticity(), 1.0f);
    }
}

// Two impacts are the same contact when their points on either body lie closer than 0.01, the root
// of the 0.0001 compared here. The earlier one stays, whatever the depths. After a removal j does
// not advance, because another impact then has that index.
bool phSimulator::RemoveDuplicates(phImpactList& list)
{
    bool removed = false;
    for (int i = 0; i < list.Count(); ++i) {
        for (int j = i + 1; j < list.Count();) {
            const phImpact& a = list.Impact(i);
            const phImpact& b = list.Impact(j);
            if (a.positionA.Dist2(b.positionA) < 0.0001f || a.positionB.Dist2(b.positionB) < 0.0001f) {
                list.RemoveImpact(j);
                removed = true;
            } else {
                ++j;
            }
        }
    }
    return removed;
}

// Gives the velocity of A relative to B at the contact, so a negative vn means that they approach.
// On each side a collider's body is asked first, then a held collider, then the instance; a side
// with none of them stands still.
void phSimulator::GetVelocities(const phImpactList& list, int index, Vector3& vrel, float& vn) const
{
    const phImpact& impact = list.Impact(index);
    Vector3 va, vb;
    // Normals point towards A: a held A moves away from B along the normal, a held B against it.
    if (list.ColliderA() && list.ColliderA()->GetRigidBody())
        list.ColliderA()->GetRigidBody()->GetLocalVelocity(impact.positionA, impact.elementA, va);
    else if (const phCollider* held = list.HeldA())
        va = HeldVelocity(*held, impact.positionA, impact.elementA, impact.normal);
    else if (const phInst* a = list.GetInstance(index))
        a->GetVelocityAtPoint(impact.positionA, va);
    else
        va.Zero();
    if (list.ColliderB() && list.ColliderB()->GetRigidBody())
        list.ColliderB()->GetRigidBody()->GetLocalVelocity(impact.positionB, impact.elementB, vb);
    else if (const phCollider* held = list.HeldB())
        vb = HeldVelocity(*held, impact.positionB, impact.elementB, -impact.normal);
    else if (list.InstanceB())
        list.InstanceB()->GetVelocityAtPoint(impact.positionB, vb);
    else
        vb.Zero();
    vrel = va - vb;
    vn = vrel.Dot(impact.normal);
}

// A side without a collider gets a zero matrix: no impulse changes its velocity, as if its mass
// were endless.
void phSimulator::ResponseMatrices(const phImpactList& list, int index, Matrix34& ma, Matrix34& mb) const
{
    if (list.ColliderA())
        list.ColliderA()->GetResponseMatrix(list, index, ma, true);
    else
        ma.Zero();
    if (list.ColliderB())
        list.ColliderB()->GetResponseMatrix(list, index, mb, false);
    else
        mb.Zero();
}

// The velocity change at impact i caused by an impulse at impact j. The two bodies' parts are
// added, not subtracted, because B receives the opposite impulse and the relative velocity
// subtracts B's motion: the two signs cancel.
void phSimulator::CrossMatrix(const phImpactList& list, int i, int j, Matrix34& out) const
{
    out.Zero();
    const phImpact& at = list.Impact(i);
    const phImpact& from = list.Impact(j);
    Matrix34 part;
    if (list.ColliderA() && list.ColliderA()->GetRigidBody()) {
        list.ColliderA()->GetRigidBody()->GetCrossCollisionMatrix(from, at.positionA, part, true);
        out.Add3x3(part);
    }
    if (list.ColliderB() && list.ColliderB()->GetRigidBody()) {
        list.ColliderB()->GetRigidBody()->GetCrossCollisionMatrix(from, at.positionB, part, false);
        out.Add3x3(part);
    }
}

void phSimulator::ComputeImpulse(phImpactList& list, int index, float scale)
{
    phImpact& impact = list.Impact(index);
    Vector3 vrel;
    float vn = 0.0f;
    GetVelocities(list, index, vrel, vn);
    Matrix34 ma, mb;
    ResponseMatrices(list, index, ma, mb);
    // Contacts that part or hardly approach need no impulse, but the push below is still computed,
    // so an overlap is resolved all the same.
    if (vn >= -0.0001f) {
        impact.impulse.Zero();
    } else {
        Matrix34 k;
        k.Zero();
        // The sum maps an impulse to the change in relative velocity; solving against -vrel stops
        // sliding as well as approach, as if the contact stuck. ApplyFrictionCone then decides
        // whether friction allows that.
        k.SetSum3x3(ma, mb);
        k.SolveRobust(impact.impulse, -vrel);
        ApplyFrictionCone(impact, k, vrel, scale);
    }
    ComputePush(list, impact, ma, mb);
    impact.impulse.Scale(scale);
    impact.forceFlag = 0;
}

// An impulse inside the cone stays as it is. Outside it, the direction is moved to the cone's edge
// and the length chosen anew so that the normal speed still ends at 0. With k the identity, n =
// (0, 1, 0), friction 0.5 and vrel = (-3, -4, 0), the sticking impulse (3, 4, 0) slides more than
// 2 allows; d is (0.5, 1, 0) and the result (2, 4, 0).
void phSimulator::ApplyFrictionCone(phImpact& impact, const Matrix34& k, const Vector3& vrel, float scale)
{
    const Vector3& n = impact.normal;
    Vector3& j = impact.impulse;
    const float jn = j.Dot(n);
    const Vector3 jt = j - n * jn;
    const float mu = impact.friction;
    if (jt.Mag2() > (mu * jn) * (mu * jn)) {
        const Vector3 d = n + jt * (mu / jt.Mag());
        // The normal speed gained per unit of impulse along d. Near 0 the division would blow up,
        // so the impulse is dropped instead.
        const float q = n.Dot(Times(d, k));
        if (std::fabs(q) >= 1e-5f)
            j = d * (-n.Dot(vrel) / q * scale);
        else
            j.Zero();
    }
    ApplyRestitution(impact, vrel.Dot(n));
}

void phSimulator::ApplyRestitution(phImpact& impact, float vn) const
{
    const float e = impact.elasticity;
    if (-m_rampSpeed < vn && vn < 0.0f && m_rampSpeed > 1e-6f)
        impact.impulse.Scale(1.0f + e * std::fabs(vn) / m_rampSpeed);
    else
        impact.impulse.Scale(1.0f + e);
}

// Turns the depth beyond the pair's margin into position pushes, shared by how readily each side
// moves along the normal. An excess of 0.03 with responses of 1 and 0.5 moves A by 0.02 and B by
// 0.01 the other way. Equal responses take a half each, which also avoids 0 / 0 when neither can
// move.
void phSimulator::ComputePush(const phImpactList& list, phImpact& impact, const Matrix34& ma, const Matrix34& mb) const
{
    const float p = impact.depth - list.PairMargin();
    if (p <= 0.0f) {
        impact.pushA.Zero();
        impact.pushB.Zero();
        return;
    }
    const Vector3& n = impact.normal;
    const float a = Times(n, ma).Mag();
    const float b = Times(n, mb).Mag();
    const float shareA = a == b ? 0.5f : a / (a + b);
    const float shareB = a == b ? 0.5f : b / (a + b);
    impact.pushA = n * (shareA * p);
    impact.pushB = n * (-shareB * p);
    // A downward push is handed to the partner below, which takes all of it unless its
    // archetype limits how much lift it takes over.
    Vector3& pa = impact.pushA;
    Vector3& pb = impact.pushB;
    // Just the vertical part is handed over, and to a partner that can move. With pa.y = -0.02 and
    // pb.y = 0.01, pb.y becomes 0.03; a partner that limits lift at most doubles its own share,
    // here to 0.02. Either way pa.y ends at 0.
    if (pa.y < 0.0f && b * b > 0.0f) {
        if (!LimitsLift(InstanceOfB(list)))
            pb.y -= pa.y;
        else
            pb.y += std::min(pb.y, -pa.y);
        pa.y = 0.0f;
    } else if (pb.y < 0.0f && a * a > 0.0f) {
        if (!LimitsLift(list.ColliderA() ? list.ColliderA()->GetInstance() : list.InstanceA()))
            pa.y -= pb.y;
        else
            pa.y += std::min(-pb.y, pa.y);
        pb.y = 0.0f;
    }
}

// Stores in pushA the direction each impulse should take: the normal, tilted to the friction
// cone's edge along the sliding part. The field is borrowed until ComputePush overwrites it, and
// SolveDirections and SolvePlanar read it in between. The result compares sums over all impacts,
// so one contact's spare friction can make up for another's excess.
bool phSimulator::FrictionDirections(phImpactList& list) const
{
    float excess = 0.0f;
    for (int i = 0; i < list.Count(); ++i) {
        phImpact& impact = list.Impact(i);
        const Vector3& n = impact.normal;
        const float jn = impact.impulse.Dot(n);
        const Vector3 jt = impact.impulse - n * jn;
        const float t = jt.Mag2() <= 1e-6f ? 0.0f : jt.Mag();
        impact.pushA = t <= 1e-12f ? n : n + jt * (impact.friction / t);
        excess += t - std::fabs(jn) * impact.friction;
    }
    return excess > 0.0f;
}

// Removes impacts whose impulse would pull the bodies together, and returns true when there were
// none, which means the solution stands. It runs backwards so that a removal does not disturb the
// indexes still to be visited.
bool phSimulator::DropPulling(phImpactList& list)
{
    bool none = true;
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list.Impact(i).impulse.Dot(list.Impact(i).normal) < 0.0f) {
            list.RemoveImpact(i);
            none = false;
        }
    }
    return none;
}

// Finds one length per impact along its pushA direction so that together they bring each normal
// speed to 0. Lambda goes into the solver as the right-hand side and comes out as the answer. On
// false, residual is not filled in. Callers judge the residuals and signs themselves.
bool phSimulator::SolveDirections(const phImpactList& list, int n, float* lambda, float* residual, float* rhs) const
{
    float a[kMaxSolved * kMaxSolved];
    float copy[kMaxSolved * kMaxSolved];
    for (int i = 0; i < n; ++i) {
        Vector3 vrel;
        float vn = 0.0f;
        GetVelocities(list, i, vrel, vn);
        rhs[i] = -vn;
        lambda[i] = rhs[i];
        for (int j = 0; j < n; ++j) {
            Matrix34 m;
            CrossMatrix(list, i, j, m);
            a[i * n + j] = list.Impact(i).normal.Dot(Times(list.Impact(j).pushA, m));
        }
    }
    // The solver gets a copy to work on, because the untouched matrix is needed below to measure
    // how well the answer fits.
    std::copy(a, a + n * n, copy);
    if (!phSolveDense(copy, lambda, n))
        return false;
    for (int i = 0; i < n; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < n; ++j)
            sum += a[i * n + j] * lambda[j];
        residual[i] = std::fabs(sum - rhs[i]);
    }
    return true;
}

// The smallest length belongs to the contact that pulls hardest when lengths are negative, so it
// is the first to give up.
void phSimulator::RemoveSmallestLambda(phImpactList& list, const float* lambda, int n)
{
    int smallest = 0;
    for (int i = 1; i < n; ++i)
        if (lambda[i] < lambda[smallest])
            smallest = i;
    list.RemoveImpact(smallest);
}

void phSimulator::SolvePair(phImpactList& list)
{
    // The fallback when the two cannot be solved together: the deeper impact is solved by itself,
    // and on equal depths the first one stays.
    const auto deeperAlone = [&] {
        list.RemoveImpact(list.Impact(1).depth <= list.Impact(0).depth ? 1 : 0);
        ComputeImpulse(list, 0, 1.0f);
    };
    // The coupled 6 x 6 system: sum over j of J_j . M(i, j) = -vrel_i.
    float a[36];
    float b[6];
    for (int i = 0; i < 2; ++i) {
        Vector3 vrel;
        float vn = 0.0f;
        GetVelocities(list, i, vrel, vn);
        b[i * 3 + 0] = -vrel.x;
        b[i * 3 + 1] = -vrel.y;
        b[i * 3 + 2] = -vrel.z;
        for (int j = 0; j < 2; ++j) {
            Matrix34 m;
            CrossMatrix(list, i, j, m);
            const Vector3* rows[3] = {&m.a, &m.b, &m.c};
            // Row r of the system is the r-th velocity component at i: sum over c of J_j.c * m[c][r].
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    a[(i * 3 + r) * 6 + j * 3 + c] = (&rows[c]->x)[r];
        }
    }
    // Two contacts on one rigid body always leave the system singular: equal and opposite
    // impulses along the line between them move nothing. The regularised solve gives the answer
    // without such a pair; a system it cannot solve (no partner can move) is left to the deeper
    // impact alone.
    if (!phSolveRegularised(a, b, 6)) {
        deeperAlone();
        return;
    }
    list.Impact(0).impulse.Set(b[0], b[1], b[2]);
    list.Impact(1).impulse.Set(b[3], b[4], b[5]);
    // Friction holds, so the coupled answer stands unless a contact pulls. In that case the other
    // is solved afresh, since its impulse was worked out with the dropped one's help.
    if (!FrictionDirections(list)) {
        if (list.Impact(0).impulse.Dot(list.Impact(0).normal) < 0.0f)
            list.RemoveImpact(0);
        else if (list.Impact(1).impulse.Dot(list.Impact(1).normal) >= 0.0f)
            return;
        else
            list.RemoveImpact(1);
        ComputeImpulse(list, 0, 1.0f);
        return;
    }
    float lambda[2], residual[2], rhs[2];
    // The contacts slide, so their impulses are limited to the cone's edge. The answer is accepted
    // if each equation is met within 4 percent and neither contact pulls.
    if (SolveDirections(list, 2, lambda, residual, rhs) && residual[0] <= 0.04f * std::fabs(rhs[0]) &&
        residual[1] <= 0.04f * std::fabs(rhs[1]) && lambda[0] >= 0.0f && lambda[1] >= 0.0f) {
        for (int i = 0; i < 2; ++i)
            list.Impact(i).impulse = list.Impact(i).pushA * lambda[i];
        return;
    }
    deeperAlone();
}

// Works out the momentum that must pass between the bodies, spreads it over the contacts and then
// checks friction and pulling. Each failed attempt has removed at least one impact, so the call to
// itself at the end always has a shorter list and must finish. Once two or one remain, the smaller
// solvers take over.
void phSimulator::SolveMany(phImpactList& list)
{
    phCollider* ca = list.ColliderA();
    phCollider* cb = list.ColliderB();
    const phRigidBody* a = ca ? ca->GetRigidBody() : nullptr;
    const phRigidBody* b = cb ? cb->GetRigidBody() : nullptr;
    Vector3 linear{0.0f, 0.0f, 0.0f};
    Vector3 angular{0.0f, 0.0f, 0.0f};
    if (a && b) {
        // The two bodies as one rigid assembly.
        const float m = 1.0f / (a->GetInvMass() + b->GetInvMass());
        const Vector3 r = b->GetPosition() - a->GetPosition();
        const Vector3 vrel = a->GetVelocity() - b->GetVelocity();
        Matrix34 ia, ib;
        a->GetWorldInertia(ia);
        b->GetWorldInertia(ib);
        Matrix34 total;
        total.Zero();
        total.SetSum3x3(ia, ib);
        const float r2 = r.Mag2();
        const float rr[3] = {r.x, r.y, r.z};
        Vector3* rows[3] = {&total.a, &total.b, &total.c};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                (&rows[i]->x)[j] += m * ((i == j ? r2 : 0.0f) - rr[i] * rr[j]);
        // The angular momentum about the common centre is kept, so dividing it by the assembly's
        // inertia gives the spin the two would share if locked together. The m terms are the part
        // due to the bodies circling each other.
        const Vector3 rhs = Times(a->GetAngVelocity(), ia) + Times(b->GetAngVelocity(), ib) + Cross(vrel, r) * m;
        Vector3 omega;
        total.SolveRobust(omega, rhs);
        // In the locked state the relative velocity is -omega x r. Reaching it from vrel takes
        // this impulse on A, and the next line is the angular impulse that brings A to omega.
        linear = (vrel + Cross(omega, r)) * -m;
        angular = Times(omega - a->GetAngVelocity(), ia);
    } else if (b || a) {
        // With one body, the other side is fixed in its motion: the body must end with that side's
        // velocity and without spin.
        const phRigidBody* body = b ? b : a;
        const phInst* still = b ? list.GetInstance(-1) : list.InstanceB();
        const phCollider* held = b ? list.HeldA() : list.HeldB();
        Vector3 v{0.0f, 0.0f, 0.0f};
        if (held) {
            // A held collider's velocity depends on the direction away from its partner, taken
            // here as the mean normal. Normals point towards A, so a held B uses the opposite.
            Vector3 away{0.0f, 0.0f, 0.0f};
            for (int i = 0; i < list.Count(); ++i)
                away.Add(list.Impact(i).normal);
            away.Normalize();
            v = HeldVelocity(*held, held->GetRigidBody()->GetPosition(), -1, b ? away : -away);
        } else if (still) {
            still->GetVelocityAtPoint(const_cast<phInst*>(still)->GetMatrix()->d, v);
        }
        linear = v * body->GetMass() - body->GetMomentum();
        angular = -body->GetAngMomentum();
    }
    if (DistributeImpulse(list, linear, angular)) {
        // Sliding contacts are solved again along the cone's edge; sticking ones just have to be
        // free of pulling.
        if (FrictionDirections(list) ? SolvePlanar(list) : DropPulling(list))
            return;
    }
    if (list.Count() > 2)
        SolveMany(list);
    else if (list.Count() == 2)
        SolvePair(list);
    else if (list.Count() == 1)
        ComputeImpulse(list, 0, 1.0f);
}

// Finds impulses whose sum is linear and whose torque about the centre of gravity is angular. Each
// contact starts with an equal share, so (0, 12, 0) over four contacts gives 3 each, and
// corrections that add up to 0 supply the torque still lacking. On false the list has been cut to
// two impacts and no impulses are set.
bool phSimulator::DistributeImpulse(phImpactList& list, const Vector3& linear, const Vector3& angular)
{
    phCollider* moving = list.ColliderA() ? list.ColliderA() : list.ColliderB();
    const int n = list.Count();
    if (!moving) {
        // Nothing moves: go on with the first two impacts.
        for (int i = n - 1; i >= 2; --i)
            list.RemoveImpact(i);
        return false;
    }
    const bool isA = moving == list.ColliderA();
    Vector3 cg;
    moving->GetBound()->GetWorldCG(*moving->GetCurrentMatrix(), cg);
    auto arm = [&](int i) { return (isA ? list.Impact(i).positionA : list.Impact(i).positionB) - cg; };

    const Vector3 share = linear * (1.0f / static_cast<float>(n));
    Vector3 armSum{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < n; ++i)
        armSum.Add(arm(i));
    const Vector3 leftover = angular - Cross(armSum, share);
    // The torque left over counts as none up to a small part of the quantities it came from, but
    // never less than 0.001.
    const float tolerance = std::max(0.001f, 1e-6f * std::min(angular.Mag2(), armSum.Mag2() * linear.Mag2()));
    Vector3 lambda{0.0f, 0.0f, 0.0f};
    Vector3 mu{0.0f, 0.0f, 0.0f};
    if (leftover.Mag2() > tolerance) {
        // Smallest corrections c_i = lambda + mu x r_i with sum c_i = 0 and
        // sum r_i x c_i = leftover: six equations in lambda and mu.
        float s[36] = {};
        float rhs[6] = {0.0f, 0.0f, 0.0f, leftover.x, leftover.y, leftover.z};
        const float sr[3] = {armSum.x, armSum.y, armSum.z};
        float inertia[3][3] = {};
        for (int i = 0; i < n; ++i) {
            const Vector3 r = arm(i);
            const float rv[3] = {r.x, r.y, r.z};
            const float r2 = r.Mag2();
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    inertia[p][q] += (p == q ? r2 : 0.0f) - rv[p] * rv[q];
        }
        // sum c_i = n lambda + mu x S = n lambda - [S]x mu.
        // sum r_i x c_i = S x lambda + inertia mu = [S]x lambda + inertia mu.
        const float cross[3][3] = {{0.0f, -sr[2], sr[1]}, {sr[2], 0.0f, -sr[0]}, {-sr[1], sr[0], 0.0f}};
        // The upper three rows say that the corrections add up to 0, the lower three that their
        // torque is the leftover.
        for (int p = 0; p < 3; ++p) {
            s[p * 6 + p] = static_cast<float>(n);
            for (int q = 0; q < 3; ++q) {
                s[p * 6 + 3 + q] = -cross[p][q];
                s[(3 + p) * 6 + q] = cross[p][q];
                s[(3 + p) * 6 + 3 + q] = inertia[p][q];
            }
        }
        const bool solved = phSolveDense(s, rhs, 6) && angular.Mag2() >= 1e-12f;
        lambda.Set(rhs[0], rhs[1], rhs[2]);
        mu.Set(rhs[3], rhs[4], rhs[5]);
        // Contacts in one line cannot give a torque about that line, so the system may have no
        // proper answer. The torque really achieved is therefore measured; a miss beyond about 3
        // percent of the angular length (the root of 0.001) is refused.
        Vector3 achieved{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < n; ++i)
            achieved.Add(Cross(arm(i), lambda + Cross(mu, arm(i))));
        if (!solved || (achieved - leftover).Mag2() > 0.001f * angular.Mag2()) {
            // Keep the impact with the longest arm and the one farthest from it.
            int first = 0;
            for (int i = 1; i < n; ++i)
                if (arm(i).Mag2() > arm(first).Mag2())
                    first = i;
            int second = first == 0 ? 1 : 0;
            for (int i = 0; i < n; ++i)
                if (i != first && arm(i).Dist2(arm(first)) > arm(second).Dist2(arm(first)))
                    second = i;
            for (int i = n - 1; i >= 0; --i)
                if (i != first && i != second)
                    list.RemoveImpact(i);
            return false;
        }
    }
    // The impulses were worked out for the moving body. The list stores them as A receives them,
    // so they change sign when that body is B.
    for (int i = 0; i < n; ++i) {
        Vector3 j = share + lambda + Cross(mu, arm(i));
        if (!isA)
            j.Negate();
        list.Impact(i).impulse = j;
    }
    return true;
}

// Expects exactly four impacts. On refusal it removes one, so that SolveMany can try again with
// three: the one with the smallest length, or the last when the system had no solution and the
// lengths mean nothing.
bool phSimulator::SolveFour(phImpactList& list)
{
    float lambda[4], residual[4], rhs[4];
    if (SolveDirections(list, 4, lambda, residual, rhs)) {
        bool accepted = true;
        for (int i = 0; i < 4; ++i)
            accepted = accepted && residual[i] <= 0.04f * std::fabs(rhs[i]) && lambda[i] >= 0.0f;
        if (accepted) {
            for (int i = 0; i < 4; ++i)
                list.Impact(i).impulse = list.Impact(i).pushA * lambda[i];
            return true;
        }
        RemoveSmallestLambda(list, lambda, 4);
    } else {
        list.RemoveImpact(3);
    }
    return false;
}

// Solves sliding contacts, whose directions FrictionDirections must have left in pushA. Three are
// solved directly. More with nearly equal normals are treated as one face on which the approach
// and the two tilting spins are to be stopped; other sets are cut to four. On false at least one
// impact has been removed.
bool phSimulator::SolvePlanar(phImpactList& list)
{
    const int n = list.Count();
    if (n == 3) {
        float lambda[3], residual[3], rhs[3];
        if (!SolveDirections(list, 3, lambda, residual, rhs)) {
            list.RemoveImpact(2);
            return false;
        }
        if (lambda[0] >= 0.0f && lambda[1] >= 0.0f && lambda[2] >= 0.0f) {
            for (int i = 0; i < 3; ++i)
                list.Impact(i).impulse = list.Impact(i).pushA * lambda[i];
            return true;
        }
        RemoveSmallestLambda(list, lambda, 3);
        return false;
    }
    phCollider* moving = list.ColliderA() ? list.ColliderA() : list.ColliderB();
    const bool isA = moving == list.ColliderA();
    const Vector3 centre = moving->GetCurrentMatrix()->d;
    auto arm = [&](int i) { return (isA ? list.Impact(i).positionA : list.Impact(i).positionB) - centre; };
    Vector3 total{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < n; ++i)
        total.Add(list.Impact(i).normal);
    // Each normal must lie within about 16 degrees of the mean one, whose cosine is 0.96.
    total.Normalize();
    bool planar = true;
    for (int i = 0; i < n && planar; ++i)
        planar = list.Impact(i).normal.Dot(total) >= 0.96f;

    if (planar) {
        // Picks the contact whose arm lies most nearly across the mean normal; its approach speed
        // stands for the whole face. Tilt is a squared cosine of at most 1, so the 2 given to an
        // arm of no length never wins.
        int k = 0;
        float best = 2.0f;
        for (int i = 0; i < n; ++i) {
            const Vector3 r = arm(i);
            const float r2 = r.Mag2();
            const float tilt = r2 > 0.0f ? r.Dot(total) * r.Dot(total) / r2 : 2.0f;
            if (tilt < best) {
                best = tilt;
                k = i;
            }
        }
        Vector3 axisA = Cross(arm(k), total);
        if (axisA.Mag2() > 0.0f)
            axisA.Normalize();
        const Vector3 axisB = Cross(total, axisA);
        Vector3 vrelK;
        float vnK = 0.0f;
        GetVelocities(list, k, vrelK, vnK);
        const float vN = -vrelK.Dot(total);
        const phRigidBody* ba = list.ColliderA() ? list.ColliderA()->GetRigidBody() : nullptr;
        const phRigidBody* bb = list.ColliderB() ? list.ColliderB()->GetRigidBody() : nullptr;
        // B's spin minus A's is the change in relative spin, A minus B, that would stop the
        // turning.
        Vector3 spin{0.0f, 0.0f, 0.0f};
        if (bb)
            spin.Add(bb->GetAngVelocity());
        if (ba)
            spin.Subtract(ba->GetAngVelocity());
        float s[64], alpha[64], beta[64];
        const int count = std::min(n, 64);
        for (int i = 0; i < count; ++i) {
            const phImpact& impact = list.Impact(i);
            const Vector3& d = impact.pushA;
            // Relative velocity and spin changes (A minus B) of a unit impulse along d.
            Vector3 dv{0.0f, 0.0f, 0.0f};
            Vector3 dw{0.0f, 0.0f, 0.0f};
            if (ba) {
                const Vector3 w = WorldInverseInertiaTimes(*ba, Cross(impact.positionA - ba->GetPosition(), d));
                dv.Add(d * ba->GetInvMass() + Cross(w, impact.positionA - ba->GetPosition()));
                dw.Add(w);
            }
            if (bb) {
                const Vector3 w = WorldInverseInertiaTimes(*bb, Cross(impact.positionB - bb->GetPosition(), d));
                dv.Add(d * bb->GetInvMass() + Cross(w, impact.positionB - bb->GetPosition()));
                dw.Add(w);
            }
            const float along = dv.Dot(total);
            // The impulse length that changes the speed along the mean normal by 1. A direction
            // that changes nothing gets 0 and so no impulse.
            s[i] = std::fabs(along) > 1e-12f ? 1.0f / along : 0.0f;
            alpha[i] = s[i] * dw.Dot(axisA);
            beta[i] = s[i] * dw.Dot(axisB);
        }
        // Every contact first supplies an equal part of the speed change; t1 and t2 below are the
        // spin changes that this even spread leaves undone.
        const float m = vN / static_cast<float>(count);
        float sumAlpha = 0.0f, sumBeta = 0.0f;
        for (int i = 0; i < count; ++i) {
            sumAlpha += alpha[i];
            sumBeta += beta[i];
        }
        const float t1 = spin.Dot(axisA) - m * sumAlpha;
        const float t2 = spin.Dot(axisB) - m * sumBeta;
        // Smallest corrections with sum alpha l = t1, sum beta l = t2 and sum l = 0.
        float g[9] = {};
        // The normal equations of the three conditions. Each correction is then a mix of its own
        // row's entries, which gives the smallest corrections that meet them.
        for (int i = 0; i < count; ++i) {
            const float row[3] = {alpha[i], beta[i], 1.0f};
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    g[p * 3 + q] += row[p] * row[q];
        }
        // The 0 keeps the corrections from altering the total speed change, which the even parts
        // already provide.
        float y[3] = {t1, t2, 0.0f};
        if (phSolveDense(g, y, 3)) {
            float lambda[64];
            float la = 0.0f, lb = 0.0f, ls = 0.0f;
            for (int i = 0; i < count; ++i) {
                lambda[i] = alpha[i] * y[0] + beta[i] * y[1] + y[2];
                la += alpha[i] * lambda[i];
                lb += beta[i] * lambda[i];
                ls += lambda[i];
            }
            if (std::fabs(la - t1) <= 0.04f * std::fabs(t1) && std::fabs(lb - t2) <= 0.04f * std::fabs(t2) &&
                std::fabs(ls) <= 0.04f * (std::fabs(t1) + std::fabs(t2))) {
                for (int i = 0; i < count; ++i)
                    list.Impact(i).impulse = list.Impact(i).pushA * ((m + lambda[i]) * s[i]);
                return true;
            }
        }
        // No face solution was found: the shallowest contact goes and the caller starts over, or
        // the last four are solved as single contacts.
        if (n > 4) {
            int shallowest = 0;
            for (int i = 1; i < n; ++i)
                if (list.Impact(i).depth < list.Impact(shallowest).depth)
                    shallowest = i;
            list.RemoveImpact(shallowest);
            return false;
        }
        return SolveFour(list);
    }
    if (n > 4) {
        // Keep the four that best span the contact.
        auto approach = [&](int i) {
            Vector3 vrel;
            float vn = 0.0f;
            GetVelocities(list, i, vrel, vn);
            return -vn;
        };
        // Starts from the contact that approaches fastest, the one most in need of an impulse.
        int p1 = 0;
        for (int i = 1; i < n; ++i)
            if (approach(i) > approach(p1))
                p1 = i;
        // Returns the index with the lowest score among those not skipped; a skip of -1 matches no
        // index.
        auto pick = [&](auto score, int skip1, int skip2, int skip3) {
            int best = -1;
            float value = 3.4028235e38f;
            for (int i = 0; i < n; ++i) {
                if (i == skip1 || i == skip2 || i == skip3)
                    continue;
                const float v = score(i);
                if (v < value) {
                    value = v;
                    best = i;
                }
            }
            return best;
        };
        const Vector3 r1 = arm(p1);
        // The lowest dot product is the arm that points most against the first, so the pair
        // straddles the centre.
        const int p2 = pick([&](int i) { return arm(i).Dot(r1); }, p1, -1, -1);
        const Vector3 r2 = arm(p2);
        const Vector3 c = Cross(r1, r2);
        // The cross product is usable as a plane's normal if the two arms are not nearly in line.
        // Otherwise the third is the arm with the least part along either of them.
        const int p3 = c.Mag2() > 0.1f
                           ? pick([&](int i) { return std::fabs(c.Dot(arm(i))); }, p1, p2, -1)
                           : pick([&](int i) { return std::fabs(arm(i).Dot(r1)) + std::fabs(arm(i).Dot(r2)); }, p1, p2, -1);
        const Vector3 r3 = arm(p3);
        const int p4 = pick([&](int i) { return arm(i).Dot(r3); }, p1, p2, p3);
        // Removal goes from the end so that the four chosen indexes stay valid until they are
        // reached.
        for (int i = n - 1; i >= 0; --i)
            if (i != p1 && i != p2 && i != p3 && i != p4)
                list.RemoveImpact(i);
    }
    return SolveFour(list);
}

// Adds restitution and replaces the directions borrowed in pushA with real pushes. A list cut down
// to one impact is left alone, because ComputeImpulse has done both for it and a second pass would
// enlarge the impulse twice.
void phSimulator::FinishImpacts(phImpactList& list)
{
    if (list.Count() < 2)
        return;
    for (int i = 0; i < list.Count(); ++i) {
        phImpact& impact = list.Impact(i);
        impact.forceFlag = 0;
        Vector3 vrel;
        float vn = 0.0f;
        GetVelocities(list, i, vrel, vn);
        ApplyRestitution(impact, vn);
        Matrix34 ma, mb;
        ResponseMatrices(list, i, ma, mb);
        ComputePush(list, impact, ma, mb);
    }
}

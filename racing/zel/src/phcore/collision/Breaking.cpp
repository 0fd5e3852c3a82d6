// Breakable statics: when a hit's squared total impulse passes a static's threshold the
// breakable instance decides how it breaks, the static is replaced by active pieces and the
// momentum left after breaking goes to them. Also the response between plain instances and the
// two operations through which game code pushes objects directly.

#include <algorithm>
#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/phcore/Simulator.h"

namespace {

// The codes an instance's Break hands back through its last argument. BreakResponse switches on
// them; kNoBreak has no case of its own there, so it reaches the default branch and counts as a
// refusal, as an unlisted value does.
enum BreakCode { kBreakLoose = 1, kRelativePieces = 2, kPieces = 3, kPieceColliders = 4, kNoBreak = 5, kVanish = 6 };

constexpr float kMaxPieceSpeed = 100.0f;
constexpr float kMaxPieceSpin = 5.0f;

// Limits each component by itself, so a vector past the limit can change direction: (200, 50, 0)
// with a limit of 100 becomes (100, 50, 0).
Vector3 Clamped(const Vector3& v, float limit)
{
    return {std::clamp(v.x, -limit, limit), std::clamp(v.y, -limit, limit), std::clamp(v.z, -limit, limit)};
}

Vector3 Times(const Vector3& v, const Matrix34& m)
{
    Vector3 out;
    m.Transform3x3(v, out);
    return out;
}

// The threshold is compared with a squared impulse, so 25 stands for an impulse of 5. The -1 marks
// an instance that cannot break, and ShouldBreak tests for it before it compares.
float Threshold(const phInst* instance)
{
    return instance->IsBreakable() ? static_cast<const phInstBreakable*>(instance)->GetImpactThreshold() : -1.0f;
}

// The collider a push on a moving object goes to: an active object's own, an inactive one's
// once it is woken; none for static or unused objects.
phCollider* MovableCollider(phLevel& level, std::uint16_t levelIndex)
{
    switch (level.GetState(levelIndex)) {
    case phLevel::STATE_ACTIVE:
    case phLevel::STATE_ACTIVE_PENDING: return level.GetCollider(levelIndex);
    case phLevel::STATE_INACTIVE: return level.ActivateInactive(level.GetRecordIndex(levelIndex));
    default: return nullptr;
    }
}

// Every piece takes the motion of the broken whole at its own position.
void GivePiecesMotion(const Vector3& v, const Vector3& omega, const Vector3& origin, const Vector3* push)
{
    for (int k = 0; k < phBreakPieces::count; ++k) {
        phRigidBody* body = phBreakPieces::pieces[k]->GetRigidBody();
        if (!body)
            continue;
        // The impulse acts at the piece's own position, so it sets the speed without turning the
        // piece; the spin follows separately. For omega (0, 0, 2) and a piece 1 along x from the
        // origin, Cross adds (0, 2, 0) to v.
        body->ApplyImpulse((v + Cross(omega, body->GetPosition() - origin)) * body->GetMass(), body->GetPosition());
        Matrix34 inertia;
        // Omega times the world inertia is the angular momentum for that spin, so a piece gains
        // omega whatever its own inertia is.
        body->GetWorldInertia(inertia);
        body->AddAngularImpulse(Times(omega, inertia));
        if (push)
            body->AddPush(*push);
    }
}

}   // namespace

bool phSimulator::IsStatic(const phInst* instance) const
{
    return instance && m_level->GetState(instance->levelIndex) == phLevel::STATE_STATIC;
}

// With a list, the sum it holds for the instance is tested and squaredImpulse is ignored. A result
// of true means that the level has already been changed, not just that the static may break, so
// the caller must go on to hand the motion to the pieces.
bool phSimulator::ShouldBreak(phInst* instance, phImpactList* list, float squaredImpulse)
{
    float q = squaredImpulse;
    if (list) {
        Vector3 total;
        list->GetTotalImpulse(instance, total);
        q = total.Mag2();
    }
    // A hit equal to the threshold leaves the static whole. Past this test q is above 0, which
    // lets callers divide by its root.
    const float t = Threshold(instance);
    if (t < 0.0f || q <= t)
        return false;
    return BreakResponse(list, instance);
}

// Asks the instance how it breaks, changes the level to match and leaves the moving pieces'
// colliders in phBreakPieces for TransferToPieces or DistributeToPieces. That store is shared and
// the next call empties it, so its content must be used first. The threshold is not looked at
// here: ShouldBreak does that, while ResolveStaticPair also calls this directly.
bool phSimulator::BreakResponse(phImpactList* list, phInst* instance)
{
    // Emptied before the first return, so that a refusal cannot leave an earlier break's pieces to
    // receive this hit's motion.
    phBreakPieces::count = 0;
    phBreakPieces::listedCount = 0;
    if (!instance->IsBreakable())
        return false;
    auto* breakable = static_cast<phInstBreakable*>(instance);
    phImpactList none;
    int code = 0;
    if (!breakable->Break(list ? *list : none, m_level, code))
        return false;
    const std::uint16_t staticRecord = m_level->GetRecordIndex(breakable->staticIndex);
    // Break filled in this count; the clamp keeps the loops below within kMax entries.
    const int listed = std::clamp(phBreakPieces::listedCount, 0, phBreakPieces::kMax);
    switch (code) {
    case kBreakLoose: {
        phCollider* collider = m_level->BreakStatic(staticRecord);
        if (!collider)
            return false;
        phBreakPieces::pieces[0] = collider;
        phBreakPieces::count = 1;
        return true;
    }
    case kRelativePieces:
        // The listed matrices are relative to the whole here. They must be carried into the world
        // by the instance's matrix before the shared code below adds the pieces to the level.
        for (int k = 0; k < listed; ++k)
            phBreakPieces::listedInstances[k]->GetMatrix()->Multiply(*instance->GetMatrix());
        [[fallthrough]];
    case kPieces:
        m_level->DisableStatic(staticRecord);
        for (int k = 0; k < listed; ++k) {
            const std::uint16_t index = m_level->AddActiveObject(phBreakPieces::listedInstances[k], false);
            // An object that got no collider is not counted, so count can end below listed and
            // this branch stores no null piece.
            if (phCollider* collider = m_level->GetCollider(index))
                phBreakPieces::pieces[phBreakPieces::count++] = collider;
        }
        return true;
    case kPieceColliders:
        m_level->DisableStatic(staticRecord);
        for (int k = 0; k < listed; ++k)
            phBreakPieces::pieces[phBreakPieces::count++] = phBreakPieces::listedColliders[k];
        return true;
    case kVanish: m_level->DisableStatic(staticRecord); return true;
    default: return false;
    }
}

// Impulses that came ready-made are not solved again: between two instances without colliders they
// can do no more than break a static touched by a force field, and otherwise they are applied as
// they are. For the rest, ResolveStaticPair runs before NotifyImpacts, so that the instances are
// told of solved impulses, and it may empty the list.
void phSimulator::ProcessStaticImpacts(phImpactList& list)
{
    CombineMaterials(list);
    if (list.impulsesGiven) {
        if (list.Count() == 0)
            return;
        NotifyImpacts(list);
        if (!list.ColliderA() && !list.ColliderB()) {
            phInst* b = list.InstanceB();
            phInst* a = list.GetInstance(-1);
            if (list.BoundA() && list.BoundA()->IsForceField() && IsStatic(b)) {
                if (ShouldBreak(b, &list, 0.0f))
                    TransferToPieces(b, list);
            } else if (list.BoundB() && list.BoundB()->IsForceField() && IsStatic(a)) {
                if (ShouldBreak(a, &list, 0.0f))
                    TransferToPieces(a, list);
            }
            return;
        }
        ApplyImpulses(list);
        return;
    }
    for (int i = 0; i < list.Count(); ++i)
        list.Impact(i).forceFlag = 0;
    PreNotifyImpacts(list);
    RestingSupport(list);   // marks a collider that rests on the static; nothing is held still here
    ResolveStaticPair(list);
    if (list.Count() > 0)
        NotifyImpacts(list);
    ApplyImpulses(list);
}

// Lends an instance the simulator's temporary body and collider, with the archetype's mass, so
// that the solver can treat it as movable. There is one such pair, so the collider must leave the
// list before another instance is wrapped.
void phSimulator::Wrap(phImpactList& list, phInst* instance)
{
    const phArchetype* archetype = instance->GetArchetype();
    m_tempBody.SetMassProperties(archetype->GetMass(), archetype->GetInvMass(), *archetype->GetAngInertia(),
                                 *archetype->GetInvAngInertia());
    m_tempBody.ResetMotion();
    m_tempCollider.Init(instance, &m_tempBody, nullptr);
    list.SetColliderFor(&m_tempCollider, instance);
    Vector3 velocity;
    instance->GetVelocityAtPoint(instance->GetMatrix()->d, velocity);
    m_tempBody.SetVelocity(velocity);
}

// Sees to it that one side can move before the list is solved. If a collider is present, the other
// side is just a candidate for breaking. If there is none, a static is broken and wrapped or an
// inactive partner is woken; when neither works, the list is emptied and nothing happens.
void phSimulator::ResolveStaticPair(phImpactList& list)
{
    phInst* candidate = nullptr;
    phInst* wrapped = nullptr;
    if (list.ColliderA()) {
        candidate = list.InstanceB();
    } else if (list.ColliderB()) {
        candidate = list.GetInstance(-1);
    } else {
        phInst* p = list.GetInstance(-1);
        phInst* q = list.InstanceB();
        if (IsStatic(p) && IsStatic(q)) {
            // The weaker static is asked first, and p on a tie. One that cannot break has -1 and
            // so comes first, but BreakResponse refuses it and the other gets its turn.
            phInst* first = Threshold(q) < Threshold(p) ? q : p;
            phInst* second = first == p ? q : p;
            if (BreakResponse(&list, first)) {
                Wrap(list, first);
                wrapped = first;
                candidate = second;
            } else if (BreakResponse(&list, second)) {
                Wrap(list, second);
                wrapped = second;
                candidate = first;
            } else {
                while (list.Count() > 0)
                    list.RemoveImpact(list.Count() - 1);
                return;
            }
        } else {
            phInst* s = IsStatic(p) ? p : q;
            phInst* o = s == p ? q : p;
            // o is none when an instance's PreImpact took its partner out of the list: nothing
            // wakes, and a static breaks as it does against a moving partner.
            if (o && m_level->GetState(o->levelIndex) == phLevel::STATE_INACTIVE) {
                if (phCollider* woken = m_level->ActivateObject(o->levelIndex))
                    list.SetColliderFor(woken, o);
                candidate = s;
            } else if (IsStatic(s) && BreakResponse(&list, s)) {
                Wrap(list, s);
                wrapped = s;
            } else {
                while (list.Count() > 0)
                    list.RemoveImpact(list.Count() - 1);
                return;
            }
        }
    }
    SolveImpactList(list);
    if (list.Count() == 0)
        return;
    // The temporary collider is taken out first, because TransferToPieces applies impulses to the
    // list's colliders and then wraps the instance anew.
    if (wrapped) {
        list.ReplaceColliderWithInstance(&m_tempCollider, wrapped);
        TransferToPieces(wrapped, list);
    }
    // This must come last: breaking the candidate refills phBreakPieces, so the wrapped static's
    // pieces need their motion before it.
    if (candidate && ShouldBreak(candidate, &list, 0.0f))
        TransferToPieces(candidate, list);
}

// Splits the hit between breaking and the pieces. The part f = threshold / q goes into breaking;
// sqrt(1 - f) scales a second solve in which the whole is wrapped as a movable body. A threshold
// of 25 and a total impulse of 10 give q = 100, f = 0.25 and a share of about 0.87. Given impulses
// leave f at 0 and reach the pieces unscaled.
void phSimulator::TransferToPieces(phInst* instance, phImpactList& list)
{
    Vector3 total;
    list.GetTotalImpulse(instance, total);
    const float q = total.Mag2();
    float f = 0.0f;
    if (!list.impulsesGiven && q > 1e-6f) {
        // The partner feels only the part of the hit spent on breaking.
        f = Threshold(instance) / q;
        for (int i = 0; i < list.Count(); ++i) {
            phImpact& impact = list.Impact(i);
            impact.impulse.Scale(f);
            impact.pushA.Zero();
            impact.pushB.Zero();
        }
        ApplyImpulses(list);
    }
    if (phBreakPieces::count == 0)
        return;
    Wrap(list, instance);
    // The first case also keeps the root real when the threshold exceeds q, which can happen after
    // ResolveStaticPair broke a static without testing it.
    const float share = f > 0.999999f ? 0.0f : f < 1e-6f ? 1.0f : std::sqrt(1.0f - f);
    if (!list.impulsesGiven) {
        SolveImpactList(list);
        for (int i = 0; i < list.Count(); ++i)
            list.Impact(i).impulse.Scale(share);
    }
    list.GetTotalImpulse(instance, total);
    const Vector3 v = Clamped(total * instance->GetArchetype()->GetInvMass(), kMaxPieceSpeed);
    Vector3 angularImpulse;
    list.GetTotalAngularImpulse(angularImpulse, m_tempCollider);
    Matrix34 inverseInertia;
    m_tempBody.GetWorldInverseInertia(inverseInertia);
    const Vector3 omega = Clamped(Times(angularImpulse, inverseInertia), kMaxPieceSpin);
    list.ReplaceColliderWithInstance(&m_tempCollider, instance);
    Vector3 push;
    if (instance == list.GetInstance(-1))
        list.SumPushA(push);
    else
        list.SumPushB(push);
    GivePiecesMotion(v, omega, instance->GetMatrix()->d, &push);
}

// Does the work of TransferToPieces for a push that has no impact list: the whole, placed at the
// first piece's matrix, gets v = J / m and omega from r x J, and the pieces take over that motion.
void phSimulator::DistributeToPieces(phInst* instance, const Vector3& impulse, const Vector3& position)
{
    if (phBreakPieces::count == 0)
        return;
    const phArchetype* archetype = instance->GetArchetype();
    m_tempBody.SetMassProperties(archetype->GetMass(), archetype->GetInvMass(), *archetype->GetAngInertia(),
                                 *archetype->GetInvAngInertia());
    m_tempBody.GetMatrix() = phBreakPieces::pieces[0]->GetRigidBody()->GetMatrix();
    const Vector3 origin = m_tempBody.GetPosition();
    const Vector3 v = impulse * archetype->GetInvMass();
    Matrix34 inverseInertia;
    m_tempBody.GetWorldInverseInertia(inverseInertia);
    const Vector3 omega = Times(Cross(position - origin, impulse), inverseInertia);
    GivePiecesMotion(v, omega, origin, nullptr);
}

bool phSimulator::ApplyForceToObject(std::uint16_t levelIndex, Vector3& force, const Vector3& position, float otherMass)
{
    if (m_level->GetState(levelIndex) == phLevel::STATE_STATIC) {
        phInst* instance = m_level->GetStaticInst(m_level->GetRecordIndex(levelIndex));
        const float dt = datFrameTimer::Seconds();
        const float q = (force * dt).Mag2();
        if (!ShouldBreak(instance, nullptr, q))
            return false;
        const float m = instance->GetArchetype()->GetMass();
        // With q = 100 and a threshold of 25, (10 - 5) / 10 = 0.5 of the impulse is left, and
        // equal masses halve that to 0.25. ShouldBreak passed a q above 0, so neither its root nor
        // dt is 0 here.
        const Vector3 left = force * (dt * (std::sqrt(q) - std::sqrt(Threshold(instance))) / std::sqrt(q) *
                                      (m / (m + otherMass)));
        DistributeToPieces(instance, left, position);
        // The caller's force is changed in place: it loses what the pieces took, turned back from
        // an impulse into a force.
        force.Subtract(left * (1.0f / dt));
        return true;
    }
    phCollider*  collider = MovableCollider(*m_level, levelIndex);
    phRigidBody* body = collider ? collider->GetRigidBody() : nullptr;
    if (!body)
        return false;
    const float m = body->GetMass();
    // The object takes its mass share of the force: 2 against an otherMass of 6 gets a quarter.
    body->ApplyForceAt(force * (m / (m + otherMass)), position, true);
    return true;
}

// Unlike a force, the impulse is not shared out by mass: a movable object gets all of it. A static
// gets what exceeds its threshold, so an impulse of 10 against a threshold of 25 passes on half.
bool phSimulator::ApplyImpulseToObject(std::uint16_t levelIndex, const Vector3& impulse, const Vector3& position,
                                       int element)
{
    if (m_level->GetState(levelIndex) == phLevel::STATE_STATIC) {
        phInst* instance = m_level->GetStaticInst(m_level->GetRecordIndex(levelIndex));
        const float q = impulse.Mag2();
        if (!ShouldBreak(instance, nullptr, q))
            return false;
        DistributeToPieces(instance, impulse * ((std::sqrt(q) - std::sqrt(Threshold(instance))) / std::sqrt(q)),
                           position);
        return true;
    }
    phCollider* collider = MovableCollider(*m_level, levelIndex);
    if (!collider || !collider->GetRigidBody())
        return false;
    collider->ApplyImpulse(impulse, position, element);
    return true;
}

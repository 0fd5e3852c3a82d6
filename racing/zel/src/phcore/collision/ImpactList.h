#pragma once
// phImpactList: the contacts found between one object and its partners in one collision test.
// It holds the pair's two bounds, their world matrices now and at the start of the step, the
// colliders or plain instances behind them and up to 64 impacts. Normals point from partner B
// towards partner A; the impulse of an impact acts on A and B receives its negation. When
// instance A is none, each impact names its own partner instance (lists that gather several
// fixed partners). One list lives on the simulator's stack per object tested; main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"

class phBound;
class phCollider;
class phInst;
class phMaterialBase;

struct phImpact {
    std::int32_t kind;      // 0, 1 or 2: the geometric case as the pair test defines it
    std::int32_t partA;     // feature of each bound (polygon, vertex, edge, capsule part)
    std::int32_t partB;
    std::int32_t elementA;  // -1, or the sub-bound that produced the impact
    std::int32_t elementB;
    Vector3      positionA;
    Vector3      positionB;
    Vector3      normal;
    float        depth;
    float        friction;
    float        elasticity;
    std::uint8_t forceFlag;   // the impulse holds a force per second
    Vector3      impulse;
    Vector3      pushA;
    Vector3      pushB;
    phInst*      instance;    // borrowed: for one test; this impact's partner when the list has no instance A
};

class phImpactList {
public:
    static constexpr int kCapacity = 64;

    phImpactList() { Reset(); }

    void Reset();
    // Partners ordered so that the one whose bound has the higher kind number is A (ties: the
    // first argument).
    void InitColliders(phCollider* first, phCollider* second);
    void InitColliderInstance(phCollider* collider, phInst* instance, phBound* bound);
    void InitInstances(phInst* first, phBound* firstBound, phInst* second, phBound* secondBound);

    void SetColliderA(phCollider* collider);
    void SetColliderB(phCollider* collider);
    void SetInstanceA(phInst* instance, phBound* bound);
    void SetInstanceB(phInst* instance, phBound* bound);
    void SetCollider(phCollider* collider);
    void SetColliderFor(phCollider* collider, phInst* instance);
    void ReplaceColliderWithInstance(phCollider* collider, phInst* instance);
    // Takes the partner out of the list: its instance and collider are forgotten (its bound
    // stays, for the materials), so the response treats that side as absent and neither moves
    // nor notifies it. Answers whether the instance was partner A or B.
    bool RemovePartner(const phInst* instance);
    // Until ReleaseHeld the collider is answered as a plain instance partner (no collider, so
    // the response moves only the other partner); HeldA or HeldB names it meanwhile, so that its
    // own motion can still be read.
    void HoldStill(phCollider* collider);
    void ReleaseHeld();
    void SetBoundA(phBound* bound);
    void SetBoundB(phBound* bound);

    // Swaps the partners when A's bound kind is lower than B's; answers whether it did.
    bool OrderByKind();
    // Swaps the partners and turns every impact from `from` on to match.
    void SwapPartners(int from);
    void StartTest() { m_start = m_count; }
    // Makes the impacts from `start` on this pair's (a bound that ran sub-bound tests).
    void SetStart(int start) { m_start = start; }
    void SetImpactInstances();
    // Refreshes the previous matrices of two colliders against each other, then runs bound A's
    // pair dispatch; true when impacts were added.
    bool TestCollision();

    // Each answers true when the list became full. An impact with a NaN or infinite position,
    // normal, depth or impulse is not added.
    bool AddImpact(const Vector3& posA, const Vector3& posB, const Vector3& normal, float depth, int kind,
                   int partA, int partB);
    bool AddForceImpact(const Vector3& posA, const Vector3& posB, const Vector3& normal, float depth, int kind,
                        int partA, int partB, const Vector3& impulse, bool forceFlag);
    // Adds unless an impact of the same kind and parts exists (replace 0) or overwrites it
    // (replace 1, element A then 1); mode 1 filters impacts on the same parts, mode 2 those on
    // the same side of (point, direction). With transform, the impact (and the side plane) is
    // taken from bound A's frame into the world. Answers true when the list became full.
    bool AddImpactMerged(int replace, int mode, const Vector3& posA, const Vector3& posB, const Vector3& normal,
                         float depth, int kind, int partA, int partB, bool transform, const Vector3& point,
                         const Vector3& direction);
    bool IsFull() const { return m_count == kCapacity; }
    bool Commit();

    void RemoveImpact(int index);
    // Forgets the impacts from `count` on: a pair test that replaces what it added so far.
    void DropFrom(int count) { m_count = count; }
    int  FindImpact(int kind, int partA, int partB) const;
    void CullOpposed(const Vector3& direction);

    phInst*     GetInstance(int index) const;
    phCollider* GetCollider(const phInst* instance) const;
    void        GetImpulse(int index, const phInst* instance, Vector3& out) const;
    void        GetNormal(int index, const phInst* instance, Vector3& out) const;
    void        GetTotalImpulse(const phInst* instance, Vector3& out) const;
    void        GetTotalNormal(const phInst* instance, Vector3& out, bool skipForces) const;
    // Both contact points of every impact added up; GetCenter is their mean (zero without
    // impacts).
    void        SumContactPoints(Vector3& out) const;
    void        GetCenter(Vector3& out) const;
    void        SumPushA(Vector3& out) const;
    void        SumPushB(Vector3& out) const;
    void        GetTotalAngularImpulse(Vector3& out, const phCollider& collider) const;
    phBound*        GetBoundFor(int index) const;
    phMaterialBase* GetMaterialA(int index) const;
    phMaterialBase* GetMaterialB(int index) const;

    int             Count() const { return m_count; }
    int             Start() const { return m_start; }
    phImpact&       Impact(int index) { return m_impacts[index]; }
    const phImpact& Impact(int index) const { return m_impacts[index]; }
    phBound*        BoundA() const { return m_boundA; }
    phBound*        BoundB() const { return m_boundB; }
    const Matrix34& CurrentA() const { return *m_currentA; }
    const Matrix34& CurrentB() const { return *m_currentB; }
    const Matrix34& PreviousA() const { return m_previousA; }
    const Matrix34& PreviousB() const { return m_previousB; }
    void            SetCurrentMatrices(const Matrix34* a, const Matrix34* b) { m_currentA = a; m_currentB = b; }
    void            SetPreviousMatrices(const Matrix34& a, const Matrix34& b) { m_previousA = a; m_previousB = b; }
    phCollider*     ColliderA() const { return m_colliderA; }
    phCollider*     ColliderB() const { return m_colliderB; }
    phCollider*     HeldA() const { return m_heldA; }
    phCollider*     HeldB() const { return m_heldB; }
    phInst*         InstanceA() const { return m_instanceA; }
    phInst*         InstanceB() const { return m_instanceB; }
    float           PairMargin() const { return m_pairMargin; }
    std::uint8_t    fullTest = 0;
    std::uint8_t    impulsesGiven = 0;
    const Vector3&  Extra() const { return m_extra; }

private:
    // Reset without the previous matrices, for the set-ups that give both partners.
    void     ResetPartners();
    void     UpdateMargin();
    bool     Supersedes(const phImpact& added, int index);
    bool     FilterSameParts(const phImpact& added);
    bool     FilterSameSide(const phImpact& added, const Vector3& point, const Vector3& direction);
    void     SumPushes(bool ofA, Vector3& out) const;

    std::int32_t   m_count;
    std::int32_t   m_start;
    std::uint8_t   m_bothColliders;
    phImpact       m_impacts[kCapacity];
    float          m_pairMargin;
    Vector3        m_extra;
    const Matrix34* m_currentA;  // borrowed: for one test
    const Matrix34* m_currentB;  // borrowed: for one test
    Matrix34       m_previousA;
    Matrix34       m_previousB;
    phBound*       m_boundA;  // borrowed: for one test
    phBound*       m_boundB;  // borrowed: for one test
    phCollider*    m_colliderA;  // borrowed: for one test
    phCollider*    m_colliderB;  // borrowed: for one test
    phCollider*    m_heldA;      // borrowed: while held still
    phCollider*    m_heldB;      // borrowed: while held still
    phInst*        m_instanceB;  // borrowed: for one test
    phInst*        m_instanceA;  // borrowed: for one test
};

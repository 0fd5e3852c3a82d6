#pragma once
// phSimulator: advances the physics world one frame. It integrates the awake active objects of
// the level, lets the rest trackers put still ones to sleep, finds each awake object's contacts
// with its neighbours of all four kinds, turns the impacts into impulses and pushes (one to
// many simultaneous contacts, with friction cones and speed-dependent restitution), breaks
// statics that are hit hard enough into active pieces, and writes the new poses back. The game
// derives from it to add impact effects and calls Step once per frame. Main thread only.

#include <cstdint>

#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

class phArchetype;
class phArchetypeDamp;
class phInst;
class phLevel;

// The pieces of the last break. A breakable instance's Break lists up to kMax piece instances
// or colliders (and how many it listed); the simulator keeps the colliders of what it made.
struct phBreakPieces {
    static constexpr int kMax = 10;
    static phInst*     listedInstances[kMax];  // borrowed: the breaking instance's pieces, for one break
    static phCollider* listedColliders[kMax];  // borrowed: the breaking instance's pieces, for one break
    static int         listedCount;
    static phCollider* pieces[kMax];  // borrowed: the level's colliders of the last break
    static int         count;
};

class phSimulator {
public:
    static constexpr int kRetestCapacity = 120;

    // While a simulator exists the bound margin factor is 0 (every pair test is a full test);
    // its destructor gives back the factor it found.
    phSimulator();
    virtual ~phSimulator();
    phSimulator(const phSimulator&) = delete;
    phSimulator& operator=(const phSimulator&) = delete;

    virtual void NotifyImpacts(phImpactList& list);
    virtual void Update();
    virtual void Collide();
    virtual void PostCollide();
    // The response for two movable or partly movable partners.
    virtual void ProcessImpacts(phImpactList& list);
    virtual void PreNotifyImpacts(phImpactList& list);

    void Init(phLevel* level);
    void Reset();
    void Step();
    // Asks for a moved static to be tested against everything in the next Collide.
    bool AddStaticToRetest(std::uint16_t levelIndex);

    // Collision response.
    void SolveImpactList(phImpactList& list);
    // `still` (may be none) is a partner held still by the response: it takes nothing.
    void ApplyImpulses(phImpactList& list, const phCollider* still = nullptr);
    static void CombineMaterials(phImpactList& list);
    static bool RemoveDuplicates(phImpactList& list);
    void ComputeImpulse(phImpactList& list, int index, float scale);

    // Breakable statics and direct impulses.
    bool ShouldBreak(phInst* instance, phImpactList* list, float squaredImpulse);
    bool BreakResponse(phImpactList* list, phInst* instance);
    void ProcessStaticImpacts(phImpactList& list);
    // `force` is reduced by what a breaking static took.
    bool ApplyForceToObject(std::uint16_t levelIndex, Vector3& force, const Vector3& position, float otherMass);
    bool ApplyImpulseToObject(std::uint16_t levelIndex, const Vector3& impulse, const Vector3& position, int element);

    phLevel* GetLevel() const { return m_level; }
    int      Passes() const { return m_passes; }
    void     SetPasses(int passes) { m_passes = passes; }
    float    FrameTime() const { return m_frameTime; }
    float    RampSpeed() const { return m_rampSpeed; }
    int      RetestCount() const { return m_retestCount; }
    int      LastActiveCount() const { return m_activeCount; }

private:
    void CollideActive(std::uint16_t activeRecord);
    void CollideFixed(phCollider* collider, phInst* staticPartner);
    // A fixed force field against the collider or the static, in a list of its own.
    void CollideField(phInst* field, phCollider* collider, phInst* staticPartner);
    void RetestStatics();
    void ApplyDamping(const phArchetypeDamp& archetype, phCollider& collider);

    // Resting support. Marks the list's colliders that rest on their partner, and answers the
    // supported collider whose partner rests on it, approaching slowly: the response holds it
    // still, as its own support takes what its partner's weight gives it. None otherwise.
    phCollider*    RestingSupport(phImpactList& list) const;
    // A held partner's velocity at a point of it: its own, less any motion along `away` (away
    // from its partner, into its support), which that support stops within the step.
    static Vector3 HeldVelocity(const phCollider& held, const Vector3& point, int element, const Vector3& away);

    // Response steps.
    void GetVelocities(const phImpactList& list, int index, Vector3& vrel, float& vn) const;
    void ResponseMatrices(const phImpactList& list, int index, Matrix34& ma, Matrix34& mb) const;
    // The velocity change at impact i per impulse at impact j, both partners summed.
    void CrossMatrix(const phImpactList& list, int i, int j, Matrix34& out) const;
    void ApplyFrictionCone(phImpact& impact, const Matrix34& k, const Vector3& vrel, float scale);
    void ApplyRestitution(phImpact& impact, float vn) const;
    void ComputePush(const phImpactList& list, phImpact& impact, const Matrix34& ma, const Matrix34& mb) const;
    bool FrictionDirections(phImpactList& list) const;
    static bool DropPulling(phImpactList& list);
    void SolvePair(phImpactList& list);
    void SolveMany(phImpactList& list);
    bool DistributeImpulse(phImpactList& list, const Vector3& linear, const Vector3& angular);
    bool SolvePlanar(phImpactList& list);
    bool SolveFour(phImpactList& list);
    void FinishImpacts(phImpactList& list);
    // The n x n system a_ij = n_i . (d_j M_ij), b_i = -n_i . vrel_i over the listed impacts with
    // the directions in their pushA fields; false when singular.
    bool SolveDirections(const phImpactList& list, int n, float* lambda, float* residual, float* rhs) const;
    void RemoveSmallestLambda(phImpactList& list, const float* lambda, int n);

    // Breaking.
    void ResolveStaticPair(phImpactList& list);
    void Wrap(phImpactList& list, phInst* instance);
    void TransferToPieces(phInst* instance, phImpactList& list);
    void DistributeToPieces(phInst* instance, const Vector3& impulse, const Vector3& position);
    bool IsStatic(const phInst* instance) const;

    phLevel*     m_level = nullptr;  // borrowed
    std::uint8_t m_restDetection = 0;
    int          m_passes = 1;
    float        m_frameTime = 0.0f;
    float        m_marginFactorBefore;
    float        m_rampSpeed = 2.5f;
    int          m_activeCount = 0;
    int          m_retestCount = 0;
    std::uint16_t m_retest[kRetestCapacity] = {};

    phImpactList m_list;
    phImpactList m_fieldList;
    // The body that stands in for a plain instance while a response treats it as movable.
    phRigidBody  m_tempBody;
    phCollider   m_tempCollider;
};

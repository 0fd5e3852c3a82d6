#pragma once
// crRagdoll: one pooled ragdoll: its physics instance, collider, rest tracker, articulated body
// and archetype, and the part matrices of its composite bound. Activate hands a posed skeleton
// to physics (the skeleton then hangs from the ragdoll's instance), FollowSkeleton lets
// animation drive the parts while physics does not, Deactivate gives the body back.
//
// The manager (RagdollMgr.h) owns the pool; a ragdoll borrows its type, instance and archetype
// and owns its body and matrices. Main thread only.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

#include <cstdint>

class crRagdollType;
class crSkeleton;
class phArchetype;
class phBoundComposite;
class phInst;
class phLinkedBody;

// The articulated body of a ragdoll is the physics engine's linked body.
using phLinkedICs = phLinkedBody;

class crRagdoll {
public:
    crRagdollType*  type = nullptr;        // borrowed
    phInst*         instance = nullptr;    // borrowed
    phCollider      collider;
    phSleepTracker  tracker;
    phLinkedICs*    body = nullptr;        // owned
    phArchetype*    archetype = nullptr;   // borrowed from the pool
    Matrix34*       current = nullptr;     // owned: one matrix a part
    Matrix34*       last = nullptr;        // owned
    int             maxParts = 0;
    Vector3         rootOffset{0, 0, 0};
    std::uint8_t    active = 0;

    crRagdoll() = default;
    ~crRagdoll();
    crRagdoll(const crRagdoll&) = delete;
    crRagdoll& operator=(const crRagdoll&) = delete;

    bool Init(int parts, int links, phArchetype* pooled);
    void SetType(crRagdollType* ragdollType);
    void SetInstance(phInst* pooled);
    void Activate(crSkeleton& skeleton, phInst* given, bool keepRootOffset);
    void FollowSkeleton(const crSkeleton& skeleton);
    void Deactivate(crSkeleton& skeleton, bool removeFromLevel);

    phBoundComposite* Composite() const;
    Matrix34&         InstanceMatrix();

private:
    phBoundComposite* m_madeComposite = nullptr;   // made by Init; freed here while counting is off
};

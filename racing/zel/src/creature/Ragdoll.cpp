/*
 * Carries one ragdoll between animation and physics by keeping its part matrices relative to the
 * matrix of its instance. Init must run first, because it allocates the matrices and the body that
 * later calls write to; SetType then loads a type's archetype and links, and Activate places
 * everything from the skeleton's current pose. The composite bound points at the current and last
 * arrays here, so a write to them moves the parts at once. Deactivate restores the root bone's
 * translation and empties the composite, after which SetType has to run before the next Activate.
 */
#include "racing/zel/src/creature/Ragdoll.h"

#include "racing/zel/src/creature/RagdollType.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/math/QuatTransform.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/LinkedBody.h"
#include "racing/zel/src/phcore/level/Level.h"

crRagdoll::~crRagdoll()
{
    // The composite can outlive this ragdoll through the archetype's reference, so it must let go
    // of the two arrays before they are deleted below.
    if (phBoundComposite* composite = Composite()) {
        composite->SetCurrentMatrices(nullptr);
        composite->SetLastMatrices(nullptr);
    }
    delete body;
    delete[] current;
    delete[] last;
    // While counting is on, the archetype's reference frees the composite. While it is off nobody
    // else does, and the archetype must drop its pointer first if it still holds this bound.
    if (m_madeComposite && !phRefCountingOn()) {
        if (archetype && archetype->GetBound() == m_madeComposite)
            archetype->SetBound(nullptr);
        delete m_madeComposite;
    }
}

phBoundComposite* crRagdoll::Composite() const
{
    phBound* bound = archetype ? archetype->GetBound() : nullptr;
    return bound && bound->GetKind() == phBound::kComposite ? static_cast<phBoundComposite*>(bound) : nullptr;
}

Matrix34& crRagdoll::InstanceMatrix()
{
    return *instance->GetMatrix();
}

bool crRagdoll::Init(int parts, int links, phArchetype* pooled)
{
    archetype = pooled;
    maxParts = parts;
    // A pooled archetype that already has a bound keeps it. If that bound is not a composite, the
    // Composite() test below makes Init fail.
    if (!archetype->GetBound()) {
        phBoundComposite* composite = memNew phBoundComposite(parts);
        if (!composite)
            return false;
        archetype->SetBound(composite);   // the archetype holds the one reference
        m_madeComposite = composite;
    }
    current = memNew Matrix34[static_cast<std::size_t>(parts)];
    last = memNew Matrix34[static_cast<std::size_t>(parts)];
    body = memNew phLinkedICs;
    if (!current || !last || !body || !Composite())
        return false;
    for (int i = 0; i < parts; ++i) {
        current[i].Identity();
        last[i].Identity();
    }
    Composite()->SetCurrentMatrices(current);
    Composite()->SetLastMatrices(last);
    body->AllocLinks(links);
    // The manager sets the instance before calling Init, so the pair is linked here; without one,
    // SetInstance links them later.
    if (instance)
        instance->SetArchetype(archetype);
    return true;
}

void crRagdoll::SetType(crRagdollType* ragdollType)
{
    type = ragdollType;
    // A copy starts the counts of the archetype and of its bound again: the references the pool,
    // the instance and the archetype hold are put back.
    const int references = archetype->RefCount();
    // Both counts have to be read before the copy, which overwrites them.
    phBound*  bound = archetype->GetBound();
    const int boundReferences = bound ? bound->RefCount() : 0;
    archetype->Copy(*type->archetype);
    for (int i = 0; i < references; ++i)
        archetype->AddRef();
    for (int i = 0; bound && i < boundReferences; ++i)
        bound->AddRef();
    body->AttachLinks(type->linkSet);
}

void crRagdoll::SetInstance(phInst* pooled)
{
    if (instance == pooled)
        return;
    // The old instance lets go of the archetype before the new one takes it, so the two never
    // share this ragdoll's archetype.
    if (instance)
        instance->SetArchetype(nullptr);
    instance = pooled;
    if (instance)
        instance->SetArchetype(archetype);
}

void crRagdoll::Activate(crSkeleton& skeleton, phInst* given, bool keepRootOffset)
{
    active = 1;
    Matrix34& root = skeleton.GetBone(0).local;
    rootOffset = keepRootOffset ? root.d : Vector3{0, 0, 0};
    const Matrix34* parent = skeleton.GetParentMatrix();
    if (parent)
        root.d = root.d + parent->d;
    if (given)
        SetInstance(given);
    if (!instance)
        return;
    Matrix34& placed = InstanceMatrix();
    // A given instance keeps the matrix its caller set. The ragdoll's own instance is placed from
    // the pose instead: icsMatrix carried by the current matrix of icsBone.
    if (!given && type->icsBone >= 0 && type->icsBone < skeleton.GetBoneCount())
        placed.Product(type->icsMatrix, skeleton.GetCurrent(type->icsBone));
    // The root bone will hang from the instance, so its translation becomes the remainder: a root
    // at height 1.0 under an instance at 0.9 keeps 0.1. Only the translation is adjusted, not the
    // rotation.
    root.d = root.d - placed.d;
    // The skeleton keeps a pointer to the instance's own matrix, so later updates follow the
    // instance wherever it moves.
    skeleton.SetParentMatrix(&placed);
    tracker.Init(body);
    collider.Init(instance, body, &tracker);
    body->SetMassProperties(archetype->GetMass(), archetype->GetInvMass(), *archetype->GetAngInertia(),
                            *archetype->GetInvAngInertia());
    body->Reset();
    // The body's matrix must be in place before UpdateRootTransform derives the root transform
    // from it.
    body->GetMatrix() = placed;
    body->UpdateRootTransform();
    phBoundComposite* composite = Composite();
    phLinkSet* links = type->linkSet;
    for (int part = 0; part < composite->GetNumParts() && part < maxParts; ++part) {
        const int l = links->GetLinkOfPart(part);
        // A part with no link or no usable anchor bone, such as one of type "none", stays at the
        // composite's local matrix.
        if (l < 0 || l >= type->linkCount || type->links[l].anchor < 0 ||
            type->links[l].anchor >= skeleton.GetBoneCount()) {
            current[part] = composite->GetLocalMatrix(part);
            continue;
        }
        const crRagdollType::Link& link = type->links[l];
        current[part].Product(link.matrix, skeleton.GetCurrent(link.anchor));
        // The product above is in the space of the skeleton's current matrices; this step makes it
        // relative to the instance, as the composite expects.
        current[part].MultiplyInverseRigid(placed);
        // The follower bones return to the local matrices InitFromSkeleton recorded. The current
        // matrices come from the last skeleton update, so these writes do not disturb the parts
        // still to be placed in this loop.
        for (int j = 0; j < link.bones.count; ++j)
            if (link.bones.indices[j] < skeleton.GetBoneCount())
                skeleton.GetBone(link.bones.indices[j]).local = link.bones.matrices[j];
    }
    // Equal arrays mean the parts start with no movement between the last pose and the current
    // one.
    for (int part = 0; part < maxParts; ++part)
        last[part] = current[part];
    composite->CalculateExtents();
    QuatTransform rootTransform;
    rootTransform.FromMatrix34(placed);
    for (int part = 0; part < composite->GetNumParts() && part < maxParts; ++part) {
        const int l = links->GetLinkOfPart(part);
        if (l < 0)
            continue;
        QuatTransform world;
        world.FromMatrix34(current[part]);
        QuatTransform composed = world;
        // The parts were made relative to the instance above, so the root transform is applied
        // again to give the body world transforms.
        composed.Multiply(rootTransform);
        body->SetLinkWorld(l, composed);
    }
    if (phLevel* level = phLevel::GetCurrent())
        level->AddActiveObject(&collider, false);
}

void crRagdoll::FollowSkeleton(const crSkeleton& skeleton)
{
    phBoundComposite* composite = Composite();
    const Matrix34*   parent = skeleton.GetParentMatrix();
    if (!composite || !type || !parent)
        return;
    for (int part = composite->GetNumParts() - 1; part >= 0; --part) {
        if (part >= maxParts)
            continue;
        const int l = type->linkSet->GetLinkOfPart(part);
        if (l < 0 || type->links[l].anchor < 0 || type->links[l].anchor >= skeleton.GetBoneCount())
            continue;
        // The old pose is saved before it is overwritten, so last trails current by one call.
        // Skipped parts keep both matrices.
        last[part] = current[part];
        current[part].Product(type->links[l].matrix, skeleton.GetCurrent(type->links[l].anchor));
        current[part].MultiplyInverseRigid(*parent);
    }
}

void crRagdoll::Deactivate(crSkeleton& skeleton, bool removeFromLevel)
{
    // This is zero unless Activate was told to keep the root offset.
    skeleton.GetBone(0).local.d = rootOffset;
    phLevel* level = phLevel::GetCurrent();
    if (removeFromLevel && level && instance && instance->levelIndex != phInst::kNoIndex) {
        const int state = level->GetState(instance->levelIndex);
        if (state == 0 || state == 1)
            level->DeleteObject(instance->levelIndex);
    }
    // Only the part slots are emptied; the composite stays on the archetype and keeps pointing at
    // this ragdoll's matrices.
    if (phBoundComposite* composite = Composite())
        for (int part = 0; part < maxParts; ++part)
            composite->SetBound(part, nullptr);
    active = 0;
}

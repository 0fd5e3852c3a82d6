// vlCharacter thrown off: the ragdoll type set up from the stand pose, the ragdoll's start clear
// of the level with the ejection's momentum, its frame (the body righting itself toward the
// impact direction, the impact, finish and crash one-shots) and its stop.

#include "racing/vlcar/rider/Character.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/soundfx/SoundFx.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/Ragdoll.h"
#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/creature/RagdollType.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/phcore/bodies/LinkedBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/phcore/materials/Material.h"

namespace {

// The surface of every rider's ragdoll parts. The types are shared by riders and outlive any
// one of them, so their parts point at one surface that lives as long as the program.
phMaterial& RiderSurface()
{
    static phMaterial* surface = [] {
        auto* made = new phMaterial;
        made->SetElasticity(0.05f);
        made->SetFriction(0.5f);
        return made;
    }();
    return *surface;
}

// What the ragdoll's start probe sees: the level's fixed objects (bit 0x01) of the world's type
// (0x10), its ground and walls.
constexpr std::uint32_t kLevelKinds = 0x11;
// How far back from the ground or wall, along the probe, the ragdoll's root then starts.
constexpr float kClearance = 0.1f;

// Where a ragdoll whose root lies at `root` starts its root: there, unless the segment from
// `from` (a point clear of the level: the vehicle's centre) to it passes into the ground or a
// wall; then at the hit, moved back toward `from` by the clearance (no further than `from`).
Vector3 RootClearOfTheLevel(const Vector3& from, const Vector3& root, const phInst* vehicle)
{
    phLevel* level = phLevel::GetCurrent();
    phProbe probe;
    probe.start = from;
    probe.end = root;
    phIntersection hit;
    if (!level || !level->TestProbe(probe, hit, vehicle, kLevelKinds) || !hit.position.IsFinite())
        return root;
    const Vector3 back = from - hit.position;
    const float   length = back.Mag();
    return length <= kClearance ? from : hit.position + back * (kClearance / length);
}

} // namespace

void vlCharacter::SetUpRagdollType(const char* model)
{
    crRagdollMgr* manager = crRagdollMgr::GetInstance();
    crRagdollType* type = manager ? manager->GetType(model, m_skeletonData) : nullptr;
    if (!type)
        return;
    char standName[64];
    std::snprintf(standName, sizeof standName, "%s_stand", model);
    crAnimation* stand = crAnimation::Create(standName);
    if (!stand || stand->channelCount < 3 * (m_skeletonData->boneCount + 1)) {
        coreWarningf("Couldn't find the stand animation file %s_stand.anim", model);
        if (stand)
            stand->Release();
        type->Release();
        return;
    }
    crSkeleton rest(kBones, false);
    rest.Init(m_skeletonData, nullptr);
    stand->frames[0].Pose(rest, true);
    rest.Update();
    type->InitFromSkeleton(rest);
    stand->Release();
    if (phBoundComposite* composite = type->Composite())
        for (int part = 0; part < composite->GetNumParts(); ++part)
            if (phBound* bound = composite->GetBound(part))
                bound->SetMaterial(&RiderSurface());
    m_ragdollType = static_cast<int>(type - &manager->Type(0));
}

crRagdollType* vlCharacter::RagdollType() const
{
    crRagdollMgr* manager = crRagdollMgr::GetInstance();
    if (!manager || m_ragdollType < 0 || m_ragdollType >= manager->TypeCount())
        return nullptr;
    crRagdollType& type = manager->Type(m_ragdollType);
    // The slots are remade when the ambients load again: a slot no longer ours is not ours.
    return std::strcmp(type.name, m_modelName) == 0 ? &type : nullptr;
}

crRagdoll* vlCharacter::Ragdoll() const
{
    crRagdollMgr* manager = crRagdollMgr::GetInstance();
    if (!manager || m_ragdoll < 0 || m_ragdoll >= manager->RagdollCount())
        return nullptr;
    crRagdoll& ragdoll = manager->Ragdoll(m_ragdoll);
    return ragdoll.active && ragdoll.instance == m_inst ? &ragdoll : nullptr;
}

bool vlCharacter::StartRagdoll()
{
    crRagdollType* type = RagdollType();
    crRagdollMgr*  manager = crRagdollMgr::GetInstance();
    if (!type || Ragdoll() || !m_skeleton || !m_inst)
        return false;
    crRagdoll* ragdoll = manager->GetRagdoll(type);
    if (!ragdoll || !ragdoll->body)
        return false;
    const phRigidBody* vehicle = m_sim->GetBody();
    Matrix34& start = *m_inst->GetMatrix();
    start = vehicle ? vehicle->GetMatrix() : GetWorldMatrix();
    start.d = m_skeleton->GetCurrent(0).d;
    // A root that lies past the ground or a wall, seen from the vehicle's centre, starts short of
    // it, and the whole pose moves with the root: for the ragdoll's start the skeleton hangs from
    // a shifted copy of its parent.
    Matrix34 shifted;
    if (vehicle && m_skeleton->GetParentMatrix()) {
        shifted = *m_skeleton->GetParentMatrix();
        const Vector3 clear = RootClearOfTheLevel(vehicle->GetPosition(), start.d, m_sim->GetInstance());
        shifted.d = shifted.d + (clear - start.d);
        start.d = clear;
        m_skeleton->SetParentMatrix(&shifted);
        m_skeleton->Update();
    }
    // From here the skeleton hangs from the ragdoll's matrix.
    ragdoll->Activate(*m_skeleton, m_inst, true);
    for (int i = 0; i < manager->RagdollCount(); ++i)
        if (&manager->Ragdoll(i) == ragdoll)
            m_ragdoll = i;
    // The ejection clip's root motion over its length becomes the body's launch speed.
    Vector3 v{0.0f, 0.0f, 0.0f};
    if (m_playing && m_playing->frameCount > 1) {
        Vector3 first, last;
        m_playing->frames[0].GetVector3(first, 0);
        m_playing->frames[m_playing->frameCount - 1].GetVector3(last, 0);
        const Vector3 local = (last - first) * (30.0f / static_cast<float>(m_playing->frameCount) /
                                                static_cast<float>(UpdatesPerFrame()));
        if (vehicle)
            vehicle->GetMatrix().Transform3x3(local, v);
    }
    if (vehicle) {
        Vector3 carried;
        vehicle->GetCorrectedVelocityAtPoint(start.d, carried);
        v = v + carried;
    }
    if (v.IsFinite())
        ragdoll->body->AddImpulse(v * ragdoll->body->GetMass());
    Follow(&ragdoll->InstanceMatrix());
    m_impactDirection = {0.0f, 1.0f, 0.0f};
    return true;
}

void vlCharacter::StopRagdoll()
{
    crRagdoll* ragdoll = Ragdoll();
    if (ragdoll && m_skeleton)
        ragdoll->Deactivate(*m_skeleton, true);
    m_ragdoll = -1;
    if (m_skeleton)
        m_skeleton->SetParentMatrix(&GetWorldMatrix());
    Follow(nullptr);
}

void vlCharacter::RagdollPhase()
{
    crRagdoll*   ragdoll = Ragdoll();
    phRigidBody& body = *ragdoll->body;
    const float  dt = datFrameTimer::Seconds();
    // The body rights itself: its up axis turns toward the impact direction, which settles
    // back to straight up.
    m_impactDirection.ApproachTo({0.0f, 1.0f, 0.0f}, 1.0f, dt);
    Matrix34& root = body.GetMatrix();
    Vector3 up = root.b;
    up.ApproachTo(m_impactDirection, 5.0f, dt);
    if (up.Mag2() > 1e-6f && up.IsFinite()) {
        up.Normalize();
        Vector3 back;
        back.Cross(root.a, up);
        if (back.Mag2() > 1e-6f) {
            back.Normalize();
            Vector3 side;
            side.Cross(up, back);
            side.Normalize();
            root.a = side;
            root.b = up;
            root.c = back;
        }
    }
    const bool still = body.GetVelocity().Mag2() < 5.0f && body.GetAngVelocity().Mag2() < 5.0f;
    const bool atEnd = AtLastFrame();
    if (((m_oneShot >= 22 && m_oneShot <= 26) || m_oneShot == 33) && atEnd && still) {
        if (m_oneShot == 33)
            SetOneShot(root.b.y >= 0.0f ? 35 : 34, root.b.y >= 0.0f ? kHold : kBackwards);
        else
            SetOneShot(m_oneShot + 5, kHold);
    } else if (m_playing && m_playing == m_slots[kBaseSlots + 34] && m_mode != kBackwards && atEnd && m_subFrame > 0) {
        SetOneShot(33, kLoop);
    } else {
        EndOfOneShot();
    }
    if (m_oneShot == kNone || !m_playing)
        return;
    PoseOneShot(m_shot);
    m_shot.Pose(*m_skeleton, false);
    AdvanceOneShot();
    m_skeleton->Update();
    ragdoll->FollowSkeleton(*m_skeleton);
}

void vlCharacter::ImpactWhileThrown(phImpactList& impacts, phInst* other)
{
    phLevel* level = phLevel::GetCurrent();
    if (!other || !level || other->levelIndex == phInst::kNoIndex || level->GetState(other->levelIndex) != 2)
        return;
    Vector3 normal;
    impacts.GetNormal(0, m_inst, normal);
    if (impacts.Count() > 1) {
        Vector3 sum{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < impacts.Count(); ++i) {
            Vector3 n;
            impacts.GetNormal(i, m_inst, n);
            sum = sum + n;
        }
        if (sum.Mag() > 0.001f) {
            sum.Normalize();
            normal = sum;
        }
    }
    if (normal.IsFinite())
        m_impactDirection = normal * -1.0f;
    if (m_oneShot >= 17 && m_oneShot <= 21)
        SetOneShot(m_oneShot + 5, kHold);
    else if (m_oneShot == 32)
        SetOneShot(34, kOnce);
    else
        return;
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (m_wipeouts && audio)
        m_wipeouts->Play(audio->GetGroup(vlAudioManager::kCarImpactsGroup));
}

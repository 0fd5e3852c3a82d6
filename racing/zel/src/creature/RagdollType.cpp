/*
 * Builds the description of a ragdoll in two stages. Create finds the archetype, and Load walks
 * the tune file to fill the link table, the joints of the link set and the composite's local
 * matrices. InitFromSkeleton then refits those matrices and the joint anchors to an actual
 * skeleton and records the bone poses that activation puts back. The parts, the links and the
 * joints are tied by index: the link set maps a part to a link, and that number selects both the
 * entry in links and the joint. When loading fails, Create clears the slot again, so a partly read
 * type does not remain.
 */
#include "racing/zel/src/creature/RagdollType.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/bodies/LinkedBody.h"
#include "racing/zel/src/phcore/numerics/SegmentFrame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

bool crBoneList::Alloc(int n)
{
    Free();
    if (n < 0 || n > kMaxBones)
        return false;
    // The extra entry means n == 0 still allocates something, so an empty list succeeds. The
    // indices are not filled here; that is left to the caller.
    matrices = memNew Matrix34[static_cast<std::size_t>(n) + 1];
    indices = memNew int[static_cast<std::size_t>(n) + 1];
    count = matrices && indices ? n : 0;
    return matrices && indices;
}

void crBoneList::Free()
{
    delete[] matrices;
    delete[] indices;
    matrices = nullptr;
    indices = nullptr;
    count = 0;
}

crRagdollType::~crRagdollType()
{
    Clear();
}

void crRagdollType::Clear()
{
    delete linkSet;
    linkSet = nullptr;
    delete[] links;
    links = nullptr;
    linkCount = 0;
    fixedBones.Free();
    // Gives back the reference Create took.
    if (archetype)
        archetype->Release(true);
    archetype = nullptr;
    icsMatrix.Identity();
    icsBone = -1;
    // An empty name is what the manager reads as a free slot.
    name[0] = 0;
    refCount = 0;
}

phBoundComposite* crRagdollType::Composite() const
{
    phBound* bound = archetype ? archetype->GetBound() : nullptr;
    return bound && bound->GetKind() == phBound::kComposite ? static_cast<phBoundComposite*>(bound) : nullptr;
}

int crRagdollType::PartCount() const
{
    const phBoundComposite* composite = Composite();
    return composite ? composite->GetNumParts() : 0;
}

bool crRagdollType::Create(const char* typeName, crSkeletonData* data)
{
    // A slot freed by Release still holds its old links and archetype reference, so they go before
    // anything new is stored.
    Clear();
    if (!phArchetypeMgr::Instance)
        phArchetypeMgr::Create(400);
    char archetypeName[64];
    // For example, "rider" looks up "rider_ragdoll".
    std::snprintf(archetypeName, sizeof archetypeName, "%s_ragdoll", typeName);
    phArchetype* found = phArchetypeMgr::Instance ? phArchetypeMgr::Instance->GetArchetype(archetypeName) : nullptr;
    if (!found)
        return false;
    // The reference is taken before the steps that can fail, so Clear releases exactly what was
    // taken.
    found->AddRef();
    archetype = found;
    skeletonData = data;
    coreStrCopy(name, typeName, sizeof name);
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("tune/creature", name, "rag") : nullptr;
    if (!stream) {
        coreWarningf("Can't find the ragdoll tuning file %s.rag", typeName);
        Clear();
        return false;
    }
    datAsciiTokenizer tokenizer(name, stream);
    // Load uses the composite without testing it, so an archetype with another kind of bound must
    // be stopped here.
    const bool loaded = Composite() && Load(tokenizer);
    stream->Close();
    if (!loaded) {
        coreWarningf("Can't read the ragdoll tuning file %s.rag", typeName);
        Clear();
        return false;
    }
    return true;
}

bool crRagdollType::ReadBone(datAsciiTokenizer& tokenizer, int& index)
{
    char bone[30] = {};
    tokenizer.GetToken(bone, sizeof bone);
    // Bones are stored by skeleton index, so the file's names are needed only while loading.
    const crBoneData* found = skeletonData ? skeletonData->FindBone(bone) : nullptr;
    if (!found) {
        coreErrorf("crRagdollType::Load(%s) - no bone '%s' in the skeleton", name, bone);
        return false;
    }
    index = found->index;
    return true;
}

bool crRagdollType::ReadBones(datAsciiTokenizer& tokenizer, crBoneList& list, int n)
{
    if (!list.Alloc(n))
        return false;
    for (int i = 0; i < n; ++i)
        if (!ReadBone(tokenizer, list.indices[i]))
            return false;
    return true;
}

bool crRagdollType::Load(datAsciiTokenizer& tokenizer)
{
    phBoundComposite* composite = Composite();
    const float flex = tokenizer.MatchFloat("flex:");
    const float damping = tokenizer.MatchFloat("damping:");
    const float mass = tokenizer.MatchFloat("mass:");
    // Written as a negated comparison so that NaN fails too; isfinite then rejects infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass))
        return false;
    archetype->SetMass(mass);
    Vector3 v;
    if (tokenizer.CheckToken("angInertia:", true)) {
        tokenizer.GetVector3(v);
        archetype->SetAngInertia(v);
    }
    if (tokenizer.CheckToken("offset:", true))
        tokenizer.GetVector3(v);
    if (tokenizer.CheckToken("icsBone:", true) && !ReadBone(tokenizer, icsBone))
        return false;
    Vector3 icsOffset{0, 0, 0}, icsOrient{0, 0, 0};
    if (tokenizer.CheckToken("icsOffset:", true))
        tokenizer.GetVector3(icsOffset);
    if (tokenizer.CheckToken("icsOrient:", true))
        tokenizer.GetVector3(icsOrient);
    icsMatrix = phFrameFromRotationVector(icsOffset, icsOrient);
    linkCount = tokenizer.MatchInt("numLinks:");
    const int parts = composite->GetNumParts();
    // Each link drives a part, so there cannot be more links than parts; parts of type "none" have
    // no link.
    if (linkCount < 0 || linkCount > parts)
        return false;
    if (tokenizer.CheckToken("numFixed:", true)) {
        const int n = tokenizer.GetInt();
        tokenizer.MatchToken("fixedBones:");
        if (!ReadBones(tokenizer, fixedBones, n))
            return false;
    }
    // Without an icsBone line the first fixed bone stands in. If there are none here either, a
    // later "none" part may still supply it.
    if (icsBone == -1 && fixedBones.count > 0)
        icsBone = fixedBones.indices[0];
    links = memNew Link[static_cast<std::size_t>(linkCount) + 1];
    linkSet = memNew phLinkSet(linkCount, parts);
    if (!links || !linkSet)
        return false;
    // Declared outside the loop, so a part that gives no angleLimit inherits the values of the
    // part before it.
    float angleLimit = 0.0f, inertia = 0.0f;
    // The pair is optional and may stand before or after a joint's angles, so this is called at
    // both places. Once angleLimit appears, inertia must follow.
    const auto limits = [&] {
        if (tokenizer.CheckToken("angleLimit:", true)) {
            angleLimit = tokenizer.GetFloat();
            inertia = tokenizer.MatchFloat("inertia:");
        }
    };
    crBoneList listed;
    char word[16];
    // One block is read for each part, but the block names its own part, so the file may list them
    // in any order.
    for (int p = 0; p < parts; ++p) {
        const int part = tokenizer.MatchInt("bound:");
        if (part < 0 || part >= parts)
            return false;
        // The list is optional, so the previous part's bones must not carry over.
        listed.Free();
        if (tokenizer.CheckToken("numBones:", true)) {
            const int n = tokenizer.GetInt();
            tokenizer.MatchToken("bones:");
            if (!ReadBones(tokenizer, listed, n))
                return false;
        }
        tokenizer.MatchToken("type:");
        word[0] = 0;
        tokenizer.GetToken(word, sizeof word);
        // A fixed part gets a frame but no joint. Its bones replace the earlier fixedBones list,
        // since Alloc frees the old one.
        if (std::strcmp(word, "none") == 0) {
            Vector3 offset, orient;
            tokenizer.MatchVector3("offset:", offset);
            tokenizer.MatchVector3("initOrient:", orient);
            composite->GetLocalMatrix(part) = phFrameFromRotationVector(offset, orient);
            if (listed.count > 0) {
                fixedBones.Alloc(listed.count);
                for (int i = 0; i < listed.count; ++i)
                    fixedBones.indices[i] = listed.indices[i];
                if (icsBone == -1)
                    icsBone = fixedBones.indices[0];
            }
            continue;
        }
        const bool ball = std::strcmp(word, "ball") == 0;
        if (!ball && std::strcmp(word, "elbow") != 0)
            return false;
        const int l = tokenizer.MatchInt("link:");
        if (l < 0 || l >= linkCount)
            return false;
        Link& link = links[l];
        if (tokenizer.CheckToken("anchorBone:", true) && !ReadBone(tokenizer, link.anchor))
            return false;
        if (tokenizer.CheckToken("numBones:", true)) {
            int n = tokenizer.GetInt();
            tokenizer.MatchToken("bones:");
            // Without an anchorBone line the first listed bone becomes the anchor and leaves the
            // list: numBones 3 gives one anchor and two followers.
            if (link.anchor == -1) {
                if (n < 1 || !ReadBone(tokenizer, link.anchor))
                    return false;
                --n;
            }
            if (!ReadBones(tokenizer, link.bones, n))
                return false;
        } else if (listed.count > 0) {
            // The list given before the type is used in the same way: four bones with no anchor
            // yet give indices[0] as the anchor and three followers, while a known anchor leaves
            // all four as followers.
            const int first = link.anchor == -1 ? 1 : 0;
            if (first == 1)
                link.anchor = listed.indices[0];
            if (!link.bones.Alloc(listed.count - first))
                return false;
            for (int i = first; i < listed.count; ++i)
                link.bones.indices[i - first] = listed.indices[i];
        }
        if (link.anchor == -1)
            return false;
        const int parent = tokenizer.MatchInt("parent:");
        limits();
        phBound* bound = composite->GetBound(part);
        // The kind must be checked before the cast below, because only this bound has the length
        // the joint needs.
        if (!bound || bound->GetKind() != phBound::kHotdog)
            return false;
        const float length = static_cast<phBoundHotdog*>(bound)->GetLength();
        // Moves the centroid half a length along y, so a length of 0.4 gives an offset of 0.2.
        bound->SetCentroidOffset({0.0f, 0.5f * length, 0.0f});
        bool made = false;
        if (ball) {
            Vector3 initial, centre;
            tokenizer.MatchVector3("initOrient:", initial);
            tokenizer.MatchVector3("centOrient:", centre);
            limits();
            made = linkSet->CreateBallJoint(l, part, angleLimit, phFrameFromRotationVector({0, 0, 0}, centre),
                                            phFrameFromRotationVector({0, 0, 0}, initial), {0, 0, 0}, length, inertia,
                                            flex, damping, parent);
        } else {
            const float initial = tokenizer.MatchFloat("initAngle:");
            const float centre = tokenizer.MatchFloat("centAngle:");
            limits();
            made = linkSet->CreateElbowJoint(l, part, angleLimit, centre, initial, {0, 0, 0}, length, inertia, flex,
                                             damping, parent);
        }
        if (!made)
            return false;
        // The joint's rest pose becomes the part's local matrix, whose rotation InitFromSkeleton
        // later keeps.
        linkSet->GetJoint(l)->GetRestMatrix(composite->GetLocalMatrix(part));
    }
    return true;
}

// Expects a skeleton already updated in the pose to be fitted, since it reads the bones' current
// matrices as they stand.
void crRagdollType::InitFromSkeleton(const crSkeleton& skeleton)
{
    phBoundComposite* composite = Composite();
    if (!composite || !linkSet)
        return;
    const int bones = skeleton.GetBoneCount();
    for (int part = 0; part < composite->GetNumParts(); ++part) {
        const int l = linkSet->GetLinkOfPart(part);
        if (l < 0 || l >= linkCount)
            continue;
        Link& link = links[l];
        if (link.anchor < 0 || link.anchor >= bones)
            continue;
        // Activate writes these local matrices back to the follower bones.
        for (int j = 0; j < link.bones.count; ++j)
            if (link.bones.indices[j] < bones)
                link.bones.matrices[j] = const_cast<crSkeleton&>(skeleton).GetBone(link.bones.indices[j]).local;
        const Matrix34& anchor = skeleton.GetCurrent(link.anchor);
        // Multiplying by the transposed anchor rotation leaves the part's rotation relative to its
        // bone. With the translation zeroed, the product below restores the part's rotation but
        // puts it at the bone's origin: an anchor at (0, 1, 0) gives m.d = (0, 1, 0).
        link.matrix.ProductTranspose3x3(composite->GetLocalMatrix(part), anchor);
        link.matrix.d = {0, 0, 0};
        Matrix34 m;
        m.Product(link.matrix, anchor);
        composite->GetLocalMatrix(part) = m;
        phJoint* joint = linkSet->GetJoint(l);
        if (const phJoint* parent = joint->GetParent()) {
            Matrix34 parentMatrix;
            parent->GetRestMatrix(parentMatrix);
            Vector3 local;
            // A child's anchor is stored in its parent's rest frame: with an unrotated parent at
            // (0, 1, 0), a part at (0, 1.4, 0) gets (0, 0.4, 0). A joint without a parent takes
            // m.d as it is.
            parentMatrix.UnTransform(m.d, local);
            joint->SetAnchorOffset(local);
        } else {
            joint->SetAnchorOffset(m.d);
        }
    }
}

void crRagdollType::Release()
{
    // The test also covers a release too many, which returns the count to zero instead of leaving
    // it negative.
    if (--refCount <= 0) {
        refCount = 0;
        name[0] = 0;
    }
}

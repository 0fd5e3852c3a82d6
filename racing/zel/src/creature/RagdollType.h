#pragma once
// crRagdollType: which bones of a skeleton follow which part of a ragdoll's composite bound and
// through which joint, read from "tune/creature/<name>.rag" over the archetype "<name>_ragdoll".
// crBoneList is a counted list of bones with a matrix each.
//
// A tune file is refused (the type is not made) when a part, link or parent index leaves its
// table, a bone is unknown, a list passes 64 bones, the mass is not positive and finite, a
// jointed part is not a capsule or the joint is refused; missing required keywords and malformed
// numbers are fatal through the tokenizer. The type owns its link set and lists, holds one
// reference on its archetype and borrows its skeleton data. Main thread only.

#include "racing/zel/src/math/Matrix34.h"

#include <cstdint>

class crSkeleton;
class crSkeletonData;
class datAsciiTokenizer;
class phArchetype;
class phBoundComposite;
class phLinkSet;

class crBoneList {
public:
    static constexpr int kMaxBones = 64;

    Matrix34* matrices = nullptr;   // owned
    int*      indices = nullptr;    // owned
    int       count = 0;

    crBoneList() = default;
    ~crBoneList() { Free(); }
    crBoneList(const crBoneList&) = delete;
    crBoneList& operator=(const crBoneList&) = delete;

    // Room for n bones, replacing the earlier list; false past kMaxBones.
    bool Alloc(int n);
    void Free();
};

class crRagdollType {
public:
    struct Link {
        Matrix34   matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
        int        anchor = -1;
        crBoneList bones;
    };

    phArchetype*    archetype = nullptr;   // one reference
    phLinkSet*      linkSet = nullptr;     // owned
    crSkeletonData* skeletonData = nullptr;   // borrowed
    Link*           links = nullptr;       // owned
    int             linkCount = 0;
    Matrix34        icsMatrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    int             icsBone = -1;
    crBoneList      fixedBones;
    char            name[32] = {};
    int             refCount = 0;

    crRagdollType() = default;
    ~crRagdollType();
    crRagdollType(const crRagdollType&) = delete;
    crRagdollType& operator=(const crRagdollType&) = delete;

    // Takes the archetype "<name>_ragdoll" and reads the tune file; false leaves the slot free.
    bool Create(const char* typeName, crSkeletonData* data);
    bool Load(datAsciiTokenizer& tokenizer);
    void InitFromSkeleton(const crSkeleton& skeleton);
    // Drops a reference; at zero the slot is free again (its contents stay until reused).
    void Release();
    void Clear();

    phBoundComposite* Composite() const;
    int               PartCount() const;

private:
    bool ReadBone(datAsciiTokenizer& tokenizer, int& index);
    bool ReadBones(datAsciiTokenizer& tokenizer, crBoneList& list, int n);
};

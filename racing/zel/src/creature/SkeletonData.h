#pragma once
// crSkeletonData: a bone hierarchy (names, rest offsets, free and limited axes, left/right
// pairs) read from a ".skel" text file and shared by name with a reference count; crBoneData is
// one bone of it.
//
// Bones are stored in file order, which is depth first, so every bone's parent has a lower
// index. A file is refused (Load answers false) when its "NumBones" lies outside 1..255, when it
// holds more bone blocks than declared, or when a bone block runs into the end of the file; a
// refused file leaves the data with no bones. Missing required tokens and malformed numbers are
// fatal through the tokenizer. Data taken from a preloaded "SKE0" resource is built once into a
// native record that lives until shut-down and is never freed by Release. Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class datAsciiTokenizer;
struct datResourceInfo;

class crBoneData {
public:
    enum : std::uint32_t {
        kOnlyRotations = 0x1,
        kRotX = 0x2, kRotY = 0x4, kRotZ = 0x8,
        kRotLimitX = 0x10, kRotLimitY = 0x20, kRotLimitZ = 0x40,
        kTransX = 0x80, kTransY = 0x100, kTransZ = 0x200,
        kTransLimitX = 0x400, kTransLimitY = 0x800, kTransLimitZ = 0x1000,
        kScaleX = 0x2000, kScaleY = 0x4000, kScaleZ = 0x8000,
        kScaleLimitX = 0x10000, kScaleLimitY = 0x20000, kScaleLimitZ = 0x40000,
        kVisible = 0x80000,
        kTransAxes = kTransX | kTransY | kTransZ,
        kRotAxes = kRotX | kRotY | kRotZ,
        kScaleAxes = kScaleX | kScaleY | kScaleZ,
    };

    char          name[64] = "default";
    std::uint32_t flags = 0;
    crBoneData*   next = nullptr;         // borrowed: the next sibling in the same data
    crBoneData*   child = nullptr;        // borrowed: the first child
    crBoneData*   parent = nullptr;       // borrowed
    Vector3       offset{0, 0, 0};        // from the parent at rest
    std::uint16_t index = 0;
    std::int16_t  mirrorDistance = 0;
    std::int8_t   mirrorIndex = -1;
    std::uint8_t  translationDofs = 0, rotationDofs = 0, scaleDofs = 0;
    Vector3       rotMin{-3.1415927f, -3.1415927f, -3.1415927f};
    Vector3       rotMax{3.1415927f, 3.1415927f, 3.1415927f};
    Vector3       restPosition{0, 0, 0};  // object space, written by crSkeleton::Init

    // Links a bone as this bone's last child.
    void AddChild(crBoneData* bone);

    // The bone readers: `free` is the next unused record, `end` one past the last; `counter`
    // numbers the bones in file order. False on a refused block.
    struct Cursor {
        crBoneData* free;
        crBoneData* end;
        int         counter;
    };
    bool Load_v100(datAsciiTokenizer& tokenizer, Cursor& cursor);
    bool Load_v101(datAsciiTokenizer& tokenizer, Cursor& cursor);

private:
    bool ReadChild(datAsciiTokenizer& tokenizer, Cursor& cursor, bool v101);
    void ReadAxis(datAsciiTokenizer& tokenizer, int axis);
};

class crSkeletonData {
public:
    std::uint8_t  boneCount = 0;
    std::uint8_t  translationDofs = 0;
    std::uint16_t rotationDofs = 0;
    std::uint16_t refCount = 1;
    std::uint16_t scaleDofs = 0;
    crBoneData*   bones = nullptr;   // owned (tag "skeldata")

    crSkeletonData() = default;
    ~crSkeletonData();
    crSkeletonData(const crSkeletonData&) = delete;
    crSkeletonData& operator=(const crSkeletonData&) = delete;

    // Shared data by name ("anim" folder for Create): a resource's, a known one with a reference
    // added, or a new one, which is handed out even when its load failed (then it has no bones).
    // Null only when the allocation fails.
    static crSkeletonData* Create(const char* name);
    static crSkeletonData* CreateFrom(const char* folder, const char* name);
    // Drops one reference; at zero the data leaves the name table and is freed.
    void Release();
    // Empties the name table (shut-down); data still referenced stays with its owners.
    static void ShutdownTable();

    bool LoadAnim(const char* name) { return LoadFrom("anim", name); }
    bool LoadFrom(const char* folder, const char* name);
    bool Load(datAsciiTokenizer& tokenizer, const char* name);

    // The bone named `name`, or "%s_%02d" of it with a non-zero number, with "_l" or "_r"
    // appended for side 'l' or 'r'; null when there is none.
    crBoneData* FindBone(const char* name, int number = 0, char side = 0) const;

    void PairMirrorBones();
    void CountDofs();

    // The "SKE0" resource handler: checks the entry; the native record is built on first use.
    static void RelocateResource(const datResourceInfo& resource);

private:
    void FreeBones();
    bool m_permanent = false;   // built from a resource: Release never frees it
};

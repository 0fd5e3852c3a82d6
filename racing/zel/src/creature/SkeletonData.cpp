/*
 * Turns skeleton text into a flat array of linked bone records and shares the result by name.
 * CreateFrom asks the name table first, then the preloaded resources, then the asset folder, and
 * both reading routes end in Load. Load reads the header, then lets one of two block readers
 * recurse through the bones, with ReadChild handing out records from the array by way of a shared
 * Cursor. Mirror pairs and axis totals are worked out last, because they need the flags of the
 * whole finished array.
 */
#include "racing/zel/src/creature/SkeletonData.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr std::uint32_t kResourceType = datFourCC('S', 'K', 'E', '0');

// Registered: the engine heap's reset or retirement empties it, as its entries lie in it.
HashTable& NameTable()
{
    static HashTable table(true);
    // The initialiser of a function static runs once, so the table is set up on the first call and
    // left alone on later ones.
    static const bool made = [] {
        table.Init(101);
        return true;
    }();
    (void)made;
    return table;
}

int CountBits(std::uint32_t flags, std::uint32_t mask)
{
    return __builtin_popcount(flags & mask);
}

struct AxisKeyword {
    const char*   word;
    std::uint32_t freeBit, limitBit;
};
// The order matters: ReadAxis takes entries 0 to 2 as rotation, 3 to 5 as translation and 6 to 8
// as scale, and uses the position within each group as the x, y or z component.
constexpr AxisKeyword kAxes[9] = {
    {"rotX", crBoneData::kRotX, crBoneData::kRotLimitX},       {"rotY", crBoneData::kRotY, crBoneData::kRotLimitY},
    {"rotZ", crBoneData::kRotZ, crBoneData::kRotLimitZ},       {"transX", crBoneData::kTransX, crBoneData::kTransLimitX},
    {"transY", crBoneData::kTransY, crBoneData::kTransLimitY}, {"transZ", crBoneData::kTransZ, crBoneData::kTransLimitZ},
    {"scaleX", crBoneData::kScaleX, crBoneData::kScaleLimitX}, {"scaleY", crBoneData::kScaleY, crBoneData::kScaleLimitY},
    {"scaleZ", crBoneData::kScaleZ, crBoneData::kScaleLimitZ},
};

} // namespace

// Walks the address of each link rather than the bones, so an empty child list and a longer one
// are handled by the same final store. Appending at the end keeps siblings in file order. The
// bone's own next link is not touched, so it must be null on entry, as it is in a fresh record.
void crBoneData::AddChild(crBoneData* bone)
{
    bone->parent = this;
    crBoneData** link = &child;
    while (*link)
        link = &(*link)->next;
    *link = bone;
}

// Takes the next record before reading the block, so a parent always sits below its children in
// the array. The counter moves in step with the free pointer: the root is record 0 with counter 0,
// and the first child gets record 1 and counter 1. The limit check comes first, so no record past
// the end is touched.
bool crBoneData::ReadChild(datAsciiTokenizer& tokenizer, Cursor& cursor, bool v101)
{
    if (cursor.free >= cursor.end) {
        coreErrorf("crBoneData::Load - more bones than the skeleton declares in '%s'", tokenizer.GetName());
        return false;
    }
    crBoneData* bone = cursor.free++;
    AddChild(bone);
    ++cursor.counter;
    return v101 ? bone->Load_v101(tokenizer, cursor) : bone->Load_v100(tokenizer, cursor);
}

bool crBoneData::Load_v100(datAsciiTokenizer& tokenizer, Cursor& cursor)
{
    // Stored before any child is read, because the recursion moves the shared counter on.
    index = static_cast<std::uint16_t>(cursor.counter);
    tokenizer.GetToken(name, sizeof name);
    translationDofs = rotationDofs = scaleDofs = 0;
    // This format names no axes, so the name decides them: a root gets three translations and
    // three rotations, any other bone three rotations.
    if (strcasecmp(name, "root") == 0) {
        flags = kRotAxes | kTransAxes;
        translationDofs = 3;
        rotationDofs = 3;
    } else {
        flags = kOnlyRotations | kRotAxes;
        rotationDofs = 3;
    }
    tokenizer.MatchToken("{");
    tokenizer.MatchToken("offset");
    tokenizer.GetVector3(offset);
    if (tokenizer.CheckToken("rotmin", true))
        tokenizer.GetVector3(rotMin);
    if (tokenizer.CheckToken("rotmax", true))
        tokenizer.GetVector3(rotMax);
    char token[64];
    for (;;) {
        // Cleared so that a read which leaves the buffer alone cannot repeat the previous "bone"
        // and start another child.
        token[0] = 0;
        tokenizer.GetToken(token, sizeof token);
        if (std::strcmp(token, "bone") != 0)
            break;
        if (!ReadChild(tokenizer, cursor, false))
            return false;
    }
    if (std::strcmp(token, "}") != 0) {
        coreErrorf("crBoneData:Load_v100() - error in file");
        return false;
    }
    return true;
}

// Handles what follows an axis word. The axis starts out free; "lock" takes that back, and for a
// translation its value also replaces the matching offset component, so "transY lock 0.5" sets
// offset.y to 0.5 and adds no degree of freedom. "limit" sets the limit flag for every kind of
// axis, but the two numbers are kept for rotations only and otherwise just read past.
void crBoneData::ReadAxis(datAsciiTokenizer& tokenizer, int axis)
{
    const AxisKeyword& k = kAxes[axis];
    flags |= k.freeBit;
    if (tokenizer.CheckIToken("lock", true)) {
        const float value = tokenizer.GetFloat();
        flags &= ~k.freeBit;
        if (axis >= 3 && axis < 6)
            (&offset.x)[axis - 3] = value;
    }
    if (tokenizer.CheckIToken("limit", true)) {
        const float low = tokenizer.GetFloat();
        const float high = tokenizer.GetFloat();
        flags |= k.limitBit;
        if (axis < 3) {
            (&rotMin.x)[axis] = low;
            (&rotMax.x)[axis] = high;
        }
    }
    if (flags & k.freeBit)
        ++(axis < 3 ? rotationDofs : axis < 6 ? translationDofs : scaleDofs);
}

bool crBoneData::Load_v101(datAsciiTokenizer& tokenizer, Cursor& cursor)
{
    index = static_cast<std::uint16_t>(cursor.counter);
    tokenizer.GetToken(name, sizeof name);
    tokenizer.MatchToken("{");
    offset = {0, 0, 0};
    if (tokenizer.CheckIToken("offset", true))
        tokenizer.GetVector3(offset);
    flags = kVisible;
    translationDofs = rotationDofs = scaleDofs = 0;
    char token[64];
    for (;;) {
        // The block must close before the file ends; a file cut short is refused.
        if (tokenizer.GetToken(token, sizeof token) <= 0) {
            coreErrorf("crBoneData:Load_v101(): Name is %s - end of file inside the bone", name);
            return false;
        }
        if (std::strcmp(token, "}") == 0)
            break;
        // Only the first four characters are compared, so any word beginning with "bone" opens a
        // child block.
        if (std::strncmp(token, "bone", 4) == 0) {
            if (!ReadChild(tokenizer, cursor, true))
                return false;
            continue;
        }
        bool known = false;
        for (int axis = 0; axis < 9 && !known; ++axis)
            if (strcasecmp(token, kAxes[axis].word) == 0) {
                ReadAxis(tokenizer, axis);
                known = true;
            }
        if (!known && strcasecmp(token, "visibility") == 0) {
            flags &= ~kVisible;
            tokenizer.GetInt();
        }
        if (translationDofs == 0 && rotationDofs == 0 && scaleDofs == 0)
            coreErrorf("crBoneData:Load_v101(): Name is %s, buffer is %s - error in file", name, token);
    }
    if (flags == (kRotX | kRotY | kRotZ))
        flags = kOnlyRotations | kRotAxes;
    return true;
}

crSkeletonData::~crSkeletonData()
{
    FreeBones();
}

void crSkeletonData::FreeBones()
{
    delete[] bones;
    bones = nullptr;
    boneCount = 0;
}

crSkeletonData* crSkeletonData::Create(const char* name)
{
    return CreateFrom("anim", name);
}

// The table is keyed by name alone, so a name that is already known returns its existing record
// whatever folder is passed. A new record starts with a count of one, which belongs to the caller.
crSkeletonData* crSkeletonData::CreateFrom(const char* folder, const char* name)
{
    void* known = nullptr;
    if (NameTable().Lookup(name, &known) && known) {
        auto* data = static_cast<crSkeletonData*>(known);
        if (!data->m_permanent)
            ++data->refCount;
        return data;
    }
    auto* data = memNew crSkeletonData;
    if (!data)
        return nullptr;
    std::uint32_t size = 0;
    if (void* image = datResourceIndex::Find(name, kResourceType, &size)) {
        // The resource holds the skeleton's text; its native record lives until shut-down.
        data->m_permanent = true;
        if (Stream* stream = Stream::OpenMemory(image, static_cast<int>(size), false)) {
            datAsciiTokenizer tokenizer(name, stream);
            data->Load(tokenizer, name);
            stream->Close();
        }
    } else {
        data->LoadFrom(folder, name);
    }
    // Inserted whether or not the load succeeded, so later requests for a name that failed share
    // the empty record instead of trying the file again while it stays in the table.
    NameTable().Insert(name, data);
    return data;
}

void crSkeletonData::Release()
{
    // The permanent test comes first, so the count of a resource's record is never changed.
    if (m_permanent || --refCount > 0)
        return;
    // The entry has to go before the record does, or a later lookup would return a freed pointer.
    NameTable().DeleteAllData(this);
    delete this;
}

void crSkeletonData::ShutdownTable()
{
    HashIterator it;
    // Release never deletes permanent records, so they are freed here, while the table can still
    // list them.
    for (bool more = NameTable().First(&it); more; more = NameTable().Next(&it)) {
        auto* data = static_cast<crSkeletonData*>(it.data);
        if (data && data->m_permanent)
            delete data;
    }
    NameTable().Kill();
    // Set up again at once, so that a later Create or Release still finds a usable table.
    NameTable().Init(101);
}

bool crSkeletonData::LoadFrom(const char* folder, const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open(folder, name, "skel") : nullptr;
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer(name, stream);
    const bool loaded = Load(tokenizer, name);
    stream->Close();
    return loaded;
}

bool crSkeletonData::Load(datAsciiTokenizer& tokenizer, const char* name)
{
    FreeBones();
    // A file without a "version:" line is read as version 100.
    int version = 100;
    if (tokenizer.CheckIToken("version:", true))
        version = tokenizer.GetInt();
    tokenizer.MatchToken("NumBones");
    const int declared = tokenizer.GetInt();
    // The upper bound is what the 8-bit bone count can hold.
    if (declared < 1 || declared > 255) {
        coreErrorf("crSkeletonData::Load()- '%s' declares %d bones", name, declared);
        return false;
    }
    char token[64] = {};
    tokenizer.GetToken(token, sizeof token);
    if (std::strncmp(token, "bone", 4) != 0) {
        coreErrorf("crSkeletonData::Load()- '%s' is not a valid skel file", name);
        return false;
    }
    const bool v101 = version >= 101 && version <= 103;
    if (version != 100 && !v101)
        return false;
    bones = memNew crBoneData[declared];
    if (!bones)
        return false;
    boneCount = static_cast<std::uint8_t>(declared);
    // The root takes record 0 directly, so the cursor starts at record 1. Its "bone" word was
    // consumed above, and both readers expect to start at the bone's name.
    crBoneData::Cursor cursor{bones + 1, bones + declared, 0};
    const bool read = v101 ? bones[0].Load_v101(tokenizer, cursor) : bones[0].Load_v100(tokenizer, cursor);
    if (!read) {
        FreeBones();
        return false;
    }
    // Fewer blocks than declared: the count is what was read, so no bone is left unlinked.
    boneCount = static_cast<std::uint8_t>(cursor.free - bones);
    // Both passes loop up to boneCount, so they have to follow its final value.
    PairMirrorBones();
    CountDofs();
    return true;
}

// Builds the full name, then scans in file order with a case-sensitive comparison; the first match
// wins. For example "arm", 2 and 'l' look for "arm_02_l".
crBoneData* crSkeletonData::FindBone(const char* name, int number, char side) const
{
    char wanted[128];
    if (number == 0)
        std::snprintf(wanted, sizeof wanted, "%s", name);
    else
        std::snprintf(wanted, sizeof wanted, "%s_%02d", name, number);
    if (side == 'l' || side == 'r') {
        const std::size_t length = std::strlen(wanted);
        if (length + 2 < sizeof wanted) {
            wanted[length] = '_';
            wanted[length + 1] = side;
            wanted[length + 2] = 0;
        }
    }
    for (int i = 0; i < boneCount; ++i)
        if (std::strcmp(bones[i].name, wanted) == 0)
            return &bones[i];
    return nullptr;
}

// Starts from names ending in "_l" and looks for the same name ending in "_r"; a bone without a
// partner keeps distance 0. Both halves of a pair are written from the left bone's turn, with
// opposite distances.
void crSkeletonData::PairMirrorBones()
{
    constexpr std::uint32_t kCounted = crBoneData::kTransAxes | crBoneData::kRotAxes;
    for (int i = 0; i < boneCount; ++i) {
        crBoneData& bone = bones[i];
        const std::size_t length = std::strlen(bone.name);
        if (length < 3 || std::strcmp(bone.name + length - 2, "_l") != 0)
            continue;
        bone.mirrorDistance = 0;
        char partner[64];
        std::memcpy(partner, bone.name, length + 1);
        partner[length - 1] = 'r';
        int j = 0;
        while (j < boneCount && std::strcmp(bones[j].name, partner) != 0)
            ++j;
        if (j == boneCount)
            continue;
        // Sums the free translation and rotation axes from the partner up to, but not including,
        // this bone; scales are left out. With arm_l at 2 and arm_r at 3, each with one free
        // rotation, arm_l gets 1 and arm_r gets -1.
        int distance = 0;
        const int step = j < i ? 1 : -1;
        for (int k = j; k != i; k += step)
            distance += (j < i ? -1 : 1) * CountBits(bones[k].flags, kCounted);
        bone.mirrorDistance = static_cast<std::int16_t>(distance);
        bones[j].mirrorDistance = static_cast<std::int16_t>(-distance);
        // Indices above 127 turn negative in the signed byte, 200 becoming -56. The highest index
        // is 254, stored as -2, so none collides with the default of -1.
        bone.mirrorIndex = static_cast<std::int8_t>(bones[j].index & 0xFF);
        bones[j].mirrorIndex = static_cast<std::int8_t>(bone.index & 0xFF);
    }
}

// Counts flag bits rather than adding up the per-bone counters, so a locked axis, whose free bit
// was cleared, is not included.
void crSkeletonData::CountDofs()
{
    int translations = 0, rotations = 0, scales = 0;
    for (int i = 0; i < boneCount; ++i) {
        translations += CountBits(bones[i].flags, crBoneData::kTransAxes);
        rotations += CountBits(bones[i].flags, crBoneData::kRotAxes);
        scales += CountBits(bones[i].flags, crBoneData::kScaleAxes);
    }
    translationDofs = static_cast<std::uint8_t>(translations);
    rotationDofs = static_cast<std::uint16_t>(rotations);
    scaleDofs = static_cast<std::uint16_t>(scales);
}

void crSkeletonData::RelocateResource(const datResourceInfo& resource)
{
    if (!resource.address || resource.size == 0)
        coreErrorf("crSkeletonData::RelocateResource - empty SKE0 resource");
}

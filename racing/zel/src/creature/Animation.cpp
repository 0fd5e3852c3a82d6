/*
 * Turns a clip file into packed 16-bit poses and hands out the pose for a given phase. CreateFrom
 * looks the name up in a hash table and, on a miss, builds a clip from a preloaded resource or an
 * asset stream; both routes end in the stream form of Load, which checks the header counts against
 * the bytes left before it allocates and packs. A table entry holds no reference of its own, so
 * Release takes the clip out of the table before deleting it. Resource clips stay outside the
 * counting and go in ShutdownTables.
 */
#include "racing/zel/src/creature/Animation.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kResourceType = datFourCC('A', 'N', 'I', '0');
constexpr std::uint32_t kCmp = 0x00706D63, kAni = 0x00696E61, kAni1 = 0x31494E41;
constexpr float         kPi = 3.1415927f;

// Registered: the engine heap's reset or retirement empties them, as their entries lie in it.
HashTable& Table(int which)
{
    static HashTable tables[2] = {HashTable(true), HashTable(true)};
    // The static initialiser runs on the first call and sizes both tables, whichever index is
    // asked for first.
    static bool      made = [] {
        tables[0].Init(101);
        tables[1].Init(101);
        return true;
    }();
    (void)made;
    return tables[which];
}

// Little-endian reads that report a short file instead of reading past it.
struct Reader {
    Stream& stream;
    // Once false it stays false, so a run of reads can be made first and tested once afterwards.
    bool    ok = true;

    std::uint32_t U32()
    {
        std::uint8_t b[4];
        if (stream.Read(b, 4) != 4) {
            ok = false;
            return 0;
        }
        return coreLoadU32(b);
    }
    float F32()
    {
        const std::uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        // NaN and infinity count as failed reads too, which keeps them away from the integer cast
        // in Pack.
        if (!std::isfinite(value))
            ok = false;
        return value;
    }
    std::int16_t S16()
    {
        std::uint8_t b[2];
        if (stream.Read(b, 2) != 2) {
            ok = false;
            return 0;
        }
        return coreLoadS16(b);
    }
};

} // namespace

crAnimation::~crAnimation()
{
    // These frames borrow their values from m_block, so deleting them frees no values and the
    // block is freed once.
    delete[] frames;
    delete[] m_block;
}

// Maps -range to range onto -32767 to 32767, cutting toward zero: with a range of 50, 25 scales to
// 16383.5 and is stored as 16383. Channels 0 to 2 are the root translation, later ones are angles
// in radians.
std::int16_t crAnimation::Pack(float x, int channel)
{
    const float range = channel < 3 ? crTranslationRange : kPi;
    if (x > range)
        coreWarningf("crAnimation, Pack Value<%f> > Range<%f>", static_cast<double>(x), static_cast<double>(range));
    // Out-of-range values keep their low 16 bits, as stored clips expect; the callers hand in
    // finite values only.
    const float  scaled = x / range * 32767.0f;
    // A huge finite x can overflow float here, so the product is made again in double to give fmod
    // a finite number.
    const double exact = std::isfinite(scaled) ? scaled : static_cast<double>(x) / range * 32767.0;
    // The remainder lies within 65536 of zero, so the cast to 32 bits is defined. With a range of
    // 50, 75 scales to 49150.5, is cut to 49150 and is stored as -16386.
    const double wrapped = std::fmod(std::trunc(exact), 65536.0);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(wrapped) & 0xFFFF));
}

bool crAnimation::AllocateFrames()
{
    const std::size_t values = static_cast<std::size_t>(frameCount) * channelCount;
    frames = memNew crFrame[frameCount];
    m_block = memNew std::int16_t[values]();
    // Whichever array was made stays in its member, and the destructor frees it.
    if (!frames || !m_block)
        return false;
    for (int f = 0; f < frameCount; ++f)
        frames[f].InitOnBuffer(channelCount, m_block + static_cast<std::size_t>(f) * channelCount);
    return true;
}

bool crAnimation::Load(const char* folder, const char* name, int flags)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open(folder, name, "anim", flags != 0) : nullptr;
    if (!stream)
        return false;
    const bool loaded = Load(*stream, name);
    stream->Close();
    return loaded;
}

bool crAnimation::Load(Stream& stream, const char* name)
{
    Reader in{stream};
    const long long size = stream.Size();
    std::uint32_t id = in.U32();
    // A short read yields 0, which is also the identifier of a bare header; this value matches no
    // format, so the file is refused below.
    if (!in.ok)
        id = 0xFFFFFFFFu;
    std::uint32_t headerFlags = 0;
    const bool ani1 = id == kAni1;
    // Only these two formats carry a flags word; the others go straight on to the counts with
    // headerFlags at 0.
    if (id == kAni || ani1)
        headerFlags = in.U32();
    else if (id != kCmp && id != 0) {
        coreErrorf("crAnimation::Load(%s)- unsupported format identifier", name);
        return false;
    }
    const std::uint32_t frames32 = in.U32();
    const std::uint32_t channels32 = in.U32();
    frameCount = static_cast<std::uint16_t>(frames32);
    channelCount = static_cast<std::uint8_t>(channels32);
    if (ani1) {
        // A braced list is evaluated left to right, so x, y and z are read in file order.
        motionVector = {in.F32(), in.F32(), in.F32()};
        motionDistance = std::sqrt(motionVector.x * motionVector.x + motionVector.y * motionVector.y +
                                   motionVector.z * motionVector.z);
        flags = headerFlags & 1 ? kLooping : 0;
    } else {
        // Here bit 0 says that a full motion vector follows, and looping has a byte of its own; in
        // the branch above the same bit means looping.
        if (headerFlags & 1) {
            motionVector = {in.F32(), in.F32(), in.F32()};
            // Takes the signed component of larger size and ignores y: (-3, 0, 2) gives -3.
            motionDistance = std::fabs(motionVector.x) > std::fabs(motionVector.z) ? motionVector.x : motionVector.z;
        } else {
            motionDistance = in.F32();
            motionVector = {0, 0, motionDistance};
        }
        std::uint8_t looping = 1;
        stream.Read(&looping, 1);
        flags = looping ? kLooping : 0;
    }
    // Counts beyond the clip's 16-bit frame and 8-bit channel fields would be cut to other counts.
    if (!in.ok || frameCount == 0 || channelCount == 0 || channelCount % 3 != 0 || frames32 > 0xFFFFu ||
        channels32 > 0xFFu) {
        coreErrorf("crAnimation::Load(%s)- bad header", name);
        return false;
    }
    const long long remaining = size - stream.Tell();
    const long long values = static_cast<long long>(frameCount) * channelCount;
    // Uncompressed values take 4 bytes each, so 30 frames of 12 channels need 1440 bytes. The test
    // comes before the allocation, so a false count costs no memory.
    if (id != kCmp && values * 4 > remaining) {
        coreErrorf("crAnimation::Load(%s)- %d frames of %d channels pass the end of the file", name, frameCount,
                   channelCount);
        return false;
    }
    if (id != kCmp) {
        if (!AllocateFrames())
            return false;
        for (int f = 0; f < frameCount && in.ok; ++f)
            for (int c = 0; c < channelCount && in.ok; ++c) {
                const float value = in.F32();
                if (in.ok)
                    frames[f].GetValues()[c] = Pack(value, c);
            }
    } else {
        // One per channel, 12 bytes in the file, the last 2 of which are read and dropped. Only
        // the word of the first channel in a triple is used; a negative one means the triple keeps
        // its offsets in all frames.
        struct Descriptor {
            float        scale, offset;
            std::int16_t word;
        };
        std::vector<Descriptor> descriptors(channelCount);
        for (Descriptor& d : descriptors) {
            d.scale = in.F32();
            d.offset = in.F32();
            d.word = in.S16();
            in.S16();
        }
        const int words = in.S16();
        // The product is made in 64 bits because 65535 frames of 32767 words would overflow an
        // int. Zero words is accepted, as it suits a clip whose triples are all constant.
        if (!in.ok || words < 0 || static_cast<long long>(frameCount) * words * 4 > size - stream.Tell()) {
            coreErrorf("crAnimation::Load(%s)- compressed frames pass the end of the file", name);
            return false;
        }
        for (int j = 0; j < channelCount; j += 3)
            if (descriptors[j].word >= words) {
                coreErrorf("crAnimation::Load(%s)- word index %d outside a frame of %d", name, descriptors[j].word, words);
                return false;
            }
        // Frames are made once the descriptors and the frame size have been read and checked, so a
        // header whose counts the file cannot back costs no allocation.
        if (!AllocateFrames())
            return false;
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(words));
        for (int f = 0; f < frameCount && in.ok; ++f) {
            for (std::uint32_t& w : frame)
                w = in.U32();
            std::int16_t* out = frames[f].GetValues();
            for (int j = 0; j < channelCount; j += 3) {
                const Descriptor* d = &descriptors[j];
                float v[3] = {d[0].offset, d[1].offset, d[2].offset};
                if (d[0].word >= 0) {
                    // One word packs a triple: 11 bits for the first channel, 10 for the second,
                    // 11 for the third. Each field runs from offset to offset + scale: with scale
                    // 4 and offset -2, a first field of 0 gives -2 and 2047 gives 2.
                    const std::uint32_t word = frame[static_cast<std::size_t>(d[0].word)];
                    v[0] = static_cast<float>(word & 0x7FF) * d[0].scale / 2047.0f + d[0].offset;
                    v[1] = static_cast<float>((word >> 11) & 0x3FF) * d[1].scale / 1023.0f + d[1].offset;
                    v[2] = static_cast<float>(word >> 21) * d[2].scale / 2047.0f + d[2].offset;
                }
                for (int k = 0; k < 3; ++k) {
                    // Finite scales and offsets can still overflow when combined, so the result is
                    // tested again before packing.
                    if (!std::isfinite(v[k]))
                        in.ok = false;
                    else
                        out[j + k] = Pack(v[k], j);
                }
            }
        }
    }
    if (!in.ok) {
        coreErrorf("crAnimation::Load(%s)- damaged frames", name);
        return false;
    }
    return true;
}

crAnimation* crAnimation::Create(const char* name, int flags)
{
    return CreateFrom("anim", name, flags);
}

crAnimation* crAnimation::CreateFrom(const char* folder, const char* name, int flags)
{
    void* known = nullptr;
    // The key is the name alone, so a clip already listed is returned whatever folder or flags are
    // passed. Permanent clips are not counted, because Release ignores them.
    if (Table(0).Lookup(name, &known) && known) {
        auto* clip = static_cast<crAnimation*>(known);
        if (!clip->m_permanent)
            ++clip->refCount;
        return clip;
    }
    auto* clip = memNew crAnimation;
    if (!clip)
        return nullptr;
    std::uint32_t size = 0;
    bool loaded = false;
    // Once a resource is found, folder and flags go unused, and a resource that fails to load is
    // not retried from a file.
    if (void* image = datResourceIndex::Find(name, kResourceType, &size)) {
        // The resource holds the clip's file image; its native clip lives until shut-down.
        clip->m_permanent = true;
        if (Stream* stream = Stream::OpenMemory(image, static_cast<int>(size), false)) {
            loaded = clip->Load(*stream, name);
            stream->Close();
        }
    } else {
        loaded = clip->Load(folder, name, flags);
    }
    if (!loaded) {
        delete clip;
        return nullptr;
    }
    // Only loaded clips are listed, so a failed name is tried afresh next time. The initial
    // refCount of 1 belongs to the caller.
    Table(0).Insert(name, clip);
    return clip;
}

void crAnimation::Release()
{
    if (m_permanent || --refCount > 0)
        return;
    Table(flags & kSecondTable ? 1 : 0).DeleteAllData(this);
    delete this;
}

void crAnimation::ShutdownTables()
{
    for (int which = 0; which < 2; ++which) {
        HashIterator it;
        for (bool more = Table(which).First(&it); more; more = Table(which).Next(&it)) {
            auto* clip = static_cast<crAnimation*>(it.data);
            // Counted clips are left to their holders, whose later Release still finds usable
            // tables because both are initialised again below.
            if (clip && clip->m_permanent)
                delete clip;
        }
        Table(which).Kill();
        Table(which).Init(101);
    }
}

// Use the returned pointer, not out: it may point at a stored frame, which lives only as long as
// the clip.
const crFrame* crAnimation::GetFrame(crFrame& out, float phase) const
{
    if (frameCount == 1 || phase <= 0.0f)
        return &frames[0];
    if (phase >= 1.0f)
        return IsLooping() ? &frames[0] : &frames[frameCount - 1];
    // A looping clip has one more interval, from the last frame back to frame 0. With 10 frames,
    // phase 0.95 gives x = 9.5, halfway between frame 9 and frame 0; without looping, phase 0.5
    // gives 4.5, between frames 4 and 5.
    const int n = IsLooping() ? frameCount : frameCount - 1;
    const float x = static_cast<float>(n) * phase;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    const crFrame& next = i + 1 == frameCount ? frames[0] : frames[i + 1];
    // Blend refuses when out is too small; the nearest earlier stored frame then stands in.
    if (!out.Blend(f, frames[i], next))
        return &frames[i];
    return &out;
}

void crAnimation::RelocateResource(const datResourceInfo& resource)
{
    // Only checks the size, which must at least hold the 4-byte identifier; CreateFrom builds the
    // clip on first request.
    if (!resource.address || resource.size < 4)
        coreErrorf("crAnimation::RelocateResource - ANI0 resource of %u bytes is not a clip", resource.size);
}

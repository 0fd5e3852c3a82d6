/*
 * Finds a pivot matrix under the joined name model_pivot, trying the PIV0 resources first, then
 * the cache of earlier file look-ups, then the mtx file in geometry. File results go into the
 * cache, misses included, so a name asked for again does not open its file until ClearPivotCache.
 * Resource hits are not cached, and resources are tried on every call, so one that appears later
 * wins over a cached miss.
 */
#include "racing/zel/src/vehicle/Pivot.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"

namespace {

constexpr int           kNameSize = 64;
constexpr int           kCacheSlots = 101;
constexpr std::uint32_t kPivotType = datFourCC('P', 'I', 'V', '0');

HashTable& Cache()
{
    // The slot count is tested on every call, so a table left without slots is set up again on
    // next use.
    static HashTable cache;
    if (cache.SlotCount() == 0)
        cache.Init(kCacheSlots);
    return cache;
}

void FullName(char (&out)[kNameSize], const char* model, const char* pivot)
{
    coreFormatf(out, sizeof out, "%s_%s", model, pivot);
}

// A "PIV0" resource of the name, decoded; false when there is none or it is unusable.
bool FromResource(const char* name, Matrix34* out)
{
    std::uint32_t size = 0;
    const void* bytes = datResourceIndex::Find(name, kPivotType, &size);
    if (!bytes || size < kVehPivotFileSize)
        return false;
    Matrix34 decoded;
    if (!vehDecodePivot(static_cast<const std::uint8_t*>(bytes), decoded))
        return false;
    if (out)
        *out = decoded;
    return true;
}

// The pivot file read whole; false when it does not open, is short or holds a bad number.
bool FromFile(const char* name, Matrix34& out)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    const StreamHolder stream(assets ? assets->Open("geometry", name, "mtx") : nullptr);
    std::uint8_t bytes[kVehPivotFileSize];
    return stream && stream->Read(bytes, kVehPivotFileSize) == kVehPivotFileSize && vehDecodePivot(bytes, out);
}

} // namespace

// Needs 48 readable bytes, which it does not test, and writes out only once all twelve numbers are
// finite. Words are little-endian whatever the host: bytes 0, 0, 128, 63 make 0x3F800000, which is
// 1.0.
bool vehDecodePivot(const std::uint8_t* bytes, Matrix34& out)
{
    float values[12];
    for (int i = 0; i < 12; ++i) {
        const std::uint8_t* p = bytes + 4 * i;
        const std::uint32_t word = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
        std::memcpy(&values[i], &word, 4);
        if (!std::isfinite(values[i]))
            return false;
    }
    out = Matrix34{{values[0], values[1], values[2]}, {values[3], values[4], values[5]},
                   {values[6], values[7], values[8]}, {values[9], values[10], values[11]}};
    return true;
}

void vehPivotFixUp(const datResourceInfo& resource)
{
    if (resource.size < kVehPivotFileSize)
        coreErrorf("PIV0 resource of %u bytes is not a pivot", resource.size);
}

bool GetPivot(Matrix34& out, const char* model, const char* pivot)
{
    char name[kNameSize];
    FullName(name, model, pivot);
    if (FromResource(name, &out))
        return true;
    void* cached = nullptr;
    if (Cache().Lookup(name, &cached)) {
        // A null entry is a remembered miss, so the file is not tried again.
        if (!cached)
            return false;
        out = *static_cast<const Matrix34*>(cached);
        return true;
    }
    Matrix34 read;
    if (!FromFile(name, read)) {
        Cache().Insert(name, nullptr);
        return false;
    }
    Cache().Insert(name, memNew Matrix34(read));
    out = read;
    return true;
}

// Answered by reading the pivot, so that a file too short or damaged to be one is no pivot here
// either; the read caches the matrix, and later look-ups open nothing.
bool HasPivot(const char* model, const char* pivot)
{
    Matrix34 unused;
    return GetPivot(unused, model, pivot);
}

int CountPivots(const char* model, const char* base, int maximum)
{
    int count = 0;
    char pivot[kNameSize];
    // A gap does not end the count: with maximum 4 and pivots 0, 1 and 3 present the result is 3,
    // which is not an index limit.
    for (int i = 0; i < maximum; ++i) {
        coreFormatf(pivot, sizeof pivot, "%s%d", base, i);
        if (HasPivot(model, pivot))
            ++count;
    }
    return count;
}

void ClearPivotCache()
{
    HashTable& cache = Cache();
    HashIterator it;
    // Remembered misses hold null, which delete ignores; the matrices must go before Kill drops
    // the only pointers to them.
    for (bool more = cache.First(&it); more; more = cache.Next(&it))
        delete static_cast<Matrix34*>(it.data);
    cache.Kill();
}

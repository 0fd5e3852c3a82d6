/*
 * Finds the blit type for a set of remap settings by comparing each entry in turn, or builds and
 * appends one on a miss; lookups never evict, so the list grows until TrimHueRemapCache is called.
 */
#include "rpg/graphics2d/hue/HueRemapCache.h"

#include <vector>

namespace {

struct CacheEntry {
    HueRemapSettings                   settings;
    std::shared_ptr<CHueRemapBlitType> blitType;
};

std::vector<CacheEntry>& Cache()
{
    // Created on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::vector<CacheEntry> cache;
    return cache;
}

bool SameRange(const HueRemapRange& a, const HueRemapRange& b)
{
    // A NaN equals nothing, itself included, so settings holding one would build a new entry on
    // each request.
    return a.sourceHue == b.sourceHue && a.sourceHueError == b.sourceHueError &&
           a.sourceSaturation == b.sourceSaturation && a.sourceSaturationError == b.sourceSaturationError &&
           a.destHue == b.destHue && a.saturationMultiplier == b.saturationMultiplier &&
           a.lightnessMultiplier == b.lightnessMultiplier;
}

}  // namespace

bool HasSameSettings(const HueRemapSettings& a, const HueRemapSettings& b)
{
    return SameRange(a.first, b.first) && SameRange(a.second, b.second);
}

std::shared_ptr<CHueRemapBlitType> GetCachedHueRemapBlitType(const HueRemapSettings& settings)
{
    for (const CacheEntry& entry : Cache())
        if (HasSameSettings(entry.settings, settings))
            return entry.blitType;
    auto blitType = std::make_shared<CHueRemapBlitType>();
    blitType->BuildRemapTable(settings.first);
    // Must come second: BuildRemapTable resets the table and would wipe out a range added before
    // it.
    blitType->AddRemapRange(settings.second);
    Cache().push_back({settings, blitType});
    return blitType;
}

void TrimHueRemapCache()
{
    std::vector<CacheEntry>& cache = Cache();
    if (cache.size() < kHueRemapCacheTrimCount)
        return;
    while (!cache.empty())
        cache.pop_back();
}

std::uint32_t GetHueRemapCacheCount()
{
    return static_cast<std::uint32_t>(Cache().size());
}

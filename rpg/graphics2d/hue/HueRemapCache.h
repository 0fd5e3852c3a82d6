#pragma once
// The hue-remap cache: one configured CHueRemapBlitType per distinct set of the fourteen remap
// numbers, shared by every holder with those settings (building a table walks all 65,536 colours
// per range). The search is linear, from the oldest entry.
//
// Entries are counted references: the cache holds one and each holder that asked for an entry
// holds another, so trimming the cache never frees a blit type that a holder (and the entity
// that owns it) still draws with; that one lives until its last holder lets go. Main thread only.

#include "rpg/graphics2d/hue/HueRemapBlitType.h"

#include <cstdint>
#include <memory>

struct HueRemapSettings {
    HueRemapRange first;
    HueRemapRange second;
};

// Float equality of all fourteen numbers.
bool HasSameSettings(const HueRemapSettings& a, const HueRemapSettings& b);

// The cached blit type of the settings, built (first range, then second) on first request.
std::shared_ptr<CHueRemapBlitType> GetCachedHueRemapBlitType(const HueRemapSettings& settings);

// With kHueRemapCacheTrimCount entries or more, drops them all (newest first); else nothing.
inline constexpr std::uint32_t kHueRemapCacheTrimCount = 32;
void          TrimHueRemapCache();
std::uint32_t GetHueRemapCacheCount();

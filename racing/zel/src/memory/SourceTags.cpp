/*
 * Gives each source file name a small number and turns that number back into the name. Names are
 * told apart by address, not text, so equal strings at two addresses get two tags. The last pair
 * is kept in g_lastSourceTag.
 */
#include "racing/zel/src/memory/SourceTags.h"

#include <cstddef>

namespace {

constexpr std::uint32_t kCapacity = 8192;      // names; a power of two for the probe mask
constexpr std::uint32_t kOverflow = kCapacity - 1;

const char*   g_names[kCapacity];              // index -> name (index 0 unused)
// Twice the capacity, so at most 8190 of 16384 slots fill and a probe always meets an empty one.
std::uint32_t g_slots[kCapacity * 2];          // open addressing: name address -> index
std::uint32_t g_count = 1;

std::uint32_t SlotOf(const char* file)
{
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(file));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h) & (kCapacity * 2 - 1);
}

std::uint32_t Intern(const char* file)
{
    for (std::uint32_t slot = SlotOf(file);; slot = (slot + 1) & (kCapacity * 2 - 1)) {
        const std::uint32_t index = g_slots[slot];
        if (index == 0) {
            // Tags 1 to 8190 are unique; later names share 8191, shown as "?".
            if (g_count >= kOverflow) {
                g_names[kOverflow] = "?";
                return kOverflow;
            }
            // Only the pointer is stored, so the string must outlive the table.
            g_names[g_count] = file;
            g_slots[slot] = g_count;
            return g_count++;
        }
        if (g_names[index] == file)
            return index;
    }
}

} // namespace

memLastSourceTag g_lastSourceTag;

std::uint32_t memInternNewSourceTag(const char* file)
{
    if (!file)
        return 0;
    g_lastSourceTag = {file, Intern(file)};
    return g_lastSourceTag.tag;
}

const char* memSourceTagName(std::uint32_t tag)
{
    return tag != 0 && tag < kCapacity ? g_names[tag] : nullptr;
}

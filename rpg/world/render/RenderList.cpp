#include "rpg/world/render/RenderList.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

struct SKeyedObject {
    std::uint64_t      key;  // sort key in the high half, x in the low half, both offset to unsigned
    CRenderObjectBase* object;
};

constexpr std::uint32_t kDigitBits = 8;
constexpr std::uint32_t kDigits = 1u << kDigitBits;

std::uint32_t Biased(std::int32_t value) { return static_cast<std::uint32_t>(value) ^ 0x80000000u; }

// The two program-wide scratch arrays of the sort; they keep their storage from call to call.
CPointerArray<SKeyedObject>& Scratch(int which)
{
    static CPointerArray<SKeyedObject> scratch[2];
    return scratch[which];
}

// Least-significant-digit radix sort of the keys' low `bits` bits (stable), from `keyed` through
// `spare`; answers the array that holds the result.
SKeyedObject* RadixSort(SKeyedObject* keyed, SKeyedObject* spare, std::uint32_t count, std::uint32_t bits)
{
    const std::uint32_t passes = (bits + kDigitBits - 1) / kDigitBits;
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        const std::uint32_t shift = pass * kDigitBits;
        std::uint32_t offsets[kDigits] = {};
        for (std::uint32_t i = 0; i < count; ++i)
            ++offsets[(keyed[i].key >> shift) & (kDigits - 1)];
        std::uint32_t total = 0;
        for (std::uint32_t& offset : offsets)
            total += std::exchange(offset, total);
        for (std::uint32_t i = 0; i < count; ++i)
            spare[offsets[(keyed[i].key >> shift) & (kDigits - 1)]++] = keyed[i];
        std::swap(keyed, spare);
    }
    return keyed;
}

}  // namespace

void SortRenderList(CRenderList& list)
{
    const std::uint32_t count = list.GetCount();
    if (count < 2)
        return;
    CPointerArray<SKeyedObject>& scratch = Scratch(0);
    CPointerArray<SKeyedObject>& spare = Scratch(1);
    scratch.RemoveAll();
    scratch.GrowTo(count);
    spare.GrowTo(count);
    CRenderObjectBase** objects = list.GetData();
    std::uint32_t lowKey = ~0u, highKey = 0, lowX = ~0u, highX = 0;
    bool sorted = true;
    std::uint64_t previous = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t key = Biased(objects[i]->m_nSortKey), x = Biased(objects[i]->m_nX);
        lowKey = std::min(lowKey, key), highKey = std::max(highKey, key);
        lowX = std::min(lowX, x), highX = std::max(highX, x);
        const std::uint64_t combined = (std::uint64_t{key} << 32) | x;
        sorted = sorted && combined >= previous;
        previous = combined;
        scratch.Add({combined, objects[i]});
    }
    if (sorted)
        return;
    SKeyedObject* keyed = scratch.GetData();
    // Keys and positions of one frame span small ranges: relative to their least values they
    // pack into few bits, which a radix sort orders in a few passes.
    const auto xBits = static_cast<std::uint32_t>(std::bit_width(highX - lowX));
    const auto keyBits = static_cast<std::uint32_t>(std::bit_width(highKey - lowKey));
    if (xBits + keyBits <= 32) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto key = static_cast<std::uint32_t>(keyed[i].key >> 32) - lowKey;
            const auto x = static_cast<std::uint32_t>(keyed[i].key) - lowX;
            keyed[i].key = (std::uint64_t{key} << xBits) | x;
        }
        keyed = RadixSort(keyed, spare.GetData(), count, xBits + keyBits);
    } else {
        std::sort(keyed, keyed + count, [](const SKeyedObject& a, const SKeyedObject& b) { return a.key < b.key; });
    }
    for (std::uint32_t i = 0; i < count; ++i)
        objects[i] = keyed[i].object;
}

CRenderList& GetGroundRenderList()
{
    static CRenderList list;
    return list;
}

CRenderList& GetUprightRenderList()
{
    static CRenderList list;
    return list;
}

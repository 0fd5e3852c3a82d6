#include "rpg/world/render/RenderList.h"

#include <algorithm>
#include <cstdint>

namespace {

struct SKeyedObject {
    std::uint64_t      key;  // sort key in the high half, x in the low half, both offset to unsigned
    CRenderObjectBase* object;
};

std::uint64_t CombinedKey(const CRenderObjectBase& object)
{
    const auto high = static_cast<std::uint32_t>(object.m_nSortKey) ^ 0x80000000u;
    const auto low = static_cast<std::uint32_t>(object.m_nX) ^ 0x80000000u;
    return (std::uint64_t{high} << 32) | low;
}

CPointerArray<SKeyedObject>& Scratch()
{
    static CPointerArray<SKeyedObject> scratch;
    return scratch;
}

}  // namespace

void SortRenderList(CRenderList& list)
{
    const std::uint32_t count = list.GetCount();
    if (count < 2)
        return;
    CPointerArray<SKeyedObject>& scratch = Scratch();
    scratch.RemoveAll();
    scratch.GrowTo(count);
    CRenderObjectBase** objects = list.GetData();
    bool sorted = true;
    std::uint64_t previous = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t key = CombinedKey(*objects[i]);
        sorted = sorted && key >= previous;
        previous = key;
        scratch.Add({key, objects[i]});
    }
    if (sorted)
        return;
    SKeyedObject* keyed = scratch.GetData();
    std::sort(keyed, keyed + count, [](const SKeyedObject& a, const SKeyedObject& b) { return a.key < b.key; });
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

/*
 * Merges what a part draws into one static list, emptied on entry, so the returned reference stays
 * valid but its contents last only until the next call.
 */
#include "rpg/ai/rendering/showthrough/PartRenderObjects.h"

#include "rpg/world/parts/LayerPart.h"

const CRenderList& CollectPartRenderObjects(CLayerPart& part)
{
    static CRenderList first, second, all;
    first.RemoveAll();
    second.RemoveAll();
    all.RemoveAll();
    const RECT         everywhere{0, 0, 10000, 10000};
    const std::int32_t noOffset[3] = {0, 0, 0};
    part.Draw(&first, &second, &everywhere, 0, noOffset);
    for (const CRenderList* list : {&second, &first})
        for (std::uint32_t i = 0; i < list->GetCount(); ++i) all.Add(list->GetAt(i));
    return all;
}

/*
 * Builds the one list of blit types that can be found by name, and maps between records and
 * objects in both directions. A record holds a handle into m_types, so GetBlitType goes from index
 * to handle to object, and FindIndexOfBlitType searches back through it.
 */
#include "rpg/graphics2d/blits/BlitTypeList.h"

#include "rpg/graphics2d/blends/BlendAmplifyLightBlitType.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/blits/OverlapBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/scaling/NormalScaleBlitType.h"

std::uint32_t CBlitTypeList::Register(const char* name, CBlitType* type)
{
    // Taken before the append, the count is the position the new object is about to get.
    const std::uint32_t handle = m_types.GetCount();
    m_types.Append(type);
    return Add(name, handle);
}

CBlitType* CBlitTypeList::GetBlitType(std::uint32_t index) const
{
    if (index >= GetCount())
        return nullptr;
    const std::uint32_t handle = GetValue(index);
    // The handle gets its own bounds check, as it comes from the record's value and not from the
    // index.
    return handle < m_types.GetCount() ? m_types[handle] : nullptr;
}

std::uint32_t CBlitTypeList::FindIndexOfBlitType(const CBlitType* type) const
{
    // Searching upwards makes the lowest index win for an object listed under two names.
    for (std::uint32_t index = 0; index < GetCount(); ++index)
        if (GetBlitType(index) == type)
            return index;
    return kNoIndex;
}

CBlitTypeList* GetBlitTypeList()
{
    static CBlitTypeList list;
    // Each object is built before it is listed; the order is the one data indices rely on.
    [[maybe_unused]] static const bool listed = [] {
        // Handles follow the call order, from 0 here to 6 for the last. A type inserted in between
        // would shift those after it.
        list.Register("Blend Amplify Light", GetBlendAmplifyLightBlitType());
        list.Register("Blend Black Bias", GetBlendBlackBiasBlitType());
        list.Register("Blend Test Light", GetBlendTestLightBlitType());
        list.Register("Normal", GetNormalBlitType());
        list.Register("Normal Scale", GetNormalScaleBlitType());
        list.Register("Overlap Blit", GetOverlapBlitType());
        list.Register("Transparent Mask", GetTransparentMaskBlitType());
        return true;
    }();
    return &list;
}

namespace {
// The list is complete during start-up, before anything is drawn.
[[maybe_unused]] const CBlitTypeList* const blitTypesAtStartUp = GetBlitTypeList();
}  // namespace

/*
 * Hands out remap holders by index and keeps one remapped copy per frame object, so repeated
 * requests for one index need no second blit.
 */
#include "rpg/models/hue/HueRemapHolderList.h"

#include "rpg/graphics2d/hue/HueRemapBlitType.h"

CHueRemapHolder* CHueRemapHolderList::GetAt(std::uint32_t index)
{
    const std::uint32_t count = GetCount();
    return count == 0 ? nullptr : CNamedResourceList<CHueRemapHolder>::GetAt(index < count ? index : 0);
}

CHueRemapHolderList& GetHueRemapHolderList()
{
    static CHueRemapHolderList list;
    [[maybe_unused]] static const bool placed = [] {
        list.SetFolder("HueRemapHolder", "Resources|Player Data/Hue Remappers", 0);
        return true;
    }();
    return list;
}

CFrame* CHueRemappableFrame::GetFrame(std::uint32_t index)
{
    if (index == 0)
        return &m_plain;
    // Only the index is compared: asking for 2, 2, 0, 2 blits once, because index 0 returns early
    // and leaves the copy and m_nLastIndex alone.
    if (index == m_nLastIndex && m_pRemapped != nullptr)
        return m_pRemapped.get();
    CHueRemapHolder* holder = GetHueRemapHolderList().GetAt(index);
    CBlitType*       remap  = holder != nullptr ? holder->GetRemapBlitType() : nullptr;
    if (remap == nullptr)
        return &m_plain;
    if (m_pRemapped == nullptr)
        m_pRemapped = std::make_unique<CFrame>();
    // The same CFrame object is refilled, so a pointer returned for an earlier index now refers to
    // the new remapper's copy.
    m_pRemapped->Create(m_plain.GetWidth(), m_plain.GetHeight(), m_plain.GetBitsPerPixel());
    m_pRemapped->BlitAt(&m_plain, 0, 0, remap);
    ++m_nRemaps;
    m_nLastIndex = index;
    return m_pRemapped.get();
}

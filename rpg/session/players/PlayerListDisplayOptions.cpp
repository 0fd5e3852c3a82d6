/*
 * Describes the display options as properties and resolves them for drawing. The options object is
 * found by name in the general object list, and its font index and colour array are checked
 * against their bounds on each read, so short or missing data gives a fallback instead of a read
 * past the end.
 */
#include "rpg/session/players/PlayerListDisplayOptions.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/graphics2d/fonts/FontList.h"

IMPLEMENT_CLASS_INFO(CPlayerListDisplayOptions, CObject, 1.0f)

const CColor CPlayerListDisplayOptions::kDefaultPlayerColor(255, 255, 255, 255);

void CPlayerListDisplayOptions::RegisterProperties(CClassInfo& info)
{
    using C = CPlayerListDisplayOptions;
    info.AddProperty(new CVirtualArrayItemProperty("Font", MemberOffset(&C::m_nFont), 4, 1, GetFontList(), nullptr, nullptr));
    auto* colours = new CArrayProperty("Player Colors", MemberOffset(&C::m_nPlayerColors), 16,
                                       MemberOffset(&C::m_nPlayerColorsAlloc), MemberOffset(&C::m_PlayerColors),
                                       MemberOffset(&C::m_PlayerColors), true,
                                       new CColorProperty("Color", 0, 1, kDefaultPlayerColor), 1, nullptr);
    colours->SetSecondaryName("m_PlayerColors");
    info.AddProperty(colours);
}

CPlayerListDisplayOptions* GetPlayerListDisplayOptions()
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // Only the index is kept from the first call; the object is fetched and its class checked on
    // every call. A changed order of the list would not be noticed.
    static const std::uint32_t index = list.FindIndexByName("Player List Display Options", 0);
    CObject* object = index < list.GetCount() ? list.GetAt(index) : nullptr;
    return object && object->IsKindOf(CPlayerListDisplayOptions::GetStaticClassInfo())
               ? static_cast<CPlayerListDisplayOptions*>(object)
               : nullptr;
}

const CColor& CPlayerListDisplayOptions::GetPlayerColor(std::uint32_t player) const
{
    // With two colours, players 0 and 1 get their own and player 2 gets the default. The reference
    // points into the array, so don't hold it while the colours change.
    return player < m_nPlayerColors ? m_PlayerColors[player] : kDefaultPlayerColor;
}

CFont* CPlayerListDisplayOptions::GetFont() const
{
    CFontList* fonts = GetFontList();
    return fonts && m_nFont < fonts->GetCount() ? fonts->GetAt(m_nFont) : nullptr;
}

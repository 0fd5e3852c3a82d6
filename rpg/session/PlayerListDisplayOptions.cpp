/*
 * Registers the player list's font and colours as properties and finds the one options object by
 * name in the general object list. Both getters check the index against the list before using it
 * and return null when nothing fits.
 */
#include "rpg/session/PlayerListDisplayOptions.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/objects/GeneralObjectList.h"
#include "rpg/core/properties/ArrayProperty.h"
#include "rpg/core/properties/ListItemRefProperty.h"
#include "rpg/graphics2d/fonts/FontList.h"

IMPLEMENT_CLASS_INFO(CPlayerListDisplayOptions, CObject, 1.0f)

void CPlayerListDisplayOptions::RegisterProperties(CClassInfo& info)
{
    using C = CPlayerListDisplayOptions;
    info.AddProperty(new CVirtualArrayItemProperty("Font", MemberOffset(&C::m_nFont), 4, 1, GetFontList(), nullptr, nullptr));
    info.AddProperty(new CArrayProperty("Player Colors", MemberOffset(&C::m_nColors), 16, MemberOffset(&C::m_pColors),
                                        new CColorProperty("Player Color", 0, 1, CColor(255, 255, 255, 255)), 1,
                                        nullptr));
}

CPlayerListDisplayOptions* GetPlayerListDisplayOptions()
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // Looked up on the first call only, so the list must be filled by then. An unknown name falls
    // back to index 0, which may be some other object; the class check below turns that into null.
    static const std::uint32_t index = list.FindIndexByName("Player List Display Options", 0);
    CObject* object = index < list.GetCount() ? list.GetAt(index) : nullptr;
    return object && object->IsKindOf(CPlayerListDisplayOptions::GetStaticClassInfo())
               ? static_cast<CPlayerListDisplayOptions*>(object)
               : nullptr;
}

CFont* CPlayerListDisplayOptions::GetFont() const
{
    CFontList* fonts = GetFontList();
    // The index comes from data, so one past the end of the font list gives null.
    return fonts && m_nFont < fonts->GetCount() ? fonts->GetAt(m_nFont) : nullptr;
}

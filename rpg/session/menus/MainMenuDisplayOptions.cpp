/*
 * Ties the fields of the menu's look to named properties and finds the one object that holds them.
 * Callers of the accessor get a valid reference even when the general object list has no such
 * object.
 */
#include "rpg/session/menus/MainMenuDisplayOptions.h"

#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/models/sequences/SequenceList.h"

IMPLEMENT_CLASS_INFO(CMainMenuDisplayOptions, CObject, 2.0f)

void CMainMenuDisplayOptions::RegisterProperties(CClassInfo& info)
{
    using C = CMainMenuDisplayOptions;
    // The size 4 has to match the width of the field at that offset. Defaults are given as names
    // of list items, whereas the field itself holds an index.
    const auto font = [&info](const char* name, std::uint32_t C::*field, const char* byDefault) {
        info.AddProperty(new CVirtualArrayItemProperty(name, MemberOffset(field), 4, 1, GetFontList(), byDefault, nullptr));
    };
    font("Font", &C::m_nFont, "Med Gold");
    font("Hover Font", &C::m_nHoverFont, "Med Gold");
    font("Shadow Font", &C::m_nShadowFont, "Med Gold");
    info.AddProperty(new CVirtualArrayItemProperty("Font Hover Effect", MemberOffset(&C::m_nFontHoverEffect), 4, 1,
                                                   &GetAnimatedTextureList(), "Menu Font Effect", nullptr));
    font("Version Font", &C::m_nVersionFont, "Small Red");
    info.AddProperty(new CIntPairProperty("First Button Pos", MemberOffset(&C::m_FirstButtonPos), sizeof(SIntPair), 1,
                                          nullptr, nullptr));
    info.AddProperty(new CIntProperty("Button Spacing", MemberOffset(&C::m_nButtonSpacing), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CIntPairProperty("Eye Position", MemberOffset(&C::m_EyePosition), sizeof(SIntPair), 1, nullptr,
                                          nullptr));
    info.AddProperty(new CIntProperty("Eye Size", MemberOffset(&C::m_nEyeSize), 4, 1, 0, nullptr, 0, 0));
}

CMainMenuDisplayOptions& GetMainMenuDisplayOptions()
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // Looked up on the first call and kept, so the object should be in the list by then and must
    // not change its position afterwards.
    static const std::uint32_t index = list.FindIndexByName("CMainMenuDisplayOptions", 0);
    CObject* object = index < list.GetCount() ? list.GetAt(index) : nullptr;
    // The kind is checked before the cast, since the list holds plain CObject pointers and a name
    // alone does not prove the type.
    if (object && object->IsKindOf(CMainMenuDisplayOptions::GetStaticClassInfo()))
        return *static_cast<CMainMenuDisplayOptions*>(object);
    static CMainMenuDisplayOptions none;
    return none;
}

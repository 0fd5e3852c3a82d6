/*
 * Publishes the alpha theme's options as named properties with their defaults, and turns stored
 * font indexes into fonts. Indexes are resolved at each getter call, so no font pointer is kept
 * here, and each getter falls back to a more general font when its index finds nothing.
 */
#include "rpg/windows/themes/AlphaSkinData.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/themes/SkinBorder.h"
#include "rpg/windows/themes/SkinFrameProperty.h"

namespace {

// Makes a property for an owned border pointer. Objects must be of class CSkinBorder or derived
// from it; defaultClass names the class used by default, and null means there is none.
CObjectPointerProperty* BorderProperty(const char* name, std::uint32_t offset, CClassInfo* defaultClass)
{
    auto* property = new CObjectPointerProperty(name, offset, sizeof(CObject*), 0, CSkinBorder::GetStaticClassInfo(),
                                                defaultClass, nullptr);
    property->SetBlockForm(true);
    return property;
}

// Returns null when there is no font list or the index is past its end: with three fonts, 2 gives
// the last one and 3 gives null. The index is unsigned, so one upper check is enough.
CFont* FontAt(std::uint32_t index)
{
    CFontList* fonts = GetFontList();
    return fonts && index < fonts->GetCount() ? fonts->GetAt(index) : nullptr;
}

} // namespace

IMPLEMENT_CLASS_INFO(CAlphaSkinData, CObject, 0.0f)

void CAlphaSkinData::RegisterProperties(CClassInfo& info)
{
    using C = CAlphaSkinData;
    info.AddProperty(BorderProperty("Window/Window Border", MemberOffset(&C::m_pWindowBorder),
                                    CAlphaSkinBorder::GetStaticClassInfo()));
    info.AddProperty(new CIntProperty("Window/Window Heading Offset", MemberOffset(&C::m_nHeadingOffset), 4, 0, 0,
                                      nullptr, 0, 0));
    // The numeric defaults here repeat the member initialisers in the header, so a change to one
    // belongs in both.
    info.AddProperty(new CIntProperty("Window/Space Between Controls", "Pixels", MemberOffset(&C::m_nSpacing), 4, 0, 8,
                                      nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Window/Margin", "Pixels", MemberOffset(&C::m_nMargin), 4, 0, 8, nullptr, 0, 0));
    info.AddProperty(BorderProperty("ListBox/ListBox Border", MemberOffset(&C::m_pListBoxBorder),
                                    CClassicSkinBorder::GetStaticClassInfo()));
    info.AddProperty(BorderProperty("Button/Button Border", MemberOffset(&C::m_pButtonBorder),
                                    CClassicSkinBorder::GetStaticClassInfo()));
    // Pressed and hover borders have no default class. While they are null, the button painter
    // keeps the normal border.
    info.AddProperty(BorderProperty("Button/Pressed Button Border", MemberOffset(&C::m_pPressedButtonBorder), nullptr));
    info.AddProperty(BorderProperty("Button/Hover Button Border", MemberOffset(&C::m_pHoverButtonBorder), nullptr));
    info.AddProperty(new CColorProperty("Shortcut Key Highlight Color", MemberOffset(&C::m_highlightColour), 0,
                                        CColor(63, 154, 255, 255)));
    info.AddProperty(new CColorProperty("Background Color", MemberOffset(&C::m_backgroundColour), 0, CColor(0, 0, 0, 255)));
    info.AddProperty(new CColorProperty("Select Color", MemberOffset(&C::m_selectColour), 0, CColor(101, 91, 85, 255)));
    info.AddProperty(new CIntProperty("Button/Space Around Text", "Dialog Pixels", MemberOffset(&C::m_nSpaceAroundText),
                                      4, 0, 2, nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("Button/Apply Button Text Offset When Pressed",
                                       MemberOffset(&C::m_bPressedTextOffset), 1, 0, true, nullptr));
    // The font list is fetched once here, at registration, whereas FontAt() asks for it at every
    // call.
    info.AddProperty(new COptionalItemProperty("General Font", MemberOffset(&C::m_nGeneralFont), GetFontList()));
    info.AddProperty(new COptionalItemProperty("Static Text Control", MemberOffset(&C::m_nStaticTextFont), GetFontList()));
    info.AddProperty(new COptionalItemProperty("Window/Window Heading Font", MemberOffset(&C::m_nHeadingFont), GetFontList()));
}

// The fields are constructed before defaults are put into them; the destructor calls the
// counterpart, DestroyOwnFields().
CAlphaSkinData::CAlphaSkinData()
{
    ConstructOwnFields();
    ResetToDefaults();
}

CAlphaSkinData::~CAlphaSkinData() { DestroyOwnFields(); }

// The last step of the fallback is the toolkit's default font, which can itself be null, so
// callers must check the result.
CFont* CAlphaSkinData::GetGeneralFont() const
{
    CFont* font = FontAt(m_nGeneralFont);
    return font ? font : GetToolkitState().defaultFont;
}

// Falls back in two steps: with four fonts, a static text index of 7 and a general index of 1 give
// the second font in the list.
CFont* CAlphaSkinData::GetStaticTextFont() const
{
    CFont* font = FontAt(m_nStaticTextFont);
    return font ? font : GetGeneralFont();
}

// Uses the same chain as the static text font, so a theme that sets just the general font still
// gets headings in it.
CFont* CAlphaSkinData::GetHeadingFont() const
{
    CFont* font = FontAt(m_nHeadingFont);
    return font ? font : GetGeneralFont();
}

/*
 * Describes text overlays and sets of overlays to the property system and draws them. Drawing a
 * set resolves the set's font once, then goes through its overlays in order, giving each either
 * its own font or the set's. The overlay fills placeholders in a copy of its text and passes that
 * to the font's wrapped drawing. Fonts are stored as indexes and looked up in the shared font list
 * at each draw, so nothing here holds on to a font.
 */
#include "rpg/graphics2d/fonts/FrameOverlayOptions.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/windows/JustificationNames.h"

namespace {

// Flag value given to each property registered below, apart from the array's item property, which
// gets 0.
constexpr std::uint32_t Key = 1;

// The font at the index; the list's first font for an index past its end.
CFont* FontAt(std::uint32_t index)
{
    CFontList* fonts = GetFontList();
    return fonts->GetAt(index < fonts->GetCount() ? index : 0);
}

}  // namespace

// ---- CFrameOverlayTextOverlay -------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CFrameOverlayTextOverlay, CObject, 0.0f)

void CFrameOverlayTextOverlay::RegisterProperties(CClassInfo& info)
{
    using C = CFrameOverlayTextOverlay;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Text String", MemberOffset(&C::m_text),
                                                               sizeof(CLocalizedText), Key,
                                                               "* Some cool message to put in the slideshow!", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Text Font", MemberOffset(&C::m_nTextFont), 4, Key, GetFontList(),
                                                   nullptr, nullptr));
    // One pair property carries both coordinates, although its registered name speaks only of the
    // left; Draw uses first as x and second as y.
    auto* topLeft = new CIntPairProperty("Text Bounds Left", MemberOffset(&C::m_topLeft), sizeof(SIntPair), Key, 0, 0,
                                         nullptr);
    topLeft->SetDisplayName("Text HotSpot Coordinates");
    info.AddProperty(topLeft);
    // The default of 350, like the 2 for the line spacing below, repeats the member's initialiser
    // in the header, so change both together.
    auto* width = new CEnumProperty("Text Bounds Width", MemberOffset(&C::m_nWidth), 4, Key, 350, nullptr, 0, 0);
    width->SetDisplayName("Text Wrapping Width");
    info.AddProperty(width);
    info.AddProperty(new CEnumProperty("Pixels Between Lines", MemberOffset(&C::m_nSpacing), 4, Key, 2, nullptr, 0, 0));
    // The chosen index is passed on unchanged as the first line's alignment, so the order of the
    // names has to agree with DrawText, where 1 centres and 2 aligns right.
    info.AddProperty(new CVirtualArrayItemProperty("Justification", MemberOffset(&C::m_nJustification), 4, Key,
                                                   &GetJustificationNames(), "Justify Left", nullptr));
}

// The body runs after the member initialisers, so whatever the reset assigns replaces them.
CFrameOverlayTextOverlay::CFrameOverlayTextOverlay() { ResetToDefaults(); }

void CFrameOverlayTextOverlay::Draw(CFrameInterface* frame, CFont* font,
                                    const std::vector<SOverlayReplacement>* replacements) const
{
    if (!font) return;
    CStr text(m_text.GetText());
    // Pairs are applied in order to the same copy, so a later pair also changes words an earlier
    // one put in: A to B followed by B to C turns A into C. Pairs with an empty find are passed
    // over.
    if (replacements)
        for (const SOverlayReplacement& pair : *replacements)
            if (pair.find.IsNotEmpty()) text.ReplaceAll(pair.find, pair.replace);
    SWrapLayout layout;
    layout.width      = m_nWidth;
    layout.spacing    = m_nSpacing;
    // Only the first line's alignment is set; the fields not named here keep the defaults of
    // SWrapLayout.
    layout.firstAlign = static_cast<std::int32_t>(m_nJustification);
    font->DrawWrappedText(frame, m_topLeft.first, m_topLeft.second, text, layout);
}

// ---- CFrameOverlayOptions -----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CFrameOverlayOptions, CObject, 0.0f)

void CFrameOverlayOptions::RegisterProperties(CClassInfo& info)
{
    using C = CFrameOverlayOptions;
    info.AddProperty(new CVirtualArrayItemProperty("Text Font", MemberOffset(&C::m_nTextFont), 4, Key, GetFontList(),
                                                   nullptr, nullptr));
    // The array is described by the offsets of its pointer, count and capacity, so these three
    // members have to be kept in step with each other.
    info.AddProperty(new CArrayProperty(
        "Text Overlays", MemberOffset(&C::m_nOverlays), 16, MemberOffset(&C::m_nOverlayCapacity),
        MemberOffset(&C::m_ppOverlays), MemberOffset(&C::m_ppOverlays), true,
        new CObjectPointerProperty("Array Item", 0, sizeof(CObject*), 0,
                                   CFrameOverlayTextOverlay::GetStaticClassInfo(), nullptr, nullptr),
        Key, nullptr));
}

void CFrameOverlayOptions::Draw(CFrameInterface* frame, const std::vector<SOverlayReplacement>* replacements) const
{
    CFont* setFont = FontAt(m_nTextFont);
    for (std::uint32_t i = 0; i < m_nOverlays; ++i) {
        const auto* overlay = static_cast<const CFrameOverlayTextOverlay*>(m_ppOverlays[i]);
        // Empty slots in the array are passed over.
        if (!overlay) continue;
        const std::uint32_t index = overlay->GetFontIndex();
        // Because 0 stands for the set's font, an overlay cannot select the list's first font by
        // its own index 0.
        overlay->Draw(frame, index != 0 ? FontAt(index) : setFont, replacements);
    }
}

CFrameOverlayOptionsList* GetFrameOverlayOptionsList()
{
    static CFrameOverlayOptionsList* list = new CFrameOverlayOptionsList("FOO", "property");
    return list;
}

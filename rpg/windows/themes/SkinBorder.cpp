/*
 * Registers the border classes' members as named properties, so that theme text can fill them, and
 * turns stored frame indexes into frames. Registration ties a name to a member's byte offset,
 * which makes the order of the name tables and the layout of the index arrays depend on each
 * other. The concrete classes' constructors call ResetToDefaults, and the tints' defaults are
 * stated with the registered properties. Drawing code then reads the members directly or through
 * the getters, which look the frame up anew on each call.
 */
#include "rpg/windows/themes/SkinBorder.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/windows/themes/SkinFrameProperty.h"

#include <cstdint>

namespace {

// Made where they are used: a class's properties may be registered while other files' constants
// are still being set up at start-up, before a constant of this file would hold its value.
CColor LightTint() { return CColor(255, 255, 255, 24); }
// Black at 128 of 255 darkens by about half, while the light tint's 24 of 255 adds under a tenth
// of white.
CColor DarkTint() { return CColor(0, 0, 0, 128); }

// For distances measured in pixels; the default is 0, so a theme that leaves one out gets no
// margin or offset.
CIntProperty* Pixels(const char* name, std::uint32_t offset)
{
    return new CIntProperty(name, "Pixels", offset, 4, 0, 0, nullptr, 0, 0);
}

// A border's colours are tints: their text carries alpha, so a colour written back reads as it was.
CColorProperty* Tint(const char* name, std::uint32_t offset, const CColor& byDefault)
{
    auto* property = new CColorProperty(name, offset, 0, byDefault);
    property->SetHasAlpha(true);
    return property;
}

} // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CSkinBorder, CObject, 0.0f)

void CSkinBorder::RegisterProperties(CClassInfo& info)
{
    using C = CSkinBorder;
    // Property names are matched against text in theme files, so renaming one here would stop
    // existing themes from setting it.
    info.AddProperty(new CSkinFrameProperty("Texture/Background Texture", MemberOffset(&C::m_nBackgroundTexture), true));
    info.AddProperty(Tint("Background Color", MemberOffset(&C::m_backgroundColour), LightTint()));
}

// The index is looked up on each call and may give no frame, so callers test for null and fall
// back to the background colour.
CFrame* CSkinBorder::GetBackgroundTexture() const { return GetSkinFrame(m_nBackgroundTexture); }

IMPLEMENT_CLASS_INFO(CClassicSkinBorder, CSkinBorder, 0.0f)

void CClassicSkinBorder::RegisterProperties(CClassInfo& info)
{
    using C = CClassicSkinBorder;
    // Top colours default to the light tint and bottom ones to the dark tint, which gives a raised
    // look without theme settings.
    info.AddProperty(Tint("Top Outer Color", MemberOffset(&C::m_topOuter), LightTint()));
    info.AddProperty(Tint("Top Inner Color", MemberOffset(&C::m_topInner), LightTint()));
    info.AddProperty(Tint("Bottom Inner Color", MemberOffset(&C::m_bottomInner), DarkTint()));
    info.AddProperty(Tint("Bottom Outer Color", MemberOffset(&C::m_bottomOuter), DarkTint()));
    info.AddProperty(Pixels("Texture Margin", MemberOffset(&C::m_nTextureMargin)));
}

// The four bevel colours have no initialiser in the class; their default tints stand in
// RegisterProperties, and this call is relied on to apply them.
CClassicSkinBorder::CClassicSkinBorder() { ResetToDefaults(); }

IMPLEMENT_CLASS_INFO(CAlphaSkinBorder, CSkinBorder, 0.0f)

void CAlphaSkinBorder::RegisterProperties(CClassInfo& info)
{
    using C = CAlphaSkinBorder;
    // Must stay in the order of ECorner, because i picks both the name and the array element.
    static const char* const masks[] = {"Texture/Top Left Alpha", "Texture/Top Right Alpha",
                                        "Texture/Bottom Left Alpha", "Texture/Bottom Right Alpha"};
    // The step of 4 is the size of one std::uint32_t index: "Bottom Left Alpha" is i = 2,
    // kBottomLeft, 8 bytes into m_cornerMasks. Another element type would need another step.
    for (std::uint32_t i = 0; i < kCornerCount; ++i)
        info.AddProperty(new CSkinFrameProperty(masks[i], MemberOffset(&C::m_cornerMasks) + 4 * i, false));
    info.AddProperty(Pixels("Texture/Left Side Offset", MemberOffset(&C::m_nLeftOffset)));
    info.AddProperty(Pixels("Texture/Top Side Offset", MemberOffset(&C::m_nTopOffset)));
    info.AddProperty(Pixels("Texture/Right Side Offset", MemberOffset(&C::m_nRightOffset)));
    info.AddProperty(Pixels("Texture/Bottom Side Offset", MemberOffset(&C::m_nBottomOffset)));
    // Same rule with EHighlight: "Center Left" is entry 3, as is kHighlightCentreLeft, 12 bytes
    // into m_highlights.
    static const char* const highlights[] = {
        "Frame/Top Left Highlight",    "Frame/Top Center Highlight",   "Frame/Top Right Highlight",
        "Frame/Center Left Highlight", "Frame/Center Right Highlight", "Frame/Bottom Left Highlight",
        "Frame/Bottom Center Highlight", "Frame/Bottom Right Highlight"};
    for (std::uint32_t i = 0; i < kHighlightCount; ++i)
        info.AddProperty(new CSkinFrameProperty(highlights[i], MemberOffset(&C::m_highlights) + 4 * i, false));
    // Must follow EDecal, where top and bottom come before left and right.
    static const char* const decals[] = {"Decals/Top Center Decal", "Decals/Bottom Center Decal",
                                         "Decals/Left Center Decal", "Decals/Right Center Decal"};
    for (std::uint32_t i = 0; i < kDecalCount; ++i)
        info.AddProperty(new CSkinFrameProperty(decals[i], MemberOffset(&C::m_decals) + 4 * i, false));
    info.AddProperty(new CSkinFrameProperty("Frame/Special Top Right Highlight", MemberOffset(&C::m_nSpecialTopRight), false));
    info.AddProperty(new CBoolProperty("Frame/Overlap Corners", MemberOffset(&C::m_bOverlapCorners), 1, 0, false, nullptr));
    info.AddProperty(new CIntProperty("Frame/Top Overlap Ammount", MemberOffset(&C::m_nTopOverlap), 4, 0, 0, nullptr, 0, 0));
}

// The mask, highlight and decal arrays have no initialisers either, so the object depends on this
// call before its getters are used.
CAlphaSkinBorder::CAlphaSkinBorder() { ResetToDefaults(); }

void CAlphaSkinBorder::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // SIZE_MAX puts no limit on the length compared, so the whole name must match, in either case:
    // "title plate" is accepted, "Title Plate 2" is not.
    if (StrCompareNoCaseN(name, "Title Plate", SIZE_MAX) == 0) {
        // Looked up without the "Decals/" part that the registered name carries. If it is not
        // found, the name goes on to the base class like other unknown names.
        if (CProperty* decal = GetClassInfo()->FindProperty("Top Center Decal")) {
            decal->ReadValueText(this, value, stream);
            return;
        }
    }
    CSkinBorder::ReadCustomProperties(name, value, stream);
}

// The enum value indexes the array without a check, so the count enumerators must not be passed to
// these getters. A frame that is not set comes back as null, which the drawing code tests for.
CFrame* CAlphaSkinBorder::GetCornerMask(ECorner corner) const { return GetSkinFrame(m_cornerMasks[corner]); }
CFrame* CAlphaSkinBorder::GetHighlight(EHighlight which) const { return GetSkinFrame(m_highlights[which]); }
CFrame* CAlphaSkinBorder::GetDecal(EDecal which) const { return GetSkinFrame(m_decals[which]); }
CFrame* CAlphaSkinBorder::GetSpecialTopRight() const { return GetSkinFrame(m_nSpecialTopRight); }

#pragma once
// Skin borders: how a theme fills a rectangle's background and draws its edge. Designers write
// them inside theme files as nested objects. Frame members are indexes of the global frame list
// (kNoIndex: none).
//
// CSkinBorder: a tiled background texture (power-of-two sides only) or, without one, a colour.
// CClassicSkinBorder: the fill inset by a margin, and a two-pixel bevel of four colours.
// CAlphaSkinBorder: the texture with corners cut by alpha masks and reaching out by side
// offsets, plus corner, edge and decal images placed by their own offsets around the rectangle.
// The old name "Title Plate" still reads as the top-centre decal.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/Color.h"

#include <cstdint>

class CFrame;

class CSkinBorder : public CObject {
    DECLARE_CLASS_INFO(CSkinBorder)
public:
    CFrame*       GetBackgroundTexture() const;
    const CColor& GetBackgroundColour() const { return m_backgroundColour; }

    std::uint32_t m_nBackgroundTexture = 0;
    CColor        m_backgroundColour;
};

class CClassicSkinBorder : public CSkinBorder {
    DECLARE_CLASS_INFO(CClassicSkinBorder)
public:
    CClassicSkinBorder();

    CColor       m_topOuter, m_topInner, m_bottomInner, m_bottomOuter;
    std::int32_t m_nTextureMargin = 0;
};

class CAlphaSkinBorder : public CSkinBorder {
    DECLARE_CLASS_INFO(CAlphaSkinBorder)
public:
    enum ECorner : std::uint32_t { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCornerCount };
    enum EHighlight : std::uint32_t {
        kHighlightTopLeft,
        kHighlightTopCentre,
        kHighlightTopRight,
        kHighlightCentreLeft,
        kHighlightCentreRight,
        kHighlightBottomLeft,
        kHighlightBottomCentre,
        kHighlightBottomRight,
        kHighlightCount
    };
    enum EDecal : std::uint32_t { kDecalTop, kDecalBottom, kDecalLeft, kDecalRight, kDecalCount };

    CAlphaSkinBorder();
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    CFrame* GetCornerMask(ECorner corner) const;
    CFrame* GetHighlight(EHighlight which) const;
    CFrame* GetDecal(EDecal which) const;
    CFrame* GetSpecialTopRight() const;

    std::uint32_t m_cornerMasks[kCornerCount];
    std::int32_t  m_nLeftOffset = 0, m_nTopOffset = 0, m_nRightOffset = 0, m_nBottomOffset = 0;
    std::uint32_t m_highlights[kHighlightCount];
    std::uint32_t m_decals[kDecalCount];
    std::uint32_t m_nSpecialTopRight = 0;
    bool          m_bOverlapCorners = false;
    std::int32_t  m_nTopOverlap = 0;
};

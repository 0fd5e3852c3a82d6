#pragma once
// CAlphaSkinData: everything the alpha theme draws with, written by designers as the theme's
// "Options": the fonts, colours and spacing that windows take, and the skin borders of framed
// windows, list boxes and buttons (normal, pressed, hover). Font members are indexes of the
// global font list (kNoIndex: none); the font getters fall back to the general font and then to
// the toolkit's default font. The borders are owned.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/Color.h"

#include <cstdint>

class CFont;
class CSkinBorder;

class CAlphaSkinData : public CObject {
    DECLARE_CLASS_INFO(CAlphaSkinData)
public:
    CAlphaSkinData();
    ~CAlphaSkinData() override;

    CFont* GetGeneralFont() const;
    CFont* GetStaticTextFont() const;
    CFont* GetHeadingFont() const;

    CSkinBorder*  m_pWindowBorder = nullptr;  // owned
    std::int32_t  m_nHeadingOffset = 0;
    std::int32_t  m_nSpacing = 8;
    std::int32_t  m_nMargin = 8;
    CSkinBorder*  m_pListBoxBorder = nullptr;  // owned
    CSkinBorder*  m_pButtonBorder = nullptr;  // owned
    CSkinBorder*  m_pPressedButtonBorder = nullptr;  // owned
    CSkinBorder*  m_pHoverButtonBorder = nullptr;  // owned
    CColor        m_highlightColour;
    CColor        m_backgroundColour;
    CColor        m_selectColour;
    std::int32_t  m_nSpaceAroundText = 2;
    bool          m_bPressedTextOffset = true;
    std::uint32_t m_nGeneralFont = 0;
    std::uint32_t m_nStaticTextFont = 0;
    std::uint32_t m_nHeadingFont = 0;
};

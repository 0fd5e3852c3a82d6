#pragma once
// Text overlays of full-screen pictures (the help screen, slideshow pages): a set
// (CFrameOverlayOptions, a "<name>.FOO" file in the list's folder, at game start "Resources")
// holds overlays (CFrameOverlayTextOverlay), each a localized text drawn wrapped at a point with
// a font, a width, a line spacing and a justification. Only the first line of each paragraph
// takes the justification; the lines after it start at the overlay's x.
//
// Fonts: an overlay's "Text Font" index 0 means the set's font; an index past the end of the font
// list means the list's first font; an overlay whose font cannot be read is not drawn.
// Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>
#include <vector>

class CFont;
class CFrameInterface;

// A placeholder word of the texts and what a Draw shows instead.
struct SOverlayReplacement {
    CStr find;
    CStr replace;
};

class CFrameOverlayTextOverlay : public CObject {
    DECLARE_CLASS_INFO(CFrameOverlayTextOverlay)
public:
    CFrameOverlayTextOverlay();
    ~CFrameOverlayTextOverlay() override { DestroyOwnFields(); }

    // Draws the text, with the replacements made in a copy, in the font given.
    void Draw(CFrameInterface* frame, CFont* font, const std::vector<SOverlayReplacement>* replacements) const;
    std::uint32_t GetFontIndex() const { return m_nTextFont; }

private:
    std::uint32_t  m_nTextFont = 0;
    SIntPair       m_topLeft{};
    std::int32_t   m_nWidth   = 350;
    std::int32_t   m_nSpacing = 2;
    std::uint32_t  m_nJustification = 0;
    CLocalizedText m_text;
};

class CFrameOverlayOptions : public CObject {
    DECLARE_CLASS_INFO(CFrameOverlayOptions)
public:
    ~CFrameOverlayOptions() override { DestroyOwnFields(); }

    // Draws every overlay in order; replacements may be null.
    void Draw(CFrameInterface* frame, const std::vector<SOverlayReplacement>* replacements) const;
    std::uint32_t GetOverlayCount() const { return m_nOverlays; }

private:
    std::uint32_t m_nTextFont        = 0;
    CObject**     m_ppOverlays       = nullptr;  // owned
    std::uint32_t m_nOverlays        = 0;
    std::uint32_t m_nOverlayCapacity = 0;
};

using CFrameOverlayOptionsList = CNamedResourceList<CFrameOverlayOptions>;

// The program-wide list of overlay sets; lives until the process ends.
CFrameOverlayOptionsList* GetFrameOverlayOptionsList();

#pragma once
// CFont: the game's font resource, a reflected object read from a small text file ("*.FONT.TXT")
// that names a TrueType file of the font file list, a point size, a colour and a blit type. It
// hands out one glyph frame per character code, rendering each on first use (FontFace.h) and
// keeping it for the font's life, answers the metrics that layout needs, and measures, draws and
// wraps text (FontText.cpp, FontWrap.cpp).
//
// Glyph frames: rendered in "Generated Color", then converted to the screen's depth and
// run-length encoded, and sealed (GlyphFrame.h: their pixels kept decoded for fast drawing);
// owned by the font's table, indexed directly by code (the table grows only
// to the largest code asked for). A code FreeType cannot render has a null glyph, which text
// operations treat as a character of width 0 that draws nothing; it is tried again next time.
// Changing the family, the point size or the all-caps setting closes the face and deletes every
// glyph; changing the colour keeps the glyphs already made.
//
// Text: CStr texts of 8-bit (codes 0 to 255) or 16-bit characters, ending at their first 0.
// Codes below 20 are control codes: no glyph, not drawn, no width. A line feed (10) separates
// lines where an operation says so; the blank is 32. Alignment modes: 1 centred on x, 2 right
// at x, anything else left at x. Positions are drawing coordinates of the target frame.
//
// Main thread only; glyphs are made lazily inside drawing and measuring calls.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBlitType;
class CFontFace;
class CFrame;
class CFrameInterface;

// The layout of a wrapped text: the width and line spacing, and for the first line of each
// paragraph and for the lines after it an alignment and left and right indents.
struct SWrapLayout {
    std::int32_t width        = 0;
    std::int32_t spacing      = 0;
    std::int32_t firstAlign   = 0;
    std::int32_t firstLeft    = 0;
    std::int32_t firstRight   = 0;
    std::int32_t laterAlign   = 0;
    std::int32_t laterLeft    = 0;
    std::int32_t laterRight   = 0;
    bool operator==(const SWrapLayout&) const = default;
};

class CFont : public CObject {
    DECLARE_CLASS_INFO(CFont)
public:
    static constexpr std::uint32_t FirstPrintableCode = 20;

    CFont();
    ~CFont() override;

    // ---- glyphs ----
    virtual CFrame* GetGlyph(std::uint32_t code) { return GetGlyphFrame(code & 0xFF); }
    virtual CFrame* GetGlyphWide(std::uint32_t code) { return GetGlyphFrame(code & 0xFFFF); }
    // The cached glyph frame of the code, rendered on first use; null when it cannot be made.
    virtual CFrame* GetGlyphFrame(std::uint32_t code);
    // Closes the face and deletes every glyph (the table keeps its size).
    virtual void    ClearGlyphs();
    CFrame*         GetPrintableGlyph(std::uint32_t code);  // null for control codes
    std::uint32_t   GetGlyphTableSize() const { return static_cast<std::uint32_t>(m_glyphs.size()); }
    bool            HasOpenFace() const { return m_face != nullptr; }

    // ---- metrics ----
    std::int32_t GetCharWidth(std::uint32_t code);  // 0 for control codes
    std::int32_t GetBaseHeight();
    std::int32_t GetLineHeight();
    std::int32_t GetPointSize() const;  // "Point Size" rounded up

    // ---- settings ----
    void SetFontFamily(std::uint32_t index);
    void SetBlitType(std::uint32_t index);
    void SetPointSize(float size);
    void SetGenerateAllCaps(bool on);
    void SetGeneratedColor(const CColor& color) { m_generatedColor = color; }
    CBlitType* SetDrawBlitType(CBlitType* type) { return m_pDrawBlitType = type; }
    CBlitType* GetDrawBlitType() const { return m_pDrawBlitType; }
    const CColor& GetGeneratedColor() const { return m_generatedColor; }
    bool       GeneratesAllCaps() const { return m_bGenerateAllCaps != 0; }
    std::uint32_t GetFontFamily() const { return m_nFontFamily; }
    void EnableUnderline() { m_underline = 1; }
    void DisableUnderline() { m_underline = 0; }

    // ---- measuring and drawing one line or lines split at line feeds (FontText.cpp) ----
    // The glyph widths of the first `count` characters (-1: all).
    std::int32_t GetTextWidth(const char* text, std::int32_t count);
    std::int32_t GetStringWidth(const CStr& text, std::int32_t count);
    std::int32_t GetMultiLineTextWidth(const CStr& text);
    std::int32_t GetMultiLineTextWidthChars(const char* text) { return GetMultiLineTextWidth(CStr(text)); }
    // lines x line height + (lines - 1) x spacing; lines = line feeds + 1.
    std::int32_t GetTextHeight(const CStr& text, std::int32_t spacing);
    std::int32_t GetTextHeightChars(const char* text, std::int32_t spacing) { return GetTextHeight(CStr(text), spacing); }
    // One line; a cell character of 20 or above draws every glyph centred in a cell that wide.
    void DrawText(CFrameInterface* frame, std::int32_t x, std::int32_t y, const CStr& text, std::int32_t alignment,
                  std::uint32_t cellCharacter);
    void DrawTextChars(CFrameInterface* frame, std::int32_t x, std::int32_t y, const char* text,
                       std::int32_t alignment, std::uint32_t cellCharacter)
    {
        DrawText(frame, x, y, CStr(text), alignment, cellCharacter);
    }
    void DrawNumber(CFrameInterface* frame, std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t alignment);
    // Each line split at line feeds, one below the other; the y after the last line goes to yOut.
    std::int32_t DrawMultiLineText(CFrameInterface* frame, std::int32_t x, std::int32_t y, const CStr& text,
                                   std::int32_t spacing, std::int32_t alignment, std::int32_t* yOut);
    std::int32_t DrawMultiLineTextChars(CFrameInterface* frame, std::int32_t x, std::int32_t y, const char* text,
                                        std::int32_t spacing, std::int32_t alignment, std::int32_t* yOut)
    {
        return DrawMultiLineText(frame, x, y, CStr(text), spacing, alignment, yOut);
    }
    // The lowest inked row over the glyphs of the text; 0 when none.
    std::int32_t GetTextInkBottom(const CStr& text);

    // ---- wrapping (FontWrap.cpp) ----
    // How many leading characters fit in the width (whole words unless breakWords); the fitting
    // characters, trailing white space trimmed, are appended to fitted when given.
    std::uint32_t FitText(const CStr& text, std::uint32_t width, CStr* fitted, bool breakWords);
    // Lays one paragraph out in lines (drawing them when a frame is given) and moves *y below them.
    std::int32_t DrawWrappedParagraph(CFrameInterface* frame, std::int32_t x, std::int32_t* y, const CStr& text,
                                      const SWrapLayout& layout);
    // Every paragraph of the text (split at line feeds), one below the other; total lines.
    std::int32_t DrawWrappedText(CFrameInterface* frame, std::int32_t x, std::int32_t y, const CStr& text,
                                 const SWrapLayout& layout);
    std::int32_t DrawWrappedTextChars(CFrameInterface* frame, std::int32_t x, std::int32_t y, const char* text,
                                      const SWrapLayout& layout)
    {
        return DrawWrappedText(frame, x, y, CStr(text), layout);
    }
    // The paragraph's lines without drawing; each line's right edge (relative to x) raises
    // *widestRight and is stored in *lastRight (either may be null).
    std::int32_t MeasureWrappedParagraph(const CStr& text, const SWrapLayout& layout, std::uint32_t* widestRight,
                                         std::uint32_t* lastRight);
    // Height and widest right edge of a wrapped text, through the one-entry wrap cache.
    std::int32_t  GetWrappedTextHeight(const CStr& text, const SWrapLayout& layout);
    std::uint32_t GetWrappedTextWidth(const CStr& text, const SWrapLayout& layout);
    std::int32_t  GetWrappedTextHeightChars(const char* text, const SWrapLayout& layout)
    {
        return GetWrappedTextHeight(CStr(text), layout);
    }
    std::uint32_t GetWrappedTextWidthChars(const char* text, const SWrapLayout& layout)
    {
        return GetWrappedTextWidth(CStr(text), layout);
    }
    // The text with line feeds placed so that every line fits the width.
    CStr WrapText(const CStr& text, std::uint32_t width);
    CStr WrapTextChars(const char* text, std::uint32_t width) { return WrapText(CStr(text), width); }
    // How often the wrap cache was recomputed (for callers that check it is used).
    std::uint32_t GetWrapCacheUpdates() const { return m_wrapCache.updates; }

protected:
    std::int32_t m_baseHeight = 0;

private:
    struct SWrapCache {
        const CStr*   key = nullptr;  // borrowed: null: empty
        CStr          text;
        SWrapLayout   layout;
        std::int32_t  height      = 0;
        std::int32_t  lines       = 0;
        std::uint32_t widestRight = 0;
        std::uint32_t lastRight   = 0;
        std::uint32_t updates     = 0;
    };

    // FitText on the text from `start` on.
    std::uint32_t FitFrom(const CStr& text, std::int32_t start, std::uint32_t width, CStr* fitted, bool breakWords);
    // The line layout shared by drawing and measuring a paragraph.
    std::int32_t LayOutParagraph(CFrameInterface* frame, std::int32_t x, std::int32_t* y, const CStr& text,
                                 const SWrapLayout& layout, std::uint32_t* widestRight, std::uint32_t* lastRight);
    void UpdateWrapCache(const CStr& text, const SWrapLayout& layout);

    std::uint32_t m_nBlitType        = 0;
    float         m_fPointSize       = 12.0f;
    std::uint32_t m_nFontFamily      = 0;
    std::uint8_t  m_bGenerateAllCaps = 0;
    std::uint8_t  m_underline        = 0;
    CColor        m_generatedColor{255, 255, 255, 255};

    std::unique_ptr<CFontFace>           m_face;
    std::vector<std::unique_ptr<CFrame>> m_glyphs;
    // Widths of the 8-bit codes' glyphs once known (0: not known yet, or no width): wrapping and
    // measuring ask for every character's width; made on the first question, cleared with the
    // glyphs.
    std::vector<std::int32_t>            m_charWidths;
    CBlitType*                           m_pDrawBlitType;  // borrowed: blit types live for the run
    SWrapCache                           m_wrapCache;
};

#pragma once
// txtFontTex: a texture font. Glyph rectangles on up to 24 texture pages, read from a binary
// ".fonttex" file, shared by name with a reference count, and drawn as screen-space textured
// quads. One routine, Draw, lays out a wide-character string (word wrap, alignment, clipping,
// monospace) and draws it, hands its quads to a txtDrawBuffer, or only measures it.
//
// Contract: main thread only. Fonts are made only by txtGetFontTex and freed only by
// txtFreeFontTex. A font file is checked before use: a page count above 24, or a glyph count
// that the file cannot hold, refuses the file (and the request falls back to the default font).
// A call lays out at most kMaxLayoutChars characters and 31 lines; the rest is left out.

#include <cstdint>

#include "racing/zel/src/text/GfxText.h"

class Stream;
class txtDrawBuffer;

// The caller's layout record and its results: sixteen 32-bit words.
struct txtDrawParams {
    enum : std::uint32_t {
        kCentre      = 0x1,
        kRight       = 0x4,
        kWordWrap    = 0x8,
        kMonospace   = 0x80,
        kNextLine    = 0x100,
        kDefaultFlags = 0x702,
    };

    std::uint32_t flags       = kDefaultFlags;
    std::int32_t  cursorX     = 0;
    std::int32_t  cursorY     = 0;
    std::int32_t  clipTop     = 0;
    std::int32_t  clipBottom  = 9999;
    std::int32_t  clipLeft    = 0;
    std::int32_t  clipRight   = 9999;
    std::int32_t  first       = 0;      // low 16 bits used
    std::int32_t  last        = 9999;
    std::int32_t  fixedAdvance = 0;     // non-zero replaces the font's
    std::int32_t  measuredWidth = 0;
    std::int32_t  measuredHeight = 0;
    float         scaleX      = 1.0f;
    float         scaleY      = 1.0f;
    std::uint32_t colour      = 0xFFFFFFFF;
    std::uint32_t textureOp   = 4;      // modulate: leaves stage 0 alone
};
static_assert(sizeof(txtDrawParams) == 64);

struct txtGlyph {
    std::uint32_t code = 0;
    std::uint8_t  texelX = 0, texelY = 0;
    std::uint8_t  width = 0, height = 0;
    std::int8_t   yOffset = 0;
    std::int8_t   advanceAdjust = 0;
};

class txtFontTex {
public:
    static constexpr int kMaxPages = 24;
    static constexpr int kMaxLayoutChars = 1024;
    static constexpr int kMaxLines = 31;

    bool Load(const char* name, bool verbose);
    // Reads a ".fonttex" image; false (and a report) for a file that cannot be used.
    bool Read(Stream* stream, const char* fileName);
    void Reset(int glyphCount, const char* name);
    void Unload();
    void SetBilinear(bool on);

    void Draw(float x, float y, const std::uint16_t* text, float scaleX, float scaleY, txtDrawParams* params,
              bool measure, txtDrawBuffer* buffer);
    void GetTextSize(std::int32_t* width, std::int32_t* height, const std::uint16_t* text, float scaleX, float scaleY,
                     const txtDrawParams* params);
    void DrawAt3D(const float point[3], const std::uint16_t* text, bool scaleByDepth, float scaleX, float scaleY,
                  txtDrawParams* params, bool measure, txtDrawBuffer* buffer);

    const char*     GetName() const { return m_name; }
    int             GetRefCount() const { return m_refCount; }
    int             GetGlyphCount() const { return m_glyphCount; }
    int             GetPageCount() const { return m_pageCount; }
    int             GetFixedAdvance() const { return m_fixedAdvance; }
    int             GetSpaceWidth() const { return m_spaceWidth; }
    int             GetLineHeight() const { return m_lineHeight; }
    std::uint16_t   GetDirectLast() const { return m_directLast; }
    gfxTexture*     GetPage(int i) const { return m_pages[i]; }
    gfxTexture*     GetLayerPage(int i) const { return m_layerPages[i]; }
    // The glyph index of a character, or -1; reports a missing one by the missing-character mode.
    int FindGlyph(std::uint16_t c);

private:
    friend txtFontTex* txtGetFontTex(const char* name, bool verbose);
    friend void txtFreeFontTex(txtFontTex* font);
    friend void txtFreeAllFontTex();
    friend void txtDumpFontTex();

    txtFontTex();
    ~txtFontTex();
    void SetName(const char* name);
    bool HasLayers() const;
    int  PageOf(int glyph) const;

    gfxTexture*   m_pages[kMaxPages] = {};  // owned: one reference each
    gfxTexture*   m_layerPages[kMaxPages] = {};  // owned: one reference each
    std::int32_t  m_pageCount = 0;
    std::uint32_t m_pageEnds[kMaxPages] = {};
    std::int32_t  m_lineHeight = 32;
    std::int32_t  m_spacing = 1;
    std::int32_t  m_spaceWidth = 32;
    std::int32_t  m_fixedAdvance = 32;
    std::int32_t  m_glyphYOffset = 0;
    std::int32_t  m_extraHeight = 0;
    std::int32_t  m_layerParams[4] = {};
    bool          m_bilinear = false;
    txtGlyph*     m_glyphs = nullptr;  // owned
    std::int32_t  m_glyphCount = 0;
    std::uint8_t  m_direct[256] = {};
    std::uint16_t m_directLast = 0;
    char*         m_name = nullptr;  // owned
    txtFontTex*   m_next = nullptr;  // borrowed: the program-wide list
    std::int32_t  m_refCount = 1;
};

// Shared fonts by lower-case name; a missing name shares the default font "arial12" under that
// name. Null only when the default font is missing too.
txtFontTex* txtGetFontTex(const char* name, bool verbose);
void        txtFreeFontTex(txtFontTex* font);
void        txtFreeAllFontTex();
// Makes the font name table's slots afresh while no font is loaded: a run calls it at its start,
// so that the slots lie in the run's heap and not in the leak-checked layer that asks for the
// first font.
void        txtStartFonts();
void        txtDumpFontTex();

// 0 silent; 1, 3 warning; 4 fatal; 2, 3 draw "?" instead when the font has it.
extern int txtMissingCharMode;
extern const char* const txtDefaultFontName;

#pragma once
// txtGlyphList: a text laid out once and drawn many times. A font's Draw into the list (at 0, 0,
// with the draw buffer argument) records the glyph quads page by page; Draw then draws every
// quad offset by (x, y) in one colour, as often as needed, without laying the text out again.
//
// Contract: main thread only. Storage is fixed (kMaxGlyphs quads in kMaxBatches batches), so
// filling and drawing allocate nothing; glyphs beyond it are left out. The pages are borrowed
// from the font, which must outlive the list's use; Free forgets them.

#include <cstdint>

#include "racing/zel/src/text/DrawBuffer.h"

class txtGlyphList : public txtDrawBuffer {
public:
    static constexpr int kMaxGlyphs = 256;
    static constexpr int kMaxBatches = 48;

    void Add(gfxTexture* page, const std::int16_t* quads, const std::uint8_t* texels, int count) override;
    void Draw(float x, float y, std::uint32_t colour) const;
    void Free();
    // Draws half a pixel up and left, as bilinear fonts need.
    void SetHalfPixel(bool on) { m_halfPixel = on; }
    int  GetGlyphCount() const { return m_glyphs; }

private:
    struct Batch {
        gfxTexture* page;   // borrowed: the font's
        int         first, count;
    };
    std::int16_t m_quads[4 * kMaxGlyphs] = {};
    std::uint8_t m_texels[4 * kMaxGlyphs] = {};
    Batch        m_batches[kMaxBatches] = {};
    int          m_batchCount = 0;
    int          m_glyphs = 0;
    bool         m_halfPixel = false;
};

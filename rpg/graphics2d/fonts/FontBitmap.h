#pragma once
// CFontBitmap: a font whose glyphs for one range of codes are ready-made frames of a sequence
// (CFontBitmapData) that sits beside the font's file under the same base name: the font
// "F/Big.FONT.TXT" reads the sequence "Big" from folder F. Codes outside the range, or past the
// sequence's last frame, fall back to the TrueType glyphs of the CFont part, so a bitmap font
// needs a valid "Font Family" too.
//
// The range test takes i = code - "Bitmap/First ASCII" as an unsigned number and admits it when
// i <= "Bitmap/Last ASCII" (the value itself, not Last - First) and i is below the frame count;
// with the defaults 32 and 125 that is codes 32 to 157 as far as the sequence has frames.
//
// The sequence is read on the first glyph request, once: a sequence that does not load leaves
// no frames (every code then falls back) and the base height to the TrueType face; one that
// loads sets the base height to its "Height Without Decenders". Clearing glyphs does nothing
// here, so changing the family, size or all-caps setting keeps every frame already made.
// Main thread only.

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/models/sequences/Sequence.h"

#include <memory>

class CFontBitmapData : public CSequence {
    DECLARE_CLASS_INFO(CFontBitmapData)
public:
    ~CFontBitmapData() override { DestroyOwnFields(); }
    std::int32_t GetHeightWithoutDescenders() const { return m_heightWithoutDescenders; }

private:
    std::int32_t m_heightWithoutDescenders = 0;
};

class CFontBitmap : public CFont {
    DECLARE_CLASS_INFO(CFontBitmap)
public:
    ~CFontBitmap() override;

    CFrame* GetGlyphFrame(std::uint32_t code) override;
    void    ClearGlyphs() override {}

    // The bitmap data, read on first use (by this or the first glyph request).
    CFontBitmapData* GetBitmapData();

private:
    std::int32_t                     m_firstCode = 32;
    std::int32_t                     m_lastCode  = 125;
    std::uint8_t                     m_blendedWithBlack = 0;
    std::uint8_t                     m_fixedWidth       = 0;
    std::unique_ptr<CFontBitmapData> m_data;
};

// The folder and sequence name of a bitmap font's frames from the path of its font file (the
// file name less its ".FONT.TXT" suffix).
void GetBitmapSequenceLocation(const CStr& fontFile, CStr* folder, CStr* name);
// The frame of a code in a sequence of frameCount frames; false when the code falls back.
bool FindBitmapFrame(std::uint32_t code, std::int32_t firstCode, std::int32_t lastCode, std::uint32_t frameCount,
                     std::uint32_t* frame);

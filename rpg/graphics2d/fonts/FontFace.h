#pragma once
// Glyph rendering: the list of TrueType files the game may use, and CFontFace, one such file
// opened at one point size through FreeType, which renders single character codes into 32-bit
// glyph frames (the colour's blue, green and red with FreeType's anti-aliased coverage as alpha).
//
// Glyph frames: as wide as the pen advance (wider only when the glyph's bitmap is), as tall as
// ascent + descent (taller only when the bitmap is), the baseline on row `ascent`, the pen
// position on column 0, and the y offset 1 - descent, so every glyph of a face shares it.
//
// The FreeType library exists exactly while a face is open: the first Open starts it and the
// Close of the last open face shuts it down. Font files are read through the game's file layer
// (loose or from a mounted archive) and stay open for the face's life, since FreeType reads
// them on demand.
//
// Failures: a FreeType that cannot start, a file that does not open or is not a font, and a
// face without a Unicode character map end the program ("FATAL ERROR" box, exit code 1). A
// single glyph that cannot be loaded or converted only makes RenderGlyph answer false.
// Main thread only (the library handle and the open-face count are plain globals).

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/fonts/FontList.h"

#include <cstdint>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

class CColor;
class CFrame;

class CFontFace {
public:
    // Opens the font file (a game path) at the point size, one point being one pixel.
    static std::unique_ptr<CFontFace> Open(const char* path, float pointSize);
    ~CFontFace();
    CFontFace(const CFontFace&)            = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    // Renders the code's low 16 bits (a Unicode code point) into the empty frame in the colour.
    // True when produced, possibly as a frame without pixels (non-grey bitmaps).
    bool RenderGlyph(CFrame* frame, std::uint32_t code, const CColor& color);
    // The face's ascent in pixels once a glyph has been rendered; 0 before.
    std::int32_t GetBaseHeight() const { return m_baseHeight; }
    float        GetPointSize() const { return m_pointSize; }

    // How many faces are open program-wide; the library exists while this is above 0.
    static std::uint32_t GetOpenFaceCount();

private:
    CFontFace() = default;

    FT_Face      m_face       = nullptr;
    float        m_pointSize  = 0.0f;
    std::int32_t m_baseHeight = 0;
    CFileStream  m_file;
    FT_StreamRec m_stream{};
};

// The stream callbacks through which FreeType reads the font file (a CFileStream).
unsigned long FontStreamRead(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count);
void          FontStreamClose(FT_Stream stream);

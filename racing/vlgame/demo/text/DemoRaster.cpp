/*
 * Each character goes through the face's single glyph slot: Load renders it there, and Advance and
 * Draw read it before the next Load overwrites it. Open has to succeed first, since it sets the
 * face and the metrics that callers place lines by. DrawText and TextWidth step by the same
 * advances, so a line centred by its measured width is drawn at that width.
 */
#include "racing/vlgame/demo/text/DemoRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

vlDemoRaster::~vlDemoRaster()
{
    // The face goes before the library, because FT_Done_FreeType also destroys the faces opened
    // from it.
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool vlDemoRaster::Open(const std::string& fontFile, int pixels)
{
    FT_Library library = nullptr;
    FT_Face    face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "demo: FreeType does not start\n");
        return false;
    }
    // Kept before the face is tried, so that the destructor frees the library even when the font
    // fails.
    m_library = library;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) {
        std::fprintf(stderr, "demo: cannot read the font %s (fonts-dejavu-core installs it)\n", fontFile.c_str());
        return false;
    }
    m_face = face;
    m_ascent = int(face->size->metrics.ascender >> 6);
    // Metrics are in 1/64 pixel and the descender is negative: 960 and -256 give 1216 >> 6 = 19,
    // plus 1 is 20.
    m_line = int((face->size->metrics.ascender - face->size->metrics.descender) >> 6) + 1;
    return true;
}

bool vlDemoRaster::Load(char32_t code)
{
    return m_face && FT_Load_Char(static_cast<FT_Face>(m_face), code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0;
}

int vlDemoRaster::Advance(char32_t code)
{
    return Load(code) ? int(static_cast<FT_Face>(m_face)->glyph->advance.x >> 6) : 0;
}

int vlDemoRaster::Draw(char32_t code, vlDemoAlpha& image, int x, int y, int left, int top, int right, int bottom)
{
    if (!Load(code))
        return 0;
    const FT_GlyphSlot glyph = static_cast<FT_Face>(m_face)->glyph;
    const FT_Bitmap&   bitmap = glyph->bitmap;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width);
    bottom = std::min(bottom, image.height);
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column) {
            // bitmap_top counts up from the baseline: with y 20 and a top of 9, row 0 lands on 11.
            const int px = x + glyph->bitmap_left + int(column), py = y - glyph->bitmap_top + int(row);
            if (px < left || px >= right || py < top || py >= bottom)
                continue;
            std::uint8_t& out = image.pixels[std::size_t(py) * std::size_t(image.width) + std::size_t(px)];
            out = std::max(out, bitmap.buffer[row * unsigned(bitmap.pitch) + column]);
        }
    return int(glyph->advance.x >> 6);
}

int vlDemoRaster::DrawText(const std::string& text, vlDemoAlpha& image, int x, int y)
{
    const int start = x;
    for (const char c : text)
        x += Draw(char32_t(static_cast<unsigned char>(c)), image, x, y, 0, 0, image.width, image.height);
    return x - start;
}

int vlDemoRaster::TextWidth(const std::string& text)
{
    int width = 0;
    for (const char c : text)
        width += Advance(char32_t(static_cast<unsigned char>(c)));
    return width;
}

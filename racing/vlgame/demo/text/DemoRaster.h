#pragma once
// vlDemoRaster: one TrueType face at one pixel size, through FreeType, drawing characters as
// coverage (0 to 255) into a caller's 8-bit image. Owns its FreeType library and face; not
// thread-safe. Open answers false, with a report on standard error, when the font cannot be read.

#include <cstdint>
#include <string>
#include <vector>

struct vlDemoAlpha {
    int                       width = 0, height = 0;
    std::vector<std::uint8_t> pixels;   // top row first

    vlDemoAlpha(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), 0) {}
};

class vlDemoRaster {
public:
    vlDemoRaster() = default;
    ~vlDemoRaster();
    vlDemoRaster(const vlDemoRaster&) = delete;
    vlDemoRaster& operator=(const vlDemoRaster&) = delete;

    bool Open(const std::string& fontFile, int pixels);
    int  Ascent() const { return m_ascent; }
    int  LineHeight() const { return m_line; }
    // The pen's advance for the character in whole pixels (0 when the face has no glyph for it).
    int  Advance(char32_t code);
    // Draws the character with its pen at x and its baseline at y, clipped to the rectangle
    // [left, right) x [top, bottom) of the image (the larger coverage wins where glyphs meet);
    // answers the advance.
    int  Draw(char32_t code, vlDemoAlpha& image, int x, int y, int left, int top, int right, int bottom);
    // A line of text from its pen at x and its baseline at y, clipped to the image; the width.
    int  DrawText(const std::string& text, vlDemoAlpha& image, int x, int y);
    int  TextWidth(const std::string& text);

private:
    bool Load(char32_t code);

    void* m_library = nullptr;   // FT_Library
    void* m_face = nullptr;      // FT_Face
    int   m_ascent = 0, m_line = 0;
};

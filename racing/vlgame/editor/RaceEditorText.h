#pragma once
// vlRaceEditorText: the race editor's texts on its 640 x 480 layout: the big font
// "navigator_large" (menus, help, message boxes) and the small font "arial12" (the information
// panel, labels and buttons), texts looked up in the string table, measured and drawn with
// their top-left corner or centred between two edges. Each draw answers the rectangle the text
// took, which the editor keeps for the mouse.
//
// Contract: main thread only. The fonts are shared by name and freed with the object; without
// any font (no default font either) nothing is drawn and every text measures 0 x 0.

#include <cstdint>
#include <string>

class txtFontTex;

struct vlRaceEditorRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // Strictly inside: a point on an edge is outside.
    bool Contains(float px, float py) const { return px > x && px < x + width && py > y && py < y + height; }
};

// A colour as the drawing takes it: alpha, red, green, blue in one word.
constexpr std::uint32_t vlRaceEditorColour(int red, int green, int blue, int alpha = 255)
{
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red) << 16 |
           static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
}
// A tunable colour (parts 0..1) with the given alpha 0..255 in place of its own.
std::uint32_t vlRaceEditorColour(const float (&rgba)[4], int alpha);

// One line of a panel: the string table's text of `key` (none when empty), then `text`, with a
// blank between them when there are both.
struct vlRaceEditorLine {
    std::string key;
    std::string text;
    std::u16string Text() const;
};

class vlRaceEditorText {
public:
    enum Face { kBig, kSmall };

    vlRaceEditorText();
    ~vlRaceEditorText();
    vlRaceEditorText(const vlRaceEditorText&) = delete;
    vlRaceEditorText& operator=(const vlRaceEditorText&) = delete;

    // The string table's text of `key`; empty for a key it does not have.
    static std::u16string Lookup(const char* key);
    static std::u16string Widen(const char* text);

    // Width and height of `text` at `scale`, in layout units.
    vlRaceEditorRect Measure(Face face, const std::u16string& text, float scale) const;
    vlRaceEditorRect Draw(Face face, float x, float y, const std::u16string& text, float scale,
                          std::uint32_t colour) const;
    vlRaceEditorRect DrawCentred(Face face, float left, float right, float y, const std::u16string& text, float scale,
                                 std::uint32_t colour) const;

private:
    txtFontTex* Font(Face face) const { return face == kBig ? m_big : m_small; }

    txtFontTex* m_big = nullptr;     // one reference
    txtFontTex* m_small = nullptr;   // one reference
};

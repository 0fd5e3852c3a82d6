// The race editor's fonts and text drawing.

#include "racing/vlgame/editor/RaceEditorText.h"

#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/zel/src/text/FontTex.h"

#include <algorithm>

namespace {

// Views the string's own UTF-16 units, zero-terminated, without a copy; the pointer holds only
// while the string lives unchanged.
const std::uint16_t* Units(const std::u16string& text) { return reinterpret_cast<const std::uint16_t*>(text.c_str()); }

// Truncates instead of rounding: 0.5 gives 127, and only 1.0 reaches 255. The clamp keeps a part
// outside 0..1 from spilling into the neighbouring byte when the colour is packed.
int Part(float value) { return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

} // namespace

std::uint32_t vlRaceEditorColour(const float (&rgba)[4], int alpha)
{
    // Four ints select the packing overload, so this does not call itself. The colour's own alpha,
    // rgba[3], is not read.
    return vlRaceEditorColour(Part(rgba[0]), Part(rgba[1]), Part(rgba[2]), std::clamp(alpha, 0, 255));
}

std::u16string vlRaceEditorLine::Text() const
{
    std::u16string shown = key.empty() ? std::u16string() : vlFeLookup(key.c_str());
    // The test is on the text found, not on the key, so a key that finds nothing leaves no leading
    // blank: "Laps" and "3" give "Laps 3", a missing key just "3".
    if (!shown.empty() && !text.empty())
        shown += u' ';
    return shown + vlFeWiden(text.c_str());
}

vlRaceEditorText::vlRaceEditorText()
    : m_big(txtGetFontTex("navigator_large", false)), m_small(txtGetFontTex("arial12", false))
{
}

vlRaceEditorText::~vlRaceEditorText()
{
    if (m_big)
        txtFreeFontTex(m_big);
    if (m_small)
        txtFreeFontTex(m_small);
}

std::u16string vlRaceEditorText::Lookup(const char* key) { return vlFeLookup(key); }

std::u16string vlRaceEditorText::Widen(const char* text) { return vlFeWiden(text); }

vlRaceEditorRect vlRaceEditorText::Measure(Face face, const std::u16string& text, float scale) const
{
    // Only the size is filled in; x and y stay 0 for the caller to set.
    vlRaceEditorRect size;
    txtFontTex*      font = Font(face);
    if (!font || text.empty())
        return size;
    std::int32_t width = 0, height = 0;
    txtDrawParams params;
    font->GetTextSize(&width, &height, Units(text), scale, scale, &params);
    size.width = static_cast<float>(width);
    size.height = static_cast<float>(height);
    return size;
}

vlRaceEditorRect vlRaceEditorText::Draw(Face face, float x, float y, const std::u16string& text, float scale,
                                        std::uint32_t colour) const
{
    // Position and size are set before the early return, so a text that is not drawn still answers
    // a rectangle at its place. That one is 0 x 0 and contains no point.
    vlRaceEditorRect taken = Measure(face, text, scale);
    taken.x = x;
    taken.y = y;
    txtFontTex* font = Font(face);
    if (!font || text.empty())
        return taken;
    // Apart from the colour these are the same default parameters that Measure uses; anything else
    // set here must be set there too, or the answered rectangle no longer fits the text.
    txtDrawParams params;
    params.colour = colour;
    font->Draw(x, y, Units(text), scale, scale, &params, false, nullptr);
    return taken;
}

vlRaceEditorRect vlRaceEditorText::DrawCentred(Face face, float left, float right, float y, const std::u16string& text,
                                               float scale, std::uint32_t colour) const
{
    // Between 100 and 300 a text 50 wide starts at 175. One 240 wide starts at 80, sticking out 20
    // on both sides.
    const float width = Measure(face, text, scale).width;
    return Draw(face, left + (right - left - width) * 0.5f, y, text, scale, colour);
}

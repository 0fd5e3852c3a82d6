// Measuring and drawing single lines and texts split at line feeds.
#include "rpg/graphics2d/fonts/Font.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/GlyphLineDrawer.h"

#include <algorithm>

namespace {

constexpr char16_t LineFeed = 10;

// Pen positions this far out cannot show on any frame; blitting there would overflow the
// clipping arithmetic, so glyphs placed beyond are skipped.
constexpr std::int64_t FarPosition = std::int64_t{1} << 30;

// Both bounds are exclusive, so a coordinate that passes also fits a 32-bit integer and the casts
// after this test lose nothing.
bool Drawable(std::int64_t x, std::int64_t y) { return x > -FarPosition && x < FarPosition && y > -FarPosition && y < FarPosition; }

}  // namespace

// Sums widths up to the terminating zero; a count of 0 or more may stop it earlier. The cast to an
// unsigned byte keeps codes 128 to 255 from turning negative where char is signed.
std::int32_t CFont::GetTextWidth(const char* text, std::int32_t count)
{
    std::int32_t width = 0;
    for (std::int32_t i = 0; text[i] != 0 && (count < 0 || i < count); ++i)
        width += GetCharWidth(static_cast<std::uint8_t>(text[i]));
    return width;
}

std::int32_t CFont::GetStringWidth(const CStr& text, std::int32_t count)
{
    const std::int32_t length = text.GetLength();
    // A negative count measures the whole text, and one beyond the length is cut to it, so GetAt
    // stays within the text.
    const std::int32_t end    = count < 0 ? length : std::min(count, length);
    std::int32_t       width  = 0;
    for (std::int32_t i = 0; i < end; ++i) width += GetCharWidth(text.GetAt(i));
    return width;
}

std::int32_t CFont::GetMultiLineTextWidth(const CStr& text)
{
    std::int32_t widest = 0, line = 0;
    const std::int32_t length = text.GetLength();
    for (std::int32_t i = 0; i < length; ++i) {
        const char16_t code = text.GetAt(i);
        if (code == LineFeed) {
            widest = std::max(widest, line);
            line   = 0;
        } else {
            line += GetCharWidth(code);
        }
    }
    // The last line has no line feed to close it, so it is compared here; without this, a text of
    // one line would measure 0.
    return std::max(widest, line);
}

std::int32_t CFont::GetTextHeight(const CStr& text, std::int32_t spacing)
{
    // Counting starts at one, so an empty text is one line high. At line height 12 and spacing 2,
    // "A", feed, "B" gives 2 * 12 + 1 * 2 = 26.
    std::int32_t lines = 1;
    for (std::int32_t i = 0, length = text.GetLength(); i < length; ++i)
        if (text.GetAt(i) == LineFeed) ++lines;
    return lines * GetLineHeight() + (lines - 1) * spacing;
}

void CFont::DrawText(CFrameInterface* frame, std::int32_t x, std::int32_t y, const CStr& text,
                     std::int32_t alignment, std::uint32_t cellCharacter)
{
    const std::int32_t length = text.GetLength();
    if (m_underline) {
        const std::int32_t width = GetStringWidth(text, -1);
        const std::int32_t below = GetPointSize();
        const CColor       white(255, 255, 255, 255);
        // The sums are made in 64 bits, so a far-out x or y cannot overflow before it is tested.
        if (Drawable(x, y) && Drawable(std::int64_t{x} + width, std::int64_t{y} + below))
            frame->DrawLine(x, y + below, x + width, y + below, &white);
    }
    // A cell of 0 means each glyph advances by its own width; otherwise all drawn characters
    // advance by the width of cellCharacter, which keeps changing digits in fixed columns.
    const std::int32_t cell = cellCharacter < FirstPrintableCode ? 0 : GetCharWidth(cellCharacter);
    if (length == 0) return;

    std::int64_t pen = x;
    if (alignment == 1 || alignment == 2) {
        std::uint32_t lineWidth = 0;
        for (std::int32_t i = 0; i < length; ++i) {
            const char16_t code = text.GetAt(i);
            if (cell != 0)
                lineWidth += code >= 32 ? static_cast<std::uint32_t>(cell) : 0;
            else
                lineWidth += static_cast<std::uint32_t>(GetCharWidth(code));
        }
        pen -= alignment == 1 ? lineWidth >> 1 : lineWidth;
    }

    CGlyphLineDrawer drawer(frame, m_pDrawBlitType);
    for (std::int32_t i = 0; i < length; ++i) {
        const char16_t code = text.GetAt(i);
        // Codes below the first printable one, line feeds among them, neither draw nor move the
        // pen.
        if (code < FirstPrintableCode) continue;
        CFrame*            glyph = GetGlyphFrame(code);
        const std::int32_t width = glyph ? static_cast<std::int32_t>(glyph->GetWidth()) : 0;
        // Centres the glyph in its cell: a width of 7 in a cell of 10 starts 1 pixel in, while a
        // width of 13 starts 1 pixel before the cell.
        const std::int64_t at = cell == 0 ? pen : pen + (cell - width) / 2;
        if (glyph && Drawable(at, y)) drawer.Draw(glyph, static_cast<std::int32_t>(at), y);
        // The pen moves on even when the glyph was skipped as too far out, so later glyphs that
        // come back into range land in their proper place.
        pen += cell == 0 ? width : cell;
    }
}

void CFont::DrawNumber(CFrameInterface* frame, std::int32_t x, std::int32_t y, std::int32_t value,
                       std::int32_t alignment)
{
    CStr text;
    text.Format("%d", value);
    DrawText(frame, x, y, text, alignment, 0);
}

// Each line goes through DrawText separately, so alignment applies line by line around the same x.
// An empty text draws nothing, returns 0 and leaves y as it was.
std::int32_t CFont::DrawMultiLineText(CFrameInterface* frame, std::int32_t x, std::int32_t y, const CStr& text,
                                      std::int32_t spacing, std::int32_t alignment, std::int32_t* yOut)
{
    std::int32_t       lines  = 0;
    const std::int32_t length = text.GetLength();
    std::int32_t       start  = 0;
    while (length > 0) {
        const std::int32_t feed = text.FindChar(LineFeed, start);
        const std::int32_t end  = feed < 0 ? length : feed;
        if (start == 0 && end == length)
            DrawText(frame, x, y, text, alignment, 0);  // one line: no copy to make
        else
            DrawText(frame, x, y, text.Mid(start, end - start), alignment, 0);
        ++lines;
        y += GetLineHeight() + spacing;
        // A line feed at the very end starts no further line, but y has already moved below the
        // last one drawn.
        if (feed < 0 || feed + 1 >= length) break;
        start = feed + 1;
    }
    if (yOut) *yOut = y;
    return lines;
}

// Finds the lowest row any glyph's content reaches, counted in the glyph frames' own rows as if
// the text were a single line. Characters without a glyph are passed over, and 0 is the least it
// answers.
std::int32_t CFont::GetTextInkBottom(const CStr& text)
{
    std::int32_t bottom = 0;
    for (std::int32_t i = 0, length = text.GetLength(); i < length; ++i) {
        const CFrame* glyph = GetGlyphWide(text.GetAt(i));
        if (!glyph) continue;
        RECT bounds;
        glyph->GetContentBounds(&bounds);
        bottom = std::max(bottom, static_cast<std::int32_t>(bounds.bottom));
    }
    return bottom;
}

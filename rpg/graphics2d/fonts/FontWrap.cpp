// Fitting text to a width: words that fit, wrapped paragraphs with first-line and later-line
// alignment and indents, their measurements through the wrap cache, and line feeds put in place.
#include "rpg/graphics2d/fonts/Font.h"

#include <algorithm>

namespace {

constexpr char16_t LineFeed = 10;
constexpr char16_t Blank    = 32;

// a + b + c in 32-bit arithmetic that wraps, as layouts whose indents exceed their width do.
std::int32_t WrappingSum(std::int32_t a, std::int32_t b, std::uint32_t c)
{
    // The sum is made unsigned because signed overflow is undefined in C++, while unsigned
    // arithmetic wraps.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) + c);
}

}  // namespace

std::uint32_t CFont::FitText(const CStr& text, std::uint32_t width, CStr* fitted, bool breakWords)
{
    return FitFrom(text, 0, width, fitted, breakWords);
}

// Answers how many characters from start belong on one line, including the blank or line feed that
// ends it, so the caller can advance by the result. The width is an exclusive limit. With letters
// 10 wide and blanks 5, "ab cd" needs 45: a width of 46 takes all 5 characters, while 45 takes 3
// and appends "ab" to fitted. 0 means nothing was taken.
std::uint32_t CFont::FitFrom(const CStr& text, std::int32_t start, std::uint32_t width, CStr* fitted, bool breakWords)
{
    const std::int32_t length = text.GetLength();
    std::uint32_t      taken = 0, used = 0;
    bool               firstEndsWithFeed = false;
    // The kept width when there is one, without a call per character (GetCharWidth keeps it).
    const auto charWidth = [this](std::uint32_t code) {
        return code < m_charWidths.size() && m_charWidths[code] != 0 ? m_charWidths[code] : GetCharWidth(code);
    };

    // Only 8-bit text is split into words. Wide text goes straight to the character loop below, so
    // it may break between any two characters whatever breakWords says.
    if (!text.IsWide()) {
        // Every 8-bit code has its entry once the table is made, and asking a width only fills
        // that entry, so the loop reads the table in place and calls out only for an unknown one.
        GetCharWidth(Blank);
        const std::int32_t* const widths = m_charWidths.data();
        const auto narrowWidth = [this, widths](std::uint8_t code) {
            // A stored 0 stands for a width not yet known, so such a code is asked for again.
            return widths[code] != 0 ? widths[code] : GetCharWidth(code);
        };
        const auto*  codes    = reinterpret_cast<const std::uint8_t*>(text.GetCString());
        std::int32_t position = start;
        bool         first    = true;
        while (position < length) {
            // A word: one blank, or a run up to a blank or line feed together with that character.
            std::int32_t  end        = position;
            std::uint32_t wordWidth  = 0;
            bool          endsInFeed = false;
            if (codes[position] == Blank) {
                end       = position + 1;
                wordWidth = static_cast<std::uint32_t>(narrowWidth(Blank));
            } else {
                while (end < length && codes[end] != Blank && codes[end] != LineFeed)
                    wordWidth += static_cast<std::uint32_t>(narrowWidth(codes[end++]));
                if (end < length) {
                    endsInFeed = codes[end] == LineFeed;
                    // The blank that ends a word counts towards its width, whereas a line feed
                    // adds none.
                    if (!endsInFeed) wordWidth += static_cast<std::uint32_t>(narrowWidth(Blank));
                    ++end;
                }
            }
            if (first) firstEndsWithFeed = endsInFeed;
            first = false;
            // The first word that does not fit ends the line, with taken still at the end of the
            // word before it.
            if (!(used + wordWidth < width)) break;
            taken += static_cast<std::uint32_t>(end - position);
            used += wordWidth;
            position = end;
            // A line feed ends the line even when more words would fit; it is already counted in
            // taken, so the next call starts after it.
            if (endsInFeed) break;
        }
        // A first word that is too wide is split only if breakWords allows it and the word did not
        // run up to a line feed.
        if (taken == 0 && (firstEndsWithFeed || !breakWords)) return 0;
    }
    if (taken == 0) {
        // Character by character; line feeds are not special here.
        std::int32_t position = start;
        for (; position < length; ++position) {
            const auto characterWidth = static_cast<std::uint32_t>(charWidth(text.GetAt(position)));
            if (!(used + characterWidth < width)) break;
            used += characterWidth;
        }
        taken = static_cast<std::uint32_t>(position - start);
    }
    // The words or characters taken lie back to back from the start.
    if (fitted) {
        fitted->Append(text.Mid(start, static_cast<int>(taken)));
        // Trimming affects only the copy. The returned count still includes the trailing blanks,
        // otherwise the next line would start with them.
        fitted->TrimRight();
    }
    return taken;
}

// Shared by drawing and measuring, so both break lines at the same places. It fits one line at a
// time, starting with the first-line settings and changing to the later-line ones after the first
// line, then moves *y below the last line and returns the number of lines.
std::int32_t CFont::LayOutParagraph(CFrameInterface* frame, std::int32_t x, std::int32_t* y, const CStr& text,
                                    const SWrapLayout& layout, std::uint32_t* widestRight, std::uint32_t* lastRight)
{
    // Unsigned subtraction: indents larger than the width wrap round to a huge line width instead
    // of a negative one. Width 100 with indents 60 and 50 gives 4294967286.
    const std::uint32_t firstWidth = static_cast<std::uint32_t>(layout.width) -
                                     static_cast<std::uint32_t>(layout.firstLeft) -
                                     static_cast<std::uint32_t>(layout.firstRight);
    const std::uint32_t laterWidth = static_cast<std::uint32_t>(layout.width) -
                                     static_cast<std::uint32_t>(layout.laterLeft) -
                                     static_cast<std::uint32_t>(layout.laterRight);
    const bool    measuring = widestRight != nullptr || lastRight != nullptr;
    std::uint32_t current   = firstWidth;
    std::int32_t  alignment = layout.firstAlign;
    std::int32_t  left      = layout.firstLeft;
    std::int32_t  position = 0, lines = 0, dy = 0;
    // Starts from the caller's last edge, so a first line that stays empty reports that edge
    // unchanged.
    std::uint32_t edge       = lastRight ? *lastRight : 0;
    const std::int32_t length = text.GetLength();
    // Before the first line all leading blanks may be skipped. Afterwards the limit is the number
    // of characters the previous line took.
    std::int32_t  blanksToSkip = length;

    auto nextLine = [&] {
        ++lines;
        dy = WrappingSum(dy, GetLineHeight(), static_cast<std::uint32_t>(layout.spacing));
        current   = laterWidth;
        alignment = layout.laterAlign;
        left      = layout.laterLeft;
    };
    auto report = [&] {
        if (widestRight) *widestRight = std::max(*widestRight, edge);
        if (lastRight) *lastRight = edge;
    };

    for (;;) {
        for (std::int32_t skipped = 0; skipped < blanksToSkip && position < length && text.GetAt(position) == Blank;
             ++skipped)
            ++position;
        CStr                fitted;
        // Words are split only where a later line would offer no more room. With a first line of
        // 40 and later lines of 100, a word 60 wide is not cut: the first line stays empty and the
        // word goes whole onto the second.
        const bool          breakWords = current >= laterWidth;
        const std::uint32_t fit = FitFrom(text, position, current, &fitted, breakWords);
        blanksToSkip = static_cast<std::int32_t>(fit);
        if (fit > 0) {
            position += static_cast<std::int32_t>(fit);
            // DrawText takes x as the centre or right end for alignments 1 and 2, so the offset
            // leads to the middle or the right end of the available width.
            const std::uint32_t offset = alignment == 1 ? current >> 1 : alignment == 2 ? current : 0;
            if (frame) DrawText(frame, WrappingSum(x, left, offset), WrappingSum(*y, dy, 0), fitted, alignment, 0);
            if (measuring) {
                const auto fittedWidth = static_cast<std::uint32_t>(GetStringWidth(fitted, -1));
                const auto indent      = static_cast<std::uint32_t>(left);
                // Right edge of the line relative to x. Centred with indent 10, available width
                // 100 and text width 40, the line spans 40 to 80, and 10 + (100 + 40) / 2 gives
                // that 80.
                edge = alignment == 1 ? indent + ((current + fittedWidth) >> 1)
                       : alignment == 2 ? indent + current
                                        : indent + fittedWidth;
                report();
            }
            nextLine();
        } else if (current < laterWidth) {
            // The first line is too narrow for the first word: it stays empty.
            if (measuring) report();
            nextLine();
        } else {
            // Nothing was taken at full later width: either the text is used up or not even one
            // character fits, and then the rest is left out.
            break;
        }
    }
    *y = WrappingSum(*y, dy, 0);
    return lines;
}

std::int32_t CFont::DrawWrappedParagraph(CFrameInterface* frame, std::int32_t x, std::int32_t* y, const CStr& text,
                                         const SWrapLayout& layout)
{
    return LayOutParagraph(frame, x, y, text, layout, nullptr, nullptr);
}

// Runs the layout without a frame and drops the final y. widestRight is only ever raised, so the
// caller sets it to 0 first and can then gather several paragraphs into it.
std::int32_t CFont::MeasureWrappedParagraph(const CStr& text, const SWrapLayout& layout, std::uint32_t* widestRight,
                                            std::uint32_t* lastRight)
{
    std::int32_t y = 0;
    return LayOutParagraph(nullptr, 0, &y, text, layout, widestRight, lastRight);
}

namespace {

// Calls paragraph(text) for every paragraph of the text; a final line feed starts none.
template <typename Paragraph>
void ForEachParagraph(const CStr& text, Paragraph paragraph)
{
    const std::int32_t length = text.GetLength();
    std::int32_t       start  = 0;
    while (start < length) {
        const std::int32_t feed = text.FindChar(LineFeed, start);
        const std::int32_t end  = feed < 0 ? length : feed;
        paragraph(text.Mid(start, end - start));
        // Without a further line feed, end is the length, so this step passes it and ends the
        // loop.
        start = end + 1;
    }
}

}  // namespace

std::int32_t CFont::DrawWrappedText(CFrameInterface* frame, std::int32_t x, std::int32_t y, const CStr& text,
                                    const SWrapLayout& layout)
{
    std::int32_t lines = 0;
    // y is handed on by address, so each paragraph starts where the one before it ended.
    ForEachParagraph(text, [&](const CStr& paragraph) { lines += DrawWrappedParagraph(frame, x, &y, paragraph, layout); });
    return lines;
}

void CFont::UpdateWrapCache(const CStr& text, const SWrapLayout& layout)
{
    SWrapCache& cache = m_wrapCache;
    // The cache holds a single text and layout. The address is compared first because it is cheap;
    // the contents must match too, since the same object may have been changed or another string
    // may now live there. The key is never dereferenced. An equal text at a different address is
    // measured again.
    if (cache.key == &text && cache.text.Compare(text) == 0 && cache.layout == layout) return;
    cache.key    = &text;
    cache.text   = text;
    cache.layout = layout;
    ++cache.updates;
    // Must be cleared before measuring, or a wider earlier text would keep its width in the
    // result.
    cache.widestRight  = 0;
    std::int32_t lines = 0;
    ForEachParagraph(text, [&](const CStr& paragraph) {
        lines += MeasureWrappedParagraph(paragraph, layout, &cache.widestRight, &cache.lastRight);
    });
    cache.lines  = lines;
    // Spacing lies only between lines: 3 lines of height 12 with spacing 2 make 3 * 12 + 2 * 2 =
    // 40.
    cache.height = lines * GetLineHeight() + (lines - 1) * layout.spacing;
}

std::int32_t CFont::GetWrappedTextHeight(const CStr& text, const SWrapLayout& layout)
{
    UpdateWrapCache(text, layout);
    return m_wrapCache.height;
}

// Shares the cache with GetWrappedTextHeight, so asking for both in a row lays the text out once.
// The result is the furthest right edge, indents included, not the width of the longest line.
std::uint32_t CFont::GetWrappedTextWidth(const CStr& text, const SWrapLayout& layout)
{
    UpdateWrapCache(text, layout);
    return m_wrapCache.widestRight;
}

// Rebuilds the text from the pieces FitFrom takes, with one line feed between them. In 8-bit text,
// existing line feeds end a piece and are replaced by that one, so empty lines survive. It stops
// at the first piece of length 0.
CStr CFont::WrapText(const CStr& text, std::uint32_t width)
{
    CStr result;
    result.Reserve(text.GetLength());
    const std::int32_t length   = text.GetLength();
    std::int32_t       position = 0;
    std::uint32_t      fit      = FitFrom(text, position, width, nullptr, true);
    while (fit > 0) {
        std::int32_t end = position + static_cast<std::int32_t>(fit);
        // Cuts trailing blanks and feeds from the piece; a piece holding nothing else becomes an
        // empty line.
        std::int32_t kept = end;
        while (kept > position && (text.GetAt(kept - 1) == Blank || text.GetAt(kept - 1) == LineFeed)) --kept;
        if (text.IsWide())
            result.Append(text.Mid(position, kept - position));
        else
            result.AppendChars(text.GetCString() + position, kept - position);
        position = end;
        // Added only when text remains, so the result has no feed after its last line: "ab"
        // followed by a feed comes back as "ab".
        if (position < length) result.AppendChar('\n');
        fit = FitFrom(text, position, width, nullptr, true);
    }
    return result;
}

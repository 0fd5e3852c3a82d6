// Glyph look-up, layout, measuring and drawing of texture fonts.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/text/DrawBuffer.h"
#include "racing/zel/src/text/FontTex.h"

namespace {

// Draw works through the laid-out characters in windows of this many, so a single quad call
// carries at most 128 quads and its stack arrays keep a fixed size.
constexpr int kBatch = 128;
constexpr std::uint8_t kQuestion = 63;  // the replacement character "?"

// These codes skip FindGlyph in Draw, so they move the pen and never raise a missing-character
// report, even when the font has a glyph for them.
bool IsLayoutControl(std::uint16_t c) { return c == 10 || c == 13 || c == 8 || c == 32 || c == 160; }

// Positions are kept in 1/16 pixel as 16-bit numbers; the float is clamped before conversion.
std::int16_t ToFixed16(float v) {
    const float scaled = v * 16.0f;
    // The test is negated so that a NaN, which fails every comparison, also ends up as -32768
    // instead of reaching the cast, where it would be undefined.
    if (!(scaled > -32768.0f))
        return -32768;
    if (scaled > 32767.0f)
        return 32767;
    // The cast drops the fraction: 20.499 pixels is 327.98 sixteenths and is kept as 327.
    return static_cast<std::int16_t>(scaled);
}

std::size_t TextLength(const std::uint16_t* text) {
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

struct Line {
    int   start;
    // Pen height before scaleY is applied.
    float y;
};

} // namespace

// Each entry of m_pageEnds is the index just past a page's last glyph, so the ends must ascend.
// With ends 100 and 180, glyph 99 is on page 0 and glyph 100 on page 1. A glyph beyond the last
// end gets -1: Draw still gives it room in the line but matches it to no page.
int txtFontTex::PageOf(int glyph) const {
    for (int p = 0; p < m_pageCount; ++p)
        if (static_cast<std::uint32_t>(glyph) < m_pageEnds[p])
            return p;
    return -1;
}

int txtFontTex::FindGlyph(std::uint16_t c) {
    int found = -1;
    if (c < 256 && m_directLast != 0) {
        const int candidate = m_direct[c];
        // An unfilled table entry is 0, which is also a valid glyph index, so only the code stored
        // in the glyph proves a match.
        if (m_glyphs[candidate].code == c)
            found = candidate;
    } else if (m_glyphCount > m_directLast) {
        // Codes that the direct table does not serve are found by binary search, which needs the
        // glyphs from m_directLast onward sorted by ascending code. With m_directLast at 0 the
        // search covers the whole font.
        int low = m_directLast, high = m_glyphCount - 1;
        if (m_glyphs[low].code <= c && m_glyphs[high].code >= c) {
            while (low <= high) {
                const int middle = low + (high - low) / 2;
                if (m_glyphs[middle].code == c) {
                    found = middle;
                    break;
                }
                if (m_glyphs[middle].code < c)
                    low = middle + 1;
                else
                    high = middle - 1;
            }
        }
    }
    if (found >= 0)
        return found;

    char shown[4] = "'?'";
    const char* what = "???";
    if (c > 32 && c < 256) {
        shown[1] = static_cast<char>(c);
        what = shown;
    }
    if (txtMissingCharMode == 1 || txtMissingCharMode == 3)
        coreWarningf("Missing %s char 0x%04X (%d) in %s", what, c, c, m_name ? m_name : "");
    else if (txtMissingCharMode == 4)
        coreFatalf("Missing %s char 0x%04X (%d) in %s", what, c, c, m_name ? m_name : "");
    // Mode 3 both warns and substitutes. The "?" is looked up only through the direct table, and
    // its code is checked again for the same reason as above; without it the caller gets -1 and
    // Draw leaves a blank.
    if ((txtMissingCharMode == 2 || txtMissingCharMode == 3) && m_directLast != 0 && m_glyphs[m_direct[kQuestion]].code == kQuestion)
        return m_direct[kQuestion];
    return -1;
}

void txtFontTex::Draw(float x, float y, const std::uint16_t* text, float scaleX, float scaleY,
                      txtDrawParams* params, bool measure, txtDrawBuffer* buffer) {
    const float o = m_bilinear ? 0.5f : 0.0f;
    const float origin[4] = {x - o, y - o, 0.0f, 1.0f};
    const std::uint32_t colour = params ? params->colour : 0xFFFFFFFF;
    const int length = static_cast<int>(TextLength(text));
    int first = 0, last = length - 1;
    if (params) {
        // The mask turns a negative start into a large one: -1 becomes 65535, which normally lies
        // past the end and selects nothing.
        first = params->first & 0xFFFF;
        last = std::min(params->last, length - 1);
    }
    // An empty range returns before params is written, so the cursor and the measured sizes keep
    // their earlier values.
    if (first > last)
        return;
    last = std::min(last, first + kMaxLayoutChars - 1);
    const int count = last - first + 1;

    const bool pointSampling = !m_bilinear && !buffer;
    if (pointSampling)
        gfxText().SetSamplerFilters(gfxFilterPoint, gfxFilterPoint, gfxFilterPoint);

    const std::uint32_t flags = params ? params->flags : 0;
    const bool monospace = flags & txtDrawParams::kMonospace;
    const bool wrap = flags & txtDrawParams::kWordWrap;
    const bool aligned = flags & (txtDrawParams::kCentre | txtDrawParams::kRight);
    const int fixed = params && params->fixedAdvance ? params->fixedAdvance : m_fixedAdvance;
    const int blank = monospace ? fixed : m_spaceWidth;
    const float clipLeft = params ? float(params->clipLeft) : 0.0f;
    const float clipRight = params ? float(params->clipRight) : 0.0f;

    float penX = 0.499f, penY = 0.499f;
    if (params) {
        // Only wrapped text is pulled back to clipLeft when the cursor lies outside the clip
        // range; other text starts where the cursor says.
        const bool outside = params->cursorX < params->clipLeft || params->cursorX > params->clipRight;
        penX = float(wrap && outside ? params->clipLeft : params->cursorX) + 0.499f;
        penY = float(params->cursorY) + 0.499f;
        scaleX *= params->scaleX;
        scaleY *= params->scaleY;
    }

    // Per character of the range: glyph (or -1), page, drawable, position in 1/16 pixel, line.
    std::int16_t glyphOf[kMaxLayoutChars];
    std::int8_t  pageOf[kMaxLayoutChars];
    bool         drawable[kMaxLayoutChars];
    std::int16_t posX[kMaxLayoutChars], posY[kMaxLayoutChars];
    std::uint8_t lineOf[kMaxLayoutChars];
    Line lines[kMaxLines + 1];
    int lineCount = 1;
    lines[0] = {0, penY};

    // Starts a line at clipLeft, or returns false once kMaxLines are in use; callers then cut
    // laidOut so that later passes ignore the rest. The pen moves in unscaled units, since scaling
    // is applied only when a glyph is placed.
    const auto newLine = [&](int start) {
        if (lineCount == kMaxLines)
            return false;
        penX = clipLeft + 0.499f;
        penY += float(m_lineHeight);
        lines[lineCount++] = {start, penY};
        return true;
    };

    int laidOut = 0, wrapPoint = -1;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t c = text[first + i];
        glyphOf[i] = -1;
        pageOf[i] = -1;
        drawable[i] = false;
        posX[i] = posY[i] = 0;
        // Written on each visit, so a character laid out again after a wrap moves to the new line.
        lineOf[i] = static_cast<std::uint8_t>(lineCount - 1);
        laidOut = i + 1;

        const int g = IsLayoutControl(c) ? -1 : FindGlyph(c);
        if (g < 0) {
            if (c == 10) {
                if (!newLine(i + 1)) {
                    laidOut = i;
                    break;
                }
                penX = (params ? clipLeft : 0.0f) + 0.499f;
                // A space on the finished line must not serve as a break for the next one, or
                // wrapping would go back across the line feed.
                wrapPoint = -1;
            } else if (c == 32) {
                penX += float(blank);
                wrapPoint = i;
            } else if (c == 8) {
                // Steps back by a quarter of a blank in whole units: a blank of 10 gives 2.
                penX -= float(blank / 4);
            } else {
                // Code 13, code 160 and characters without a glyph take a full blank but set no
                // wrap point, so a line is not broken at them.
                penX += float(blank);
            }
            continue;
        }

        const txtGlyph& glyph = m_glyphs[g];
        // Centres the glyph in its fixed cell: an advance of 20 with adjust 1 and width 9 leaves
        // 10, so the glyph starts 5 units in.
        const float centring = monospace ? float(fixed - glyph.advanceAdjust - glyph.width) * 0.5f : 0.0f;
        float cellX = (penX + centring) * scaleX;
        float glyphY = float(m_glyphYOffset + glyph.yOffset + penY) * scaleY;
        const float glyphW = float(glyph.width) * scaleX;
        const float glyphH = float(glyph.height) * scaleY;

        if (wrap && cellX + glyphW >= clipRight) {
            if (wrapPoint >= 0) {
                // Lay the words after the last space out again on a new line.
                if (!newLine(wrapPoint + 1)) {
                    laidOut = i;
                    break;
                }
                for (int k = wrapPoint + 1; k < i; ++k)
                    drawable[k] = false;
                // The loop's increment resumes just after the space. In "go home", if "m" (index
                // 5) does not fit, i returns to 2 and "h" (index 3) opens the new line.
                i = wrapPoint;
                // Without this, a word wider than a whole line would return to the same space
                // again and again; now its next overflow takes the mid-word break below.
                wrapPoint = -1;
                continue;
            }
            coreWarningf("txtFontTex::Draw() - not enough room for word wrapping");
            // The glyph is put on the new line without a second width test, so the loop advances
            // even when one glyph is wider than the clip range. Its line and position were worked
            // out before the break and must be computed again.
            if (!newLine(i)) {
                laidOut = i;
                break;
            }
            lineOf[i] = static_cast<std::uint8_t>(lineCount - 1);
            cellX = (penX + centring) * scaleX;
            glyphY = float(m_glyphYOffset + glyph.yOffset + penY) * scaleY;
        }

        bool hidden = false;
        // Aligned text is not clipped, because its final x is known only after the shift below. A
        // hidden glyph still moves the pen, so the text after it keeps its place.
        if (params && !aligned) {
            const float leftEdge = cellX - centring * scaleX;
            hidden = !(clipLeft <= leftEdge && cellX + glyphW < clipRight && float(params->clipTop) <= glyphY &&
                       glyphY + glyphH < float(params->clipBottom));
        }
        glyphOf[i] = static_cast<std::int16_t>(g);
        pageOf[i] = static_cast<std::int8_t>(PageOf(g));
        drawable[i] = !hidden;
        posX[i] = ToFixed16(cellX);
        posY[i] = ToFixed16(glyphY);
        penX += monospace ? float(fixed) : float(glyph.advanceAdjust + m_spacing + glyph.width);
    }

    // The right edge of a line's last drawable glyph, in pixels.
    const auto rightEdge = [&](int i, bool forMeasure) {
        const txtGlyph& g = m_glyphs[glyphOf[i]];
        // Alignment counts the full monospace cell, while measuring counts the glyph's own width.
        const float cell = (monospace && !forMeasure) ? float(fixed) : float(g.advanceAdjust + g.width);
        return float(posX[i] / 16) + cell * scaleX;
    };
    // Returns -1 for a line with nothing to draw. Spaces and clipped glyphs do not count, so
    // trailing blanks do not affect alignment or width.
    const auto lastDrawableOf = [&](int line) {
        int lastIndex = -1;
        for (int i = 0; i < laidOut; ++i)
            if (lineOf[i] == line && glyphOf[i] >= 0 && drawable[i])
                lastIndex = i;
        return lastIndex;
    };

    if (params && aligned) {
        for (int line = 0; line < lineCount; ++line) {
            const int lastIndex = lastDrawableOf(line);
            const int edge = lastIndex >= 0 ? coreSaturateToInt(rightEdge(lastIndex, false)) : 0;
            // The gap to clipRight in sixteenths of a pixel, whole for right alignment and half
            // for centring; kRight wins if both flags are set. With clipRight 640 and edge 200,
            // that is 7040 (440 pixels) or 3520 (220 pixels). The 64-bit type keeps extreme clip
            // values from overflowing.
            const long long shift = (static_cast<long long>(params->clipRight) - edge) * ((flags & txtDrawParams::kRight) ? 16 : 8);
            for (int i = 0; i < laidOut; ++i)
                if (lineOf[i] == line)
                    posX[i] = ToFixed16(float(posX[i] + shift) / 16.0f);
        }
    }

    if (params) {
        int width = 0, lastLine = 0;
        for (int line = 0; line < lineCount; ++line) {
            const int lastIndex = lastDrawableOf(line);
            if (lastIndex < 0)
                continue;
            // Positions already include the cursor and any alignment shift, so the width is the
            // right edge counted from x = 0, not the extent of the text alone.
            width = std::max(width, coreSaturateToInt(rightEdge(lastIndex, true) + 1.0f));
            // Blank lines at the end add no height, since only the last line with a drawable glyph
            // counts.
            lastLine = line;
        }
        params->measuredWidth = width;
        params->measuredHeight = coreSaturateToInt((float(m_extraHeight) + lines[lastLine].y + float(m_glyphYOffset) + 1.0f) * scaleY);
    }
    // Measuring ends before the cursor update below, so a later draw with the same params starts
    // at the same place.
    if (measure)
        return;

    if (buffer)
        buffer->SetBilinear(m_bilinear);
    // With layers, every layer page is drawn before any normal page, so no layer quad covers a
    // glyph.
    const int passes = HasLayers() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int page = 0; page < m_pageCount; ++page) {
            gfxTexture* texture = (passes == 2 && pass == 0) ? m_layerPages[page] : m_pages[page];
            for (int start = 0; start < laidOut; start += kBatch) {
                std::int16_t quads[4 * kBatch];
                std::uint8_t texels[4 * kBatch];
                int n = 0;
                for (int i = start; i < std::min(laidOut, start + kBatch); ++i) {
                    if (glyphOf[i] < 0 || !drawable[i] || pageOf[i] != page)
                        continue;
                    const txtGlyph& g = m_glyphs[glyphOf[i]];
                    quads[4 * n + 0] = posX[i];
                    quads[4 * n + 1] = posY[i];
                    quads[4 * n + 2] = ToFixed16(float(g.width) * scaleX);
                    quads[4 * n + 3] = ToFixed16(float(g.height) * scaleY);
                    texels[4 * n + 0] = g.texelX;
                    texels[4 * n + 1] = g.texelY;
                    texels[4 * n + 2] = g.width;
                    texels[4 * n + 3] = g.height;
                    ++n;
                }
                if (n == 0)
                    continue;
                if (buffer) {
                    // The buffer receives neither x, y nor colour; those are supplied when its
                    // quads are drawn.
                    buffer->Add(texture, quads, texels, n);
                    continue;
                }
                gfxText().SetTexture(texture);
                if (params && params->textureOp != 4)
                    gfxSetTextureOp(0, params->textureOp);
                gfxDrawTextQuads(origin, quads, texels, n, colour, m_bilinear);
            }
        }
    }

    if (params) {
        if (flags & txtDrawParams::kNextLine) {
            // The next line starts at 0, not at clipLeft, one line height below the last pen
            // position.
            params->cursorX = 0;
            params->cursorY = static_cast<std::int32_t>(
                std::clamp<long long>(static_cast<long long>(coreSaturateToInt(penY)) + m_lineHeight, INT32_MIN, INT32_MAX));
        } else {
            // Leaves the cursor at the pen, so the next call continues on the same line.
            params->cursorX = coreSaturateToInt(penX);
            params->cursorY = coreSaturateToInt(penY);
        }
    }
    if (pointSampling)
        gfxText().SetSamplerFilters(gfxFilterLinear, gfxFilterPoint, gfxFilterPoint);
}

void txtFontTex::GetTextSize(std::int32_t* width, std::int32_t* height, const std::uint16_t* text, float scaleX,
                             float scaleY, const txtDrawParams* params) {
    // Layout writes its results into this copy, so the caller's record stays unchanged. With null
    // params the defaults apply, and an empty text measures 0 by 0.
    txtDrawParams p;
    if (params)
        p = *params;
    Draw(0.0f, 0.0f, text, scaleX, scaleY, &p, true, nullptr);
    *width = p.measuredWidth;
    *height = p.measuredHeight;
}

void txtFontTex::DrawAt3D(const float point[3], const std::uint16_t* text, bool scaleByDepth, float scaleX,
                          float scaleY, txtDrawParams* params, bool measure, txtDrawBuffer* buffer) {
    const float in[4] = {point[0], point[1], point[2], 1.0f};
    float screen[4];
    gfxProjectPoint(screen, in);
    const float w = screen[3];
    // w is the reciprocal from the projection, so w < 1 accepts only points whose projected w is
    // above 1. The test is written as a negated conjunction so that a NaN is also rejected. A
    // rejected point leaves params untouched, even when only measuring.
    if (!(w > 0.0f && w < 1.0f && screen[0] > 0.0f && screen[0] < 4095.0f && screen[1] > 0.0f &&
          screen[1] < 4095.0f && screen[2] > 0.0f))
        return;
    // Text shrinks with distance: at a projected w of 10 the factor is 0.1, and a scale of 2
    // becomes 0.2.
    if (scaleByDepth) {
        scaleX *= w;
        scaleY *= w;
    }
    Draw(screen[0], screen[1], text, scaleX, scaleY, params, measure, buffer);
}

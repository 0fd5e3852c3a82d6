// The central menu's drawing: the idle menu with pulsing arrows and hover highlights, the glide of
// a cursor move, and the slides of changes of choice and of the whole menu with per-line delays,
// motion-blur copies and drop shadows. Older blur copies are drawn first, then the shadow, then
// the text, from the far lines to the cursor line, and the arrows last.

#include "racing/uikit/menus/CentralMenu.h"

#include <algorithm>
#include <cmath>

#include "racing/uikit/Ease.h"
#include "racing/uikit/Pixel.h"
#include "racing/vleffects/PackColor.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
// t is not clamped: 0 gives a, 1 gives b, and a value outside that range runs past them, so
// callers keep t in range themselves.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

void LerpColour(float out[4], const float a[4], const float b[4], float t)
{
    for (int c = 0; c < 4; ++c)
        out[c] = Lerp(a[c], b[c], t);
}

void Brighten(float rgba[4])
{
    for (int c = 0; c < 3; ++c)
        rgba[c] = std::min(rgba[c] * 2.0f, 1.0f);
}

// The colour sits in four consecutive floats from index 2, so record + 2 can be passed on as an
// rgba array; DrawFrames and ShadowFrame depend on that order.
void SetRecord(float record[6], float x, float y, const float rgba[4], float alphaFactor)
{
    record[0] = x;
    record[1] = y;
    record[2] = rgba[0];
    record[3] = rgba[1];
    record[4] = rgba[2];
    record[5] = rgba[3] * alphaFactor;
}

constexpr const char* kDelayWarning =
    "Slide anim: the sum of line delay is larger than the over all duration of the animation.";
}  // namespace

// Swings between MinOriginalArrowPulseColor and 1. The absolute sine repeats every pi / speed, so
// a speed of 2 gives a beat of about 1.57 seconds. With a minimum of 0.5, a sine of -0.5 gives
// 0.75.
float vlUiCentralMenu::Pulse(float speed, float now) const
{
    return MinOriginalArrowPulseColor + (1.0f - MinOriginalArrowPulseColor) * std::fabs(std::sin(now * speed));
}

// Fills the rgba fields that DrawLayout reads, so it must run before a layout is drawn at rest.
// Each call starts again from the palette, which keeps the hover brightening from building up from
// frame to frame.
void vlUiCentralMenu::RefreshColors(vlUiCentralMenuLayout& layout, float now)
{
    for (vlUiCentralMenuArrow& arrow : layout.arrows) {
        std::copy_n(m_colours[arrow.colour], 4, arrow.rgba);
        if (arrow.hovered) {
            Brighten(arrow.rgba);
            // A hovered arrow stops pulsing and stays fully opaque.
            arrow.rgba[3] = 1.0f;
        } else {
            arrow.rgba[3] *= Pulse(arrow.pulseSpeed, now);
        }
    }
    for (int i = 0; i < layout.lineCount; ++i) {
        vlUiCentralMenuLine& line = layout.lines[i];
        std::copy_n(m_colours[line.colour], 4, line.rgba);
        if (line.hovered)
            Brighten(line.rgba);
        std::copy_n(m_colours[line.shadowColour], 4, line.shadowRgba);
    }
}

// Writes into out the state between a and b. Both must hold the same lines, since a's count is
// used to index b as well. Colours are blended from the palette entries and not from the rgba
// fields, so hover brightening in a or b does not carry into the glide.
void vlUiCentralMenu::LerpLayout(const vlUiCentralMenuLayout& a, const vlUiCentralMenuLayout& b, float t,
                                 vlUiCentralMenuLayout& out)
{
    const float now = uiNow();
    out.lineCount = a.lineCount;
    out.cursor = b.cursor;
    for (int k = 0; k < a.lineCount; ++k) {
        const vlUiCentralMenuLine &la = a.lines[k], &lb = b.lines[k];
        vlUiCentralMenuLine& line = out.lines[k];
        LerpColour(line.rgba, m_colours[la.colour], m_colours[lb.colour], t);
        LerpColour(line.shadowRgba, m_colours[la.shadowColour], m_colours[lb.shadowColour], t);
        line.x = Lerp(la.x, lb.x, t);
        line.y = Lerp(la.y, lb.y, t);
        line.height = Lerp(la.height, lb.height, t);
        line.scaleX = Lerp(la.scaleX, lb.scaleX, t);
        line.scaleY = Lerp(la.scaleY, lb.scaleY, t);
        line.shadowX = Lerp(la.shadowX, lb.shadowX, t);
        line.shadowY = Lerp(la.shadowY, lb.shadowY, t);
        // The size class sets the drawing order in SortLines, so it has to stay a whole number:
        // halfway from class 0 to class 2 it is 1, and the line changes its place in the order
        // during the glide.
        line.sizeClass = vlUiPixel(static_cast<float>(la.sizeClass) + static_cast<float>(lb.sizeClass - la.sizeClass) * t);
        // What cannot be blended comes from b, so the line takes on its final content from the
        // first frame of the glide.
        line.group = lb.group;
        line.selected = lb.selected;
        line.colour = lb.colour;
        line.shadowColour = lb.shadowColour;
        line.hovered = false;
    }
    for (int i = 0; i < 4; ++i) {
        const vlUiCentralMenuArrow &aa = a.arrows[i], &ab = b.arrows[i];
        vlUiCentralMenuArrow& arrow = out.arrows[i];
        arrow.x = Lerp(aa.x, ab.x, t);
        arrow.y = Lerp(aa.y, ab.y, t);
        LerpColour(arrow.rgba, m_colours[aa.colour], m_colours[ab.colour], t);
        // The two pulses are blended as values, not their speeds: blending speeds would make the
        // sine's phase jump, because it is multiplied by the absolute time.
        arrow.rgba[3] *= Lerp(Pulse(aa.pulseSpeed, now), Pulse(ab.pulseSpeed, now), t);
        arrow.colour = ab.colour;
        arrow.pulseSpeed = ab.pulseSpeed;
        arrow.hovered = false;
    }
}

// Computes one snapshot of a slide from a to b at time t and stores it in frame, leaving both
// layouts unchanged. b needs at least a's lines. Only a.lineCount line records are written; the
// rest of frame keeps its old values. alpha fades the whole snapshot and is how blur copies get
// weaker.
void vlUiCentralMenu::SlideFrame(const vlUiCentralMenuLayout& a, const vlUiCentralMenuLayout& b,
                                 vlUiCentralMenuFrame& frame, float start, float length, float t, float delay,
                                 int firstDelayed, float alpha)
{
    const float now = uiNow();
    auto        ease = [&](int k) {
        // Lines before firstDelayed move together over the full length.
        if (k < firstDelayed)
            return CosineEaseInOut((t - start) / length);
        const float j = static_cast<float>(k - firstDelayed);
        const float rest = length - j * delay;
        // No time is left for this line, so it is put at its destination; this also keeps the
        // division below from getting a zero or negative length. The flag matters because one pass
        // calls this for many lines and blur copies.
        if (rest <= 0.0f) {
            if (!m_delayWarned)
                coreWarningf("%s", kDelayWarning);
            m_delayWarned = true;
            return 1.0f;
        }
        return CosineEaseInOut((t - (start + j * delay)) / rest);
    };
    auto line = [&](int k, float e) {
        const vlUiCentralMenuLine &la = a.lines[k], &lb = b.lines[k];
        float rgba[4];
        LerpColour(rgba, m_colours[la.colour], m_colours[lb.colour], e);
        SetRecord(frame.records[k], Lerp(la.x, lb.x, e), Lerp(la.y, lb.y, e), rgba, alpha);
    };
    auto arrow = [&](int i, float e) {
        const vlUiCentralMenuArrow &aa = a.arrows[i], &ab = b.arrows[i];
        float rgba[4];
        LerpColour(rgba, m_colours[aa.colour], m_colours[ab.colour], e);
        SetRecord(frame.records[vlUiCentralMenuFrame::kArrowRecord + i], Lerp(aa.x, ab.x, e), Lerp(aa.y, ab.y, e), rgba,
                  Lerp(Pulse(aa.pulseSpeed, now), Pulse(ab.pulseSpeed, now), e) * alpha);
    };
    // The up arrow goes with the undelayed lines.
    arrow(vlUiCentralMenuLayout::kUp, CosineEaseInOut((t - start) / length));
    for (int k = 0; k < a.lineCount; ++k) {
        const float e = ease(k);
        line(k, e);
        // The left and right arrows share the cursor line's progress and so stay beside it. They
        // are written only here, so a.cursor must be one of a's lines for their records to be set.
        if (k == a.cursor) {
            arrow(vlUiCentralMenuLayout::kLeft, e);
            arrow(vlUiCentralMenuLayout::kRight, e);
        }
    }
    // The down arrow trails the last line by one more delay: with 4 lines and firstDelayed 2 it
    // has j = 2. The maximum keeps it on the delayed branch when there are fewer lines than
    // firstDelayed.
    arrow(vlUiCentralMenuLayout::kDown, ease(std::max(a.lineCount, firstDelayed)));
}

// Derives the shadow from the finished main snapshot, so main must be filled first. The vertical
// offset changes sign at the cursor: with -2, lines before it get y - 2 and later ones y + 2. The
// cursor line's shadow has zero alpha.
void vlUiCentralMenu::ShadowFrame(const vlUiCentralMenuFrame& main, vlUiCentralMenuFrame& shadow, int lineCount,
                                  int cursor) const
{
    for (int k = 0; k < lineCount; ++k) {
        const float* from = main.records[k];
        SetRecord(shadow.records[k], from[0] + ShadowXOffset, k < cursor ? from[1] + ShadowYOffset : from[1] - ShadowYOffset,
                  m_colours[kShadow], k == cursor ? 0.0f : 1.0f);
    }
    // Arrows cast no shadow, but DrawFrames draws them for each frame, this one included, so their
    // records are filled with zero alpha.
    for (int i = 0; i < 4; ++i) {
        const float* from = main.records[vlUiCentralMenuFrame::kArrowRecord + i];
        SetRecord(shadow.records[vlUiCentralMenuFrame::kArrowRecord + i], from[0], from[1], from + 2, 0.0f);
    }
}

// Lines drawn later cover earlier ones, hence class 3 first and class 0 last; equal classes keep
// their index order. Classes 2, 1, 0, 1 give the order 0, 1, 3, 2. Classes outside 0 to 3 are
// clamped so that no line is dropped. order needs room for kMaxPath entries.
int vlUiCentralMenu::SortLines(const vlUiCentralMenuLayout& layout, int first, int last, int* order) const
{
    int count = 0;
    for (int s = 3; s >= 0; --s)
        for (int k = std::max(first, 0); k <= last && k < layout.lineCount; ++k)
            if (std::min(std::max(layout.lines[k].sizeClass, 0), 3) == s)
                order[count++] = k;
    return count;
}

void vlUiCentralMenu::DrawArrow(gfxTexture* texture, float x, float y, float scale, const float rgba[4]) const
{
    if (!texture)
        return;
    const float w = texture->width, h = texture->height;
    gfxSetTexture(texture);
    auto pixel = [](float v) { return static_cast<float>(vlUiPixel(v)); };
    // Both corners are put on whole pixels separately, after scaling.
    gfxDrawRect2D(pixel(x), pixel(y), pixel(x + w * scale), pixel(y + h * scale),
                  0.0f, h, w, 0.0f, PackColorARGB(rgba), 0.0f);
}

// Draws a layout directly from its rgba fields, which RefreshColors or LerpLayout must have
// filled. factor scales alpha on a local copy, so the layout stays as it was. Without a font the
// lines are skipped but the arrows still appear.
void vlUiCentralMenu::DrawLayout(const vlUiCentralMenuLayout& layout, int first, int last, float factor,
                                 std::uint32_t flags)
{
    int order[vlUiFlowControl::kMaxPath];
    const int count = SortLines(layout, first, last, order);
    for (int n = 0; n < count && m_font; ++n) {
        const vlUiCentralMenuLine& line = layout.lines[order[n]];
        float rgba[4];
        if (flags & kDrawShadows) {
            // Each draw has parameters of its own: a draw moves their cursor on to the next line,
            // which would put the text a line below its shadow.
            txtDrawParams shadow;
            std::copy_n(line.shadowRgba, 4, rgba);
            rgba[3] *= factor;
            shadow.colour = PackColorARGB(rgba);
            m_font->Draw(line.shadowX + PosX, line.shadowY + PosY, line.Text(), line.scaleX, line.scaleY, &shadow, false, nullptr);
        }
        txtDrawParams params;
        std::copy_n(line.rgba, 4, rgba);
        rgba[3] *= factor;
        params.colour = PackColorARGB(rgba);
        m_font->Draw(line.x + PosX, line.y + PosY, line.Text(), line.scaleX, line.scaleY, &params, false, nullptr);
    }
    const float scale = 0.85f * FontScaling[0];
    for (int a = 0; a < 4; ++a) {
        // Shifting kDrawUp by 0 to 3 gives 2, 4, 8 and 16, which match the arrows up, down, left
        // and right. The two enums must keep the same order.
        if (!(flags & (kDrawUp << a)))
            continue;
        const vlUiCentralMenuArrow& arrow = layout.arrows[a];
        float rgba[4];
        std::copy_n(arrow.rgba, 4, rgba);
        rgba[3] *= factor;
        DrawArrow(m_arrowRecords[a].texture, arrow.x + PosX, arrow.y + PosY, scale, rgba);
    }
}

// Draws the first frames entries of m_frames, of which 0 is the text, 1 the shadow and 2 upwards
// the blur copies, older ones higher; counting down puts the text on top. Text and scale come from
// layout, position and colour from the records, so lines do not change size during a slide.
void vlUiCentralMenu::DrawFrames(const vlUiCentralMenuLayout& layout, int first, int last, std::uint32_t arrowFlags,
                                 int frames)
{
    int order[vlUiFlowControl::kMaxPath];
    const int count = SortLines(layout, first, last, order);
    for (int n = 0; n < count && m_font; ++n) {
        const int                  k = order[n];
        const vlUiCentralMenuLine& line = layout.lines[k];
        // The glyphs are laid out once at the origin and then reused at each frame's position. The
        // list is emptied first so that it holds this line alone.
        m_glyphs.Free();
        m_font->Draw(0.0f, 0.0f, line.Text(), line.scaleX, line.scaleY, nullptr, false, &m_glyphs);
        for (int f = frames - 1; f >= 0; --f) {
            const float* record = m_frames[f].records[k];
            m_glyphs.Draw(record[0] + PosX, record[1] + PosY, PackColorARGB(record + 2));
        }
    }
    m_glyphs.Free();
    const float scale = 0.85f * FontScaling[0];
    for (int f = frames - 1; f >= 0; --f)
        for (int a = 0; a < 4; ++a)
            if (arrowFlags & (kDrawUp << a)) {
                const float* record = m_frames[f].records[vlUiCentralMenuFrame::kArrowRecord + a];
                DrawArrow(m_arrowRecords[a].texture, record[0] + PosX, record[1] + PosY, scale, record + 2);
            }
}

// Fills m_frames and draws them. from and to give the motion, while drawn supplies text, scale and
// cursor, so from needs at least as many lines as drawn. Lines before firstLine are computed but
// not drawn.
void vlUiCentralMenu::DrawSlide(const vlUiCentralMenuLayout& from, const vlUiCentralMenuLayout& to, float start,
                                float length, float delay, int firstDelayed, int copies, float offset, float fadeOff,
                                const vlUiCentralMenuLayout& drawn, int firstLine, std::uint32_t arrowFlags, float now)
{
    // Text and shadow take two more frames, so 20 copies fill the kMaxFrames entries exactly.
    copies = std::clamp(copies, 0, kMaxBlurCopies);
    float alpha = 1.0f;
    for (int i = 1; i <= copies; ++i) {
        // The fade compounds: 0.7 gives 0.7, 0.49 and 0.343 for three copies.
        alpha *= fadeOff;
        // offset is in milliseconds and the clock in seconds. Copy i shows the slide i offsets
        // ago, but not earlier than its start.
        const float t = std::max(start, now - static_cast<float>(i) * offset * 0.001f);
        SlideFrame(from, to, m_frames[i + 1], start, length, t, delay, firstDelayed, alpha);
    }
    SlideFrame(from, to, m_frames[0], start, length, now, delay, firstDelayed, 1.0f);
    // Reads frame 0, so it has to follow the SlideFrame call above.
    ShadowFrame(m_frames[0], m_frames[1], drawn.lineCount, drawn.cursor);
    DrawFrames(drawn, firstLine, drawn.lineCount - 1, arrowFlags, copies + 2);
}

// Picks the drawing for the running animation. A finished one is ended here and control falls
// through to the idle drawing, so the menu does not miss a pass. The group's own rendering runs
// even when the menu is disabled.
void vlUiCentralMenu::DoRendering()
{
    uiGroup::DoRendering();
    if (!IsEnabled())
        return;
    m_delayWarned = false;
    const float now = uiNow(), start = m_animStart;
    vlUiCentralMenuLayout& current = m_layouts[kCurrent];
    switch (m_animType) {
    case kCentralMenuCursorMove: {
        const float length = GetAnimLength();
        // Testing for the end first keeps the fraction passed to LerpLayout below 1.
        if (start + length <= now) {
            EndAnimation();
            break;
        }
        vlUiCentralMenuLayout& result = m_layouts[kResult];
        LerpLayout(m_layouts[kPrevious], m_layouts[kTarget], (now - start) / length, result);
        DrawLayout(result, 0, result.lineCount - 1, 1.0f, kDrawShadows | kDrawUp | kDrawDown | kDrawLeft | kDrawRight);
        return;
    }
    case kCentralMenuChoice:
    case kCentralMenuChoiceOntoDisabled:
    case kCentralMenuChoiceFromDisabled: {
        const float length = CursorLeftRightAnimLength;
        if (now >= start + length) {
            EndAnimation();
            break;
        }
        int width = 640, height = 480;
        gfxText().GetScreenSize(&width, &height);
        // The new lines set off once a share of the time equal to PosX / width has passed, and
        // finish with the old ones. At PosX 320 of 640 and length 0.3 they start at 0.15 and run
        // for 0.15.
        const float share = width > 0 ? PosX / static_cast<float>(width) : 0.0f;
        const float inStart = start + length * share, inLength = (1.0f - share) * length;
        // The up arrow slides only when the cursor is on the first line. Otherwise it belongs to
        // the resting lines, which are drawn with it below; setting it here too would draw it
        // twice.
        const std::uint32_t arrows = current.cursor == 0 ? kDrawUp | kDrawDown | kDrawLeft | kDrawRight
                                                         : kDrawDown | kDrawLeft | kDrawRight;
        if (m_animType != kCentralMenuChoiceFromDisabled) {
            const vlUiCentralMenuLayout& previous = m_layouts[kPrevious];
            DrawSlide(previous, m_layouts[kTarget], start, length, PerLineDelayForSLideEffect, m_layouts[kTarget].cursor,
                      MotionBlurIterations, MotionBlurTimeOffset, MotionBlurFadeOff, previous, previous.cursor, arrows, now);
        }
        // The time test also covers a share of 1 or more: inStart is then at or past the end of
        // the animation, so SlideFrame is not called with a length of zero or less.
        if (m_animType != kCentralMenuChoiceOntoDisabled && now > inStart)
            DrawSlide(m_layouts[kIncoming], current, inStart, inLength, PerLineDelayForSLideEffect, current.cursor,
                      MotionBlurIterations, MotionBlurTimeOffset, MotionBlurFadeOff, current, current.cursor, arrows, now);
        // Lines above the cursor stay in place during a change of choice, so they are drawn from
        // the current layout after a colour refresh.
        if (current.cursor > 0) {
            RefreshColors(current, now);
            DrawLayout(current, 0, current.cursor - 1, 1.0f, kDrawShadows | kDrawUp);
        }
        return;
    }
    case kCentralMenuEntryFromRight:
    case kCentralMenuEntryFromLeft:
    case kCentralMenuExitToLeft:
    case kCentralMenuExitToRight: {
        const float length = GetAnimLength();
        if (now >= start + length) {
            EndAnimation();
            break;
        }
        const bool  entry = m_animType <= kCentralMenuEntryFromLeft;
        // Indexed by animation type from kCentralMenuEntryFromRight, so the order must follow the
        // enum. Left and right name the direction of travel: entry from the right uses the left
        // delay.
        const float delays[4] = {InitalSlidePerLineDelayLeft, InitalSlidePerLineDelayRight, ExitSlidePerLineDelayLeft,
                                 ExitSlidePerLineDelayRight};
        DrawSlide(m_layouts[kPrevious], current, start, length, delays[m_animType - kCentralMenuEntryFromRight], 0,
                  entry ? InitalSlideMotionBlurIterations : ExitSlideMotionBlurIterations,
                  entry ? InitalSlideMotionBlurTimeOffset : ExitSlideMotionBlurTimeOffset,
                  entry ? InitalSlideMotionBlurFadeOff : ExitSlideMotionBlurFadeOff, current, 0,
                  kDrawUp | kDrawDown | kDrawLeft | kDrawRight, now);
        return;
    }
    case kCentralMenuNone:
        break;
    default:
        coreFatalf("vlUiCentralMenu::DoRendering(): unhandled anim type: %d", m_animType);
        return;
    }
    // If EndAnimation leaves an animation type set, the idle menu is not drawn in this pass.
    if (m_animType != kCentralMenuNone)
        return;
    RefreshColors(current, now);
    DrawLayout(current, 0, current.lineCount - 1, 1.0f, kDrawShadows | kDrawUp | kDrawDown | kDrawLeft | kDrawRight);
}

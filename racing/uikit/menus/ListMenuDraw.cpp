// The list menu's frame: the pulse, the scroll glide, the slides, the cross fade and the rows.

#include "racing/uikit/menus/ListMenu.h"

#include <algorithm>
#include <cmath>

#include "racing/uikit/Ease.h"
#include "racing/uikit/Group.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kHoverBoost = 1.35f;
// Text-draw alignment flags by AlignmentH 0 (centred), 1 (left), 2 (right).
constexpr std::uint32_t kAlignFlags[3] = {0x1, 0x2, 0x4};

// Channels are clamped to 0..1 and rounded to the nearest byte, with alpha on top, then red, green
// and blue: {0, 0.6, 0.6, 1} gives 0xFF009999.
std::uint32_t Pack(const float colour[4])
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(colour[3]) << 24 | byte(colour[0]) << 16 | byte(colour[1]) << 8 | byte(colour[2]);
}

// Null or empty strings never count as the same, not even two empty ones. The loop stops at the
// first difference or at the end of a, so the last comparison holds only when both end together.
bool SameText(const std::uint16_t* a, const std::uint16_t* b)
{
    if (!a || !b || !*a || !*b)
        return false;
    for (; *a && *a == *b; ++a, ++b) {}
    return *a == *b;
}
}  // namespace

float vlUiListMenu::StepProgress() const
{
    // With no scroll running, or a step of zero length, the step counts as finished; this also
    // keeps the division below away from zero.
    if ((m_animation != kScrollUp && m_animation != kScrollDown) || m_animLength <= 0.0f)
        return 1.0f;
    return std::clamp((uiNow() - m_animStart) / m_animLength, 0.0f, 1.0f);
}

void vlUiListMenu::RowColor(float out[4], int buffer, int row, float progress, float pulse) const
{
    const Buffer& b = m_buffers[buffer];
    float         weight = 0.0f;
    if (b.current.valid && b.current.row == row)
        weight = progress * pulse;
    else if (b.previous.valid && b.previous.row == row)
        weight = 1.0f - progress;
    for (int c = 0; c < 4; ++c)
        out[c] = m_colours[0][c] + (m_colours[1][c] - m_colours[0][c]) * weight;
}

void vlUiListMenu::DoRendering()
{
    // Being disabled also stops the animation bookkeeping, whereas a hidden menu still runs it and
    // skips only the drawing.
    if (!IsEnabled())
        return;
    const float now = uiNow();
    const float pulse = CursorMinPulseValue + (1.0f - CursorMinPulseValue) * std::fabs(std::sin(now * CursorPulseSpeed));
    float       progress = 1.0f;
    if (m_animation == kScrollUp || m_animation == kScrollDown) {
        progress = StepProgress();
        bool down = m_animation == kScrollDown;
        if (progress >= 1.0f) {
            const bool again = down ? m_requestDown : m_requestUp;
            // The finished step is closed before a held request chains another. Progress and
            // direction are then read again, because the new step has its own start time.
            m_animation = kNone;
            if (again) {
                ++m_chained;
                StartScrollStep();
                progress = StepProgress();
                if (m_bufferedLines != 0)
                    m_bufferedLines += m_bufferedLines > 0 ? -1 : 1;
                down = m_animation == kScrollDown;
            }
        }
        // The offset shrinks to zero over the step: with RowHeight 20 and progress 0.25 it is 15
        // going down and -15 going up. The finishing frame must pass here too, since later frames
        // skip this block and would keep the last offset. All buffers get the same value, so old
        // and new rows glide together during a cross fade.
        const float sign = down ? 1.0f : -1.0f;
        for (Buffer& buffer : m_buffers)
            buffer.scroll = static_cast<float>(RowHeight) * (1.0f - progress) * sign;
    }
    const bool hasRows = m_buffers[m_shown].count > 0;
    int        x = GetX();
    if (m_animation == kSlideIn) {
        const float t = now - m_animStart;
        if (t < SlideInInitialPauseLength) {
            x = SlideInOffScreenPos;
        } else if (t > SlideInAnimLength) {
            m_animation = kNone;
        } else {
            if (!m_flyInPlayed && hasRows) {
                m_flyInPlayed = true;
                vlUiReplay(m_flyIn);
            }
            // SlideInAnimLength includes the pause, so the defaults 1.3 and 0.5 leave 0.8 for the
            // movement, and t = 0.9 gives g = 0.5.
            const float span = SlideInAnimLength - SlideInInitialPauseLength;
            const float g = span > 0.0f ? (t - SlideInInitialPauseLength) / span : 1.0f;
            x = SlideInOffScreenPos + static_cast<int>(SinEase(g) * static_cast<float>(GetX() - SlideInOffScreenPos));
        }
    } else if (m_animation == kSlideOut) {
        const float t = now - m_animStart;
        if (t > SlideOutAnimLength) {
            // x is still the resting position here, so the menu must be hidden before the
            // visibility test below, or its rows would jump back for one frame.
            SetVisible(false);
            m_animation = kNone;
        } else {
            if (!m_offScreenPlayed && hasRows) {
                m_offScreenPlayed = true;
                vlUiReplay(m_offScreen);
            }
            const float h = SlideOutAnimLength > 0.0f ? std::clamp(t / SlideOutAnimLength, 0.0f, 1.0f) : 1.0f;
            // The slide starts slowly and gathers speed: at h = 0.5 about 0.29 of the way is
            // covered, so from 100 towards -700 x is -134.
            x = GetX() + static_cast<int>((1.0f - std::cos(h * kPi / 2.0f)) * static_cast<float>(SlideOutOffScreenPos - GetX()));
        }
    }
    float fade = 1.0f;
    if (m_crossFading) {
        fade = CrossFadeAnimLength > 0.0f ? std::clamp((now - m_crossFadeStart) / CrossFadeAnimLength, 0.0f, 1.0f) : 1.0f;
        if (fade >= 1.0f)
            m_crossFading = false;
    }
    if (IsVisible())
        DrawRows(x, fade, progress, pulse);
}

void vlUiListMenu::DrawRows(int x, float fade, float progress, float pulse)
{
    int screenWidth = 640, screenHeight = 480;
    gfxText().GetScreenSize(&screenWidth, &screenHeight);
    // The top is clamped first so that the height's upper limit cannot be negative, which
    // std::clamp requires. On a 480 high screen, a box of 250 at y 300 is cut to 180.
    const int clipTop = std::clamp(GetY(), 0, screenHeight);
    gfxSetScissor(0, clipTop, screenWidth, std::clamp(BoundingBoxHeight, 0, screenHeight - clipTop));

    const Buffer& shown = m_buffers[m_shown];
    const Buffer& old = m_buffers[m_old];
    const Range   range = VisibleRange(shown);
    const Range   oldRange = m_crossFade ? VisibleRange(old) : Range{0, -1, 0};
    const bool    crossing = m_crossFade && m_old != m_shown;
    for (int row = range.first; row <= range.last; ++row) {
        const int  y = range.y + (row - range.first) * RowHeight;
        // Old and new rows are paired by their place in the visible range, not by index: if the
        // ranges start at 2 and 5, new row 6 fades against old row 3.
        const int  oldRow = oldRange.first + (row - range.first);
        const bool hasOld = crossing && oldRow <= oldRange.last && oldRow < old.count;
        float      colour[4], oldColour[4];
        RowColor(colour, m_shown, row, progress, pulse);
        if (hasOld)
            RowColor(oldColour, m_old, oldRow, progress, pulse);
        if (row == m_hovered)
            for (int c = 0; c < 3; ++c)
                colour[c] = std::min(colour[c] * kHoverBoost, 1.0f);
        int columnX = x;
        for (int i = 0; i < m_columnCount; ++i) {
            const Column& column = m_columns[static_cast<std::size_t>(i)];
            const int     align = std::clamp(column.AlignmentH, 0, 2);
            if (column.text) {
                const std::uint16_t* text = CellText(m_shown, row, i);
                const std::uint16_t* oldText = hasOld ? CellText(m_old, oldRow, i) : nullptr;
                auto draw = [&](const std::uint16_t* cell, const float* rgba, float alpha) {
                    if (!m_font || !cell || !*cell)
                        return;
                    float tinted[4] = {rgba[0], rgba[1], rgba[2], rgba[3] * alpha};
                    txtDrawParams params;
                    params.flags = (params.flags & ~0x7u) | kAlignFlags[align] | (m_wrap ? 0x8u : 0u);
                    params.clipRight = column.Width - 1;
                    params.colour = Pack(tinted);
                    m_font->Draw(static_cast<float>(columnX), static_cast<float>(y + column.OffsetY), cell, TextZoom,
                                 TextZoom, &params, false, nullptr);
                };
                // An unchanged cell is drawn once at full strength. Two layers at half alpha would
                // cover only 0.75 of the background under ordinary blending, so the cell would dim
                // in the middle of the fade.
                if (SameText(text, oldText) || !crossing) {
                    draw(text, colour, 1.0f);
                } else {
                    draw(text, colour, fade);
                    if (hasOld)
                        draw(oldText, oldColour, 1.0f - fade);
                }
            } else {
                gfxTexture* image = shown.images[static_cast<std::size_t>(row * m_columnCount + i)];
                gfxTexture* oldImage = hasOld ? old.images[static_cast<std::size_t>(oldRow * m_columnCount + i)] : nullptr;
                auto draw = [&](gfxTexture* texture, const float* rgba, float alpha) {
                    if (!texture)
                        return;
                    const float w = static_cast<float>(texture->width) * column.ImageScale;
                    const float h = static_cast<float>(texture->height) * column.ImageScale;
                    float       left = static_cast<float>(columnX);
                    // For an image 32 wide in a column of 75, centring adds 21.5 and right
                    // alignment adds 42, leaving one pixel free.
                    if (align == 0)
                        left += (static_cast<float>(column.Width) - w) / 2.0f;
                    else if (align == 2)
                        left += static_cast<float>(column.Width) - w - 1.0f;
                    float tinted[4] = {rgba[0], rgba[1], rgba[2], rgba[3] * alpha};
                    const float top = static_cast<float>(y + column.OffsetY);
                    gfxSetTexture(texture);
                    gfxDrawRect2D(left, top, left + w, top + h, 0.0f, static_cast<float>(texture->height),
                                  static_cast<float>(texture->width), 0.0f, Pack(tinted), 0.0f);
                };
                if (image == oldImage || !crossing) {
                    draw(image, colour, 1.0f);
                } else {
                    draw(image, colour, fade);
                    // Without an old row, oldColour is unset, but oldImage is then null and the
                    // lambda returns before reading the colour.
                    draw(oldImage, oldColour, 1.0f - fade);
                }
            }
            columnX += column.Width;
        }
    }
    // Opens the scissor to the whole screen again, so that whatever draws next is not cut to this
    // box.
    gfxSetScissor(0, 0, screenWidth, screenHeight);
}

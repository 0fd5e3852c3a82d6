// The icon menu's frame: each animation interpolates between its keyframe strips; idle draws the
// idle strip. Slots are drawn in ascending depth, so the backdrop covers and the cursor lies under.

#include "racing/uikit/menus/IconMenu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "racing/uikit/Ease.h"
#include "racing/uikit/Group.h"
#include "racing/uikit/Pixel.h"
#include "racing/vleffects/PackColor.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
// 0 for t <= 0, 1 for t >= 1, else 1 - cos(pi t / 2): a start from rest.
float EaseIn(float t)
{
    // The negated test also sends a NaN to 0. At t = 0.5 the result is 1 - cos(pi / 4), about
    // 0.29, so less than a third of the way is covered by half time.
    if (!(t > 0.0f))
        return 0.0f;
    return t >= 1.0f ? 1.0f : 1.0f - std::cos(std::numbers::pi_v<float> * t / 2.0f);
}
}  // namespace

void vlUiIconMenu::DrawIcon(gfxTexture* texture, float x, float y, const float colour[4], float scaleX, float scaleY) const
{
    const float w = texture->width, h = texture->height;
    // The half sizes become whole numbers and are laid off on both sides of the centre, so an icon
    // grows and shrinks about x, y and its drawn width and height are even.
    const int   hw = vlUiPixel(w * IconScale * scaleX / 2.0f), hh = vlUiPixel(h * IconScale * scaleY / 2.0f);
    gfxSetTexture(texture);
    gfxDrawRect2D(x - static_cast<float>(hw), y - static_cast<float>(hh), x + static_cast<float>(hw), y + static_cast<float>(hh), 0.0f, h, w, 0.0f, PackColorARGB(colour), 0.0f);
}

void vlUiIconMenu::DrawStrip(const Strip& strip) const
{
    // Insertion by depth: a strip holds at most 12 slots.
    int order[kSlots];
    // The strip is const, so an index array is sorted instead. The strict comparison keeps equal
    // depths in slot order, and a later slot covers an earlier one: depths 2, 0, 2 give the order
    // 1, 0, 2.
    for (int i = 0; i < strip.used; ++i) {
        int j = i;
        for (; j > 0 && strip.slots[order[j - 1]].depth > strip.slots[i].depth; --j)
            order[j] = order[j - 1];
        order[j] = i;
    }
    for (int n = 0; n < strip.used; ++n) {
        const Slot& slot = strip.slots[order[n]];
        if (!slot.texture)
            continue;
        // The highlight works on a copy, so it does not build up from frame to frame. Alpha is
        // left alone: 0.2, 0, 0.5, 1 is drawn as 0.4, 0, 1, 1.
        float colour[4];
        std::copy_n(slot.colour, 4, colour);
        if (slot.highlighted)
            for (int c = 0; c < 3; ++c)
                colour[c] = std::min(colour[c] * 2.0f, 1.0f);
        DrawIcon(slot.texture, static_cast<float>(GetX()) + static_cast<float>(slot.x), static_cast<float>(GetY()) + static_cast<float>(slot.y),
                 colour, slot.scaleX, slot.scaleY);
    }
}

void vlUiIconMenu::DoRendering()
{
    if (!IsEnabled())
        return;
    const float e = uiNow() - m_start;
    Strip&      drawn = m_strips[kDrawn];
    auto        draw = [&](int from, int to, float t) {
        LerpStrips(m_strips[from], m_strips[to], drawn, t);
        DrawStrip(drawn);
    };
    // Only the state changes here. The idle branch after the switch then draws the resting strip
    // in the same frame, so the end of an animation leaves no blank frame. m_lastType has to be
    // taken before the state is overwritten.
    auto finish = [&] {
        m_lastType = m_state;
        m_state = kIdle;
    };
    switch (m_state) {
    case kSideways:
        // Testing the end first means a length of 0 finishes at once and is not used as a divisor.
        if (e >= m_sidewaysLength)
            finish();
        else
            draw(kStart, kSecond, e / m_sidewaysLength);
        break;
    case kLevelChange: {
        const float half = UpDownAnimLength / 2.0f;
        if (e < half)
            draw(kStart, kSecond, CosineEaseInOut(e / half));
        else if (e < UpDownAnimLength)
            draw(kThird, kIdleStrip, CosineEaseInOut(std::max(0.0f, (e - half) / half)));
        else
            finish();
        break;
    }
    case kSlideIn: {
        const float pause = SlideInInitialPauseLength, slide = SlideInSlidePartLength;
        if (e < pause)
            break;
        if (e < pause + slide) {
            if (!m_flyInPlayed)
                vlUiReplay(m_flyIn);
            m_flyInPlayed = true;
            draw(kStart, kSecond, SinEase((e - pause) / slide));
        } else if (e < SlideInAnimLength) {
            // The last leg gets what the pause and the slide leave of the total, by default 1.4 -
            // 0.6 - 0.6 = 0.2 seconds. The branch is reached only while that remainder is
            // positive.
            draw(kSecond, kIdleStrip, (e - pause - slide) / (SlideInAnimLength - pause - slide));
        } else {
            finish();
        }
        break;
    }
    case kSlideOut: {
        const float shrink = SlideOutShrinkPartLength, corner = SlideOutToSecondCornerPartLength;
        if (e < shrink) {
            // This branch runs on every frame of the shrink, so the flag limits the sound to one
            // start.
            if (!m_offScreenPlayed)
                vlUiReplay(m_offScreen);
            m_offScreenPlayed = true;
            draw(kStart, kSecond, EaseIn(e / shrink));
        } else if (e < shrink + corner) {
            draw(kSecond, kThird, (e - shrink) / corner);
        } else if (e < SlideOutAnimLength) {
            draw(kThird, kIdleStrip, (e - shrink - corner) / (SlideOutAnimLength - shrink - corner));
        } else {
            finish();
        }
        break;
    }
    default: break;
    }
    if (m_state == kIdle) {
        ApplyBaseColours(m_strips[kIdleStrip]);
        DrawStrip(m_strips[kIdleStrip]);
    }
    m_overshoot = 0.0f;
}

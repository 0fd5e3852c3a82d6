/*
 * Draws a heading with a shadow and moves it between its resting place and an off-screen position.
 * The start functions only record a slide type and a start time; DoRendering works out the
 * position from the clock on each frame, draws the trail, shadow and text, and then lets
 * EndSlideWhenOver clear the slide. A slide therefore ends only through DoRendering, and until it
 * does, StartSlide ignores new requests. The text comes from SetText's copy if there is one, else
 * from the string table on each frame.
 */
#include "racing/uikit/widgets/Heading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "racing/uikit/Ease.h"
#include "racing/vlgame/game/Game.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Clock.h"

vlUiHeading::vlUiHeading(const char* name, const char* textKey, int priority, uiMaster* parent)
    : uiVisual(name, 30, 85, parent), m_font(txtGetFontTex("navigator_largest", false)), m_textKey(textKey)
{
    SetTuneInMaster(true);
    AttachToParent(priority);
    if (m_font)
        m_font->SetBilinear(true);
}

vlUiHeading::~vlUiHeading()
{
    if (m_font)
        txtFreeFontTex(m_font);
}

bool vlUiHeading::IsA(const char* name) const
{
    // The final comparison lets a derived class that overrides GetClassName answer to its own name
    // as well.
    return std::strcmp(name, "vlUiHeading") == 0 || std::strcmp(name, "uiVisual") == 0 ||
           std::strcmp(name, GetClassName()) == 0;
}

void vlUiHeading::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    // Registers the members by address under exactly these strings, so the spelling of a string is
    // part of the tune data's format, "InitalSlideFromLeft" included.
    auto field = [&](int type, const char* member, void* address) { AddTuneField(parser, type, member, address); };
    field(parVector4, "TextColor", TextColor);
    field(parVector4, "ShadowColor", ShadowColor);
    field(parInt, "mMotionBlurIterations", &mMotionBlurIterations);
    field(parFloat, "mMotionBlurTimeOffset", &mMotionBlurTimeOffset);
    field(parFloat, "mMotionBlurFadeOff", &mMotionBlurFadeOff);
    field(parFloat, "InitialLeftSlideAnimLength", &InitialLeftSlideAnimLength);
    field(parFloat, "InitialRightSlideAnimLength", &InitialRightSlideAnimLength);
    field(parBool, "InitalSlideFromLeft", &InitalSlideFromLeft);
    field(parFloat, "ExitLeftSlideAnimLength", &ExitLeftSlideAnimLength);
    field(parFloat, "ExitRightSlideAnimLength", &ExitRightSlideAnimLength);
    field(parBool, "ExitSlideToLeft", &ExitSlideToLeft);
    field(parFloat, "FontScalingXY", &FontScalingXY);
    field(parFloat, "ShadowXOffset", &ShadowXOffset);
    field(parFloat, "ShadowYOffset", &ShadowYOffset);
}

float vlUiHeading::Duration(int type) const
{
    // The pairing is by slide type: in from the right uses InitialLeftSlideAnimLength (1.0 s by
    // default), out to the left ExitRightSlideAnimLength (also 1.0 s). A new type needs a case
    // here, or its length is 0 and it ends at once.
    switch (type) {
    case kHeadingSlideInFromRight: return InitialLeftSlideAnimLength;
    case kHeadingSlideInFromLeft: return InitialRightSlideAnimLength;
    case kHeadingSlideOutToRight: return ExitLeftSlideAnimLength;
    case kHeadingSlideOutToLeft: return ExitRightSlideAnimLength;
    default: return 0.0f;
    }
}

void vlUiHeading::StartSlide(int type, bool complete)
{
    if (IsSliding())
        return;
    m_slideStart = uiNow();
    m_slideType = type;
    // Moving the start back by the full duration puts the next drawn frame at the end position,
    // and the usual ending code still runs.
    if (complete)
        m_slideStart -= Duration(type);
    // Needed for exit slides too: a hidden heading draws nothing, so it could not be seen leaving.
    SetVisible(true);
}

void vlUiHeading::StartInitialSlide(bool complete)
{
    StartSlide(InitalSlideFromLeft ? kHeadingSlideInFromLeft : kHeadingSlideInFromRight, complete);
}

void vlUiHeading::StartExitSlide(bool complete)
{
    StartSlide(ExitSlideToLeft ? kHeadingSlideOutToLeft : kHeadingSlideOutToRight, complete);
}

void vlUiHeading::SetTextColor(float red, float green, float blue, float alpha)
{
    TextColor[0] = red;
    TextColor[1] = green;
    TextColor[2] = blue;
    TextColor[3] = alpha;
}

void vlUiHeading::SetShadowColor(float red, float green, float blue, float alpha)
{
    ShadowColor[0] = red;
    ShadowColor[1] = green;
    ShadowColor[2] = blue;
    ShadowColor[3] = alpha;
}

void vlUiHeading::SetText(const std::uint16_t* text)
{
    // Kept apart from the length because an empty text and a null one differ: "" shows nothing,
    // null returns to the text key.
    m_hasText = text != nullptr;
    int length = 0;
    // At most 259 characters are copied, which leaves index 259, the last of the 260 elements, for
    // the terminator.
    for (; text && length < kMaxText && text[length]; ++length)
        m_text[length] = text[length];
    m_text[length] = 0;
}

void vlUiHeading::DrawText(const std::uint16_t* text, float x, float y, std::uint32_t colour)
{
    // Needs a loaded font; DoRendering finds no text without one and returns before any call to
    // this.
    txtDrawParams params;
    params.scaleX = FontScalingXY;
    params.scaleY = FontScalingXY;
    params.colour = colour;
    m_font->Draw(x, y, text, FontScalingXY, FontScalingXY, &params, false, nullptr);
}

void vlUiHeading::EndSlideWhenOver()
{
    if (!IsSliding())
        return;
    const float duration = Duration(m_slideType);
    // The negated test also catches a duration that is negative or not a number. The comparison is
    // strict: a slide of 0.8 s begun at 10.0 still runs at 10.8 and ends on the first frame after
    // it.
    if (!(duration > 0.0f) || m_slideStart + duration < uiNow()) {
        if (m_slideType == kHeadingSlideOutToRight || m_slideType == kHeadingSlideOutToLeft)
            SetVisible(false);
        m_slideType = kHeadingSlideNone;
    }
}

void vlUiHeading::DoRendering()
{
    // A heading with nothing to show still ends its slide on time, so its owner does not wait
    // for it forever.
    const std::uint16_t* text = nullptr;
    if (IsEnabled() && IsVisible() && m_font) {
        if (m_hasText) {
            text = m_text;
        } else if (m_textKey) {
            const txtStringEntry* entry = STRINGTABLE.Get(m_textKey);
            text = entry ? entry->text : nullptr;
        }
    }
    if (!text || !text[0]) {
        EndSlideWhenOver();
        return;
    }
    const float          y = static_cast<float>(m_y);
    const std::uint32_t  shadow = PackColorARGB(ShadowColor[0], ShadowColor[1], ShadowColor[2], ShadowColor[3]);
    const std::uint32_t  colour = PackColorARGB(TextColor[0], TextColor[1], TextColor[2], TextColor[3]);
    if (!IsSliding()) {
        // The shadow goes first so that the text covers it.
        DrawText(text, static_cast<float>(m_x) + ShadowXOffset, y + ShadowYOffset, shadow);
        DrawText(text, static_cast<float>(m_x), y, colour);
        return;
    }
    const float position = static_cast<float>(m_x);
    // Both ends begin at the resting place and the switch replaces one: a slide in ends there, a
    // slide out starts there.
    float       from = position, to = position;
    switch (m_slideType) {
    case kHeadingSlideInFromRight: from = m_offscreenRight; break;
    case kHeadingSlideInFromLeft: from = m_offscreenLeft; break;
    case kHeadingSlideOutToRight: to = m_offscreenRight; break;
    case kHeadingSlideOutToLeft: to = m_offscreenLeft; break;
    default: coreFatalf("vlUiHeading::DoRendering(): unhandled anim type: %d", m_slideType); return;
    }
    const float duration = Duration(m_slideType);
    // Read once, so the trail and the main text are placed against the same moment.
    const float now = uiNow();
    // A slide of no length (or a broken one from a tune file) is at its end.
    auto fraction = [&](float t) { return duration > 0.0f ? std::clamp((t - m_slideStart) / duration, 0.0f, 1.0f) : 1.0f; };
    auto at = [&](float f) { return from + CosineEaseInOut(f) * (to - from); };

    // The count comes from tuning, so it is bounded here; a negative one gives no trail.
    const int copies = std::clamp(mMotionBlurIterations, 0, kMaxTrail);
    float     alpha = 1.0f;
    for (int i = 1; i <= copies; ++i) {
        // Alpha starts from 1.0, not from TextColor's alpha: with the default 0.66 the copies get
        // 0.66, 0.44, 0.29 and so on.
        alpha *= mMotionBlurFadeOff;
        // Copy i stands where the text was i offsets ago; at 7 ms the fifth is 35 ms behind. Times
        // before the start are held to it, so early in a slide the copies gather at the starting
        // point.
        const float t = std::max(m_slideStart, now - static_cast<float>(i) * mMotionBlurTimeOffset * 0.001f);
        DrawText(text, at(fraction(t)), y, PackColorARGB(TextColor[0], TextColor[1], TextColor[2], alpha));
    }
    const float x = at(fraction(now));
    DrawText(text, x + ShadowXOffset, y + ShadowYOffset, shadow);
    DrawText(text, x, y, colour);
    // Last, because it may clear the slide type and hide the heading; this frame has then already
    // been drawn at the end position.
    EndSlideWhenOver();
}

/*
 * Keeps an element's position, visibility and blend colour and posts an event when one of them
 * changes. Commands received as events and direct calls end in the same setters, which store the
 * new value before they post, so a handler already reads the new state. The colour setters form a
 * chain from packed ARGB through bytes and floats down to StoreColor. Events that a class does not
 * act on go to its base, ending in uiWidget.
 */
#include "racing/zel/src/ui/Visual.h"

#include <cstring>

#include "racing/vlgame/game/Game.h"
#include "racing/zel/src/parse/Parser.h"

uiVisual::uiVisual(const char* name, int x, int y, uiMaster* parent)
    : uiWidget(name, parent, true, true), m_x(x), m_y(y), m_position(new PositionEventData)
{
    SetTuneInMaster(true);
}

bool uiVisual::IsA(const char* name) const { return std::strcmp(name, "uiVisual") == 0 || uiWidget::IsA(name); }

void uiVisual::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (IsEnabled()) {
        if (id == uiEvent::kSetPosition) {
            if (auto* position = uiPayloadAs<PositionEventData>(payload))
                SetPosition(*position);
            return;
        }
        if (id == uiEvent::kShow || id == uiEvent::kHide) {
            SetVisible(id == uiEvent::kShow);
            return;
        }
    }
    uiWidget::HandleEvent(sender, id, payload);
}

void uiVisual::RegisterTuneFields(datParser& parser)
{
    char name[datParser::kNameSize];
    parser.AddField(parInt, FieldName(name, sizeof name, "PosX"), &m_x);
    parser.AddField(parInt, FieldName(name, sizeof name, "PosY"), &m_y);
}

void uiVisual::SetPosition(PositionEventData& payload)
{
    if (payload.x == m_x && payload.y == m_y)
        return;
    m_x = payload.x;
    m_y = payload.y;
    PostEvent(uiEvent::kPositionChanged, &payload);
}

void uiVisual::SetPositionXY(int x, int y)
{
    // The same payload object is refilled on every call, so a listener that needs the coordinates
    // after its handler returns must copy them.
    m_position->x = x;
    m_position->y = y;
    SetPosition(*m_position);
}

void uiVisual::SetVisible(bool on)
{
    if (on == (m_visible != 0))
        return;
    m_visible = on;
    PostEvent(on ? uiEvent::kShown : uiEvent::kHidden);
}

uiVisualWithBlendColor::uiVisualWithBlendColor(const char* name, int x, int y, uiMaster* parent)
    : uiVisual(name, x, y, parent), m_color(new ColorEventData)
{
}

bool uiVisualWithBlendColor::IsA(const char* name) const
{
    return std::strcmp(name, "uiVisualWithBlendColor") == 0 || uiVisual::IsA(name);
}

void uiVisualWithBlendColor::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (IsEnabled() && id == uiEvent::kSetBlendColor) {
        if (auto* color = uiPayloadAs<ColorEventData>(payload))
            SetBlendColor(*color);
        return;
    }
    uiVisual::HandleEvent(sender, id, payload);
}

void uiVisualWithBlendColor::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parVector4, FieldName(name, sizeof name, "BlendColor"), m_blend);
}

void uiVisualWithBlendColor::StoreColor(float (&stored)[4], ColorEventData& payload, std::uint32_t event, bool post)
{
    const float next[4] = {payload.red, payload.green, payload.blue, payload.alpha};
    // The comparison is by bytes, not by float value: 0.0 and -0.0 count as a change, while a NaN
    // with the same bits does not.
    if (std::memcmp(next, stored, sizeof next) == 0)
        return;
    std::memcpy(stored, next, sizeof next);
    // With post off the colour is still stored, so a later call with the same colour finds no
    // change and posts nothing either.
    if (post)
        PostEvent(event, &payload);
}

void uiVisualWithBlendColor::SetBlendColor(ColorEventData& payload, bool post)
{
    StoreColor(m_blend, payload, uiEvent::kBlendColorChanged, post);
}

void uiVisualWithBlendColor::SetBlendColorRGBA(float red, float green, float blue, float alpha, bool post)
{
    m_color->red = red;
    m_color->green = green;
    m_color->blue = blue;
    m_color->alpha = alpha;
    SetBlendColor(*m_color, post);
}

void uiVisualWithBlendColor::SetBlendColorBytes(int red, int green, int blue, int alpha, bool post)
{
    // Maps 0 to 0.0, 51 to about 0.2 and 255 to 1.0. Nothing is clamped, so 510 gives about 2.0.
    constexpr float k = 1.0f / 255.0f;
    SetBlendColorRGBA(static_cast<float>(red) * k, static_cast<float>(green) * k, static_cast<float>(blue) * k,
                      static_cast<float>(alpha) * k, post);
}

void uiVisualWithBlendColor::SetBlendColorARGB(std::uint32_t argb, bool post)
{
    // For 0x80FF4000 this passes red 255, green 64, blue 0 and alpha 128. Alpha needs no mask
    // because the shift of an unsigned value leaves only the top byte.
    SetBlendColorBytes(static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                       static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24), post);
}

std::uint32_t uiVisualWithBlendColor::GetBlendColorARGB() const
{
    return PackColorARGB(m_blend[0], m_blend[1], m_blend[2], m_blend[3]);
}

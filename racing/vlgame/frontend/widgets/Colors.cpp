/*
 * Blends the front end's colours over time and hands them out by index. SetColorSet and
 * SetMessageMode only record where a fade goes and when it ends; Update turns the clock into
 * current colours and a message level, and GetColor combines the two on request. A change
 * therefore reaches GetColor only after the next Update, even one made without animation. The name
 * table, the multiplier groups and the stored colours share one index order and must be changed
 * together.
 */
#include "racing/vlgame/frontend/widgets/Colors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
// The position is the colour's index, which MultiplierOf and vlFeColors::Index count on. The names
// also become part of the tune field names, so a renamed entry is registered under a different
// field.
constexpr const char* kColorNames[vlFeColors::kColors] = {
    "background", "window_border", "title_upper_left", "title_upper_right", "title_lower_left",
    "title_lower_right", "perimeter", "perimeter_bars", "perimeter_glow", "perimeter_button_texts",
    "smoke", "smoke_background", "central_menu_rest_of_text", "central_menu_cursor",
    "central_menu_next_to_cursor", "central_menu_second_next_to_cursor", "central_menu_shadow",
    "central_menu_arrow", "central_menu_highlighted_arrow", "central_menu_message_mode_multiplier",
    "icon_menu_regular", "icon_menu_cursor", "icon_menu_message_mode_multiplier", "list_menu_regular",
    "list_menu_cursor", "list_menu_message_mode_multiplier", "big_icons_regular", "big_icons_controller",
    "big_icons_message_mode_multiplier", "message_text_regular", "message_text_shadow",
    "message_box_text_regular", "message_box_text_shadow", "vehicle_ambient", "vehicle_light_0",
    "vehicle_light_1", "vehicle_light_2", "vehicle_smoke", "heading_text_regular", "heading_text_shadow",
    "heading_message_mode_multiplier", "keyboard_key", "keyboard_char", "keyboard_selected",
    "keyboard_message_mode_multiplier", "generic_message_mode_multiplier",
};
constexpr const char* kSetNames[vlFeColors::kSets] = {"career", "careerHard", "arcade", "network", "raceEditor", "options"};

// The multiplier colour of each colour's group, -1 for none.
int MultiplierOf(int index)
{
    struct Group {
        int first, last, multiplier;
    };
    // Both ends are inclusive, and each multiplier lies inside its own group. Indices 0 to 11 and
    // 29 to 37 belong to no group, so the message box texts (31 and 32) keep their full colour
    // while the menus dim.
    static constexpr Group kGroups[] = {{12, 19, 19}, {20, 22, 22}, {23, 25, 25}, {26, 28, 28},
                                        {38, 40, 40}, {41, 44, 44}, {45, 45, 45}};
    for (const Group& group : kGroups)
        if (index >= group.first && index <= group.last)
            return group.multiplier;
    return -1;
}

float Fraction(float now, float end, float duration)
{
    // The negated test also catches a NaN length, and it keeps a zero out of the division below.
    if (!(duration > 0.0f))
        return 1.0f;
    // With an end of 10.5 and a length of 0.5, a clock at 10.25 gives 0.5; times outside the fade
    // clamp to 0 or 1.
    return std::clamp((now - (end - duration)) / duration, 0.0f, 1.0f);
}
}  // namespace

vlFeColors::vlFeColors(const char* name, int priority) : uiWidget(name, nullptr, true, true)
{
    EnableTune(true);
    AttachToParent(priority);
}

bool vlFeColors::IsA(const char* name) const { return std::strcmp(name, "vlFeColors") == 0 || std::strcmp(name, GetClassName()) == 0; }

const char* vlFeColors::ColorName(int index) { return index >= 0 && index < kColors ? kColorNames[index] : ""; }
const char* vlFeColors::SetName(int set) { return set >= 0 && set < kSets ? kSetNames[set] : ""; }

void vlFeColors::RegisterTuneFields(datParser& parser)
{
    char name[datParser::kNameSize];
    parser.AddField(parFloat, FieldName(name, sizeof name, "ColorTransitionDuration"), &ColorTransitionDuration);
    parser.AddField(parFloat, FieldName(name, sizeof name, "MsgModeTransitionDuration"), &MsgModeTransitionDuration);
    for (int c = 0; c < kColors; ++c)
        for (int s = 0; s < kSets; ++s) {
            // For a table named "Colors" the first field is "Colors.career.Color.background".
            std::snprintf(name, sizeof name, "%s.%s.Color.%s", GetName(), kSetNames[s], kColorNames[c]);
            parser.AddField(parVector4, name, &m_sets[s][c]);
        }
}

void vlFeColors::SetColorSet(int set, bool animated)
{
    // Starting from the colours now shown, not from the old set, keeps a change in the middle of a
    // fade from jumping.
    std::copy(std::begin(m_current), std::end(m_current), std::begin(m_from));
    m_target = std::clamp(set, 0, kSets - 1);
    // Without animation the end is the present moment, so Fraction gives 1 and the next Update
    // lands on the target.
    m_transitionEnd = uiNow() + (animated ? ColorTransitionDuration : 0.0f);
}

void vlFeColors::SetMessageMode(bool on, bool animated)
{
    const int before = m_messageCount;
    // Requests nest: with two questions up, closing one leaves the count at 1 and the colours
    // dimmed. Only the steps from 0 to 1 and from 1 to 0 start a fade, and an off too many stays
    // at 0.
    m_messageCount = on ? m_messageCount + 1 : std::max(m_messageCount - 1, 0);
    const bool starts = on ? before == 0 && m_messageCount == 1 : before == 1 && m_messageCount == 0;
    if (!starts)
        return;
    const float now = uiNow();
    if (animated) {
        // Turning back halfway keeps the level continuous. With a length of 0.5, on at 10.0 ends
        // at 10.5; off at 10.2 has 0.3 remaining and ends at 10.4. Fraction is then 0.6 and the
        // level 1 - 0.6 = 0.4, just what it had reached.
        const float remaining = std::max(m_messageEnd - now, 0.0f);
        m_messageEnd = now + MsgModeTransitionDuration - remaining;
    } else {
        m_messageEnd = now;
    }
}

bool vlFeColors::IsMessageModeChanging() const { return uiNow() < m_messageEnd; }

void vlFeColors::Update()
{
    uiWidget::Update();
    if (!IsEnabled())
        return;
    // Progress comes from the clock, not from counted frames, so a table enabled again after a
    // pause goes straight to where the fade should be by then.
    const float now = uiNow();
    const float t = Fraction(now, m_transitionEnd, ColorTransitionDuration);
    const vlFeColor* to = m_sets[m_target];
    for (int i = 0; i < kColors; ++i) {
        m_current[i].r = (1.0f - t) * m_from[i].r + t * to[i].r;
        m_current[i].g = (1.0f - t) * m_from[i].g + t * to[i].g;
        m_current[i].b = (1.0f - t) * m_from[i].b + t * to[i].b;
        m_current[i].a = (1.0f - t) * m_from[i].a + t * to[i].a;
    }
    if (m_messageCount < 1 && now >= m_messageEnd) {
        m_messageLevel = 0.0f;
    } else {
        const float m = Fraction(now, m_messageEnd, MsgModeTransitionDuration);
        m_messageLevel = m_messageCount >= 1 ? m : 1.0f - m;
    }
}

vlFeColor vlFeColors::GetColor(int index, bool raw) const
{
    if (index < 0 || index >= kColors)
        return {};
    if (raw)
        return m_current[index];
    const int multiplier = MultiplierOf(index);
    const vlFeColor M = multiplier >= 0 ? m_current[multiplier] : vlFeColor{};
    const float m = m_messageLevel;
    // Slides from white to the multiplier as the level rises: a multiplier of 0.4 at level 0.5
    // gives 0.7, which turns a colour of 0.5 into 0.35. A colour without a group has white here
    // and comes out unchanged.
    const vlFeColor dimmed{M.r * m + (1.0f - m), M.g * m + (1.0f - m), M.b * m + (1.0f - m), M.a * m + (1.0f - m)};
    // The multiplier itself is returned as the factor; going on would multiply it by itself.
    if (index == multiplier)
        return dimmed;
    const vlFeColor& c = m_current[index];
    return {dimmed.r * c.r, dimmed.g * c.g, dimmed.b * c.b, dimmed.a * c.a};
}

vlFeColors* vlFeFindColors()
{
    const uiBase* root = uiBase::GetCurrent();
    return root ? root->FindChildAs<vlFeColors>("Colors", "vlFeColors") : nullptr;
}

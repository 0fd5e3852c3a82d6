/*
 * Moves the front end's perimeter between tuned layouts. SetLayout picks a target layout and a
 * timing and turns them into absolute end times; while enabled, Update eases the bars' positions
 * and opacities towards the target, and plays the sound and switches the button texts once per
 * move. m_from and m_to are copies of table entries, so they have to be refreshed when tuning
 * changes the tables. The base class is updated last, after the frame's values have been set.
 */
#include "racing/vlgame/frontend/hub/FePerimeter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "racing/uikit/Ease.h"
#include "racing/uikit/Group.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/Decorations.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
// The position in this table is the layout index given to SetLayout, and the string is part of the
// tune field names. Reordering entries changes which layout a tuned value reaches. The timing and
// button tables below work the same way.
constexpr const char* kLayoutNames[vlFePerimeter::kLayouts] = {
    "TitleScreen", "SavegameSelect", "MainMenu", "ControllerSetup", "WaitForPlayers",
    "HostSelect", "Login", "Credits", "LanguageSelect", "CheatCodes",
};
constexpr const char* kTimingNames[vlFePerimeter::kTimings] = {
    "Title_To_SavegameSel", "SavegameSel_To_Title", "SavegameSel_To_Main", "Main_To_SavegameSel",
    "Main_To_Controller", "Controller_To_Main", "Main_to_WaitForPlayers", "WaitForPlayers_to_Main",
    "Main_to_HostSelect", "HostSelect_to_Main", "HostSelect_To_WaitForPl", "WaitForPl_To_HostSelect",
    "Main_to_Login", "Login_to_Main", "Main_to_Credits", "Credits_to_Main",
    "Main_to_Language", "Language_to_Main", "Main_to_CheatCodes", "CheatCodes_to_Main",
};
constexpr const char* kButtonNames[vlUiPerimeter::kButtons] = {
    "ok_button", "back_button", "car_color", "help_button", "savegame", "chat_keybrd", "team_select", "cheat_1", "cheat_2",
};

// The eased progress of a motion of `length` seconds that ends at `end`; 1 for no length.
float Eased(float now, float end, float length)
{
    // Catches a zero or negative length before the division; written this way it catches NaN too.
    if (!(length > 0.0f))
        return 1.0f;
    // The motion starts at end minus length: with an end at 10 and a length of 2, a now of 9 is
    // halfway, 0.5 before easing. Earlier times clamp to 0, which is how a delay holds the motion
    // back.
    return CosineEaseInOut(std::clamp((now - (end - length)) / length, 0.0f, 1.0f));
}

float Lerp(float from, float to, float e) { return from + (to - from) * e; }

vlFeFlare* FindFlare()
{
    const uiBase* root = uiBase::GetCurrent();
    return root ? root->FindChildAs<vlFeFlare>("Flare", "vlFeFlare") : nullptr;
}
}  // namespace

vlFePerimeter::vlFePerimeter(const char* name, int priority)
    : vlUiPerimeter(name, priority), m_visor(vlUiPauseSound("ui:visor"))
{
    // Both ends are equal, so nothing moves before the first SetLayout.
    m_to = m_from = m_layouts[m_layout];
}

vlFePerimeter::~vlFePerimeter() = default;

const char* vlFePerimeter::LayoutName(int i) { return i >= 0 && i < kLayouts ? kLayoutNames[i] : ""; }
const char* vlFePerimeter::TimingName(int i) { return i >= 0 && i < kTimings ? kTimingNames[i] : ""; }

bool vlFePerimeter::IsA(const char* name) const
{
    return std::strcmp(name, "vlFePerimeter") == 0 || std::strcmp(name, "vlUiPerimeter") == 0 || vlUiPerimeter::IsA(name);
}

void vlFePerimeter::RegisterTuneFields(datParser& parser)
{
    vlUiPerimeter::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    // Builds names such as Layout.MainMenu.TopPosX behind the element's own name. The field is
    // returned so that the caller can set more on it.
    auto add = [&](int type, void* address, const char* format, const char* part, const char* field) {
        std::snprintf(name, sizeof name, format, GetName(), part, field);
        return parser.AddField(type, name, address);
    };
    for (int l = 0; l < kLayouts; ++l) {
        Layout& r = m_layouts[l];
        const char* L = kLayoutNames[l];
        add(parFloat, &r.TopPosX, "%s.Layout.%s.%s", L, "TopPosX");
        add(parFloat, &r.TopPosY, "%s.Layout.%s.%s", L, "TopPosY");
        add(parFloat, &r.BottomPosX, "%s.Layout.%s.%s", L, "BottomPosX");
        add(parFloat, &r.BottomPosY, "%s.Layout.%s.%s", L, "BottomPosY");
        add(parFloat, &r.TopBarAlpha, "%s.Layout.%s.%s", L, "TopBarAlpha");
        add(parFloat, &r.BottomBarAlpha, "%s.Layout.%s.%s", L, "BottomBarAlpha");
        add(parBool, &r.HasFlare, "%s.Layout.%s.%s", L, "HasFlare");
        for (int b = 0; b < kButtons; ++b) {
            char field[48];
            std::snprintf(field, sizeof field, "Text.%s", kButtonNames[b]);
            // A string field also needs its capacity, the size of the Text buffer; TuneSnapshot
            // copies that many bytes.
            add(parString, r.Text[b], "%s.Layout.%s.%s", L, field)->capacity = kTextSize;
        }
    }
    for (int t = 0; t < kTimings; ++t) {
        Timing& r = m_timings[t];
        const char* T = kTimingNames[t];
        add(parFloat, &r.PositionTimingX, "%s.Timing.%s.%s", T, "PositionTimingX");
        add(parFloat, &r.PositionTimingY, "%s.Timing.%s.%s", T, "PositionTimingY");
        add(parFloat, &r.PositionDelay, "%s.Timing.%s.%s", T, "PositionDelay");
        add(parBool, &r.PositionXBeforeY, "%s.Timing.%s.%s", T, "PositionXBeforeY");
        add(parFloat, &r.TopBarAlphaTiming, "%s.Timing.%s.%s", T, "TopBarAlphaTiming");
        add(parFloat, &r.TopBarAlphaDelay, "%s.Timing.%s.%s", T, "TopBarAlphaDelay");
        add(parFloat, &r.BottomBarAlphaTiming, "%s.Timing.%s.%s", T, "BottomBarAlphaTiming");
        add(parFloat, &r.BottomBarAlphaDelay, "%s.Timing.%s.%s", T, "BottomBarAlphaDelay");
        add(parFloat, &r.ButtonPosSwitchDelay, "%s.Timing.%s.%s", T, "ButtonPosSwitchDelay");
    }
    for (int b = 0; b < kButtons; ++b) {
        std::snprintf(name, sizeof name, "%s.Button.%s", GetName(), kButtonNames[b]);
        m_buttonPositions[b].RegisterTuneFields(parser, name);
    }
}

void vlFePerimeter::TuneLoaded()
{
    vlUiPerimeter::TuneLoaded();
    // The tables may have changed, so the copies are taken again. With both ends equal, a move
    // under way lands at once on the current layout.
    m_to = m_from = m_layouts[m_layout];
    PlaceButtons();
}

void vlFePerimeter::BuildContents()
{
    vlUiPerimeter::BuildContents();
    // Positions are applied after the build and again after a tune load, so they hold whichever of
    // the two comes last.
    PlaceButtons();
}

void vlFePerimeter::PlaceButtons()
{
    for (int i = 0; i < kButtons; ++i)
        SetButtonPosition(i, m_buttonPositions[i]);
}

// Starts a move to another layout. The current layout or an index out of range is ignored, leaving
// a running move as it is, whereas a timing out of range is clamped: 25 becomes 19 and -1 becomes
// 0.
void vlFePerimeter::SetLayout(int layout, int timing, bool animated)
{
    if (layout == m_layout || layout < 0 || layout >= kLayouts)
        return;
    const float now = uiNow();
    m_from = m_to;
    m_layout = layout;
    // Only timings 0..19 exist; a move asked for with another index takes the last one.
    m_timing = std::clamp(timing, 0, kTimings - 1);
    m_to = m_layouts[layout];
    // Both marks are cleared so that Update switches the texts and plays the sound once for this
    // move.
    m_buttonsSwitched = false;
    m_soundPlayed = false;
    m_motionForced = !animated;
    const Timing& t = m_timings[m_timing];
    if (animated) {
        m_xEnd = now + t.PositionDelay + t.PositionTimingX;
        m_yEnd = now + t.PositionDelay + t.PositionTimingY;
        // The axis that goes second ends later by the first one's length. With a delay of 0.5, X
        // taking 1, Y taking 2 and X first, X runs from 0.5 to 1.5 and Y from 1.5 to 3.5 seconds
        // after now.
        if (t.PositionXBeforeY)
            m_yEnd += t.PositionTimingX;
        else
            m_xEnd += t.PositionTimingY;
        m_topAlphaEnd = now + t.TopBarAlphaDelay + t.TopBarAlphaTiming;
        m_bottomAlphaEnd = now + t.BottomBarAlphaDelay + t.BottomBarAlphaTiming;
        m_switchEnd = now + t.ButtonPosSwitchDelay;
    } else {
        // End times of now make every eased value 1, so the next enabled Update shows the target
        // layout and switches the button texts.
        m_xEnd = m_yEnd = m_topAlphaEnd = m_bottomAlphaEnd = m_switchEnd = now;
    }
    if (vlFeFlare* flare = FindFlare()) {
        if (m_to.HasFlare)
            flare->Show(!animated);
        else
            flare->Hide(!animated);
    }
}

void vlFePerimeter::SetButtonState(int i, bool shown, bool force)
{
    // After an animated SetLayout the base gets true whatever the caller passed; after a jump it
    // gets the caller's own value.
    vlUiPerimeter::SetButtonState(i, shown, force || !m_motionForced);
}

void vlFePerimeter::SwitchButtons(const Layout& layout)
{
    // Sets texts only: the target is null and the event id 0, so a screen that wants a button to
    // act has to set it again after the switch.
    for (int i = 0; i < kButtons; ++i)
        SetButton(i, layout.Text[i], true, nullptr, 0, &uiWidget::StandardHandler);
}

void vlFePerimeter::Update()
{
    if (IsEnabled()) {
        if (const vlFeColors* colors = vlFeFindColors()) {
            auto set = [&](int index, void (vlUiPerimeter::*setter)(const float*)) {
                const vlFeColor c = colors->GetColor(index, false);
                const float     rgba[4] = {c.r, c.g, c.b, c.a};
                (this->*setter)(rgba);
            };
            set(vlFeColors::kPerimeter, &vlUiPerimeter::SetColor);
            set(vlFeColors::kPerimeterBars, &vlUiPerimeter::SetBarColor);
            set(vlFeColors::kPerimeterGlow, &vlUiPerimeter::SetGlowColor);
            set(vlFeColors::kPerimeterButtonTexts, &vlUiPerimeter::SetButtonTextColor);
        }
        const float   now = uiNow();
        const Timing& t = m_timings[m_timing];
        const float   k = GetScale();
        const float   ex = Eased(now, m_xEnd, t.PositionTimingX);
        const float   ey = Eased(now, m_yEnd, t.PositionTimingY);
        // Both ends of a move are scaled alike, so a move starts where the last one ended.
        m_topX = Lerp(m_from.TopPosX * k, m_to.TopPosX * k, ex);
        m_bottomX = Lerp(m_from.BottomPosX * k, m_to.BottomPosX * k, ex);
        // Only x is multiplied by the scale; y is used as tuned. At a scale of 1.5, an x going
        // from 100 to 200 is at 225 halfway.
        m_topY = Lerp(m_from.TopPosY, m_to.TopPosY, ey);
        m_bottomY = Lerp(m_from.BottomPosY, m_to.BottomPosY, ey);
        SetTopPos(m_topX, m_topY);
        SetBottomPos(m_bottomX, m_bottomY);
        // An end time minus its length is when that axis starts, so the sound waits out the delay
        // and plays with whichever axis moves first.
        if (!m_soundPlayed && (now > m_xEnd - t.PositionTimingX || now > m_yEnd - t.PositionTimingY)) {
            m_soundPlayed = true;
            vlUiReplay(m_visor.get());
        }
        // The texts change at their own delay, apart from the motion, and only once, so buttons a
        // screen sets afterwards are not overwritten on later frames.
        if (!m_buttonsSwitched && now >= m_switchEnd) {
            m_buttonsSwitched = true;
            SwitchButtons(m_to);
        }
        // Each bar's opacity has its own delay and length and may finish before or after the
        // motion.
        m_topAlpha = Lerp(m_from.TopBarAlpha, m_to.TopBarAlpha, Eased(now, m_topAlphaEnd, t.TopBarAlphaTiming));
        m_bottomAlpha = Lerp(m_from.BottomBarAlpha, m_to.BottomBarAlpha, Eased(now, m_bottomAlphaEnd, t.BottomBarAlphaTiming));
        SetTopBarOpacity(m_topAlpha);
        SetBottomBarOpacity(m_bottomAlpha);
    }
    vlUiPerimeter::Update();
}

/*
 * Shows a help text over the current screen and fades it in and out. ShowHelp stores the text and
 * requests the popup; OnEnter then hands the text to its element and starts the fade, and Update
 * works out a level from the time on each enabled frame. HandleEvent answers the help key or back
 * by asking the hub to go back, and OnLeave runs the same fade the other way. m_showing and
 * m_fadeEnd carry the fade's direction and end time between these calls.
 */
#include "racing/vlgame/frontend/hub/FeHelpPopup.h"

#include <cstring>

#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/ShowHideAnim.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Input.h"
#include "racing/zel/src/ui/Text.h"

namespace {
constexpr int kTextColor = 29;
constexpr int kShadowColor = 30;
constexpr int kTextWidth = 400;
}  // namespace

vlFeHelpPopup::vlFeHelpPopup(const char* name, int priority) : vlUiGroup(name, priority), m_sound(vlUiPauseSound("ui:accept")) {}

vlFeHelpPopup::~vlFeHelpPopup() { delete m_sound; }

vlFeHelpPopup* vlFeFindHelpPopup()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    vlUiGroup*     screen = hub ? hub->GetScreen(eHelpPopup) : nullptr;
    // The class is checked by name before the cast, so a screen of another class under eHelpPopup
    // gives null.
    return screen && screen->IsA("vlFeHelpPopup") ? static_cast<vlFeHelpPopup*>(screen) : nullptr;
}

bool vlFeHelpPopup::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeHelpPopup") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeHelpPopup::BuildContents()
{
    vlUiGroup::BuildContents();
    m_textElement = new uiDynamicText("HelpPopupText", 100, 100, 0, "", kTextWidth);
    m_textElement->SetFontByName("navigator_largest");
    // Hidden until the first OnEnter. OnLeave does not hide it again: the text goes away because
    // its level falls to 0.
    m_textElement->SetVisible(false);
    if (uiInput* input = GetInput())
        input->AddEventHandlerForElement(this, uiEvent::kKeyF2, &uiWidget::StandardHandler);
}

void vlFeHelpPopup::UnbuildContents()
{
    if (m_textElement && !(m_textElement->GetFlags() & kDestroyed))
        m_textElement->Destroy();
    m_textElement.Reset();
    vlUiGroup::UnbuildContents();
}

void vlFeHelpPopup::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parFloat, FieldName(name, sizeof name, "MsgFadeDuration"), &MsgFadeDuration);
}

void vlFeHelpPopup::ShowHelp(const std::uint16_t* text)
{
    // The element is not touched here. It takes m_text in OnEnter, so a text given while the popup
    // is already open waits for the next OnEnter. A null or empty text leaves m_text empty, and
    // the popup is still requested.
    m_text.clear();
    for (const std::uint16_t* c = text; c && *c; ++c)
        m_text.push_back(static_cast<char16_t>(*c));
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestScreen(eHelpPopup);
}

void vlFeHelpPopup::OnEnter()
{
    m_showing = true;
    m_fadeEnd = uiNow() + MsgFadeDuration;
    if (m_textElement) {
        // The cast only changes the type, as both hold 16-bit units; c_str supplies the
        // terminating zero.
        m_textElement->SetText(reinterpret_cast<const std::uint16_t*>(m_text.c_str()));
        m_textElement->SetVisible(true);
    }
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(true, true);
    vlUiReplay(m_sound);
}

void vlFeHelpPopup::OnLeave()
{
    m_showing = false;
    m_fadeEnd = uiNow() + MsgFadeDuration;
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(false, true);
    vlUiReplay(m_sound);
}

bool vlFeHelpPopup::IsTransitioning()
{
    const vlFeColors* colors = vlFeFindColors();
    // The text's fade and the colours' change run on separate clocks, so both must be over.
    return uiNow() < m_fadeEnd || (colors && colors->IsMessageModeChanging());
}

void vlFeHelpPopup::Update()
{
    if (IsEnabled()) {
        const float t = FadeFraction(m_fadeEnd, MsgFadeDuration);
        // With t at 0.25 the level is 0.25 while showing and 0.75 while closing. Update scales all
        // four colour channels by it, not alpha alone.
        m_level = m_showing ? t : 1.0f - t;
        if (const vlFeColors* colors = vlFeFindColors(); colors && m_textElement) {
            const vlFeColor text = colors->GetColor(kTextColor, false);
            const vlFeColor shadow = colors->GetColor(kShadowColor, false);
            m_textElement->SetBlendColorRGBA(text.r * m_level, text.g * m_level, text.b * m_level, text.a * m_level);
            m_textElement->SetShadowColorRGBA(shadow.r * m_level, shadow.g * m_level, shadow.b * m_level,
                                              shadow.a * m_level);
        }
        const vlFeHUB* hub = vlFeHUB::Get();
        if (vlUiPerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr) {
            for (int i : {0, 2, 3})
                perimeter->SetButton(i, "", false, nullptr, 0, &uiWidget::StandardHandler);
            perimeter->SetButton(1, "BT_back_to_previous_screen", true, this, uiEvent::kKeyBack, &uiWidget::StandardHandler);
        }
    }
    vlUiGroup::Update();
}

void vlFeHelpPopup::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    vlFeHUB*        hub = vlFeHUB::Get();
    const uiWidget* perimeter = hub ? hub->GetPerimeter() : nullptr;
    // Keys come from the input, or from the perimeter because Update puts the back button there.
    // Testing sender first keeps a null sender from matching a missing perimeter.
    if (sender != GetInput() && !(sender && sender == perimeter))
        return;
    if ((id == uiEvent::kKeyF2 || id == uiEvent::kKeyBack) && hub)
        hub->RequestBack();
}

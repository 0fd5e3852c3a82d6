/*
 * Builds a row, a flow control item and a big icon for each entry of kList, all in the same order,
 * so that the list's cursor row serves as an index into the table and the selection group. While
 * the screen is enabled, Update carries the cursor over to the flow control, which gives the icons
 * their old and new paths. OnEnter and OnLeave start the slides, and m_state tells arriving from
 * leaving. Accept and back reach HandleEvent from the group's input or the hub's perimeter; Choose
 * then either goes back or stores the language and posts a reload.
 */
#include "racing/vlgame/frontend/title/FeLanguageSelect.h"

#include <cstdio>
#include <cstring>

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/EventIds.h"

namespace {
// Passed to both the selection group and the icons, as is the level below, so that the two stay in
// step.
constexpr std::uint32_t kImageSet = 65;
constexpr int           kIconLevel = 30;
constexpr const char*   kItemNames[vlFeLanguageSelect::kLanguages] = {"one", "two", "three", "four", "five"};
}  // namespace

// A row is not a language value: Deutsch is row 1 but value 3. English has to stay first because
// OnEnter falls back to row 0. The French text is split after its hex escape because the following
// "a" would otherwise be read as another hex digit.
const vlFeLanguageSelect::Language vlFeLanguageSelect::kList[kLanguages] = {
    {"English", 0, "ui_img_language_english", "en"},
    {"Deutsch", 3, "ui_img_language_german", "de"},
    {"Italiano", 4, "ui_img_language_italian", "it"},
    {"Fran\xE7" "ais", 2, "ui_img_language_french", "fr"},
    {"Espa\xF1" "ol", 1, "ui_img_language_spanish", "es"},
};

vlFeLanguageSelect::vlFeLanguageSelect(const char* name, int priority) : vlUiGroup(name, priority) {}

vlFeLanguageSelect::~vlFeLanguageSelect() = default;

bool vlFeLanguageSelect::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeLanguageSelect") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeLanguageSelect::BuildContents()
{
    vlUiGroup::BuildContents();
    m_flow = new vlUiFlowControl;
    m_group = new vlUiFlowControl::SelectionGroup(kIconLevel, kImageSet);
    for (int i = 0; i < kLanguages; ++i)
        m_group->AddItemWithText(kItemNames[i], nullptr, kList[i].value, nullptr, -1, false);
    m_flow->SetFirstGroup(m_group.Get());
    m_list = new vlFeLanguageSelectListMenu("LanguageSelectList", 0);
    m_list->SetInput(GetInput());
    for (const Language& language : kList)
        m_list->AddLanguageItem(static_cast<std::uint32_t>(language.value), 0, language.text, 0);
    m_bigIcons = new vlFeBigIcons("LanguageSelectBigIcons", kIconLevel);
    for (const Language& language : kList)
        m_bigIcons->AddIcon(static_cast<int>(kImageSet), language.image, vlFeBigIcons::kRegular, language.value);
    // The icons receive the flow control only after all of them have been added, and the flow is
    // restarted once everything is connected.
    m_bigIcons->SetFlowControl(m_flow.Get());
    m_bigIcons->PrepareForUsage();
    m_flow->Restart();
}

void vlFeLanguageSelect::UnbuildContents()
{
    // A widget may already have been destroyed by other means while the ref still holds it, so the
    // flag is checked before Destroy.
    for (uiWidget* element : {static_cast<uiWidget*>(m_list.Get()), static_cast<uiWidget*>(m_bigIcons.Get())})
        if (element && !(element->GetFlags() & kDestroyed))
            element->Destroy();
    m_list.Reset();
    m_bigIcons.Reset();
    m_group.Reset();
    m_flow.Reset();
    vlUiGroup::UnbuildContents();
}

void vlFeLanguageSelect::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeInAnimLength"), &FadeInAnimLength);
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeInAnimDelay"), &FadeInAnimDelay);
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeOutAnimLength"), &FadeOutAnimLength);
    parser.AddField(parFloat, FieldName(name, sizeof name, "ListShowDelay"), &ListShowDelay);
}

void vlFeLanguageSelect::OnEnter()
{
    // State 0 lets CanTakeInput accept keys even while the list slides in; state 1, set on
    // leaving, refuses them until the slides end.
    m_state = 0;
    if (!m_list)
        return;
    // The options may name a language the list does not offer: it reads as English.
    const std::int32_t current = VLCONFIG.mLanguage;
    if (!m_list->SetCursorByIds(static_cast<std::uint32_t>(current), 0))
        m_list->SetCursorByIds(static_cast<std::uint32_t>(kList[0].value), 0);
    m_list->SlideIn();
    if (m_bigIcons) {
        m_bigIcons->SetEnabled(true);
        // Runs before the icons are reset, so the flow control already points to the current
        // language when they start.
        FollowHighlight();
        m_bigIcons->Reset();
    }
}

void vlFeLanguageSelect::OnLeave()
{
    if (m_list)
        m_list->SlideOut();
    if (m_bigIcons)
        m_bigIcons->BeginExit();
    m_state = 1;
}

bool vlFeLanguageSelect::IsTransitioning()
{
    return (m_list && m_list->IsSliding()) || (m_bigIcons && !m_bigIcons->IsIdle());
}

const vlFeLanguageSelect::Language* vlFeLanguageSelect::Highlighted() const
{
    const int row = m_list ? m_list->GetCursorRow() : -1;
    // Without a list the row is -1, and the range test ends the condition before m_list is used.
    if (row < 0 || row >= kLanguages || !m_list->IsRowSelectable(row))
        return nullptr;
    return &kList[row];
}

void vlFeLanguageSelect::FollowHighlight()
{
    const int row = m_list ? m_list->GetCursorRow() : -1;
    // Update calls this each frame, so an unchanged row must end here; otherwise the icons would
    // be told to navigate every frame.
    if (row < 0 || row >= kLanguages || !m_group || row == m_group->GetSelectedIndex())
        return;
    m_group->SetSelectedIndex(row);
    m_flow->Restart();
    if (m_bigIcons)
        m_bigIcons->OnNavigate(0, m_flow->GetPreviousPath(), m_flow->GetCurrentPath());
}

void vlFeLanguageSelect::SetPerimeterButtons()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    vlUiPerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr;
    // The perimeter belongs to the hub, so its buttons are left alone unless this screen is
    // current and the hub is at rest.
    if (!perimeter || hub->GetCurrentScreen() != eLanguageSelect || hub->IsTransitionRunning())
        return;
    // An empty label also disables its button and removes its target and event. With Deutsch
    // highlighted the accept label becomes "BT_ok_to_change_language_de"; during a slide both
    // labels are blank.
    char accept[64] = "";
    const char* back = "";
    if (!IsTransitioning()) {
        back = "BT_back_to_previous_screen";
        if (const Language* language = Highlighted())
            std::snprintf(accept, sizeof accept, "BT_ok_to_change_language_%s", language->code);
    }
    perimeter->SetButton(0, accept, accept[0] != 0, accept[0] ? this : nullptr, accept[0] ? uiEvent::kKeyAccept : 0,
                         &uiWidget::StandardHandler);
    perimeter->SetButton(1, back, back[0] != 0, back[0] ? this : nullptr, back[0] ? uiEvent::kKeyBack : 0,
                         &uiWidget::StandardHandler);
}

void vlFeLanguageSelect::Update()
{
    if (IsEnabled()) {
        SetPerimeterButtons();
        FollowHighlight();
    }
    vlUiGroup::Update();
}

void vlFeLanguageSelect::Choose(const Language& language)
{
    m_chosen = language.value;
    vlFeHUB* hub = vlFeHUB::Get();
    // Nothing is saved or reloaded when the language stays the same; the screen closes as it does
    // on back.
    if (m_chosen == VLCONFIG.mLanguage) {
        m_state = 1;
        if (hub)
            hub->RequestBack();
        return;
    }
    VLCONFIG.mUserOptions.SetLanguage(m_chosen);
    // Subtitles are only ever switched on here: going back to English leaves them as they were.
    if (m_chosen != 0)
        VLCONFIG.mPlayerSettings.SetSubtitles(true);
    // Saved before the reload is requested, so the new language is already stored when the front
    // end starts again.
    VLCONFIG.mUserOptions.SaveIfDirty();
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(kReloadFrontEnd);
}

void vlFeLanguageSelect::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    vlFeHUB*        hub = vlFeHUB::Get();
    const uiWidget* perimeter = hub ? hub->GetPerimeter() : nullptr;
    // The extra test for a null sender matters when there is no hub: the perimeter is then null
    // too, and the two would compare equal.
    if ((sender != GetInput() && !(sender && sender == perimeter)) || !CanTakeInput())
        return;
    if (id == uiEvent::kKeyBack) {
        m_state = 1;
        if (hub)
            hub->RequestBack();
    } else if (id == uiEvent::kKeyAccept) {
        if (const Language* language = Highlighted())
            Choose(*language);
    }
}

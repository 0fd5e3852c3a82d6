/*
 * Runs a modal question as a small state machine: OnEnter goes to kOpening, OnLeave to kClosing,
 * and Update returns both to kShown once the text fade and the list's slide are over. An accept
 * key or a row click goes through HandleEvent to Answer, which posts kAnswered and may start the
 * close; Update posts kClosed at its end. After closing, the state is kShown as well, so it is the
 * enabled flag that tells an open box from a closed one.
 */
#include "racing/vlgame/frontend/hub/FeMsgBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "racing/uikit/frame/Perimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Text.h"

namespace {
constexpr int   kTextCapacity = 256;
constexpr int   kTextWidth = 400;
constexpr float kTextScale = 0.8f;
}  // namespace

vlFeMsgBox::vlFeMsgBox(const char* name, int priority) : vlUiGroup(name, priority) {}

vlFeMsgBox::~vlFeMsgBox() = default;

bool vlFeMsgBox::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeMsgBox") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeMsgBox::BuildContents()
{
    vlUiGroup::BuildContents();
    const std::string name = GetName();
    m_list = new vlFeMsgBoxListMenu((name + "-ListMenu").c_str(), 0);
    m_list->AddEventHandlerForElement(this, vlUiListMenu::kRowClicked, &uiWidget::StandardHandler);
    m_list->SetInput(GetInput());
    m_text = new uiDynamicText((name + "-Description").c_str(), 0, 0, 0, "", kTextCapacity);
    m_text->SetBBox(kTextWidth, 0);
    m_text->SetFontByName("navigator_largest");
    m_text->SetScale(kTextScale, kTextScale);
    // Made and dropped together with the list, so TakeCursorRow can write to m_result after
    // checking only m_list.
    m_result = new vlFeMsgBoxResult;
}

void vlFeMsgBox::UnbuildContents()
{
    // An element may already have been destroyed elsewhere, so its flag is checked first. The
    // references are then reset, and the methods that test m_list or m_text do nothing until the
    // next build.
    for (uiWidget* element : {static_cast<uiWidget*>(m_list.Get()), static_cast<uiWidget*>(m_text.Get())})
        if (element && !(element->GetFlags() & kDestroyed))
            element->Destroy();
    m_list.Reset();
    m_text.Reset();
    m_result.Reset();
    vlUiGroup::UnbuildContents();
}

void vlFeMsgBox::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parFloat, FieldName(name, sizeof name, "TextFadeAnimLength"), &TextFadeAnimLength);
}

void vlFeMsgBox::SetButtons(const char* key1, std::uint32_t value1, const char* key2, std::uint32_t value2, const char* key3,
                            std::uint32_t value3, const char* key4, std::uint32_t value4)
{
    // The box must be built first; before that the answers are dropped, not stored.
    if (!m_list)
        return;
    m_list->ClearRows(false);
    const char* const   keys[] = {key1, key2, key3, key4};
    const std::uint32_t values[] = {value1, value2, value3, value4};
    // Stops at the first null key: with key1 and key3 set but key2 null, only key1 gets a row.
    // Each row's ids are its value and 0, the pair SelectButtonByValue searches for.
    for (int i = 0; i < vlFeMsgBoxListMenu::kRows && keys[i]; ++i) {
        const int row = m_list->AddRow(values[i], 0, 0);
        if (row >= 0)
            m_list->SetCellString(row, 0, vlFeLookup(keys[i]));
    }
    // Puts the cursor back on the first answer, so SelectButtonByValue has to be called after
    // SetButtons or ShowMessage to have an effect.
    m_list->SetCursorRow(0);
}

void vlFeMsgBox::ShowMessage(const char* textKey, const char* key1, std::uint32_t value1, const char* key2, std::uint32_t value2,
                             const char* key3, std::uint32_t value3, const char* key4, std::uint32_t value4)
{
    if (m_text)
        m_text->SetTextFromTable(textKey);
    SetButtons(key1, value1, key2, value2, key3, value3, key4, value4);
}

void vlFeMsgBox::SelectButtonByValue(std::uint32_t value)
{
    if (!m_list)
        return;
    const int row = m_list->FindRow(value, 0);
    if (row >= 0)
        m_list->SetCursorRow(row);
}

void vlFeMsgBox::OnEnter()
{
    SetEnabled(true);
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(true, true);
    if (m_list) {
        m_list->SetEnabled(true);
        m_list->SlideIn();
    }
    m_state = kOpening;
    m_fadeEnd = uiNow() + TextFadeAnimLength;
    SetInputActive(false);
    // Forgets the answer of an earlier showing; otherwise closing without an answer would post
    // kClosed with a row nobody chose.
    m_answered = false;
}

void vlFeMsgBox::OnLeave()
{
    // Answer may have started the close already. A second call must not restart the fade or the
    // slide.
    if (m_state == kClosing)
        return;
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(false, true);
    if (m_list)
        m_list->SlideOut();
    m_state = kClosing;
    m_fadeEnd = uiNow() + TextFadeAnimLength;
    SetInputActive(false);
}

bool vlFeMsgBox::IsTransitioning()
{
    if (m_state == kOpening || m_state == kClosing)
        return true;
    return m_list && m_list->IsSliding();
}

bool vlFeMsgBox::TakeCursorRow()
{
    if (!m_list || !m_list->IsCurrentItemSelectable())
        return false;
    // Copies the row's two ids into m_result, the datum shared by kAnswered and kClosed.
    return m_list->GetRowIds(m_list->GetCursorRow(), &m_result->value, &m_result->value2);
}

void vlFeMsgBox::Answer(uiEventData* datum)
{
    // Kept until the next OnEnter. A box without close-on-answer therefore still posts kClosed
    // when OnLeave closes it later.
    m_answered = true;
    PostEvent(kAnswered, datum);
    if (m_closeOnAnswer)
        OnLeave();
}

void vlFeMsgBox::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    // Drops answers during a fade or slide. With close-on-answer this also stops a second accept,
    // since the first one has already set kClosing.
    if (IsTransitioning())
        return;
    if (id == vlUiListMenu::kRowClicked && sender == m_list.Get()) {
        // Moves the cursor to the clicked row, because the cursor row is what TakeCursorRow reads,
        // now and again when the box has closed.
        if (const auto* click = dynamic_cast<const vlUiListClickData*>(payload))
            m_list->SetCursorRow(click->row);
        TakeCursorRow();
        Answer(payload);
    } else if ((id == uiEvent::kKeyAccept || id == kSecondAccept) && sender == GetInput()) {
        if (TakeCursorRow())
            Answer(m_result.Get());
    }
}

void vlFeMsgBox::ColourText(float fade)
{
    const vlFeColors* colors = vlFeFindColors();
    if (!colors || !m_text)
        return;
    const vlFeColor text = colors->GetColor(vlFeColors::kMessageBoxText, true);
    const vlFeColor shadow = colors->GetColor(vlFeColors::kMessageBoxShadow, true);
    m_text->SetBlendColorRGBA(text.r, text.g, text.b, text.a * fade);
    m_text->SetShadowColorRGBA(shadow.r, shadow.g, shadow.b, shadow.a * fade);
}

void vlFeMsgBox::SetPerimeterButtons()
{
    const uiBase*   root = uiBase::GetCurrent();
    auto*           perimeter = root ? root->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter") : nullptr;
    const vlFeHUB*  hub = vlFeHUB::Get();
    // Leaves the buttons alone while the hub changes screens.
    if (!perimeter || (hub && hub->IsTransitionRunning()))
        return;
    for (int i = 1; i < vlUiPerimeter::kButtons; ++i)
        perimeter->SetButton(i, "", false, nullptr, 0, &uiWidget::StandardHandler);
    perimeter->SetButton(0, m_state == kShown ? "BT_Accept" : "", m_state == kShown, this, uiEvent::kKeyAccept,
                         &uiWidget::StandardHandler);
}

void vlFeMsgBox::Update()
{
    if (IsEnabled()) {
        const float now = uiNow();
        if (m_state == kOpening || m_state == kClosing) {
            // The fade began at m_fadeEnd minus its length. With a length of 0.3 and an end at
            // 10.3, a now of 10.1 gives about 0.33, or 0.67 when closing. A length of 0 counts as
            // finished, which avoids the division.
            float f = TextFadeAnimLength > 0.0f ? std::clamp((now - (m_fadeEnd - TextFadeAnimLength)) / TextFadeAnimLength, 0.0f, 1.0f)
                                                : 1.0f;
            if (m_state == kClosing)
                f = 1.0f - f;
            ColourText(f);
        }
        if (m_state != kShown && now >= m_fadeEnd && !(m_list && m_list->IsSliding())) {
            const int previous = m_state;
            m_state = kShown;
            SetInputActive(true);
            if (previous == kClosing) {
                // The cursor row is read again here, so the rows and the cursor must stay as
                // answered until the close is over.
                if (m_answered && TakeCursorRow())
                    PostEvent(kClosed, m_result.Get());
                // Opened again while it closed: it stays.
                if (m_state == kShown) {
                    SetInputActive(false);
                    SetEnabled(false);
                }
            }
        }
        if (m_state == kShown)
            ColourText(1.0f);
        SetPerimeterButtons();
    }
    vlUiGroup::Update();
}

/*
 * Fades one text label in and out and exchanges its text at the faded-out midpoint of a
 * cross-fade. The setters put a new text in m_pending and the new click target in place at once,
 * while Show, Hide and the swap functions only choose a state and a start time. Each call of
 * Update turns the time since that start into m_progress, which scales the alpha of the drawn
 * text, so without Update no fade advances. A text moves from m_pending to m_shown in
 * ApplyPendingLabel alone, reached at the end of a swap-out or from Clear.
 */
#include "racing/uikit/widgets/ButtonText.h"

#include <algorithm>
#include <cstdio>

#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Text.h"

namespace {
void AddPrefixed(datParser& parser, int type, const char* prefix, const char* field, void* address)
{
    char name[datParser::kNameSize * 2];
    std::snprintf(name, sizeof name, "%s.%s", prefix, field);
    parser.AddField(type, name, address);
}

// Copies at most `size - 1` characters and terminates; a null text is empty.
template <class Char>
void CopyLabel(std::uint16_t* out, int size, const Char* text)
{
    int i = 0;
    // Going through the unsigned type stops sign extension: where char is signed, byte 0xE4
    // becomes 0x00E4 and not 0xFFE4.
    for (; text && text[i] && i < size - 1; ++i)
        out[i] = static_cast<std::uint16_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
    out[i] = 0;
}

bool SameLabel(const std::uint16_t* a, const std::uint16_t* b)
{
    // Stops at the first difference or at the end of `a`. The labels match only if both then stand
    // on their terminator, so "Go" and "Gone" differ at the third character.
    for (; *a && *a == *b; ++a, ++b) {}
    return *a == *b;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

void vlUiButtonTextStyle::RegisterTuneFields(datParser& parser, const char* prefix)
{
    AddPrefixed(parser, parFloat, prefix, "ShowOrHideAnimLength", &ShowOrHideAnimLength);
    AddPrefixed(parser, parFloat, prefix, "Scale", &Scale);
    AddPrefixed(parser, parVector4, prefix, "Color", Color);
}

void vlUiButtonPosition::RegisterTuneFields(datParser& parser, const char* prefix)
{
    AddPrefixed(parser, parFloat, prefix, "XPos", &XPos);
    AddPrefixed(parser, parFloat, prefix, "YPos", &YPos);
    AddPrefixed(parser, parBool, prefix, "RightAligned", &RightAligned);
}

vlUiButtonText::vlUiButtonText(const char* fontName, const vlUiButtonTextStyle* style)
    : m_text(new uiDynamicText(0, 0, 0, "", kLabelSize)), m_style(style), m_handler(&uiWidget::StandardHandler)
{
    m_text->SetFontByName(fontName);
    m_text->SetTuneInMaster(false);
    int width = 0, height = 0;
    gfxText().GetScreenSize(&width, &height);
    m_text->SetBBox(kBoxWidth, height);
    // Stays invisible until ApplyPendingLabel brings in a text that is not empty.
    m_text->SetVisible(false);
}

vlUiButtonText::~vlUiButtonText()
{
    if (m_text)
        m_text->Destroy();
}

void vlUiButtonText::Show(bool immediately)
{
    const float length = m_style->ShowOrHideAnimLength;
    m_state = kShowing;
    m_length = length;
    m_hidden = false;
    // A text set while the label was hidden swaps in once the label is shown and idle.
    m_changePending = !SameLabel(m_pending, m_shown);
    // The start is set back by the part already done, so a half-finished hide turns round without
    // a jump: at progress 0.25 and length 1.0 the fade counts as begun 0.25 s ago. With
    // `immediately` the whole length has passed and the next Update finishes it.
    m_start = uiNow() - (immediately ? length : m_progress * length);
}

void vlUiButtonText::Hide(bool immediately)
{
    const float length = m_style->ShowOrHideAnimLength;
    m_state = kHiding;
    m_length = length;
    // The new text itself stays in m_pending; Show compares the labels again and raises the flag
    // anew.
    m_changePending = false;
    // Hiding runs progress from 1 down to 0, so the part already done is 1 - m_progress. m_hidden
    // changes only when Update sees the fade end.
    m_start = uiNow() - (immediately ? length : (1.0f - m_progress) * length);
}

void vlUiButtonText::BeginSwapOut()
{
    // A running show or hide owns m_progress, so the swap is put off; Update tries again once the
    // state is idle.
    if (IsShowingOrHiding() || m_hidden) {
        m_changePending = true;
        return;
    }
    m_state = kSwappingOut;
    // Each half of a swap takes half the style's length, so out and in together last as long as
    // one full fade.
    m_length = m_style->ShowOrHideAnimLength * 0.5f;
    m_changePending = false;
    m_start = uiNow() - (1.0f - m_progress) * m_length;
}

void vlUiButtonText::BeginSwapIn()
{
    if (IsShowingOrHiding() || m_hidden)
        return;
    m_state = kSwappingIn;
    m_length = m_style->ShowOrHideAnimLength * 0.5f;
    m_start = uiNow() - m_length * m_progress;
}

void vlUiButtonText::StoreTarget(uiWidget* target, std::uint32_t eventId, uiHandler handler)
{
    m_targetId = target ? target->GetNameId() : 0;
    m_eventId = eventId;
    m_handler = handler ? handler : &uiWidget::StandardHandler;
}

void vlUiButtonText::SetLabel(const std::uint16_t* text, bool animate, uiWidget* target, std::uint32_t eventId,
                              uiHandler handler)
{
    // Cutting to the label size comes before the comparison; otherwise an overlong text would
    // never equal its stored, shortened form and would swap again on each call.
    std::uint16_t label[kLabelSize];
    CopyLabel(label, kLabelSize, text);
    if (!SameLabel(label, m_pending)) {
        std::copy(label, label + kLabelSize, m_pending);
        if (animate)
            BeginSwapOut();
    }
    // Runs for an unchanged text too, and does not wait for the swap: clicks already go to the new
    // target while the old text fades out.
    StoreTarget(target, eventId, handler);
}

void vlUiButtonText::SetLabelAscii(const char* text, bool animate, uiWidget* target, std::uint32_t eventId,
                                   uiHandler handler)
{
    std::uint16_t label[kLabelSize];
    CopyLabel(label, kLabelSize, text);
    SetLabel(label, animate, target, eventId, handler);
}

void vlUiButtonText::SetLabelFromTable(const char* key, bool animate, uiWidget* target, std::uint32_t eventId,
                                       uiHandler handler)
{
    const txtStringEntry* entry = key && *key ? STRINGTABLE.Get(key) : nullptr;
    const std::uint16_t   empty = 0;
    SetLabel(entry && entry->text ? entry->text : &empty, animate, target, eventId, handler);
}

void vlUiButtonText::Clear()
{
    m_pending[0] = 0;
    m_changePending = false;
    ApplyPendingLabel();
    StoreTarget(nullptr, 0, &uiWidget::StandardHandler);
}

void vlUiButtonText::ApplyPendingLabel()
{
    // Copies whatever is pending now, so a text set during the swap-out is the one that fades in.
    std::copy(m_pending, m_pending + kLabelSize, m_shown);
    if (!m_shown[0]) {
        m_text->SetVisible(false);
        return;
    }
    m_text->SetText(m_shown);
    m_text->SetVisible(true);
}

void vlUiButtonText::Update()
{
    const float now = uiNow();
    // Comes before the state switch, because BeginSwapOut changes the state, m_start and m_length
    // that the lines below read.
    if (m_changePending && m_state == kIdle) {
        if (SameLabel(m_pending, m_shown))
            m_changePending = false;
        else
            BeginSwapOut();
    }
    const bool  done = now >= m_start + m_length;
    // A length of zero counts as finished, which also avoids the division.
    const float t = m_length > 0.0f ? Clamp01((now - m_start) / m_length) : 1.0f;
    switch (m_state) {
    case kShowing:
    case kHiding:
        m_progress = m_state == kHiding ? 1.0f - t : t;
        if (done) {
            m_hidden = m_state == kHiding;
            m_state = kIdle;
        }
        break;
    case kSwappingOut:
        m_progress = 1.0f - t;
        if (done) {
            m_state = kIdle;
            ApplyPendingLabel();
            BeginSwapIn();
        }
        break;
    case kSwappingIn:
        m_progress = t;
        if (done)
            m_state = kIdle;
        break;
    default:
        break;
    }
    float colour[4] = {m_style->Color[0], m_style->Color[1], m_style->Color[2], m_style->Color[3] * m_progress};
    // Highlighting doubles red, green and blue up to 1.0 (0.3 gives 0.6, 0.7 gives 1.0) and leaves
    // alpha to the fade.
    if (m_highlighted)
        for (int c = 0; c < 3; ++c)
            colour[c] = Clamp01(colour[c] * 2.0f);
    m_text->SetBlendColorRGBA(colour[0], colour[1], colour[2], colour[3]);
    m_text->SetScale(m_style->Scale, m_style->Scale);
}

void vlUiButtonText::SetPosition(int x, int y, int alignment)
{
    m_alignment = alignment;
    m_text->SetPositionXY(x, y);
    m_text->SetAlignment(alignment);
}

bool vlUiButtonText::HitTest(int mouseX, int mouseY) const
{
    std::int32_t width = 0, height = 0;
    m_text->MeasureText(&width, &height);
    const int x = m_text->GetX(), y = m_text->GetY();
    // Alignment 1 starts the text at x; otherwise it ends at the box's right edge. With x = 0 and
    // a text 100 wide, `left` is 540 and hits run from 541 to 639.
    const int left = m_alignment == 1 ? x : x + kBoxWidth - width;
    return left < mouseX && mouseX < left + width && y < mouseY && mouseY < y + height;
}

void vlUiButtonText::Click(uiWidget* sender) const
{
    const uiBase* root = uiBase::GetCurrent();
    // Looked up afresh on each click, as only the id is stored. m_handler needs no null check: the
    // constructor and StoreTarget both put the standard handler in place of none.
    uiWidget*     target = root && m_targetId ? root->FindSlotById(m_targetId) : nullptr;
    if (!target || !(target->GetFlags() & uiWidget::kReceivesEvents))
        return;
    uiHold hold(target);
    (target->*m_handler)(sender, m_eventId, nullptr);
}

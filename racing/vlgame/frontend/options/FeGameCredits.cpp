/*
 * Shows the credits as pages in up to three overlaid passes: the next page faint and small, the
 * current one brightening, the previous one growing as it fades. A timer event or an accept calls
 * Advance, which shifts the page numbers and resets the looks; Update then moves colours and
 * scales from the time since that turn, and DoRendering draws the result. m_phase decides what is
 * visible: 0 nothing, 1 the current page, 2 all three passes. OnEnter starts again from the first
 * page, and OnLeave stops the timer and leaves the current page to fade out.
 */
#include "racing/vlgame/frontend/options/FeGameCredits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Timer.h"

namespace {

constexpr float kDefaultTimeStep = 4.0f;
constexpr float kHeadingY = 100.0f;
constexpr float kFirstRowY = 115.0f;
constexpr float kStartSeconds = 0.7f;

// Takes colours in 0..1 and returns 0..255, the scale Packed expects: halfway from 0 to 1 gives
// 127.5.
void Lerp(float out[4], const float a[4], const float b[4], float t)
{
    for (int i = 0; i < 4; ++i)
        out[i] = (a[i] + (b[i] - a[i]) * t) * 255.0f;
}

void Scaled(float out[4], const float colour[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = colour[i] * 255.0f;
}

std::uint32_t Packed(const float colour[4])
{
    const auto byte = [](float v) {
        // Non-finite values become 0 and the rest are clamped before the cast, since converting a
        // float outside the integer's range is undefined.
        return static_cast<std::uint32_t>(std::isfinite(v) ? std::clamp(v, 0.0f, 255.0f) : 0.0f);
    };
    // Alpha goes in the top byte, then red, green and blue: {255, 128, 0, 255} packs to
    // 0xFFFF8000.
    return byte(colour[3]) << 24 | byte(colour[0]) << 16 | byte(colour[1]) << 8 | byte(colour[2]);
}

// Each byte of the Latin-1 text as one character of the same value.
std::u16string Widen(const char* text)
{
    std::u16string wide;
    for (const char* c = text; *c; ++c)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return wide;
}

} // namespace

vlFeGameCredits::vlFeGameCredits(const char* name, int priority) : vlUiGroup(name, priority)
{
    // The credits are loaded before SetUpPages, which needs their page count.
    m_credits.Load();
    m_font = txtGetFontTex("navigator_largest", false);
    if (m_font)
        m_font->SetBilinear(true);
    SetUpPages();
}

vlFeGameCredits::~vlFeGameCredits()
{
    if (m_font)
        txtFreeFontTex(m_font);
}

bool vlFeGameCredits::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeGameCredits") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

// Update divides by this value less one, so a step of 1 or below, or a non-finite one, is replaced
// by 4 seconds to keep the divisor above zero.
float vlFeGameCredits::PageSeconds() const
{
    return std::isfinite(TimeStep) && TimeStep > 1.0f ? TimeStep : kDefaultTimeStep;
}

void vlFeGameCredits::BuildContents()
{
    vlUiGroup::BuildContents();
    m_timer = new uiTimer("creditTimer", PageSeconds(), true, true);
    m_timer->AddEventHandlerForElement(this, uiEvent::kTimerExpired, &uiWidget::StandardHandler);
}

void vlFeGameCredits::UnbuildContents()
{
    if (m_timer && !(m_timer->GetFlags() & kDestroyed))
        m_timer->Destroy();
    m_timer.Reset();
    vlUiGroup::UnbuildContents();
}

void vlFeGameCredits::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    // A changed step reaches the timer when its duration is next set, in OnEnter or after an
    // expiry.
    parser.AddField(parFloat, "Time step", &TimeStep);
    parser.AddField(parInt, "Color step", &ColorStep);
    parser.AddField(parFloat, "Scale step", &ScaleStep);
    parser.AddField(parFloat, "BG Scale step", &BGScaleStep);
    parser.AddField(parInt, "Column Width", &ColumnWidth);
    parser.AddField(parInt, "Row Height", &RowHeight);
    parser.AddField(parFloat, "Top Left", TopLeft, 2);
    parser.AddField(parFloat, "Foreground Text", ForegroundText, 4);
    parser.AddField(parFloat, "Background Text", BackgroundText, 4);
    parser.AddField(parFloat, "Full Faded Text", FullFadedText, 4);
    parser.AddField(parFloat, "Title Text", TitleText, 4);
    parser.AddField(parFloat, "Title Top", &TitleTop);
    parser.AddField(parFloat, "Column Left", &ColumnLeft);
}

// Pages count from 1, and 0 stands for no page. Three pages give current 1, next 2 and previous 3;
// a single page fills all three places.
void vlFeGameCredits::SetUpPages()
{
    const int pages = m_credits.PageCount();
    m_page[kCurrent] = pages > 0 ? 1 : 0;
    m_page[kNext] = pages > 1 ? 2 : m_page[kCurrent];
    m_page[kPrevious] = pages;
    ResetLooks();
}

void vlFeGameCredits::Advance()
{
    const int pages = m_credits.PageCount();
    if (pages == 0)
        return;
    // With three pages, previous 1, current 2, next 3 becomes 2, 3, 1. The early return above
    // keeps an empty list from being given page 1.
    const int n = m_page[kNext];
    m_page[kPrevious] = m_page[kCurrent];
    m_page[kCurrent] = n;
    m_page[kNext] = n + 1 > pages ? 1 : n + 1;
    ResetLooks();
}

// Each pass starts with the colours and size at which the pass before it ends in Update: next
// grows to 0.6, where current starts, and current to 0.8, where previous starts. A page that has
// finished its fade therefore changes pass without a jump.
void vlFeGameCredits::ResetLooks()
{
    Scaled(m_main[kNext], FullFadedText);
    Scaled(m_main[kCurrent], BackgroundText);
    Scaled(m_main[kPrevious], ForegroundText);
    Scaled(m_extra[kNext], FullFadedText);
    Scaled(m_extra[kCurrent], BackgroundText);
    Scaled(m_extra[kPrevious], TitleText);
    m_scale[kNext] = 0.4f;
    m_scale[kCurrent] = 0.6f;
    m_scale[kPrevious] = 0.8f;
}

void vlFeGameCredits::OnEnter()
{
    m_active = true;
    m_phase = 0;
    m_time = 0.0f;
    m_progress = 0.0f;
    SetUpPages();
    if (m_timer) {
        m_timer->SetDuration(PageSeconds());
        m_timer->Start();
    }
}

void vlFeGameCredits::OnLeave()
{
    // Once this is false, Update fades the current page alone. The clock is not reset here; the
    // back event does that first, so the fade starts from full colour.
    m_active = false;
    if (m_timer)
        m_timer->Stop();
}

void vlFeGameCredits::Update()
{
    if (IsEnabled()) {
        m_time += datClock::GetFrameTime();
        // The fade in ends one second before the page does. With 4 seconds per page, 1.5 seconds
        // gives 0.5 and the colours hold from 3 seconds on.
        m_progress = std::min(m_time / (PageSeconds() - 1.0f), 1.0f);
        if (m_time > kStartSeconds && m_phase == 0)
            m_phase = 1;
        // The outgoing page fades over the first second, whatever the page length.
        const float p = m_progress, f = std::min(m_time, 1.0f);
        if (m_active) {
            Lerp(m_main[kNext], FullFadedText, BackgroundText, p);
            Lerp(m_extra[kNext], FullFadedText, BackgroundText, p);
            Lerp(m_main[kCurrent], BackgroundText, ForegroundText, p);
            Lerp(m_extra[kCurrent], BackgroundText, TitleText, p);
            Lerp(m_main[kPrevious], ForegroundText, FullFadedText, f);
            Lerp(m_extra[kPrevious], TitleText, FullFadedText, f);
        } else {
            Lerp(m_main[kCurrent], ForegroundText, FullFadedText, f);
            Lerp(m_extra[kCurrent], ForegroundText, FullFadedText, f);
        }
        // Growth is added once per enabled Update, in thousandths, up to a cap: with a ScaleStep
        // of 2 the current page needs about 100 of them to go from 0.6 to 0.8.
        m_scale[kNext] = std::min(m_scale[kNext] + BGScaleStep * 0.001f, 0.6f);
        m_scale[kCurrent] = std::min(m_scale[kCurrent] + ScaleStep * 0.001f, 0.8f);
        m_scale[kPrevious] = std::min(m_scale[kPrevious] + ScaleStep * 0.001f, 1.8f);
        vlFeHUB* hub = vlFeHUB::Get();
        // The prompts are set only while the hub shows this screen and no transition runs, so
        // those of another screen are not overwritten.
        if (vlUiPerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr;
            perimeter && hub->GetCurrentScreen() == eGameCredits && !hub->IsTransitionRunning()) {
            perimeter->SetButton(0, "", false, nullptr, 0, &uiWidget::StandardHandler);
            perimeter->SetButton(1, "BT_back_to_previous_screen", true, this, uiEvent::kKeyBack, &uiWidget::StandardHandler);
        }
    }
    vlUiGroup::Update();
}

void vlFeGameCredits::DrawPage(Pass pass, float width, float height)
{
    // A negative index means the page has no entries, as when the list is empty.
    const int first = m_credits.FirstOfPage(m_page[pass]);
    if (first < 0 || !m_font)
        return;
    const auto&  entries = m_credits.Entries();
    const float  s = m_scale[pass];
    const auto   draw = [&](float y, const char* text, float scaleX, const float colour[4]) {
        // The parameters are set afresh for each string, because the same m_params goes to Draw by
        // pointer every time.
        m_params.colour = Packed(colour);
        m_params.flags = (m_params.flags | txtDrawParams::kCentre) & ~(0x2u | txtDrawParams::kRight);
        m_params.cursorX = m_params.cursorY = 0;
        m_params.clipLeft = 0;
        m_params.clipRight = static_cast<std::int32_t>(width) - 25;
        m_params.clipTop = 0;
        m_params.clipBottom = static_cast<std::int32_t>(height);
        const std::u16string wide = Widen(text);
        m_font->Draw(0.0f, y, reinterpret_cast<const std::uint16_t*>(wide.c_str()), scaleX, s, &m_params, false, nullptr);
    };
    draw(kHeadingY, entries[static_cast<std::size_t>(first)].heading, s, m_main[pass]);
    // Stops at the first entry of another page, so the entries of one page must lie next to each
    // other.
    for (std::size_t i = static_cast<std::size_t>(first); i < entries.size() && entries[i].page == m_page[pass]; ++i) {
        const vlCreditEntry& entry = entries[i];
        // With a row height of 20, row 2 lands at 155. A second line follows at 172 and a third at
        // 187, both drawn slightly narrower than the main text.
        float y = std::trunc(static_cast<float>(RowHeight) * static_cast<float>(entry.row) + kFirstRowY);
        draw(y, entry.main, s, m_main[pass]);
        if (entry.extraLines > 0) {
            y += 17.0f;
            draw(y, entry.second, s - 0.1f, m_extra[pass]);
            if (entry.extraLines == 2)
                draw(y + 15.0f, entry.third, s - 0.1f, m_extra[pass]);
        }
    }
}

void vlFeGameCredits::DoRendering()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    const float    width = hub ? static_cast<float>(hub->GetUiLayout().virtualWidth) : 640.0f;
    const float    height = hub ? static_cast<float>(hub->GetUiLayout().virtualHeight) : 480.0f;
    if (IsEnabled() && m_phase != 0)
        for (Pass pass : {kNext, kCurrent, kPrevious})
            if ((m_active || pass == kCurrent) && (m_phase != 1 || pass == kCurrent))
                DrawPage(pass, width, height);
    vlUiGroup::DoRendering();
}

void vlFeGameCredits::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    vlFeHUB*        hub = vlFeHUB::Get();
    const uiWidget* perimeter = hub ? hub->GetPerimeter() : nullptr;
    // The test for a null sender matters when the timer is gone too: two nulls would compare equal
    // and the branch would use the missing timer. The first expiry normally moves m_phase from 1
    // to 2 and brings in the other passes.
    if (sender && sender == m_timer.Get() && id == uiEvent::kTimerExpired) {
        m_phase = m_phase == 0 ? 1 : 2;
        m_time = m_progress = 0.0f;
        Advance();
        m_timer->SetDuration(PageSeconds());
        return;
    }
    if (sender != GetInput() && !(sender && sender == perimeter))
        return;
    if (id == uiEvent::kKeyBack) {
        m_time = m_progress = 0.0f;
        if (hub)
            hub->RequestBack();
        OnLeave();
    } else if (id == uiEvent::kKeyAccept) {
        m_time = m_progress = 0.0f;
        // Stopped and started around the turn, so a page reached by hand gets its full time.
        // m_phase is left alone: before the first expiry the new page still appears without its
        // neighbours.
        if (m_timer)
            m_timer->Stop();
        Advance();
        if (m_timer)
            m_timer->Start();
    }
}

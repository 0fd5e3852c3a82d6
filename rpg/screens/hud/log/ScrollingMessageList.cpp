#include "rpg/screens/hud/log/ScrollingMessageList.h"

#include "rpg/graphics2d/blits/BlitType.h"
#include "rpg/graphics2d/fonts/FontList.h"

#include <cmath>
#include <utility>

namespace {

constexpr float kRisePerSecond = 7.0f;  // pixels
constexpr float kFadeSeconds   = 0.5f;

constexpr const char* kNumberedFonts[] = {"Courier", "ShipFont", "KivFont", "OmFont", "OtherFont"};

CFont* GetListedFont(std::uint32_t index)
{
    CFontList* fonts = GetFontList();
    if (!fonts || index >= fonts->GetCount()) return nullptr;
    return static_cast<CFont*>(fonts->GetItem(index));
}

// Whole pixels a line has risen after `time` seconds.
std::int32_t RisenPixels(float time) { return static_cast<std::int32_t>(kRisePerSecond * time); }

} // namespace

float GetScrollingLineOpacity(float time)
{
    if (time < kFadeSeconds) return 2.0f * time;
    if (time > CScrollingMessageList::kLifeSeconds - kFadeSeconds) return 2.0f * (CScrollingMessageList::kLifeSeconds - time);
    return 1.0f;
}

CScrollingMessageList::CScrollingMessageList(std::int32_t leftOffset, std::int32_t margin, std::int32_t bottomMargin)
    : m_leftOffset(leftOffset), m_margin(margin), m_bottomMargin(bottomMargin)
{
}

void CScrollingMessageList::AddWithFontNumber(const char* text, std::int32_t fontNumber, std::int32_t width)
{
    // A numbered font that the data lacks falls back to the first font: a message is no reason
    // to end the game.
    std::uint32_t fontIndex = 0;
    if (fontNumber >= 0 && fontNumber < static_cast<std::int32_t>(std::size(kNumberedFonts))) {
        const std::uint32_t found = GetFontList()->FindIndexByName(kNumberedFonts[fontNumber], 0);
        if (found != kNoIndex) fontIndex = found;
    }
    Add(text, fontIndex, width);
}

void CScrollingMessageList::Add(const char* text, std::uint32_t fontIndex, std::int32_t width)
{
    if (!text || !*text || m_count == kCapacity) return;
    CFont* font = GetListedFont(fontIndex);
    const std::int32_t available = width - 2 * m_margin - m_leftOffset;
    if (!font || available <= 0) return;
    const CStr message(text);
    const auto length = static_cast<std::uint32_t>(message.GetLength());
    std::uint32_t pos = 0;
    while (pos < length && m_count < kCapacity) {
        while (pos < length && text[pos] == ' ') ++pos;
        if (pos == length) break;
        CStr line;
        const std::uint32_t taken = font->FitText(CStr(text + pos), static_cast<std::uint32_t>(available), &line, false);
        if (taken == 0) break;  // not one more character fits: the rest cannot be shown
        SEntry& entry = m_entries[m_count++];
        entry.font = fontIndex;
        entry.line = line;
        entry.message = message;
        entry.time = 0;
        pos += taken;
    }
}

void CScrollingMessageList::Update(float seconds)
{
    // Lines rise one after another: the next one advances only once this one has risen by its
    // font's height plus a pixel. The oldest line is the first to pass its life.
    std::uint32_t i = 0;
    while (i < m_count) {
        SEntry& entry = m_entries[i];
        entry.time += seconds;
        const CFont* font = GetListedFont(entry.font);
        const bool nextMayRise = i + 1 < m_count && font && RisenPixels(entry.time) >= font->GetPointSize() + 1;
        if (entry.time > kLifeSeconds)
            RemoveFirst();  // the next line moves into this place
        else
            ++i;
        if (!nextMayRise) break;
    }
}

void CScrollingMessageList::Draw(CFrameInterface* frame, const RECT& view)
{
    std::int32_t y = 0;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        const SEntry& entry = m_entries[i];
        if (entry.time <= 0) break;  // waiting to rise
        y = i == 0 ? view.bottom - RisenPixels(entry.time) - m_bottomMargin
                   : y + static_cast<std::int32_t>(std::lround(kRisePerSecond * m_entries[i - 1].time - kRisePerSecond * entry.time));
        CFont* font = GetListedFont(entry.font);
        if (!font) continue;
        CBlitType* blit = font->GetDrawBlitType();
        if (blit) blit->SetOpacity(GetScrollingLineOpacity(entry.time));
        font->DrawText(frame, view.left + m_leftOffset + m_margin, y, entry.line, 0, 0);
        if (blit) blit->SetOpacity(1.0f);
    }
}

void CScrollingMessageList::Clear()
{
    for (std::uint32_t i = 0; i < m_count; ++i) m_entries[i] = SEntry{};
    m_count = 0;
}

void CScrollingMessageList::RemoveFirst()
{
    if (m_count == 0) return;
    for (std::uint32_t i = 1; i < m_count; ++i) m_entries[i - 1] = std::move(m_entries[i]);
    m_entries[--m_count] = SEntry{};
}

/*
 * Renders one list of the local event log into an off-screen frame and copies that into the
 * window. A draw first fits the scroll range to the list's length, then repaints the frame if
 * needed, then blits it. The order matters: fitting the range may move the scroll position, and
 * the repaint has to see the new one.
 */
#include "rpg/screens/hud/log/EventLogTextWindow.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/graphics2d/blits/ColorMaskBlitType.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include <algorithm>

namespace {

constexpr std::int32_t kLineSpacing = 4;  // added to the font's point size

// The shown list, or null (no local log, or a mode past the lists).
const CGameCharacterEventLog* ShownLog(std::uint32_t mode)
{
    return mode < CGameCharacterEventLog::kListCount ? GetLocalEventLog() : nullptr;
}

}  // namespace

CEventLogTextWindow::CEventLogTextWindow(CJWindow* parent) : CJWindow(parent, "")
{
    SetSize(kWidth, kHeight);
    SetScrollable(true);
}

const CColor& CEventLogTextWindow::LineColour(std::int32_t type)
{
    // Static, because the function returns references that must outlive the call.
    static const CColor s_Emphasized(255, 252, 8, 255), s_Combat(247, 247, 247, 255), s_Combat2(255, 133, 19, 255),
        s_Other(150, 150, 150, 255);
    switch (type) {
    case kEventTypeEmphasized: return s_Emphasized;
    case kEventTypeCombat: return s_Combat;
    case kEventTypeCombat2: return s_Combat2;
    default: return s_Other;
    }
}

std::int32_t CEventLogTextWindow::GetLineHeight() const
{
    return (GetFont() ? GetFont()->GetPointSize() : 0) + kLineSpacing;
}

std::int32_t CEventLogTextWindow::GetContentHeight() const
{
    const CGameCharacterEventLog* log = ShownLog(m_nMode);
    const auto list = static_cast<CGameCharacterEventLog::EList>(m_nMode);
    // The product is formed in 64 bits so that a long list cannot overflow before the clamp. With
    // a 12-point font a line takes 16 pixels: for a client height of 124, 5 entries (80) give 124
    // and 20 entries give 320.
    const std::int64_t lines = log ? log->GetCount(list) : 0;
    const std::int64_t height = lines * GetLineHeight();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(height, ClientHeight(), INT32_MAX));
}

void CEventLogTextWindow::ScrollToNewest()
{
    SetScrollY(m_nRange > ClientHeight() ? m_nRange - 1 : 0);
}

void CEventLogTextWindow::UpdateScrollRange()
{
    const std::int32_t height = GetContentHeight();
    // An unchanged height leaves the reader's scroll position alone; this includes a list that
    // grows but still fits the area.
    if (height == m_nRange) return;
    m_nRange = height;
    SetVirtualSize(0, height);
    ScrollToNewest();
}

void CEventLogTextWindow::SetMode(std::uint32_t mode)
{
    m_nMode = mode;
    // Recording the height here keeps the next UpdateScrollRange from taking the switch for
    // growth.
    m_nRange = GetContentHeight();
    SetVirtualSize(0, m_nRange);
    ScrollToNewest();
    // The new list may have the same scroll position and no changed flag, so this flag is what
    // forces the repaint.
    m_bDirty = true;
}

bool CEventLogTextWindow::Refresh()
{
    CGameCharacterEventLog* log = GetLocalEventLog();
    const auto list = static_cast<CGameCharacterEventLog::EList>(m_nMode);
    // The mode is tested before HasChanged, so a mode past the lists never reaches the log as a
    // list index.
    const bool changed = log && m_nMode < CGameCharacterEventLog::kListCount && log->HasChanged(list);
    const std::int32_t scroll = GetScrollY();
    if (scroll == m_nDrawnScroll && !m_bDirty && !changed) return false;
    m_bDirty = false;
    m_nDrawnScroll = scroll;
    const std::int32_t width = std::max(ClientWidth(), 1), height = std::max(ClientHeight(), 1);
    if (m_Lines.GetWidth() != static_cast<std::uint32_t>(width) ||
        m_Lines.GetHeight() != static_cast<std::uint32_t>(height) || m_Lines.GetBitsPerPixel() != GetScreenBitsPerPixel())
        m_Lines.Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), GetScreenBitsPerPixel());
    m_Lines.Clear();
    CFont* font = GetFont();
    // The frame was cleared just above, so returning here still wipes the old lines and counts as
    // a redraw.
    if (!log || m_nMode >= CGameCharacterEventLog::kListCount || log->GetCount(list) == 0 || !font) return true;

    log->ClearChanged(list);
    const std::int32_t h = GetLineHeight();
    const std::int32_t last = static_cast<std::int32_t>(log->GetCount(list)) - 1;
    const std::int32_t first = std::min(scroll / h, last);
    const std::int32_t end = std::min((height + scroll + h - 1) / h, last);
    CColorMaskBlitType* colouring = GetColorMaskBlitType();
    // The font is not this window's own, so its blit type is saved here and put back after the
    // loop.
    CBlitType* const    saved = font->GetDrawBlitType();
    font->SetDrawBlitType(colouring);
    std::int32_t y = first * h - scroll;
    for (std::int32_t line = first; line <= end; ++line, y += h) {
        const CGameEventLogItem* entry = log->GetEntry(list, static_cast<std::uint32_t>(line));
        if (!entry) continue;
        colouring->SetColor(LineColour(entry->m_nType));
        font->DrawText(&m_Lines, 0, y, entry->m_Description, 0, 0);
    }
    font->SetDrawBlitType(saved);
    return true;
}

void CEventLogTextWindow::Draw(COffsetClippedProxyFrame& frame)
{
    UpdateScrollRange();
    DrawText(frame);
}

void CEventLogTextWindow::DrawText(COffsetClippedProxyFrame& target)
{
    Refresh();
    CJWindow::Draw(target);
    // The target uses content coordinates, so the top of the visible part lies at the scroll
    // position, not at 0.
    target.BlitAt(&m_Lines, 0, GetScrollY(), GetNormalBlitType());
}

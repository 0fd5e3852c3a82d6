/*
 * Keeps pages and tab rectangles in two vectors that share an index, with m_nSelected naming the
 * page on show. AddPage and SetRect call LayOutTabs to compute the rectangles in local
 * coordinates; MouseDown hit-tests them and Draw paints them. Clicks and Ctrl+Tab go through
 * SwitchWithSound to SelectTab, which is silent when called directly. SetShowTabs belongs before
 * the first AddPage, because AddPage allocates the rectangles and places the page below the strip.
 */
#include "rpg/windows/controls/TabControl.h"

#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/ModifierKeys.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/themes/Bevel.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTab = 9;

} // namespace

CJTabControl::CJTabControl(CJWindow* parent) : CJWindow(parent, "~CJTabControl")
{
    SetMargin(0);
    SetTabStop(true);
    m_nTabHeight = ShownTabHeight();
}

std::int32_t CJTabControl::ShownTabHeight() const
{
    return (GetFont() ? GetFont()->GetBaseHeight() : 0) + 2 + 2 * GetSmallSpacing();
}

void CJTabControl::SetShowTabs(bool show)
{
    m_bShowTabs  = show;
    m_nTabHeight = show ? ShownTabHeight() : 0;
}

std::uint32_t CJTabControl::AddPage(CJWindow* page)
{
    const std::uint32_t index = static_cast<std::uint32_t>(m_pages.size());
    m_pages.push_back(page);
    // One rectangle for each page, or none with tabs hidden. This must precede LayOutTabs, which
    // writes by page index and can also be reached through SetRect.
    m_tabs.assign(m_bShowTabs ? m_pages.size() : 0, RECT{});
    AddChildAtBack(page, 5, nullptr, 0, m_nTabHeight, kPlacePixels | kPlaceNoGrow);
    GrowToFit(page, 0);
    if (index > 0) m_pages[index - 1]->Show(false, 0);
    // The newest page becomes the selected one, and the page added before it has just been hidden.
    m_nSelected = index;
    if (m_bShowTabs) LayOutTabs();
    GetFirstChild()->MeasureRun(GetLastChild(), 0);
    return index;
}

// Places the tabs side by side, then shifts them left if they run past the control. Three tabs of
// 50 in a width of 120 have an excess of 30: the shifts are 0, 15 and 30, and the last tab ends at
// 120.
void CJTabControl::LayOutTabs()
{
    m_nOverlap = 0;
    const std::int32_t m = GetSmallSpacing();
    std::int32_t x = 0;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const std::int32_t width = (GetFont() ? GetFont()->GetMultiLineTextWidth(m_pages[i]->GetCaption()) : 0) + 2 * m + 2;
        m_tabs[i] = RECT{x, 0, x + width, m_nTabHeight};
        x += width;
    }
    const std::int32_t count = static_cast<std::int32_t>(m_pages.size());
    // Fewer than two tabs would divide by zero below, and a control without a width has nothing to
    // fit.
    if (count < 2 || GetWidth() <= 0 || m_tabs.back().right <= GetWidth()) return;
    const std::int32_t excess = m_tabs.back().right - GetWidth();
    m_nOverlap = excess / (count - 1);
    for (std::int32_t i = 1; i < count; ++i) {
        // Multiplying before dividing gives the last tab exactly the whole excess: 31 over four
        // tabs shifts by 0, 10, 20 and 31.
        const std::int32_t shift = excess * i / (count - 1);
        m_tabs[i].left -= shift;
        m_tabs[i].right -= shift;
    }
}

void CJTabControl::SetRect(const RECT& rect)
{
    CJWindow::SetRect(rect);
    if (m_pages.empty()) return;
    if (m_bShowTabs) LayOutTabs();
    // Hidden pages are resized too, so SelectTab needs no layout.
    for (CJWindow* page : m_pages) page->SetSize(GetWidth(), GetHeight() - m_nTabHeight);
}

void CJTabControl::SelectTab(std::uint32_t index)
{
    if (index == m_nSelected || index >= m_pages.size()) return;
    CJWindow* old = m_pages[m_nSelected];
    // The new page is shown before the old one is hidden, so there is no moment without a visible
    // page.
    m_pages[index]->Show(true, 0);
    BringChildToFront(m_pages[index]);
    old->Show(false, 0);
    m_nSelected = index;
}

void CJTabControl::SelectNextTab()
{
    // Wraps from the last page to the first; the empty test also keeps the modulo from dividing by
    // zero.
    if (!m_pages.empty()) SelectTab((m_nSelected + 1) % m_pages.size());
}

void CJTabControl::SelectPreviousTab()
{
    if (!m_pages.empty()) SelectTab(m_nSelected == 0 ? static_cast<std::uint32_t>(m_pages.size() - 1) : m_nSelected - 1);
}

void CJTabControl::SwitchWithSound(std::uint32_t index)
{
    // Clicking the current tab must not play the sound.
    if (index == m_nSelected) return;
    PlayInterfaceSound("UI/Button Switch.wav");
    SelectTab(index);
}

void CJTabControl::FitToPages()
{
    for (CJWindow* child = GetFirstChild(); child; child = child->GetNextSibling()) GrowToFit(child, kDefaultDistance);
}

bool CJTabControl::MouseDown(std::int32_t button, POINT point)
{
    if (m_bShowTabs && button == 0) {
        const std::int32_t x = point.x - GetScreenRect().left + GetScrollX();
        const std::int32_t y = point.y - GetScreenRect().top + GetScrollY();
        if (y < m_nTabHeight) {
            // Searches from the right, so in an overlap the later tab wins: with tabs at 0 to 50
            // and 35 to 85, x = 40 picks the second.
            for (std::size_t i = m_tabs.size(); i-- > 0;) {
                const RECT& tab = m_tabs[i];
                if (x >= tab.left && x < tab.right && y >= tab.top && y < tab.bottom) {
                    SwitchWithSound(static_cast<std::uint32_t>(i));
                    return true;
                }
            }
        }
    }
    return CJWindow::MouseDown(button, point);
}

bool CJTabControl::Key(std::uint32_t code)
{
    if (m_bShowTabs && code == kTab && IsControlDown() && !m_pages.empty()) {
        const std::uint32_t count = static_cast<std::uint32_t>(m_pages.size());
        // Adding count first keeps the unsigned subtraction from wrapping: page 0 of 3 goes back
        // to (0 + 3 - 1) % 3 = 2.
        const std::uint32_t next = IsShiftDown() ? (m_nSelected + count - 1) % count : (m_nSelected + 1) % count;
        SwitchWithSound(next);
        return true;
    }
    return CJWindow::Key(code);
}

void CJTabControl::Draw(COffsetClippedProxyFrame& frame)
{
    const std::int32_t m = GetSmallSpacing();
    if (m_bShowTabs) {
        CTransparentMaskBlitType* mask = GetTransparentMaskBlitType();
        const RECT whole = GetLocalClip();
        for (std::size_t i = 0; i < m_tabs.size(); ++i) {
            const bool selected = i == m_nSelected;
            RECT tab = m_tabs[i];
            RECT clip = tab;
            if (!selected) {
                tab.top += 1;
                mask->SetOpacity(0.8f);
                // Stops at the next tab's left edge, so translucent tabs are not blended twice
                // where they overlap.
                if (i + 1 < m_tabs.size()) clip.right = m_tabs[i + 1].left;
            }
            // The tab after the selected one starts where that one ends, which leaves the selected
            // tab whole and apparently in front.
            if (i > 0 && i - 1 == m_nSelected) clip.left = m_tabs[m_nSelected].right;
            const RECT visible{std::max(clip.left, whole.left), std::max(clip.top, whole.top),
                               std::min(clip.right, whole.right), std::min(clip.bottom, whole.bottom)};
            frame.SetClipRect(&visible);
            DrawBevel(GetFont(), frame, tab, true, kBevelLeft | kBevelTop | kBevelRight, selected);
            // Overlapped tabs give up left padding for their text: m = 4 with an overlap of 3
            // leaves 1, and larger overlaps leave 0.
            const std::int32_t inset = selected ? m : std::max(m - m_nOverlap, 0);
            if (GetFont())
                GetFont()->DrawMultiLineText(&frame, tab.left + inset + 1, tab.top + m + 1, m_pages[i]->GetCaption(), 0, 0,
                                             nullptr);
            // Clip and opacity are shared drawing state and must be restored before the next tab
            // and the base Draw.
            frame.SetClipRect(&whole);
            mask->SetOpacity(1.0f);
        }
    }
    CJWindow::Draw(frame);
    if (!m_bShowTabs || m_tabs.empty()) return;
    const RECT body{0, m_nTabHeight, GetWidth(), GetHeight()};
    DrawBevel(GetFont(), frame, body, true, kBevelLeft | kBevelRight | kBevelBottom, true);
    // The top edge is drawn in two pieces, left and right of the selected tab, so that the tab
    // opens into its page.
    const RECT& selected = m_tabs[m_nSelected];
    if (m_nSelected != 0)
        DrawBevel(GetFont(), frame, RECT{0, m_nTabHeight, selected.left, GetHeight()}, true, kBevelTop, true);
    if (selected.right <= GetWidth())
        DrawBevel(GetFont(), frame, RECT{selected.right, m_nTabHeight, GetWidth(), GetHeight()}, true, kBevelTop, true);
}

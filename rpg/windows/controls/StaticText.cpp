/*
 * Sizes a label from its caption, then draws it in the same mode. Both constructors and SetFont
 * end in SetCaption, which picks single-line, line-feed or wrapped layout and sets the window
 * size; Draw and OnHover read that choice back from m_bMultiLine and m_nWrapWidth. The setters for
 * alignment, wrapping and maximum height only store values, so the size follows them at the next
 * SetCaption or SetFont. The margins used in Draw must match those added to the size here.
 */
#include "rpg/windows/controls/StaticText.h"

#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/themes/SkinTheme.h"

#include <algorithm>

CJStaticText::CJStaticText(CJWindow* parent, const char* text) : CJWindow(parent, nullptr) { Construct(text); }

CJStaticText::CJStaticText(CJWindow* parent, const CStr& text) : CJWindow(parent, nullptr)
{
    CStr narrow(text);
    narrow.Narrow();
    Construct(narrow.GetCString());
}

// Defined here because the header only forward-declares the painter, and the unique_ptr needs the
// full type to delete it.
CJStaticText::~CJStaticText() = default;

void CJStaticText::Construct(const char* text)
{
    m_pPainter.reset(GetTheme()->CreateTextPainter(*this));
    const std::int32_t m = GetSmallSpacing();
    // Gives the label its one-line height up front, since SetCaption leaves the size alone when a
    // single line already fits the width.
    SetSize(GetWidth(), (GetFont() ? GetFont()->GetLineHeight() : 0) + 2 * m + 2);
    SetCaption(text);
}

std::int32_t CJStaticText::TextWidth(const CStr& text) const
{
    return GetFont() ? GetFont()->GetMultiLineTextWidth(text) : 0;
}

SWrapLayout CJStaticText::MakeLayout(std::int32_t width) const
{
    SWrapLayout layout;
    layout.width      = width;
    layout.firstAlign = layout.laterAlign = m_nAlignment;
    layout.firstLeft  = m_wrapSettings[0];
    layout.firstRight = m_wrapSettings[1];
    layout.laterLeft  = m_wrapSettings[2];
    layout.laterRight = m_wrapSettings[3];
    layout.spacing    = m_wrapSettings[4];
    return layout;
}

void CJStaticText::SetWrapSettings(const std::int32_t (&settings)[5]) { std::copy(settings, settings + 5, m_wrapSettings); }

void CJStaticText::SetCaption(const char* text)
{
    // Only the store is skipped for an unchanged text; the sizing below still runs, and SetFont
    // relies on that.
    if (GetCaption().Compare(text ? text : "") != 0) CJWindow::SetCaption(text);
    CFont* font = GetFont();
    if (m_bAutoSize && font) {
        const std::int32_t m = GetSmallSpacing();
        const CStr& caption = GetCaption();
        if (m_nWrapWidth == -1) {
            if (caption.IsNotEmpty() && caption.FindChar('\n') >= 0) {
                m_bMultiLine = true;
                // Draw passes the same spacing, so the height fits the lines: a base height of 12
                // gives q = 2 and a spacing of 4.
                const std::int32_t q = font->GetBaseHeight() / 5;
                SetSize(TextWidth(caption) + 2 * m + 2, font->GetTextHeight(caption, 2 * q) + 2 * m + 2);
            } else {
                m_bMultiLine = false;
                // An empty caption is measured as "XXX" so that the label keeps some width.
                const std::int32_t width = TextWidth(caption.IsEmpty() ? CStr("XXX") : caption) + 2 * m;
                if (width > GetWidth()) SetSize(width, font->GetLineHeight() + 2 * m + 2);
            }
        } else {
            const SWrapLayout layout = MakeLayout(m_nWrapWidth - (2 * m + 2));
            SetSize(static_cast<std::int32_t>(font->GetWrappedTextWidth(caption, layout)) + 2 * m + 2,
                    font->GetWrappedTextHeight(caption, layout) + 2 * m + 2);
        }
    }
    // Applies with automatic sizing off as well; -1 means no limit.
    if (m_nMaximumHeight != -1 && GetHeight() > m_nMaximumHeight) SetSize(GetWidth(), m_nMaximumHeight);
}

void CJStaticText::SetFont(CFont* font)
{
    CJWindow::SetFont(font);
    // Without this reset a single-line label would keep its old width when the new font is
    // smaller.
    SetSize(0, 0);
    const CStr caption = GetCaption();
    SetCaption(caption.GetCString());
}

void CJStaticText::Draw(COffsetClippedProxyFrame& frame)
{
    CFont* font = GetFont();
    const std::int32_t m = GetSmallSpacing();
    if (font && m_nWrapWidth != -1) {
        font->DrawWrappedText(&frame, m, m + 1, GetCaption(), MakeLayout(m_nWrapWidth - 2 * (m + 1)));
    } else if (font) {
        // x is the anchor for the alignment: with width 100 and m = 2 it is 50 for centred, 97 for
        // right-aligned and 2 for left-aligned text.
        const std::int32_t x = m_nAlignment == 1 ? GetWidth() / 2 : m_nAlignment == 2 ? GetWidth() - m - 1 : m;
        if (m_bMultiLine)
            font->DrawMultiLineText(&frame, x, m + 1, GetCaption(), 2 * (font->GetBaseHeight() / 5), m_nAlignment, nullptr);
        else
            DrawCaption(frame, x, m + 1, m_nAlignment);
    }
    CJWindow::Draw(frame);
}

void CJStaticText::SetHoverText(const char* text, bool floating, bool inPlace)
{
    m_hoverText      = text ? text : "";
    m_bHoverFloating = floating;
    m_bHoverInPlace  = inPlace;
}

bool CJStaticText::OnHover(POINT point)
{
    const CStr& caption = GetCaption();
    // Only an unwrapped single line counts as cut.
    const bool cut = caption.IsNotEmpty() && !m_bMultiLine && m_nWrapWidth == -1 && TextWidth(caption) > GetWidth();
    CStr tip;
    if (cut) tip = caption;
    if (m_hoverText.IsNotEmpty()) {
        if (cut) tip.AppendChar('\n');
        tip.Append(m_hoverText);
    }
    if (tip.IsEmpty()) return CJWindow::OnHover(point);
    std::int32_t x = -1, y = -1;
    if (cut || m_bHoverInPlace) {
        const RECT& screen = GetScreenRect();
        const std::int32_t m = GetSmallSpacing();
        const std::int32_t width = TextWidth(tip);
        y = screen.top + m + 1;
        if (m_nAlignment == 1)
            x = (screen.left + screen.right) / 2 - width / 2;
        else if (m_nAlignment == 2)
            x = std::max<std::int32_t>(screen.right - m - width - 1, screen.left);
        else
            x = screen.left + m;
    }
    ShowHoverText(m_bHoverFloating, tip.GetCString(), x, y);
    return true;
}

bool CJStaticText::AcceptsAutoHotKey() const
{
    static bool s_bAsking = false;  // a nested test during the test answers false
    if (s_bAsking) return false;
    s_bAsking = true;
    const CJWindow* next = GetNextSibling();
    // The neighbour must be a tab stop that takes no hot key itself. If it is another label, its
    // own test is the nested one and answers false.
    const bool accepts = next && next->IsTabStop() && !next->AcceptsAutoHotKey();
    s_bAsking = false;
    return accepts;
}

// How a list box draws: bevel, selection bar and search highlight, rows with tree connectors
// and icons, column fields, and the smooth-scroll step that every draw takes.
#include "rpg/windows/lists/ListBox.h"

#include "rpg/core/arrays/TypedVirtualArray.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/FadedDrawing.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/ScrollBar.h"
#include "rpg/windows/lists/Header.h"
#include "rpg/windows/themes/Bevel.h"

#include "platform/win32/system/Clock.h"

#include <algorithm>

namespace {

// The input code drops typed text after the same 2000 ms. A longer value here would keep
// highlighting text that the next key discards; a shorter one would clear text that the next key
// could still extend.
constexpr std::uint32_t kSearchLifetimeMs = 2000;
// DrawList picks 0 for an expanded item, 1 for a closed one with children and 2 for one without;
// the same numbers index m_iconIndices.
const char* const       kIconNames[3] = {"Folder Open Icon", "Folder Closed Icon", "File Icon"};

// The icon of the toolkit's icon list under the name, its index kept in *cache; null when the
// list or the name is missing.
CFrame* FindIcon(std::int32_t which, std::int32_t* cache)
{
    CTypedVirtualArray* list = GetToolkitState().iconList;
    if (!list) return nullptr;
    // -2 stands for not looked up yet and -1 for looked up and missing, so a missing name costs
    // one search per cache. Without a list the cache is left alone, and a later call can still
    // search.
    if (*cache == -2) {
        const std::uint32_t index = list->FindIndexByName(kIconNames[which], 0);
        *cache = index == kNoIndex ? -1 : static_cast<std::int32_t>(index);
    }
    if (*cache < 0) return nullptr;
    CObject* item = list->GetItem(static_cast<std::uint32_t>(*cache));
    // static_cast checks nothing, so an entry of another class under the name is turned away here
    // and counts as missing.
    return item && item->IsKindOf(CFrame::GetStaticClassInfo()) ? static_cast<CFrame*>(item) : nullptr;
}

} // namespace

// Takes the widest icon so that texts of one depth line up whichever icon a row has. With no icon
// found it is 0, and DrawList then draws none.
std::int32_t CJListBox::GetIconWidth() const
{
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < 3; ++i)
        if (CFrame* icon = FindIcon(i, &m_iconIndices[i]))
            widest = std::max(widest, static_cast<std::int32_t>(icon->GetWidth()));
    return widest;
}

// x and y give the icon's centre: one 16 pixels wide, drawn at x 20, starts at 12.
void CJListBox::DrawIcon(CFrameInterface& frame, std::int32_t which, std::int32_t x, std::int32_t y)
{
    if (CFrame* icon = FindIcon(which, &m_iconIndices[which]))
        frame.BlitAt(icon, x - static_cast<std::int32_t>(icon->GetWidth()) / 2,
                     y - static_cast<std::int32_t>(icon->GetHeight()) / 2, GetTransparentMaskBlitType());
}

void CJListBox::DrawSelectionBar(CFrameInterface& frame, std::int32_t y)
{
    if (m_bDimmed) return;
    const std::int32_t inset = InnerOffset();
    const std::int32_t right = GetWidth() - inset - (m_pScrollBar ? m_pScrollBar->GetWidth() : 0);
    frame.FillRectXY(inset, y, right, y + GetRowPitch(), &GetColour(kColourSelection));
}

void CJListBox::DrawItem(CFrameInterface& frame, std::int32_t x, std::int32_t y, std::int32_t indentation,
                         std::int32_t margin, std::uint32_t index)
{
    const bool enabled = m_pSource->IsItemEnabled(m_items[index].id);
    // One opacity is read and put back into both blit types, so they must agree on entry.
    // Restoring it keeps the fading of a disabled row off the rows after it.
    const float opacity = GetNormalBlitType()->GetOpacity();
    if (!enabled) {
        GetNormalBlitType()->SetOpacity(0.5f);
        GetTransparentMaskBlitType()->SetOpacity(0.5f);
    }
    CStr text;
    m_pSource->GetDisplayText(text, m_items[index].id);
    DrawItemText(frame, x + indentation, y + margin, text);
    if (!enabled) {
        GetNormalBlitType()->SetOpacity(opacity);
        GetTransparentMaskBlitType()->SetOpacity(opacity);
    }
}

void CJListBox::DrawItemText(CFrameInterface& frame, std::int32_t x, std::int32_t y, const CStr& text)
{
    CFont* font = GetFont();
    if (!font) return;
    // The cast is unchecked, so callers must pass a COffsetClippedProxyFrame, as DrawList does.
    auto& proxy = static_cast<COffsetClippedProxyFrame&>(frame);
    const RECT whole = GetLocalClip();
    const std::int32_t barLeft = m_pScrollBar ? m_pScrollBar->GetRect().left : whole.right;
    const CJHeader* header = GetHeader();
    if (!header || header->GetColumnCount() < 2) {
        const RECT clip{whole.left, whole.top, std::min(whole.right, barLeft), whole.bottom};
        proxy.SetClipRect(&clip);
        font->DrawText(&frame, x, y, text, 0, 0);
        proxy.SetClipRect(&whole);
        return;
    }
    int start = 0;
    // start may equal the length, so a trailing tab still yields an empty last field. For "A\tB"
    // the fields run from 0 to 1 and from 2 to 3; then start is 4 and the loop ends.
    for (std::uint32_t i = 0; i < header->GetColumnCount() && start <= text.GetLength(); ++i) {
        int end = text.FindChar(u'\t', start);
        if (end < 0) end = text.GetLength();
        const SHeaderColumn& column = header->GetColumn(i);
        // Clipping to the column keeps a long field out of its neighbour, and barLeft keeps it off
        // the scroll bar. A column with no visible part is skipped, but its field is still stepped
        // over.
        const RECT clip{std::max(whole.left, x + column.left), whole.top,
                        std::min({whole.right, barLeft, x + column.left + column.width}), whole.bottom};
        if (clip.left < clip.right) {
            proxy.SetClipRect(&clip);
            const std::int32_t margin = header->GetTextMargin();
            // The anchor for the alignment: with x 0, a column at 100 that is 80 wide and a margin
            // of 4, it is 104, 140 or 176.
            const std::int32_t at = column.alignment == 0   ? x + column.left + margin
                                    : column.alignment == 1 ? x + column.left + column.width / 2
                                                            : x + column.left + column.width - margin;
            font->DrawText(&frame, at, y, text.Mid(start, end - start), column.alignment, column.figures ? '8' : 0);
        }
        start = end + 1;
    }
    proxy.SetClipRect(&whole);
}

void CJListBox::DrawConnectors(CFrameInterface& frame, std::uint32_t index, std::int32_t y, std::int32_t indentation)
{
    const SListItem& item = m_items[index];
    const std::int32_t h = indentation / 2, p = GetRowPitch(), q = p / 2;
    const CColor& colour = GetColour(kColour1);
    const std::int32_t previousDepth = index > 0 ? m_items[index - 1].depth : -1;
    // Levels above the item's own get a through line where that ancestor has later siblings; the
    // item's own level gets the elbow. With a first level of 0, level 0 would fall one indentation
    // left of the inner edge, so the loop starts at 1.
    for (std::int32_t level = m_nFirstLevel == 0 ? 1 : 0; level <= item.depth; ++level) {
        const std::int32_t x = InnerOffset() + (level + m_nFirstLevel - 1) * indentation;
        // The mask has 32 bits, and shifting by 32 or more is undefined, so deeper levels count as
        // not last.
        const bool last = level < 32 && (item.lastSiblingMask & (1u << level));
        if (level == item.depth) {
            if (last) {
                frame.DrawLine(x + h, y, x + h, y + q, &colour);
            } else if (m_bFirstChildConnector && item.depth > previousDepth) {
                // The line starts at mid-row, leaving the upper half open. Row 0 qualifies too,
                // because previousDepth is -1 there.
                frame.DrawLine(x + h, y + q, x + h, y + 2 * q, &colour);
            } else {
                frame.DrawLine(x + h, y, x + h, y + 2 * q, &colour);
            }
            frame.DrawLine(x + h, y + q, x + 2 * h, y + q, &colour);
        } else if (!last) {
            frame.DrawLine(x + h, y, x + h, y + p, &colour);
        }
    }
}

void CJListBox::DrawList(COffsetClippedProxyFrame& frame, bool popup)
{
    CFadedDrawing faded(!IsEnabledWithParent() || m_bDimmed);
    const std::int32_t u = GetFontUnit(), p = GetRowPitch(), inset = InnerOffset();
    // In these looks the text starts at the inner edge even for a deep tree item, without icon,
    // indentation or connectors.
    const bool plain = m_bEditLook || m_bSingleRowLook;
    const std::int32_t iconWidth = m_bTree && !plain ? GetIconWidth() : 0;
    const std::int32_t indentation = plain ? 0 : GetIndentWidth();
    if (m_bBevel) DrawBevel(GetFont(), frame, RECT{0, 0, GetWidth(), GetHeight()}, popup, kBevelAllEdges, false);

    const auto count = static_cast<std::int32_t>(m_items.size());
    if (m_nSelected >= 0 && m_nSelected < count) {
        const std::int32_t y = inset + m_nSelected * p - m_nScrollOffset;
        if (m_nVisibleRows > 1 || count == 1) DrawSelectionBar(frame, y);
        // Drawing is also what ends an idle search. The unsigned difference stays right when the
        // tick count wraps round to 0.
        if (!m_searchText.IsEmpty() && GetTickCount() - m_nLastSearchKeyTime > kSearchLifetimeMs) {
            ClearSearch();
        } else if (!m_searchText.IsEmpty() && GetFont()) {
            CStr text;
            GetItemText(text, m_nSelected);
            CFont* font = GetFont();
            const SListItem& item = m_items[m_nSelected];
            const std::int32_t textX = inset + (item.depth + m_nFirstLevel) * indentation + iconWidth;
            // Both edges are measured as widths of the text's beginning: for "ol" found at 1 in
            // "Wolf", the highlight runs from the width of "W" to that of "Wol".
            const std::int32_t from = textX + font->GetStringWidth(text, m_nMatchPosition);
            const std::int32_t to = textX + font->GetStringWidth(text, m_nMatchPosition + m_searchText.GetLength());
            frame.FillRectXY(from, y, to, y + p, &GetColour(kColourHighlight));
            // Bit 0x100 of the tick count changes every 256 ms, which makes the caret after the
            // match blink.
            if (IsActive() && m_nVisibleRows == 1 && m_bEditLook && IsEnabledWithParent() && (GetTickCount() & 0x100))
                frame.FillRectXY(to, 1, to + 1, GetHeight() - 2, &GetColour(kColourHighlight));
        }
    }

    const std::int32_t room = GetHeight() - (2 * u + 2);
    const std::int32_t first = p > 0 ? m_nScrollOffset / p : 0;
    // Rounds up so that a row cut off at the bottom is drawn too. With pitch 16, offset 8 and room
    // 64, first is 0 and end is 87 / 16 = 5, and row 0 starts 8 pixels above the inner edge.
    const std::int32_t end = p > 0 ? std::min(count, (m_nScrollOffset + room - 1 + p) / p) : 0;
    std::int32_t y = inset + first * p - m_nScrollOffset;
    for (std::int32_t i = std::max(first, 0); i < end; ++i, y += p) {
        const SListItem& item = m_items[i];
        const std::int32_t offset = (item.depth + m_nFirstLevel) * indentation;
        DrawItem(frame, inset, y, offset + iconWidth, u, static_cast<std::uint32_t>(i));
        if (!m_bTree || plain) continue;
        if (iconWidth) {
            DrawIcon(frame, !item.hasChildren ? 2 : item.expanded ? 0 : 1, offset + inset + iconWidth / 2, y + p / 2);
        }
        DrawConnectors(frame, static_cast<std::uint32_t>(i), y, indentation);
    }
    CJWindow::Draw(frame);
    // Comes last so that the bar, rows and connectors of one draw are all placed with the same
    // scroll offset.
    SmoothScrollStep();
}

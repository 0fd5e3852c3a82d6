/*
 * Turns a popup's contents, the screen size and the font's line height into pixel positions,
 * without drawing or changing the popup. It first adds up the page's full height, then places the
 * panel, then walks down it from title to rows to buttons. The height sum and the walk must count
 * the same lines and gaps, or the last line misses the bottom padding.
 */
#include "racing/vlhud/PopupLayout.h"

#include "racing/vlhud/Popup.h"
#include "racing/vlhud/PopupOpening.h"
#include "racing/zel/src/core/NumberCheck.h"

#include <algorithm>

vlPopupLayout vlLayOutPopup(const vlPopup& popup, int screenWidth, int screenHeight, int lineHeight,
                            const vlPopupOpening& opening)
{
    vlPopupLayout layout;
    if (screenWidth <= 0 || screenHeight <= 0 || lineHeight <= 0)
        return layout;
    layout.rowPitch = lineHeight + vlPopupLayout::kLineGap;
    const bool hasTitle = popup.GetTitle() != nullptr;
    const bool hasButtons = popup.ButtonCount() > 0;
    const int  lines = popup.RowCount() + (hasTitle ? 1 : 0) + (hasButtons ? 1 : 0);
    // Half a line apart: the title from the rows, the buttons from the rows.
    const int gaps = ((hasTitle ? 1 : 0) + (hasButtons ? 1 : 0)) * (layout.rowPitch / 2);
    const int height = 2 * vlPopupLayout::kPadding + lines * layout.rowPitch + gaps;

    const float share = popup.GetColumns() > 1 ? vlPopupLayout::kWidthTwoColumns : vlPopupLayout::kWidthOneColumn;
    const int   width = coreSaturateToInt(float(screenWidth) * share);
    layout.left = (screenWidth - width) / 2;
    layout.right = layout.left + width;
    // The inner min lifts a page that would run off the bottom; the outer max then wins for one
    // taller than the screen. A page 771 high on a screen of 600 gets -171, so 0.
    layout.top = std::max(0, std::min(coreSaturateToInt(opening.top * float(screenHeight)), screenHeight - height));
    layout.bottom = std::min(layout.top + height, screenHeight);
    layout.unrolledBottom = layout.top + coreSaturateToInt(float(layout.bottom - layout.top) * opening.Unrolled());

    int y = layout.top + vlPopupLayout::kPadding;
    if (hasTitle) {
        layout.titleY = y;
        y += layout.rowPitch + layout.rowPitch / 2;
    }
    layout.firstRowY = y;
    y += popup.RowCount() * layout.rowPitch;
    if (hasButtons)
        layout.buttonsY = y + layout.rowPitch / 2;
    const int selection = popup.GetSelection();
    if (selection >= 0 && selection < popup.RowCount() && popup.GetRow(selection).Selectable())
        layout.highlightedRow = selection;
    layout.shown = true;
    return layout;
}

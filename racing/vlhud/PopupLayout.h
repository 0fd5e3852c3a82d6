#pragma once
// vlPopupLayout: where a shown popup's parts lie on the screen, in pixels. The panel stands in
// the middle of the screen's width (wider for a page with a second column), its top at the
// opening's top; inside it, the title, one line per row and a line of buttons follow each other.
// The panel unrolls downwards as the popups' opening goes on: only what lies above its unrolled
// bottom is drawn. A page taller than the room below its top moves up to fit, and lines that do
// not fit on the screen even then are left out.

class vlPopup;
struct vlPopupOpening;

struct vlPopupLayout {
    static constexpr int kPadding = 12;
    static constexpr int kLineGap = 4;
    static constexpr float kWidthOneColumn = 0.5f;
    static constexpr float kWidthTwoColumns = 0.7f;

    bool shown = false;   // false: nothing to draw (no room, no font height)
    int  left = 0, top = 0, right = 0, bottom = 0;   // the whole panel
    int  unrolledBottom = 0;
    int  titleY = -1;      // -1: no title line
    int  firstRowY = 0;
    int  rowPitch = 0;
    int  buttonsY = -1;    // -1: no button line
    int  highlightedRow = -1;

    int RowY(int row) const { return firstRowY + row * rowPitch; }
    // Whether a line starting at y lies wholly within the unrolled panel.
    bool LineShows(int y) const { return y >= top && y + rowPitch - kLineGap <= unrolledBottom; }
};

vlPopupLayout vlLayOutPopup(const vlPopup& popup, int screenWidth, int screenHeight, int lineHeight,
                            const vlPopupOpening& opening);

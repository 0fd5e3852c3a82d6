/*
 * Sizes the strip of status icons to its content and finds the icon under the mouse. Both jobs
 * read the icon list of the local character sheet afresh on each call, so the strip holds no copy
 * that could go stale. The hit test rebuilds each icon's rectangle from its picture and its place
 * in the list, which has to agree with where the icons are drawn.
 */
#include "rpg/screens/hud/status/AffectingPlayerIconWindow.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/hud/status/AffectingPlayerArray.h"
#include "rpg/screens/hud/status/AffectingPlayerItem.h"
#include "rpg/windows/base/ScreenWindow.h"

namespace {

CAffectingPlayerIconWindow* g_pIconWindow = nullptr;

constexpr std::int32_t kStripWidth = 800;
constexpr std::int32_t kStripHeight = 50;

// The icon's picture rectangle on the screen, or false without a picture.
bool IconRect(const CAffectingPlayerItem& item, std::uint32_t index, RECT& out)
{
    const CFrame* icon = GetFrameList().GetAt(item.GetIcon());
    if (!icon) return false;
    icon->GetRect(&out);
    // The place depends on the index alone: with a left edge of 5 and a spacing of 30, the icon at
    // index 1 starts 35 pixels in.
    const std::int32_t dx =
        CAffectingPlayerArray::kIconLeft + CAffectingPlayerArray::kIconSpacing * static_cast<std::int32_t>(index);
    out.left += dx;
    out.right += dx;
    out.top += CAffectingPlayerArray::kIconTop;
    out.bottom += CAffectingPlayerArray::kIconTop;
    return true;
}

}  // namespace

CAffectingPlayerIconWindow::CAffectingPlayerIconWindow(CJWindow* parent) : CJWindow(parent, "")
{
    g_pIconWindow = this;
    SetSize(kStripWidth, kStripHeight);
    MoveTo(0, 0);
}

CAffectingPlayerIconWindow::~CAffectingPlayerIconWindow()
{
    // Only the strip that is registered clears the pointer, so the end of an older one does not
    // unregister its successor.
    if (g_pIconWindow == this) g_pIconWindow = nullptr;
}

CAffectingPlayerIconWindow* CAffectingPlayerIconWindow::GetInstance() { return g_pIconWindow; }

void CAffectingPlayerIconWindow::Update(float elapsed)
{
    const CAffectingPlayerArray* icons = GetLocalCharacterClientData().GetAffectingIcons();
    std::int32_t                 width = 1;
    if (icons && icons->GetCount() > 0) {
        const std::uint32_t last = icons->GetCount() - 1;
        RECT                rect{};
        const CAffectingPlayerItem* item = icons->GetItem(last);
        const CFrame*       picture = item ? GetFrameList().GetAt(item->GetIcon()) : nullptr;
        if (picture) picture->GetRect(&rect);
        // The 25 is the spacing of 30 less the left edge of 5, which puts the right edge just
        // behind the last icon. Two icons 24 wide give 24 + 60 - 25 = 59, and the second one
        // covers 35 to 58.
        width = rect.right + CAffectingPlayerArray::kIconSpacing * static_cast<std::int32_t>(icons->GetCount()) - 25;
        if (width < 1) width = 1;
    }
    if (width != GetWidth()) SetSize(width, GetHeight());
    CJWindow::Update(elapsed);
}

CSequence* CAffectingPlayerIconWindow::GetCursorAt(POINT) const { return nullptr; }

bool CAffectingPlayerIconWindow::OnHover(POINT point)
{
    const CAffectingPlayerArray* icons = GetLocalCharacterClientData().GetAffectingIcons();
    for (std::uint32_t i = 0; icons && i < icons->GetCount(); ++i) {
        const CAffectingPlayerItem* item = icons->GetItem(i);
        RECT                        rect{};
        // Right and bottom are exclusive. The point is compared with screen positions directly,
        // which works because the strip stands at (0, 0).
        if (!item || !IconRect(*item, i, rect) || point.x < rect.left || point.x >= rect.right || point.y < rect.top ||
            point.y >= rect.bottom)
            continue;
        if (CScreenWindow* screen = CScreenWindow::GetInstance())
            screen->SetHoverText(true, this, -1, item->GetDescriptionText().GetCString(), -1, -1, 0);
        return true;
    }
    return false;
}

/*
 * Hosts the scrolling credits list in a toolkit window. The control loads the list when it is
 * built and passes the current tick count to it at each draw, so the scroll follows the clock and
 * not the number of draws. The window holds that control and a button as children and turns a
 * click on the button into a close request.
 */
#include "rpg/windows/credits/CreditsControl.h"

#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/themes/Bevel.h"

#include "platform/win32/system/Clock.h"

namespace {

constexpr std::int32_t kWidthUnits = 320, kHeightUnits = 250;
constexpr std::int32_t kTextInset = 2;
constexpr std::int32_t kButtonGapUnits = 8;

} // namespace

CJCreditsControl::CJCreditsControl(CJWindow* parent, bool framed, const char* fileName)
    : CJWindow(parent, "~CJCreditsControl"), m_pList(std::make_unique<CJCreditsList>(GetFont())), m_bFramed(framed)
{
    // If the file cannot be read the list stays without lines, and Draw then shows at most the
    // bevel and the background.
    m_pList->Load(fileName, GetTickCount());
    const std::int32_t q = GetFontUnit();
    SetSize(kWidthUnits * q, kHeightUnits * q);
}

void CJCreditsControl::Draw(COffsetClippedProxyFrame& frame)
{
    // The bevel is drawn while the frame still covers the whole window; the clip rectangle set
    // below would cut its edges off.
    if (m_bFramed) DrawBevel(GetFont(), frame, RECT{0, 0, GetWidth(), GetHeight()}, false, kBevelAllEdges, false);
    RECT r{};
    if (!GetVisibleClientRect(kTextInset, kTextInset, &r)) return;
    // The area's corner becomes the origin of the list's drawing; the window's own frame comes
    // back afterwards.
    frame.SetOffset(GetScrollX() - GetScreenRect().left - r.left, GetScrollY() - GetScreenRect().top - r.top);
    const RECT area{0, 0, r.right - r.left, r.bottom - r.top};
    frame.SetClipRect(&area);
    // A framed control wipes its area at each draw. An unframed one draws its lines over what is
    // already there.
    if (m_bFramed) frame.FillRectXY(0, 0, area.right, area.bottom, &GetBackgroundColour());
    m_pList->Draw(frame, area.right, area.bottom, GetTickCount());
    SetFrameToContent(frame);
}

CJCreditsWindow::CJCreditsWindow(CJWindow* parent, const char* fileName) : CJReplacingWindow(parent, "Credits")
{
    m_pCredits = new CJCreditsControl(this, true, fileName);
    AddChildAtBack(m_pCredits, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pDone = new CJButton(this, " DONE ");
    AddChildAtBack(m_pDone, 12, nullptr, kDefaultDistance, kButtonGapUnits, 0);
    BringChildToFront(m_pDone);
    SetDefaultButton(m_pDone);
    SetCancelButton(m_pDone);
    GetToolkitState().keyboardNavigation = false;
}

void CJCreditsWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender && sender == m_pDone && code == kNotifyClicked) {
        RequestClose();
        return;
    }
    CJReplacingWindow::NotifyParent(sender, code);
}

/*
 * Shows the credits over the closing picture and leads back to the main menu. The constructor lays
 * out the credits once, by the screen's size and whether the picture exists; Update adds up the
 * time shown, and mouse and key events ask LeaveForMainMenu whether that time is enough. If so,
 * the return is posted to the game and the toolkit does not see the event.
 */
#include "rpg/session/ingame/EndGameCreditsWindow.h"

#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/frontend/GameOverWindow.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/credits/CreditsControl.h"

namespace {

constexpr std::int32_t kNarrowScreenWidth = 640;
constexpr std::int32_t kNarrowScreenX = 80;
constexpr std::int32_t kNarrowScreenY = 60;
constexpr std::int32_t kCreditsHeightOverPicture = 400;

struct SScreenSize {
    std::int32_t width = 0, height = 0;
};

SScreenSize ScreenSize()
{
    const CGameBase*     game = GetGame();
    const CScreenWindow* screen = game ? game->GetScreenWindow() : nullptr;
    // Without a game or a screen window the size is 0 x 0, so callers need no null check.
    return screen ? SScreenSize{screen->GetWidth(), screen->GetHeight()} : SScreenSize{};
}

}  // namespace

CEndGameCreditsWindow::CEndGameCreditsWindow(CJWindow* parent) : CJReplacingWindow(parent, "EndGameCreditsWindow")
{
    m_pCredits = new CJCreditsControl(this, false, "Credits.txt");
    AddChildAtBack(m_pCredits, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    const SScreenSize screen = ScreenSize();
    SetSize(screen.width, screen.height);
    if (screen.width == kNarrowScreenWidth)
        MoveTo(kNarrowScreenX, kNarrowScreenY);
    else
        MoveTo(0, 0);
    CFrameList& frames = GetFrameList();
    const std::uint32_t index = frames.FindIndexByName("Final End Screen", 0);
    // An index not below the count means that there is no such picture; the credits then keep the
    // size and place they have.
    m_pFinalScreen = index < frames.GetCount() ? frames.GetAt(index) : nullptr;
    if (!m_pFinalScreen) return;
    m_pCredits->SetHeight(kCreditsHeightOverPicture);
    // On an 800 x 600 screen the credits start at y = (600 - 400) / 2 = 100.
    m_pCredits->MoveTo((screen.width - m_pCredits->GetWidth()) / 2, (screen.height - kCreditsHeightOverPicture) / 2);
}

void CEndGameCreditsWindow::Update(float elapsed)
{
    m_fElapsed += elapsed;
    CJReplacingWindow::Update(elapsed);
}

void CEndGameCreditsWindow::Draw(COffsetClippedProxyFrame& frame)
{
    if (m_pFinalScreen) {
        const SScreenSize screen = ScreenSize();
        // The window itself stands at x = 80 there, so -80 brings the picture back to the screen's
        // left edge.
        const std::int32_t x = screen.width == kNarrowScreenWidth ? -kNarrowScreenX : 0;
        const std::int32_t y = (screen.height - static_cast<std::int32_t>(m_pFinalScreen->GetHeight())) / 2;
        frame.BlitAt(m_pFinalScreen, x, y, GetNormalBlitType());
    }
    // Drawn after the picture, so that the credits lie over it.
    CJWindow::Draw(frame);
}

bool CEndGameCreditsWindow::LeaveForMainMenu()
{
    // At exactly 5 seconds the answer is still no.
    if (m_fElapsed <= kSecondsBeforeLeaving) return false;
    // The window goes with the return, so the return waits for the next update, outside the event.
    if (CGameBase* game = GetGame())
        game->PostDeferredCall(
            new CMemberCallback<CEndGameCreditsWindow>(*this, &CEndGameCreditsWindow::ReturnToMainMenu));
    return true;
}

void CEndGameCreditsWindow::ReturnToMainMenu() { CGameOverWindow::ExitToMainMenu(*this); }

bool CEndGameCreditsWindow::MouseDown(std::int32_t button, POINT point)
{
    return LeaveForMainMenu() || CJReplacingWindow::MouseDown(button, point);
}

bool CEndGameCreditsWindow::Key(std::uint32_t code) { return LeaveForMainMenu() || CJReplacingWindow::Key(code); }

/*
 * Shows a help panel and keeps the game paused while it exists: the constructor pauses and the
 * destructor resumes. The close button and the escape key both lead to RequestClose.
 */
#include "rpg/screens/hud/panels/HelpWindow.h"

#include "rpg/core/shell/GameBase.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/FrameOverlayOptions.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/creation/OffsetPictureButton.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/LatchingPictureButton.h"

namespace {

const CLocalizedCaption kCloseCaption("Close Help Window");

// The entry of the name in the list, looked up once; kNoIndex while the list lacks it.
template <typename List>
std::uint32_t CachedIndex(List& list, const char* name, std::uint32_t& cache)
{
    // kNoIndex lies past the end of the list, so the first call searches, and so does each call
    // after a failed search. An index left beyond the end of a list that has shrunk is looked up
    // again too.
    if (cache >= list.GetCount()) cache = list.FindIndexByName(name, 0);
    return cache;
}

}  // namespace

CHelpWindow::CHelpWindow(CJWindow* parent) : CJPanelWindow(parent)
{
    if (CGameBase* game = GetGame()) game->Pause(true);
    SetSize(kWidth, kHeight);
    MoveTo(0, 0);
    m_pClose = new CJLatchingPictureButton(this, "");
    m_pClose->SetClickHandler(new CJMemberClickHandler<CHelpWindow>(*this, &CHelpWindow::RequestClose));
    SetUpOffsetPictureButton(this, m_pClose, kCloseCaption.GetCString(), "Help Window Close Button", 0, 0);
}

CHelpWindow::~CHelpWindow()
{
    if (CGameBase* game = GetGame()) game->Resume(true);
    CQurnStatBar::OnWindowClosed(this);
}

void CHelpWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // Both indices are shared by all help windows and outlast them, so a reopened window need not
    // search again.
    static std::uint32_t s_nBackground = kNoIndex;
    static std::uint32_t s_nOverlay = kNoIndex;
    CFrameList& frames = GetFrameList();
    if (CachedIndex(frames, "Help Window Background", s_nBackground) < frames.GetCount())
        if (CFrame* background = frames.GetAt(s_nBackground)) frame.BlitAt(background, 0, 0, GetNormalBlitType());
    CFrameOverlayOptionsList& overlays = *GetFrameOverlayOptionsList();
    if (CachedIndex(overlays, "Help", s_nOverlay) < overlays.GetCount())
        if (const CFrameOverlayOptions* help = overlays.GetAt(s_nOverlay)) help->Draw(&frame, nullptr);
    // Drawn last, so that the window's own content lies over the background and the help overlay.
    CJPanelWindow::Draw(frame);
}

// Escape is handled first and goes no further; other keys pass to the base window.
bool CHelpWindow::HotKey(std::uint32_t code) { return CloseOnEscapeKey(code) || CJPanelWindow::HotKey(code); }

bool CHelpWindow::CloseOnEscapeKey(std::uint32_t code)
{
    if (code != kEscapeKey) return false;
    RequestClose();
    return true;
}

// Moves only the top edge; the other three sides stay as the caller set them.
void CHelpWindow::AdjustFreeArea(RECT& area) const { area.top = kFreeAreaTop; }

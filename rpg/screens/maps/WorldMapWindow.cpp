/*
 * Runs the world map from construction to close. The constructor pauses the game and builds the
 * close button and the point buttons; a draw first reveals newly found points, then paints
 * background, panel and sign in that order. In selection mode the close and point buttons both go
 * through ChoosePoint, which sends an index and then requests the close. In viewing mode the close
 * button only makes the request. Enter, Space and Escape click the close button, so they end the
 * window the same way the mouse does.
 */
#include "rpg/screens/maps/WorldMapWindow.h"

#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/creation/OffsetPictureButton.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/LatchingPictureButton.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/windows/themes/AlphaTheme.h"
#include "rpg/world/travel/PointOfInterest.h"
#include "rpg/world/travel/PointOfInterestManager.h"
#include "rpg/world/travel/PointsOfInterestStates.h"

namespace {

const CLocalizedCaption kCloseCaption("Close Map Window");
// Made with the world map's captions for the travel dialogs that share its strings.
const CLocalizedCaption kCancelCaption("Cancel");
const CLocalizedCaption kNextCaption("Next >>");
const CLocalizedCaption kPreviousCaption("<< Previous");
const CLocalizedCaption kFinishCaption("Finish");

CFrame* FindPicture(const char* base, const char* suffix)
{
    // The suffix brings its own leading space: "Close World Map Button" with " Hover" gives "Close
    // World Map Button Hover".
    CStr name(base);
    name.Append(suffix);
    CFrameList& frames = GetFrameList();
    return frames.GetAt(frames.FindOrReport(name.GetCString(), 0));
}

bool IsFoundOrNear(std::uint32_t point)
{
    const CPointsOfInterestStates* states = GetLocalCharacterClientData().GetPointsOfInterestStates();
    return states && (states->HasBeenFound(point) || states->GetPointPlayerIsNear() == point);
}

bool IsFound(std::uint32_t point)
{
    const CPointsOfInterestStates* states = GetLocalCharacterClientData().GetPointsOfInterestStates();
    return states && states->HasBeenFound(point);
}

}  // namespace

CWorldMapWindow::CWorldMapWindow(CJWindow* parent, bool selectionMode)
    : CJPanelWindow(parent, "~WorldMap Window"), m_bSelectionMode(selectionMode)
{
    // Paired with the Resume in the destructor, so the pause lasts as long as the window object.
    if (CGameBase* game = GetGame()) game->Pause(true);
    SetSize(kWidth, kHeight);
    MoveTo(0, 0);
    SetDrawLayer(1);
    SetModal(true);
    m_pClose = new CJLatchingPictureButton(this, "");
    // Closing without a choice still has to answer in selection mode, so the button sends 0, an
    // index that no point button carries.
    if (m_bSelectionMode)
        m_pClose->SetClickHandler(new CJMemberClickHandlerWithArg<CWorldMapWindow, std::int32_t>(
            *this, 0, &CWorldMapWindow::ChoosePoint));
    else
        m_pClose->SetClickHandler(new CJMemberClickHandler<CWorldMapWindow>(*this, &CWorldMapWindow::RequestClose));
    const char* base = "Close World Map Button";
    SetUpOffsetPictureButton(this, m_pClose, kCloseCaption.GetCString(), FindPicture(base, " Pressed"),
                             FindPicture(base, " Hover"), 0, 0);
    m_pClose->SetPicture(FindPicture(base, " Normal"), false, false);
    BuildPointButtons();
}

CWorldMapWindow::~CWorldMapWindow()
{
    if (CGameBase* game = GetGame()) game->Resume(true);
}

CJButton* CWorldMapWindow::GetPointButton(std::uint32_t point) const
{
    return point < m_PointButtons.size() ? m_PointButtons[point] : nullptr;
}

void CWorldMapWindow::BuildPointButtons()
{
    // The vector holds plain pointers to children, so the old buttons must be destroyed before the
    // list forgets them.
    for (CJButton* button : m_PointButtons)
        if (button) button->Destroy();
    m_PointButtons.clear();
    CNamedResourceList<CPointOfInterest>& points = GetPointsOfInterest();
    CFrameList&                           frames = GetFrameList();
    // Slot 0 stays null so that a button's position equals its point's index: a list of three
    // entries gives null, button 1, button 2.
    m_PointButtons.push_back(nullptr);
    for (std::uint32_t i = 1; i < points.GetCount(); ++i) {
        const CPointOfInterest* point = points.GetAt(i);
        auto* button = new CJButton(this, "");
        CMessage removeBorder(kRemoveButtonBorderMessage);
        button->HandlePainterMessage(removeBorder);
        // A null point or an icon index past the frame list gives a button without a picture; it
        // is still added, which keeps later indexes aligned.
        CFrame* icon = point && point->m_nWorldMapIcon < frames.GetCount() ? frames.GetAt(point->m_nWorldMapIcon) : nullptr;
        // The icon is the button's only picture, its face in every state, drawn at the button's corner.
        SetUpOffsetPictureButton(this, button, point ? point->m_DisplayName.GetText().GetCString() : "", nullptr, icon,
                                 0, 0);
        button->SetPicture(icon, false, false);
        button->SetSmallSpacing(0);
        // An icon on the land, never a keyboard stop: the keys act on the close button.
        button->SetTabStop(false);
        button->SetOutlined(false);
        // Without a handler, a click on a point does nothing in viewing mode.
        if (m_bSelectionMode)
            button->SetClickHandler(new CJMemberClickHandlerWithArg<CWorldMapWindow, std::int32_t>(
                *this, static_cast<std::int32_t>(i), &CWorldMapWindow::ChoosePoint));
        // Points not yet found get a hidden button, which ShowFoundPoints can reveal later.
        button->Show(IsFoundOrNear(i), 0);
        m_PointButtons.push_back(button);
    }
}

void CWorldMapWindow::ShowFoundPoints()
{
    // Buttons are only revealed here, never hidden, and nearness is not checked again: a point
    // merely approached after the build stays hidden until it is found.
    for (std::uint32_t i = 1; i < m_PointButtons.size(); ++i)
        if (m_PointButtons[i] && !m_PointButtons[i]->IsShown() && IsFound(i)) m_PointButtons[i]->Show(true, 0);
}

void CWorldMapWindow::ChoosePoint(std::int32_t point)
{
    CPointOfInterestManager::Get().SendSelection(static_cast<std::uint32_t>(point));
    RequestClose();
}

void CWorldMapWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // Comes before the panel's draw so that a newly found point appears in this same frame.
    ShowFoundPoints();
    CFrameList& frames = GetFrameList();
    if (CFrame* background = frames.GetAt(frames.FindOrReport("World Map Background", 0)))
        frame.BlitAt(background, 0, 0, GetNormalBlitType());
    CJPanelWindow::Draw(frame);
    std::uint32_t here = GetCurrentPointOfInterest();
    // With only entry 0 in the list, the fallback 1 fails the range test below and no sign is
    // drawn.
    if (here == 0) here = 1;
    CNamedResourceList<CPointOfInterest>& points = GetPointsOfInterest();
    const CPointOfInterest* point = here < points.GetCount() ? points.GetAt(here) : nullptr;
    CSequence*              sign = GetSequenceByName(GetSequenceList(), "You Are Here");
    CFrame*                 picture = sign ? sign->GetAutoFrame() : nullptr;
    if (point && picture)
        frame.BlitAt(picture, point->m_IconPosition.first, point->m_IconPosition.second, GetNormalBlitType());
}

void CWorldMapWindow::ActivateClose()
{
    // Clicking the button runs the handler chosen for the mode, so Enter in selection mode sends
    // 0. While the button is disabled the keys close nothing, yet still count as handled.
    if (m_pClose->IsEnabledWithParent()) m_pClose->Click();
}

bool CWorldMapWindow::Key(std::uint32_t code)
{
    // The base class gets the key first; only a key it declines can close the window.
    if (CJPanelWindow::Key(code)) return true;
    if (code != kEnterKey && code != kSpaceKey) return false;
    ActivateClose();
    return true;
}

bool CWorldMapWindow::HotKey(std::uint32_t code)
{
    if (CJPanelWindow::HotKey(code)) return true;
    if (code != kEscapeKey) return false;
    ActivateClose();
    return true;
}

void OpenWorldMapWindow(bool selectionMode)
{
    CGameBase* game = GetGame();
    if (!game || !game->GetScreenWindow()) return;
    // The window takes its theme from the window it is made under.
    CJThemedWindow theme("QURN Primary Skin Theme");
    // The theme is a local that ends with this function, so the new window is handed to the game
    // before then.
    game->AddWindow(new CWorldMapWindow(&theme, selectionMode), false);
}

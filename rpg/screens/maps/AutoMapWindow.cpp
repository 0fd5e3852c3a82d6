/*
 * Shows the automap inside a framed panel and lets the player move the view by pressing on it. The
 * client half turns a left press into a map point and sends it to the server; the server half, in
 * the same class, reads the two coordinates back and moves the view of the player who sent them.
 * Drawing and hit testing share the origin from the automap options, so a press lands on the spot
 * that is seen under the cursor.
 */
#include "rpg/screens/maps/AutoMapWindow.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/creation/OffsetPictureButton.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/maps/AutoMapDrawing.h"
#include "rpg/screens/maps/AutoMapOptions.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/LatchingPictureButton.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/travel/PointOfInterestManager.h"

namespace {

const CLocalizedCaption kWorldMapCaption("World Map");
const CLocalizedCaption kCloseCaption("Close AutoMap Window");

// The same button in two codings: MouseDoubleClick gets a button's number, OnMouseDrag a mask of
// the buttons held.
constexpr std::int32_t  kLeftButton = 0;
constexpr std::uint32_t kLeftButtonBit = 1;
constexpr std::int32_t  kTitleX = 400, kTitleY = 15;

// Ties the message name to its handler; SendCameraMove begins its blocks through this same object.
const CFunctionBlockReader g_CameraMove("CAutoMapWindow::Server_HandleCameraMoveFromClient",
                                        &CAutoMapWindow::Server_HandleCameraMoveFromClient);

// Null without a session as well as without a current map, so callers need a single test.
CLayer* CurrentMap()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetCurrentActiveLayer() : nullptr;
}

}  // namespace

CAutoMapWindow::CAutoMapWindow(CJWindow* parent) : CJPanelWindow(parent, "")
{
    SetSize(kWidth, kHeight);
    MoveTo(0, 0);
    using Click = CJMemberClickHandler<CAutoMapWindow>;
    m_pWorldMap = new CJLatchingPictureButton(this, "");
    m_pWorldMap->SetClickHandler(new Click(*this, &CAutoMapWindow::OpenWorldMap));
    SetUpOffsetPictureButton(this, m_pWorldMap, kWorldMapCaption.GetCString(), "Map Window MainMap_Button", 0, 0);
    m_pClose = new CJLatchingPictureButton(this, "");
    m_pClose->SetClickHandler(new Click(*this, &CAutoMapWindow::RequestClose));
    SetUpOffsetPictureButton(this, m_pClose, kCloseCaption.GetCString(), "Map Window Close Button", 0, 0);
}

// Done in the destructor, so the stat bar hears of it whichever way the window was closed.
CAutoMapWindow::~CAutoMapWindow() { CQurnStatBar::OnWindowClosed(this); }

void CAutoMapWindow::OpenWorldMap() { CPointOfInterestManager::Get().ShowWorldMap(false, nullptr); }

// Painted from back to front: the automap, the background picture over it, the panel's own
// drawing, then the map's title. Opaque parts of the picture therefore cover the automap's edges.
// Without a map the automap and the title are left out, but the picture and the panel still
// appear.
void CAutoMapWindow::Draw(COffsetClippedProxyFrame& frame)
{
    static std::uint32_t s_nBackground = kNoIndex;
    const SIntPair& origin = GetAutoMapOptions().m_Origin;
    DrawAutoMap(frame, origin.first, origin.second);
    CFrameList& frames = GetFrameList();
    // Looked up again only when the index is out of range; the name is not compared later, so the
    // entry has to keep its place in the list.
    if (s_nBackground >= frames.GetCount()) s_nBackground = frames.FindOrReport("Map Window Background", 0);
    if (CFrame* background = frames.GetAt(s_nBackground)) frame.BlitAt(background, 0, 0, GetNormalBlitType());
    CJPanelWindow::Draw(frame);
    CLayer* map = CurrentMap();
    if (CFont* font = FindListedFont("Main Menu Font"); font && map)
        font->DrawText(&frame, kTitleX, kTitleY, map->GetSaveData().GetMapDescription().GetText(), 1, 0);
}

bool CAutoMapWindow::MouseDoubleClick(std::int32_t button, POINT, bool*)
{
    if (button != kLeftButton) return false;
    Close();
    return true;
}

// The base panel is asked first, and what it handles never moves the view. A left press or drag it
// leaves is reported as handled even when no map is there to point at.
bool CAutoMapWindow::OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor)
{
    if (CJPanelWindow::OnMouseDrag(point, movement, buttons, cursor)) return true;
    if (!(buttons & kLeftButtonBit)) return false;
    // Only the press moves the view; the captured drag after it sends nothing more.
    POINT map;
    // The order of the tests matters: `map` is filled only when ScreenToMapPoint succeeds.
    if (movement.x == 0 && movement.y == 0 && ScreenToMapPoint(point, map)) SendCameraMove(map);
    if (cursor) *cursor = GetCursorSequence(kMoveViewCursor);
    return true;
}

CSequence* CAutoMapWindow::GetCursorAt(POINT) const { return GetCursorSequence(kMoveViewCursor); }

// Undoes the placing done by Draw: window position and origin are subtracted, scrolling is added.
// With the window at 0,0, no scrolling and the origin 13,17, a press at 113,67 is automap point
// 100,50. A press outside the picture is not refused; it gives a point that may lie off the map,
// even a negative one.
bool CAutoMapWindow::ScreenToMapPoint(POINT screen, POINT& map) const
{
    CLayer* layer = CurrentMap();
    if (!layer) return false;
    const SIntPair& origin = GetAutoMapOptions().m_Origin;
    const RECT&     place = GetScreenRect();
    const POINT     onAutoMap{screen.x - place.left + GetScrollX() - origin.first,
                              screen.y - place.top + GetScrollY() - origin.second};
    // The map's transform is made on its first use; a click may come before any draw.
    RECT unused;
    layer->MapRectToAutoMap(unused, RECT{});
    layer->AutoMapPointToMap(map, onAutoMap);
    return true;
}

// Writes x, then y, the order in which the handler reads them. Negative values survive the
// unsigned trip: -5 travels as 4294967291 and is cast back to -5 by the handler.
void CAutoMapWindow::SendCameraMove(POINT map)
{
    CMessageBlock* block = g_CameraMove.BeginBlockToServer();
    if (!block) return;
    block->WriteU32(static_cast<std::uint32_t>(map.x));
    block->WriteU32(static_cast<std::uint32_t>(map.y));
}

void CAutoMapWindow::Server_HandleCameraMoveFromClient(CMessageBlock& block)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    std::uint32_t x = 0, y = 0;
    // A block too short for both numbers is dropped before anything moves.
    if (!session || !block.ReadU32(x) || !block.ReadU32(y)) return;
    // The player's number comes from the session and not from the block, so a message moves only
    // its sender's view.
    const std::uint32_t player = session->GetSessionCallbacks().GetCurrentSender();
    if (player >= CLayerHolder::GetNumPlayers()) return;
    // Mode 0 clamps the centre to the map's camera bounds, wherever the client pointed.
    session->MoveViewTo(static_cast<float>(static_cast<std::int32_t>(x)), static_cast<float>(static_cast<std::int32_t>(y)),
                        0, static_cast<std::int32_t>(player));
}

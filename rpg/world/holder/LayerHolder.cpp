#include "rpg/world/holder/LayerHolder.h"

#include "rpg/core/sound/music/MusicMixer.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/NetTrafficGraph.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/world/holder/SessionNetwork.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/rules/Rules.h"
#include "rpg/world/saves/SaveGameData.h"

#include <cmath>

namespace {

// Used only while there is no session. It is not carried over when a session starts or ends, as
// the session counts in its own record.
double        g_GameTime = 0.0;
CFont*        g_pDefaultFont = nullptr;
// Set by both constructors and cleared by the destructor, without owning the session.
CLayerHolder* g_pSession = nullptr;
// The players while there is no session.
std::uint32_t            g_nPlayers = 0;
std::vector<CLayerPart*> g_PlayerCharacters;
// Seconds the game has been paused without a break; a long pause stops counting as play.
float         g_PauseTimer = 0.0f;

constexpr float         kLongPause = 300.0f;
constexpr std::uint32_t kBackBufferBits = 16;
constexpr std::uint32_t kScreenShotKey = 25;  // F10
constexpr std::uint32_t kGameMenuKey = 27;    // Escape
// Where the on-screen messages stand: left offset, extra left margin, bottom margin.
constexpr std::int32_t kMessagesLeft = 396, kMessagesMargin = 5, kMessagesBottom = 10;

// The view positions of one map's update; reused.
std::vector<POINT>& ViewPositions()
{
    static std::vector<POINT> s_Views;
    return s_Views;
}

// The frame through which the current map draws into part of the back buffer; made once.
COffsetClippedProxyFrame& PartialViewFrame()
{
    static COffsetClippedProxyFrame s_Frame;
    return s_Frame;
}

}  // namespace

double CLayerHolder::GetGameTime() { return g_pSession ? g_pSession->m_Record.m_SimulationTime : g_GameTime; }

void CLayerHolder::SetGameTime(double seconds)
{
    if (g_pSession)
        g_pSession->m_Record.m_SimulationTime = seconds;
    else
        g_GameTime = seconds;
}

CFont* CLayerHolder::GetDefaultFont() { return g_pDefaultFont; }

void CLayerHolder::SetDefaultFont(CFont* font) { g_pDefaultFont = font; }

CFont* CLayerHolder::GetDebugLabelFont()
{
    // Looked up on the first call only, so the font list has to be filled by then. An index
    // outside the list, or an empty slot, falls back to the default font.
    static const std::uint32_t index = GetFontList()->FindIndexByName("Small Green", 0);
    CFont* font = index < GetFontList()->GetCount() ? GetFontList()->GetAt(index) : nullptr;
    return font ? font : GetDefaultFont();
}

CLayerHolder* CLayerHolder::GetSession() { return g_pSession; }

bool CLayerHolder::IsNetworkClient()
{
    // Without a session (map tools) the program's network-game state is all there is to ask.
    return g_pSession ? !g_pSession->IsServer() : IsNetworkGame() && !IsGameHost();
}

CLayerHolder::CLayerHolder(CPictureShow* pictureShow, const char* const* introMovies)
    : CGameBase(1.0f / 90.0f, 1.0f / 30.0f, 1.0f / 6.0f, pictureShow, "Startup.wav", introMovies),
      m_pScrollingMessages(std::make_unique<CScrollingMessageList>(kMessagesLeft, kMessagesMargin, kMessagesBottom)),
      m_pOtherMapList(std::make_unique<COtherMapList>())
{
    // Set after the base and the members are built, so their constructors cannot reach this
    // session through GetSession.
    g_pSession = this;
    m_bShowGrid = IniGetInt(ConfigFileName, ConfigSection, "Show Grid", 0) != 0;
    const CScreenFrame& screen = CScreenFrame::GetInstance();
    MakeBackBuffer(screen.GetWidth(), screen.GetHeight(), screen.GetBitsPerPixel());
}

CLayerHolder::CLayerHolder(std::uint32_t screenWidth, std::uint32_t screenHeight)
    : CGameBase(1.0f / 90.0f, 1.0f / 30.0f, 1.0f / 6.0f),
      m_pScrollingMessages(std::make_unique<CScrollingMessageList>(kMessagesLeft, kMessagesMargin, kMessagesBottom)),
      m_pOtherMapList(std::make_unique<COtherMapList>())
{
    g_pSession = this;
    m_bShowGrid = IniGetInt(ConfigFileName, ConfigSection, "Show Grid", 0) != 0;
    MakeBackBuffer(screenWidth, screenHeight, kBackBufferBits);
}

void CLayerHolder::MakeBackBuffer(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel)
{
    // The buffer object stays: the window tree and the maps keep drawing into it.
    if (!m_pBackBuffer) m_pBackBuffer = new CDirtyRectFrame;
    m_pBackBuffer->Create(width, height, bitsPerPixel);
    // One grid per screen buffer: the back buffers and the front one.
    m_pBackBuffer->SetBufferCount(CScreenFrame::GetInstance().GetLastBufferIndex() + 1);
    // Nothing in the new buffer has reached the screen yet, so every cell has to be presented
    // once.
    m_pBackBuffer->SetAllDirty();
    m_Record.SetMapTarget(m_pBackBuffer);
    m_ViewRect = RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
}

void CLayerHolder::OnScreenModeChanged()
{
    // Without a display mode (tools and tests) the back buffer keeps its size.
    const CScreenFrame& screen = CScreenFrame::GetInstance();
    if (!screen.HasSurfaces()) return;
    MakeBackBuffer(screen.GetWidth(), screen.GetHeight(), screen.GetBitsPerPixel());
    // Replaces the full-screen rectangle that MakeBackBuffer has just set with the part the map
    // really shows.
    GetViewRect(m_ViewRect);
}

CFrame* CLayerHolder::GetBackBuffer() const { return m_pBackBuffer; }

CLayerHolder::~CLayerHolder()
{
    // The maps go before the back buffer because they may still have it as their target frame.
    // g_pSession is cleared last, so code run by these deletions can still find the session.
    DeletePlayersAndMaps();
    delete m_pMenuBackground;
    delete m_pBackBuffer;
    g_pSession = nullptr;
}

void CLayerHolder::DeletePlayersAndMaps()
{
    // Pointers are nulled after each delete, so a second call, such as the destructor's after an
    // earlier one, finds nothing left to free.
    delete m_pRules;
    m_pRules = nullptr;
    // Player characters leave their maps before they are deleted, the maps after them.
    for (CLayer* map : m_Record.m_Maps)
        if (map) DetachPlayerCharacters(map, m_DetachedCharacters);
    while (m_Characters.GetCount()) {
        CLayerPart* character = m_Characters.GetAt(m_Characters.GetCount() - 1);
        // The entry is removed before the delete, so the list unsubscribes from a character that
        // still exists. A character that is still on a map is taken off the list but not deleted
        // here.
        m_Characters.RemoveAt(m_Characters.GetCount() - 1);
        if (character && !character->GetMap()) delete character;
    }
    delete m_pTrafficGraph;
    m_pTrafficGraph = nullptr;
    DeleteAllLayers();
    delete m_pNetSession;
    m_pNetSession = nullptr;
}

CNetPlayerInfo* CLayerHolder::GetPlayer(std::uint32_t player) const { return GetPlayerConnection(player); }

CGameConnection* CLayerHolder::GetPlayerConnection(std::uint32_t player) const
{
    const CGameSessionCallbacks& callbacks = GetSessionCallbacks();
    // GetPlayer goes through here too, so both give null for an index at or past the player count.
    return player < callbacks.GetPlayerCount() ? callbacks.GetConnection(player) : nullptr;
}

std::uint32_t CLayerHolder::GetScreenWidth() const { return m_pBackBuffer->GetWidth(); }

std::uint32_t CLayerHolder::GetScreenHeight() const { return m_pBackBuffer->GetHeight(); }

std::uint32_t CLayerHolder::GetNumPlayers()
{
    return g_pSession ? g_pSession->GetSessionCallbacks().GetPlayerCount() : g_nPlayers;
}

CLayerPart* CLayerHolder::GetPlayerCharacter(std::uint32_t index)
{
    // The values given to SetPlayers are read only on this path; while a session lives its own
    // list and player count are used.
    if (!g_pSession) return index < g_PlayerCharacters.size() ? g_PlayerCharacters[index] : nullptr;
    const CCharacterListHolder& list = g_pSession->m_Characters;
    return index < list.GetCount() ? list.GetAt(index) : nullptr;
}

void CLayerHolder::SetPlayers(std::uint32_t count, const std::vector<CLayerPart*>& characters)
{
    g_nPlayers = count;
    g_PlayerCharacters = characters;
}

CLayer* CLayerHolder::GetCurrentActiveLayer() const
{
    const CNetPlayerInfo* local = GetPlayer(0);
    if (g_pSession != this || !local) return nullptr;
    const std::int32_t index = local->m_nCurrentMap;
    // The sign is tested before the cast: -1 turned into an unsigned index would be huge. The slot
    // itself can be null, so callers must check the result even for a valid index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Record.m_Maps.size()) return nullptr;
    return m_Record.m_Maps[static_cast<std::size_t>(index)];
}

void CLayerHolder::UpdateViewCentre()
{
    const CLayer* map = GetCurrentActiveLayer();
    if (m_Record.m_Maps.empty() || !map) return;
    // The map's scroll position plus half the whole screen, not half of m_ViewRect: at 800 by 600
    // with the view at (100, 50) the centre is (500, 350). With no current map the last centre is
    // kept.
    m_ViewCentre[0] = static_cast<float>(GetScreenWidth() / 2) + map->GetSaveData().m_ViewPosition.first;
    m_ViewCentre[1] = static_cast<float>(GetScreenHeight() / 2) + map->GetSaveData().m_ViewPosition.second;
}

// ---- update step ----------------------------------------------------------------------------------

void CLayerHolder::Update(float seconds)
{
    GetResourceListIndex().UnloadIdle(kIdleSecondsWhilePlaying);
    GetSessionCallbacks().SetCurrentSender(0);
    CMousePointer::GetInstance().Advance(seconds);
    CMusicMixer::GetInstance()->Update(seconds);
    // Scripted screen fades run with the game's frames.
    CScreenFrame::GetInstance().UpdateFade(seconds);
    const bool running = IsGameRunning();
    if (!IsPaused())
        for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) UpdatePlayerControls(GetPlayerControls(i), running);
    // Taken before the maps are updated, so it reflects the view position as the previous step
    // left it.
    UpdateViewCentre();
    UpdateSession(seconds);
    CGameBase::Update(seconds);
    m_DrawingMap = false;
}

void CLayerHolder::UpdateSession(float seconds)
{
    const bool server = IsServer();
    // A client sends what it has collected before polling, so its blocks do not wait another step.
    if (!server) GetSessionCallbacks().FlushToServer();
    // What clients send is read as it arrives, during the poll.
    if (m_pNetSession && m_pNetSession->IsActive()) m_pNetSession->Poll();
    if (server)
        if (CGameConnection* local = GetPlayerConnection(0)) {
            // Set again because the poll may have left another sender current; the local blocks
            // must be dispatched as those of player 0. This happens before the maps update, so
            // local input takes effect in the same step.
            GetSessionCallbacks().SetCurrentSender(0);
            DispatchBlocks(local->GetClientToServerBlock());
        }
    if (!IsPaused()) {
        m_Record.m_SimulationTime += seconds;
        UpdateLayers(seconds);
        g_PauseTimer = 0.0f;
        m_PlayTimeSinceSave += seconds;
    } else {
        // Simulation time stands still in a pause, but play time goes on until the pause reaches
        // kLongPause. A break of 400 seconds therefore adds a little under 300, and the first
        // unpaused step resets the timer.
        g_PauseTimer += seconds;
        if (g_PauseTimer < kLongPause) m_PlayTimeSinceSave += seconds;
    }
    // Runs after the maps have moved, and during a pause as well.
    if (server)
        for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) UpdateNetPlayer(seconds, i);
    m_pScrollingMessages->Update(seconds);
    m_fTimeSinceState += seconds;
}

void CLayerHolder::UpdateLayers(float seconds)
{
    for (CLayer* map : m_Record.m_Maps)
        if (map) UpdateLayer(map, seconds);
}

void CLayerHolder::UpdateLayer(CLayer* map, float seconds)
{
    std::vector<POINT>& views = ViewPositions();
    views.clear();
    // Only the current map gets view positions, one for each player; the others are updated with
    // an empty list. A match also means that this object is g_pSession, so GetNumPlayers counts
    // the same players that GetPlayer looks up.
    if (map == GetCurrentActiveLayer())
        for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) {
            const CNetPlayerInfo& player = *GetPlayer(i);
            views.push_back(POINT{static_cast<LONG>(std::lround(player.m_ViewTopLeft[0])),
                                  static_cast<LONG>(std::lround(player.m_ViewTopLeft[1]))});
        }
    map->Update(views, seconds);
    views.clear();
}

// ---- draw -----------------------------------------------------------------------------------------

void CLayerHolder::PointCurrentMapAtView()
{
    CLayer* map = GetCurrentActiveLayer();
    if (!map) return;
    const RECT& view = m_ViewRect;
    if (view.left == 0 && view.top == 0 && view.right == static_cast<LONG>(GetScreenWidth()) &&
        view.bottom == static_cast<LONG>(GetScreenHeight())) {
        map->SetTargetFrame(m_pBackBuffer);
        return;
    }
    // The map is handed a pointer to this frame and uses it after this method returns, so it
    // cannot be a local.
    COffsetClippedProxyFrame& partial = PartialViewFrame();
    partial.SetTargetFrame(m_pBackBuffer);
    // For a view from (200, 0) to (800, 600) the offset is (-200, 0) and the clip is 600 by 600
    // from the origin.
    partial.SetOffset(-view.left, -view.top);
    const RECT clip{0, 0, view.right - view.left, view.bottom - view.top};
    partial.SetClipRect(&clip);
    map->SetTargetFrame(&partial);
    const auto& scroll = map->GetSaveData().m_IntViewPosition;
    // The same size in map coordinates: scrolled to (1000, 500), a 600 by 600 view clips the map
    // to (1000, 500, 1600, 1100).
    const RECT mapClip{scroll.first, scroll.second, scroll.first + clip.right, scroll.second + clip.bottom};
    map->SetClipRect(&mapClip);
}

bool CLayerHolder::Draw()
{
    NoteFrameDrawn();
    if (m_bInGame) {
        CLayer* map = GetCurrentActiveLayer();
        if (m_bMapLoaded && map) {
            // A map that has not been updated yet gets one update of zero seconds, which prepares
            // its view without moving time on.
            if (!map->WasUpdatedOnce()) map->UpdateSingleView(0.0f);
            // The windows over the map (the HUD) may have changed the part of the screen it shows.
            GetViewRect(m_ViewRect);
            PointCurrentMapAtView();
            // The flag is passed on and then cleared, so only the first map frame after a waiting
            // screen is drawn with it set.
            DrawIntoMapFrame(m_bWaitingScreenShown);
            m_bWaitingScreenShown = false;
            RepaintMapUnderOverlays(*map);
            ProcessPlayerCommands(true);
            // The map keeps its own drawing up to date; only what is drawn over it from here on
            // needs the ground repainted next frame.
            m_pBackBuffer->ResetEraseGrid();
        }
    }
    else if (!IsMenuBackgroundHidden())
        DrawMenuBackground();
    DrawOverlays();
    // Taken after the overlays so that they are in the picture, and with the request cleared first
    // so that one key press saves one file.
    if (m_bScreenShotRequested) {
        m_bScreenShotRequested = false;
        SaveScreenShot();
    }
    return PresentBackBuffer();
}

void CLayerHolder::DrawMenuBackground()
{
    if (!m_pMenuBackground) return;
    const LONG width = static_cast<LONG>(m_pMenuBackground->GetWidth());
    const LONG height = static_cast<LONG>(m_pMenuBackground->GetHeight());
    RECT whole{0, 0, width, height};
    RECT place = whole;
    // A picture of another size is centred over a cleared buffer: 640 by 480 on 800 by 600 lands
    // at (80, 60, 720, 540). A larger one gets a negative corner, so 1024 on 800 starts at -112. A
    // picture of the exact size covers everything and needs no clearing.
    if (m_pMenuBackground->GetWidth() != GetScreenWidth() || m_pMenuBackground->GetHeight() != GetScreenHeight()) {
        m_pBackBuffer->Clear();
        const LONG left = (static_cast<LONG>(GetScreenWidth()) - width) / 2;
        const LONG top = (static_cast<LONG>(GetScreenHeight()) - height) / 2;
        place = RECT{left, top, left + width, top + height};
    }
    m_pBackBuffer->Blit(m_pMenuBackground, &whole, &place, GetNormalBlitType());
}

bool CLayerHolder::PresentBackBuffer()
{
    if (m_bPresentationSuppressed) return false;  // the changed cells wait for the next frame
    CScreenFrame& screen = CScreenFrame::GetInstance();
    const bool toScreen = IsActiveForFrames() && screen.HasSurfaces();
    if (toScreen) {
        // Once something else has drawn over the screen, the record of changed cells no longer
        // tells what it shows, so all cells are sent again.
        if (screen.IsScreenOverwritten()) {
            m_pBackBuffer->SetAllDirty();
            screen.SetScreenOverwritten(false);
        }
        screen.LockSurface();
        m_pBackBuffer->PresentTo(&screen, GetNormalBlitType());
        screen.UnlockSurface();
    }
    const bool presented = CGameBase::Draw();
    // The buffer's grids follow the screen buffers one for one, so the step to the next grid is
    // taken only when a frame was really presented to the screen.
    if (presented && toScreen) m_pBackBuffer->AdvanceBuffer();
    return presented;
}

bool CLayerHolder::OnCharacterTyped(std::uint32_t code)
{
    if (code == kScreenShotKey) {
        m_bScreenShotRequested = true;
        return true;
    }
    // False when the menu may not open or did not open, so the key counts as unhandled; it is not
    // passed to the base class either way.
    if (code == kGameMenuKey) return CanOpenGameMenu() && OpenGameMenu();
    return CGameBase::OnCharacterTyped(code);
}

bool CLayerHolder::SaveScreenShot()
{
    CStr name;
    MakeUniqueFileName(name, "Screen Shot %02d.TGA", 0);
    // Saves the back buffer and not the screen, so it needs no screen surfaces. Draw does not use
    // the result, and a failed save leaves the frame unaffected.
    return m_pBackBuffer->SaveTga(name.GetCString(), 0);
}

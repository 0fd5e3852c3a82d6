// What the session draws over the map each frame, its on-screen messages and report hooks, and
// its saved-game data.
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/session/multiplayer/NetTrafficGraph.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/saves/SaveGameData.h"

#include <algorithm>

void CLayerHolder::AddScrollingMessage(const char* text)
{
    m_pScrollingMessages->AddWithFontNumber(text, 0, static_cast<std::int32_t>(GetScreenWidth()));
}

CSaveGameData* CLayerHolder::GetSaveGameData()
{
    if (!m_pSaveGameData) m_pSaveGameData = std::make_unique<CSaveGameData>();
    return m_pSaveGameData.get();
}

void CLayerHolder::DrawHud(CFrameInterface& frame)
{
    DrawGameOverlay(frame);
    RECT area = m_ViewRect;
    area.left = 0;
    m_pScrollingMessages->Draw(&frame, area);
}

void CLayerHolder::RepaintMapUnderOverlays(CLayer& map)
{
    CPlasmaTileMap* terrain = map.GetSaveData().GetTerrain();
    if (!terrain) return;
    // Back-buffer pixels inside the view rectangle show the map scrolled to its view position.
    const auto& scroll = map.GetSaveData().m_IntViewPosition;
    const LONG dx = scroll.first - m_ViewRect.left, dy = scroll.second - m_ViewRect.top;
    CDirtyCellGrid& ground = terrain->GetTiles().GetChangedCells();
    m_pBackBuffer->GetEraseGrid().ForEachRun([&](const RECT& run) {
        const RECT inView{std::max(run.left, m_ViewRect.left), std::max(run.top, m_ViewRect.top),
                          std::min(run.right, m_ViewRect.right), std::min(run.bottom, m_ViewRect.bottom)};
        if (inView.right <= inView.left || inView.bottom <= inView.top) return;
        const RECT onMap{inView.left + dx, inView.top + dy, inView.right + dx, inView.bottom + dy};
        ground.AddDirtyRect(&onMap);
    });
    m_pBackBuffer->ResetEraseGrid();
}

void CLayerHolder::DrawOverlays()
{
    // Without a map no frame update carries the traffic: it goes out here.
    if (!m_bInGame || !m_bMapLoaded) {
        DispatchToLocalPlayer();
        SendToRemotePlayers();
    }
    DrawHud(*m_pBackBuffer);
    DrawScreenWindow();
    UpdateTrafficGraphs(*m_pBackBuffer, &GetSessionCallbacks(), m_pTrafficGraph);
    CMousePointer& pointer = CMousePointer::GetInstance();
    pointer.SetVisible(IsGameHalted() || ShowsPointerInPlay());
    pointer.Draw(*m_pBackBuffer);
}

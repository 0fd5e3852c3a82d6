// The client side of the map's network view: moving to the view and drawing with its parts.
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/replication/EntityBlockFields.h"
#include "rpg/world/replication/LayerNetworkView.h"
#include "rpg/world/sorting/SortList2D.h"

#include <string>

using namespace LayerPartFlags;

namespace {

// Whether the program's window is active; without a game the map draws.
bool IsMainWindowActive()
{
    const CLayerHolder* session = CLayerHolder::GetSession();
    return !session || session->IsAppActive();
}

// The map's part that a client now shows, by its top left in map pixels (a scroll moves it).
void TraceShownView(const RECT& view)
{
    const std::string place = std::to_string(view.left) + "," + std::to_string(view.top);
    TraceShownText("map view", place.c_str());
}

}  // namespace

bool CLayer::Draw(CMessageBlock& view, std::uint32_t viewEnd)
{
    std::uint16_t edges[4] = {};
    if (viewEnd < view.GetReadPosition() + sizeof(edges)) return false;
    for (std::uint16_t& edge : edges) view.ReadU16(edge);
    const RECT rect{static_cast<std::int16_t>(edges[0]), static_cast<std::int16_t>(edges[1]),
                    static_cast<std::int16_t>(edges[2]), static_cast<std::int16_t>(edges[3])};
    const auto left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
    const bool moved = left != m_SaveData.m_ViewPosition.first || top != m_SaveData.m_ViewPosition.second;
    if (!IsGameHost()) {
        if (const CLayerHolder* session = CLayerHolder::GetSession())
            if (CNetPlayerInfo* local = session->GetPlayer(0)) {
                local->m_ViewTopLeft[0] = left;
                local->m_ViewTopLeft[1] = top;
            }
        if (moved) TraceShownView(rect);
    }
    if (moved) SetViewPosition(left, top);
    if (!IsNetworkGame()) {
        Draw();
        return true;
    }
    // Entities travel relative to the view the map now draws.
    SetNetworkViewOrigin(POINT{m_SaveData.m_IntViewPosition.first, m_SaveData.m_IntViewPosition.second});
    if (!m_SaveData.DrawFromView(GetTargetFrame() ? this : nullptr, &view, viewEnd, rect)) return false;
    m_bViewReceived = true;
    m_bViewEverReceived = true;
    return true;
}

bool CLayerSaveData::DrawFromView(CFrameInterface* frame, CMessageBlock* message, std::uint32_t messageEnd,
                                  const RECT& view)
{
    if (message) DeleteViewParts();
    const RECT area = SnapViewToTiles(view);
    CObjectList* parts = AcquireTempObjectList();
    // Only client-side parts come from the map itself; the others are the view's.
    m_pTree->AreaQuery(*parts, &area, RectKind::kDrawn, kVisible | kActive | kClientSideData, kMarkedForDeletion, 0);
    const std::uint32_t ownParts = parts->GetCount();
    const bool sound = !message || ReadViewParts(*message, messageEnd);
    if (sound && frame && IsMainWindowActive()) {
        // The view's parts are filed while the map draws, so that the terrain bakes the still ones.
        for (std::uint32_t i = 0; i < GetViewPartCount(); ++i) {
            m_pTree->Insert(GetViewPart(i), true);
            parts->Append(GetViewPart(i));
        }
        DrawPartsInChangedCells(frame, *parts, view);
        for (std::uint32_t i = 0; i < parts->GetCount(); ++i) {
            auto* part = static_cast<CLayerPart*>((*parts)[i]);
            part->PrepareToDraw(frame);
            part->DrawDebug(frame);
        }
        for (std::uint32_t i = 0; i < GetViewPartCount(); ++i) {
            m_pTree->Remove(GetViewPart(i));
            GetViewPart(i)->SetMapRecursive(nullptr);
        }
    }
    for (std::uint32_t i = ownParts; i-- > 0;) {
        auto* part = static_cast<CLayerPart*>((*parts)[i]);
        if (part->HasFlags(kMarkedForDeletion)) m_pTree->RemoveAndDelete(part);
    }
    parts->Clear();
    ReleaseTempObjectList(parts);
    return sound;
}

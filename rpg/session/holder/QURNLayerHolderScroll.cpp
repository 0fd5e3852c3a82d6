// The game's session as the scroll screen's host: the players' scrolling state lives in their
// records, the direction travels as a command to the server, and views move through the
// session's MoveViewTo.
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/players/LocalPointClickInput.h"
#include "rpg/windows/MousePointer.h"

namespace {

// The screen the game is made for, while no back buffer exists.
constexpr ScrollExtent kDefaultScreen{800, 600};

}  // namespace

void CQURNLayerHolder::UpdateSession(float seconds)
{
    if (m_EndGameRequested) {
        m_EndGameRequested = false;
        EndGame();
    }
    if (!m_pScrollScreen) m_pScrollScreen = std::make_unique<CScrollScreen>(static_cast<CScrollScreenHost&>(*this));
    // Only a map scrolls: the menus leave the keys and the screen edges to themselves.
    ScrollPlayerState* local = GetCurrentActiveLayer() ? GetPlayerState(0) : nullptr;
    if (local) {
        const POINT mouse = CMousePointer::GetInstance().GetPosition();
        local->mouseX = mouse.x;
        local->mouseY = mouse.y;
        m_pScrollScreen->SampleScrollDirection(mouse.x, mouse.y);
        FeedLocalMouseToPointClick(*this, seconds);
    }
    AdvanceItemDescriptionStamp(seconds);  // item damage texts follow the characters' statistics
    // 3D characters: an idle game frame renders one frame ahead; old rendered frames go.
    RenderAheadGrannyFrame();
    PurgeGrannyFrameCache();
    CLayerHolder::UpdateSession(seconds);
}

void CQURNLayerHolder::UpdateNetPlayer(float seconds, std::uint32_t player)
{
    CLayerHolder::UpdateNetPlayer(seconds, player);
    if (m_pScrollScreen && GetCurrentActiveLayer()) m_pScrollScreen->Update(seconds, player);
}

ScrollPlayerState* CQURNLayerHolder::GetPlayerState(std::uint32_t player)
{
    CNetPlayerInfo* record = GetPlayer(player);
    if (!record) return nullptr;
    // The view is the record's own; the scroll screen reads it from there.
    record->m_Scroll.viewX = record->m_ViewTopLeft[0];
    record->m_Scroll.viewY = record->m_ViewTopLeft[1];
    return &record->m_Scroll;
}

std::int32_t CQURNLayerHolder::GetSenderPlayer(const CMessageBlock&) const
{
    // The blocks being read are those of the sender the session's callbacks name.
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? static_cast<std::int32_t>(session->GetSessionCallbacks().GetCurrentSender()) : -1;
}

CMessageBlock* CQURNLayerHolder::BeginBlockToServer(const CBlockReader& call) { return call.BeginBlockToServer(); }

ScrollExtent CQURNLayerHolder::GetBackBufferSize() const
{
    const CFrame* frame = GetBackBuffer();
    if (!frame) return kDefaultScreen;
    return {static_cast<LONG>(frame->GetWidth()), static_cast<LONG>(frame->GetHeight())};
}

void CQURNLayerHolder::MoveViewTo(float centreX, float centreY, std::uint32_t player)
{
    CLayerHolder::MoveViewTo(centreX, centreY, 0, static_cast<std::int32_t>(player));
}

bool CQURNLayerHolder::AreControlsDisabledByCutScene() const { return CNonInteractiveSequence::ArePlayerControlsDisabled(); }

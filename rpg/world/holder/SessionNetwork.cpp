// The session's network side: the network session and its players, the per-player processing
// of commands and frame updates on a server and on a client, full-state requests and the player
// controls.
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/SessionNetwork.h"
#include "rpg/world/holder/SessionNetworkReaders.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <algorithm>

namespace {

constexpr LONG kWaitingWidth = 800;
constexpr LONG kWaitingHeight = 600;
constexpr std::int32_t kCentred = 1;

}  // namespace

// The reset comes after the last block is read and empties the message for the next round of
// writing.
void DispatchBlocks(CMessageBlock& block)
{
    while (block.HasMoreData()) block.ReadBlock();
    block.Reset();
}

// ---- the network session --------------------------------------------------------------------------

void CLayerHolder::OpenNetSession()
{
    // The session is created once and kept; later calls only reset its players.
    if (!m_pNetSession) m_pNetSession = CreateNetSession(GetSessionCallbacks());
    m_pNetSession->ResetPlayers();
}

bool CLayerHolder::IsServer() const
{
    // A client whose connection ended (or never came about) is on its own again.
    const CNetSession* players = GetSessionCallbacks().GetSession();
    // No session, an inactive one or one hosted here all count as server, so a lone player goes
    // through the server's path. Only an active session hosted elsewhere makes this a client.
    return !players || !players->IsActive() || players->IsHost();
}

// ---- per-player processing ------------------------------------------------------------------------

void CLayerHolder::ProcessPlayerCommands(bool sendVisibleState)
{
    if (IsServer())
        ProcessServerCommands(sendVisibleState);
    else
        ProcessClientCommands();
}

// Each player gets a complete turn: mark the character, shake the view, write the update if one is
// due, dispatch or send it, then undo the marks and the shake. The undoing must stay last, because
// dispatching to the local player relies on that state.
void CLayerHolder::ProcessServerCommands(bool sendVisibleState)
{
    CLayer* map = GetCurrentActiveLayer();
    const std::uint32_t count = GetNumPlayers();
    for (std::uint32_t i = 0; i < count; ++i) {
        CGameConnection& player = *GetPlayerConnection(i);
        CLayerPart* character = GetPlayerCharacter(i);
        if (character) {
            character->SetBeingCommanded(true);
            character->SetOwningPlayer(static_cast<std::int32_t>(i));
        }
        // True only during the local player's turn, dispatch included.
        if (i == 0) m_bProcessingCommands = true;
        // A shaking map displaces the view for this frame only.
        const SFloatPair unshaken{player.m_ViewCurrentCentre[0], player.m_ViewCurrentCentre[1]};
        SFloatPair shaken = unshaken;
        const bool displaced = map && map->ApplyShake(shaken);
        if (displaced) MoveViewTo(shaken.first, shaken.second, 0, static_cast<std::int32_t>(i));
        GetSessionCallbacks().SetCurrentSender(i);

        // The local player's update depends on the caller's argument, a remote one's on the flag
        // RequestFullState sets. If credit has run out or a transfer is under way, the flag stays
        // set and the request is tried again on the next pass.
        const bool wanted = i == 0 ? sendVisibleState : player.m_bNeedsFullState;
        if (wanted && player.m_nFrameCredit > 0 && !player.m_bTransferInProgress && map) {
            // Each update costs one credit, and at 0 none is written. The local player gets its
            // credit back below: 2 drops to 1 and returns to 2. A remote player's isn't restored
            // in this function.
            --player.m_nFrameCredit;
            // The terrain's fog, light and elevation go ahead of the whole map's state.
            if (i != 0)
                if (CPlasmaTileMap* terrain = map->GetSaveData().GetTerrain()) terrain->SendSynch(i);
            RECT rect;
            map->GetViewRect(player.m_ViewTopLeft[0], player.m_ViewTopLeft[1], rect);
            WriteFrameUpdate(*map, rect, player);
            if (i == 0)
                // The local player's frame update is drawn as it is dispatched below, which also
                // acknowledges it.
                player.m_nFrameCredit = std::min(player.m_nFrameCredit + 1, CNetPlayerInfo::kMaxFrameCredit);
            else
                player.m_bNeedsFullState = false;
        }
        if (i == 0) {
            DispatchToLocalPlayer();
            // Network games name the commanded character in its block; a lone player's is its own.
            if (!IsNetworkGame()) CEntityCharacter::SetCommandedCharacter(AsCharacter(character));
        } else {
            // Runs even when no frame update was written this time.
            GetSessionCallbacks().FlushToClient(i);
        }

        // Must follow the dispatch or flush, or the update would be drawn without the shake.
        // Without it, each frame's displacement would start from the last one and the view would
        // drift.
        if (displaced) MoveViewTo(unshaken.first, unshaken.second, 0, static_cast<std::int32_t>(i));
        if (character) character->SetBeingCommanded(false);
        if (i == 0) m_bProcessingCommands = false;
    }
}

// Each pass finds one of three cases: a view arrived since the last pass and is acknowledged, none
// has ever arrived and the waiting screen is shown, or the map is drawn again from what it already
// has.
void CLayerHolder::ProcessClientCommands()
{
    // What the server sent was read as it arrived.
    CLayer* map = GetCurrentActiveLayer();
    if (!map) return;
    if (map->WasViewReceived()) {
        m_bStateReceived = true;
        m_fTimeSinceState = 0.0f;
        CClientFrameRecievedBlockReader::Get().BeginBlockToServer();
    } else if (!map->WasViewEverReceived()) {
        DrawWaitingScreen();
    } else {
        map->Draw();
    }
    // Sent on every pass with a current map, whether or not a view arrived.
    CClientReadyBlockReader::Get().BeginBlockToServer();
    // Cleared last, so that each view received is acknowledged once and the next pass can tell a
    // new one from an old one.
    map->ClearViewReceived();
}

// The caption is centred on the 800 by 600 area, at 400, 300. Without a default font the area is
// still blackened and the screen counts as shown.
void CLayerHolder::DrawWaitingScreen()
{
    const CColor black(0, 0, 0, 255);
    RECT area{0, 0, kWaitingWidth, kWaitingHeight};
    m_pBackBuffer->FillRect(&area, &black);
    m_bWaitingScreenShown = true;
    if (CFont* font = GetDefaultFont()) {
        static const CLocalizedCaption s_Caption("Waiting for game state...");
        font->DrawText(m_pBackBuffer, kWaitingWidth / 2, kWaitingHeight / 2, s_Caption, kCentred, 0);
    }
}

// The map is given the connection's index in the session, not the player record. Without a
// session, or for a connection it doesn't list, the index is -1 and nothing is written.
void CLayerHolder::WriteFrameUpdate(CLayer& map, const RECT& view, CGameConnection& player)
{
    const int index = GetNetSession() ? GetNetSession()->FindConnection(&player) : -1;
    if (index >= 0) map.WriteClientView(player.GetServerToClientBlock(), static_cast<std::uint32_t>(index), view);
}

// Plays the part of the network for player 0: the blocks written for it are read straight back
// here. Does nothing on a client.
void CLayerHolder::DispatchToLocalPlayer()
{
    CGameConnection* local = GetPlayerConnection(0);
    if (!local || !IsServer()) return;
    // Set here as well as in ProcessServerCommands, so that the function also works when called on
    // its own.
    GetSessionCallbacks().SetCurrentSender(0);
    DispatchBlocks(local->GetServerToClientBlock());
}

// Starts at 1 because player 0's blocks are dispatched locally. The current sender is left at the
// last player served.
void CLayerHolder::SendToRemotePlayers()
{
    if (!IsServer()) return;
    for (std::uint32_t i = 1; i < GetNumPlayers(); ++i) {
        GetSessionCallbacks().SetCurrentSender(i);
        GetSessionCallbacks().FlushToClient(i);
    }
}

// Only leaves a mark; ProcessServerCommands writes the state later and clears it. For player 0
// that function goes by its argument instead. An unknown player is ignored.
void CLayerHolder::RequestFullState(std::uint32_t player)
{
    if (CNetPlayerInfo* record = GetPlayer(player)) record->m_bNeedsFullState = true;
}

// Any player other than 0 just has its own mark set. For player 0, a block asking for a sync is
// also begun in the record of each remote player.
void CLayerHolder::RequestFullStateForAll(std::uint32_t player)
{
    RequestFullState(player);
    if (player != 0) return;
    for (std::uint32_t i = 1; i < GetNumPlayers(); ++i)
        CRequestSyncFromClientsBlockReader::Get().BeginBlockInRecord(*GetPlayerConnection(i));
}

void CLayerHolder::UpdateNetPlayer(float seconds, std::uint32_t player)
{
    if (CGameConnection* record = GetPlayerConnection(player)) record->Update(seconds);
}

// ---- player controls ------------------------------------------------------------------------------

CPlayerControls* CLayerHolder::CreatePlayerControls(bool) { return new CPlayerControls; }

// The player's record keeps ownership, so the pointer mustn't be deleted or kept beyond it. Null
// for an unknown player or one without controls.
CPlayerControls* CLayerHolder::GetPlayerControls(std::uint32_t player) const
{
    const CNetPlayerInfo* record = GetPlayer(player);
    return record ? record->m_pControls.get() : nullptr;
}

void CLayerHolder::UpdatePlayerControls(CPlayerControls* controls, bool running)
{
    if (controls) controls->Update(running, GetCommandsBlock(*controls));
}

// Local controls are recognised by address, not by a player number. Null tells Update that there
// is no block to write commands to, as for a lone player whose controls don't ask to send.
CMessageBlock* CLayerHolder::GetCommandsBlock(const CPlayerControls& controls)
{
    // A network client's local player sends its state to the server, which evaluates it.
    const bool sends = controls.SendsCommands() || (&controls == GetLocalPlayerControls() && IsNetworkClient());
    return sends ? GetSessionCallbacks().GetToServerBlock() : nullptr;
}

/*
 * Carries map loads, captions and fast-forward notices between the host and its clients as named
 * remote calls. A static CFunctionBlockReader ties each name to the handler for incoming blocks,
 * and the same object begins the outgoing ones. The server's sends go through SendToClients, which
 * does nothing without a session or on a client. A map load is a round trip: sending marks the
 * connection as loading, the client starts the map and answers, and the answer clears the mark and
 * requests the full state for that client. Handlers must read fields in the order the senders
 * write them.
 */
#include "rpg/session/multiplayer/KivNetworkCalls.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <bit>

class CKivNetworkCalls {
public:
    static void LoadNewMap(CMessageBlock& block);
    static void ClientFinishedLoadingMap(CMessageBlock& block);
    static void FastForwardBegining(CMessageBlock& block);
    static void ReceiveOverlayText(CMessageBlock& block);
};

namespace {

const CFunctionBlockReader s_LoadNewMapCall("CKivLayerHolder::Client_LoadNewMap", &CKivNetworkCalls::LoadNewMap);
const CFunctionBlockReader s_FinishedLoadingCall("CKivLayerHolder::Server_ClientFinishedLoadingMap",
                                                 &CKivNetworkCalls::ClientFinishedLoadingMap);
const CFunctionBlockReader s_FastForwardCall("CKivLayerHolder::Client_NISFastForwardBegining",
                                             &CKivNetworkCalls::FastForwardBegining);
// Captions are sent in the session's unguaranteed but ordered mode.
constexpr std::uint32_t     kOverlayDeliveryMode = 3;
const CFunctionBlockReader s_OverlayTextCall("CKivLayerHolder::Client_ReciveOverlayTextFromServer",
                                             &CKivNetworkCalls::ReceiveOverlayText, kOverlayDeliveryMode);

// The longest caption a server sends that is kept.
constexpr std::uint32_t kMaxOverlayTextLength = 255;

// The bit that ends a block; a block that ends short is refused.
bool ReadLastBit(CMessageBlock& block)
{
    // The read comes before the check, since WasShortRead tells of reads already made.
    const bool bit = block.ReadBits(1) != 0;
    if (block.WasShortRead()) block.RejectMessage();
    return bit;
}

// Sends the call to players 1 to the last, each written by `write`, and flushes each.
template <typename Write>
void SendToClients(const CFunctionBlockReader& call, Write write)
{
    CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!callbacks || !callbacks->IsServer()) return;
    // Player 0 is the host itself, so with three players the blocks go to 1 and 2.
    for (std::uint32_t player = 1; player < callbacks->GetPlayerCount(); ++player)
        if (CMessageBlock* block = call.BeginBlockToClient(player)) {
            write(*block, player);
            callbacks->FlushToClient(player);
        }
}

}  // namespace

void CKivNetworkCalls::LoadNewMap(CMessageBlock& block)
{
    // A longer name would not fit the map's path: it names no map of ours.
    const CStr map = ReadPeerText(block, kMaxMapNameLength + 1);
    // The read takes one character more than a name may have, so a name that is too long still
    // measures so here instead of being cut to fit.
    if (static_cast<std::uint32_t>(map.GetLength()) > kMaxMapNameLength) block.RejectMessage();
    const bool clearEventLog = ReadLastBit(block);
    CLayerHolder* game = CLayerHolder::GetSession();
    if (!game) return;
    game->StartNewGame(static_cast<std::int32_t>(CLayerHolder::GetNumPlayers()), map.GetCString(), nullptr, 0);
    if (clearEventLog)
        if (CGameCharacterEventLog* log = GetLocalEventLog()) log->Clear(true);
    // The answer has no fields: the server knows the client by the connection it came from.
    s_FinishedLoadingCall.BeginBlockToServer();
}

void CKivNetworkCalls::ClientFinishedLoadingMap(CMessageBlock&)
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    CGameConnection* sender = callbacks ? callbacks->GetCurrentSenderConnection() : nullptr;
    CLayerHolder* game = CLayerHolder::GetSession();
    // sender is null when callbacks is, so this check also covers the use of callbacks below.
    if (!sender || !game) return;
    sender->m_bMapLoading = false;
    game->RequestFullState(callbacks->GetCurrentSender());
}

void CKivNetworkCalls::FastForwardBegining(CMessageBlock&)
{
    static const CLocalizedCaption s_Loading("Loading");
    if (CKivLayerHolder* game = CKivLayerHolder::GetKivSession()) game->ShowOverlayTextNow(true, s_Loading.GetCString(), 1.0f, false);
    if (CVoiceOverPlayer* voice = GetVoiceOverPlayer()) voice->StopCurrent();
}

void CKivNetworkCalls::ReceiveOverlayText(CMessageBlock& block)
{
    const CStr text = ReadPeerText(block, kMaxOverlayTextLength);
    std::uint32_t bits = 0;
    if (!block.ReadU32(bits)) block.RejectMessage();
    const bool noShade = ReadLastBit(block);
    if (CKivLayerHolder* game = CKivLayerHolder::GetKivSession())
        game->ShowOverlayText(true, text.GetCString(), std::bit_cast<float>(bits), noShade);
}

void SendFastForwardBeginingToClients()
{
    // Nothing to write: the call's arrival is the whole message, and SendToClients flushes it all
    // the same.
    SendToClients(s_FastForwardCall, [](CMessageBlock&, std::uint32_t) {});
}

void SendOverlayTextToClients(const char* text, float seconds, bool noShade)
{
    SendToClients(s_OverlayTextCall, [text, seconds, noShade](CMessageBlock& block, std::uint32_t) {
        block.WriteString(text);
        // The float travels as its bit pattern, so 1.0f goes out as 0x3F800000 and
        // ReceiveOverlayText turns it back without rounding.
        block.WriteU32(std::bit_cast<std::uint32_t>(seconds));
        block.WriteBits(noShade ? 1u : 0u, 1);
    });
}

void CKivLayerHolder::TellClientsToLoadMap(const char* mapName, bool clearEventLog)
{
    CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    // callbacks may be null here, but the writer runs only after SendToClients has checked the
    // current callbacks.
    SendToClients(s_LoadNewMapCall, [callbacks, mapName, clearEventLog](CMessageBlock& block, std::uint32_t player) {
        // The mark stands until this client's answer reaches ClientFinishedLoadingMap.
        if (CGameConnection* connection = callbacks->GetConnection(player)) connection->m_bMapLoading = true;
        block.WriteString(mapName);
        block.WriteBits(clearEventLog ? 1u : 0u, 1);
    });
}

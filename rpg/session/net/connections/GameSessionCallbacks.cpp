/*
 * Connects the network session to the game: received bytes go to the sender's block for reading,
 * outgoing blocks are flushed per player, and session events become notices, table changes and
 * alerts. The connection's admitted flag governs both directions on the server, limiting what is
 * read from a new player and holding back what was written for it. The constructor publishes the
 * object as the current callbacks, through which the free functions at the end map characters to
 * players and connections. Those lookups depend on the player-character table using the same
 * indices as the session's connections.
 */
#include "rpg/session/net/connections/GameSessionCallbacks.h"

#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/LocalizedStrings.h"
#include "rpg/rules/character/GameType.h"
#include "rpg/screens/frontend/VersionText.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/hosting/QueryAnswers.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/session/net/readers/SoundReaders.h"
#include "rpg/session/players/SessionPlayers.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <cstring>
#include <new>

namespace {

CGameSessionCallbacks* g_pCurrent = nullptr;

}  // namespace

CGameSessionCallbacks::CGameSessionCallbacks()
{
    g_pCurrent = this;
    SetRemoteCallSession(this);
}

CGameSessionCallbacks::~CGameSessionCallbacks()
{
    // Each registration is withdrawn only while it still names this object, so destroying an older
    // object leaves a newer one registered.
    if (g_pCurrent == this) g_pCurrent = nullptr;
    if (GetRemoteCallSession() == this) SetRemoteCallSession(nullptr);
}

CGameSessionCallbacks* CGameSessionCallbacks::GetCurrent() { return g_pCurrent; }

bool CGameSessionCallbacks::OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length)
{
    // Player 0 as sender means the server, so its data belongs in the server-to-client block; any
    // other sender fills its own client-to-server block.
    CMessageBlock* block = player == 0 ? GetServerToClientBlock(0) : GetClientToServerBlock(player);
    if (!block) return false;
    // This must come before the read, because readers ask for the sender while they run. The value
    // stays set after the message is done.
    SetCurrentSender(player);
    // A player that has not passed the join checks gets only its options read.
    if (player != 0 && IsServer() && !GetConnection(player)->m_bAdmitted) {
        // The limit is 65536 bytes: a message of exactly that length is still read, while one byte
        // more is refused before any of it is parsed.
        if (length > kMaxBytesBeforeAdmission) return false;
        block->SetReaderGate(&CClientOptionsToServerBlockReader::Get());
    }
    const bool sound = ReadPeerMessage(*block, data, length);
    // The block belongs to the connection and outlives this message, so a gate left in place would
    // also restrict messages that arrive after admission.
    block->SetReaderGate(nullptr);
    return sound;
}

void CGameSessionCallbacks::OnSessionTerminated(const char*, const char*)
{
    CClientPlaySoundBlockReader::Get().StopAllKeyedSounds();
}

void CGameSessionCallbacks::OnSessionClosed() { SetGameNetworkState(false, true); }

CNetTrafficGraph* CGameSessionCallbacks::GetTrafficGraph(std::uint32_t player) const
{
    CGameConnection* connection = GetConnection(player);
    return connection ? &connection->GetTrafficGraph() : nullptr;
}

CGameConnection* CGameSessionCallbacks::GetConnection(std::uint32_t player) const
{
    const CNetSession* session = GetSession();
    // Every connection of the session was made by CreateConnection.
    return session ? static_cast<CGameConnection*>(session->GetConnection(player)) : nullptr;
}

CMessageBlock* CGameSessionCallbacks::GetServerToClientBlock(std::uint32_t player) const
{
    CGameConnection* connection = GetConnection(player);
    return connection ? &connection->GetServerToClientBlock() : nullptr;
}

CMessageBlock* CGameSessionCallbacks::GetClientToServerBlock(std::uint32_t player) const
{
    CGameConnection* connection = GetConnection(player);
    return connection ? &connection->GetClientToServerBlock() : nullptr;
}

void CGameSessionCallbacks::ResetAllBlocks()
{
    for (std::uint32_t player = 0; player < GetPlayerCount(); ++player) {
        GetServerToClientBlock(player)->Reset();
        GetClientToServerBlock(player)->Reset();
    }
}

void CGameSessionCallbacks::FlushToServer() { Flush(0, GetToServerBlock()); }

void CGameSessionCallbacks::FlushToClient(std::uint32_t player) { Flush(player, GetServerToClientBlock(player)); }

void CGameSessionCallbacks::Flush(std::uint32_t player, CMessageBlock* block)
{
    // A missing connection and an empty block both end here, which lets callers flush any player
    // index without checking it first.
    if (!block || block->GetSize() == 0) return;
    const CGameConnection* connection = GetConnection(player);
    if (player != 0 && IsServer() && connection && !connection->m_bAdmitted) {
        static const CLocalizedCaption s_TooSlow("Your computer did not join the game in time.");
        // The size is tested only when a flush is tried, and exactly 1048576 held bytes are still
        // accepted. Below the limit the block is left untouched, so later writes append to it in
        // order.
        if (block->GetSize() > kMaxHeldBytes) GetSession()->KickPlayer(player, "network error", s_TooSlow.GetCString());
        return;
    }
    GetSession()->SendAndReset(player, *block);
}

bool CGameSessionCallbacks::IsServer() const { return GetSession() && GetSession()->IsHost(); }

std::uint32_t CGameSessionCallbacks::GetPlayerCount() const
{
    return GetSession() ? GetSession()->GetConnectionCount() : 0;
}

CMessageBlock* CGameSessionCallbacks::BeginBlockToClient(const CBlockReader& call, std::uint32_t player)
{
    CMessageBlock* block = GetServerToClientBlock(player);
    // A non-null result means the block's header has been started, so the caller can write the
    // body at once; on null it must write nothing.
    return block && block->BeginBlock(call, call.GetDeliveryMode()) ? block : nullptr;
}

const char* const CKivSessionCallbacks::kHostDisconnected = "The host has disconnected";
const char* const CKivSessionCallbacks::kRejected = "The server rejected you because %s[reason]";

CGameConnection* CKivSessionCallbacks::CreateConnection(bool local) { return new (std::nothrow) CKivConnection(local); }

void CKivSessionCallbacks::OnSessionTerminated(const char* key, const char* text)
{
    CGameSessionCallbacks::OnSessionTerminated(key, text);
    static const CLocalizedCaption s_Disconnected(kHostDisconnected);
    static const CLocalizedCaption s_Rejected(kRejected);
    static const CLocalizedCaption s_Alert("Alert");
    static const CLocalizedCaption s_Continue("Continue");
    // A missing or empty text selects the disconnect caption; otherwise the reason replaces the
    // field in the rejection caption. The result is held in its own string before the game is
    // ended below.
    const CStr alert = text && *text ? ReplaceFirstField(s_Rejected.GetCString(), "%s[reason]", text) : CStr(s_Disconnected);
    // Only the middle layer's game object can show the main menu. When just a plain session object
    // exists, it is ended without that step.
    if (CKivLayerHolder* game = CKivLayerHolder::GetKivSession()) {
        game->ShowMainMenu();
        game->EndGame();
    } else if (CLayerHolder* session = CLayerHolder::GetSession()) {
        session->EndGame();
    }
    if (CScreenWindow* screen = CScreenWindow::GetInstance()) {
        auto* box = new CJMessageBox(screen, s_Alert, alert.GetCString(), nullptr, s_Continue.GetCString(), nullptr);
        box->SetModal(true);
        screen->AddChildAtTop(box, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);
        TraceShownText("alert", alert.GetCString());
    }
}

void CKivSessionCallbacks::OnSessionClosed()
{
    CGameSessionCallbacks::OnSessionClosed();
    SetChosenGameType(-1);
}

void CKivSessionCallbacks::OnConnected()
{
    // This is the one block that the server's OnReceive lets through before admission, so
    // admission depends on it being sent.
    CClientOptionsToServerBlockReader::Get().Send();
    CGameSessionCallbacks::OnConnected();
}

void CKivSessionCallbacks::OnPlayerJoined(std::uint32_t player)
{
    CGameSessionCallbacks::OnPlayerJoined(player);
    CGameConnection* connection = GetConnection(player);
    if (!connection) return;
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    if (IsServer() && player != 0) {
        static const CLocalizedCaption s_Connecting("%s[PlayerName] is connecting.");
        if (game)
            game->SendServerNotice(
                FormatPlayerNotice(s_Connecting.GetCString(), connection->GetPlayerOptions().m_Name.GetCString()).GetCString(),
                -1, -1);
        CStartGameInfoBlockReader::Get().Send(connection->GetServerToClientBlock(), *connection);
        // The empty slot keeps the character table in step with the connections: a character's
        // index there is later used directly as a player number. The character itself can be
        // filled in afterwards.
        if (CLayerHolder* session = CLayerHolder::GetSession()) session->GetPlayerCharacters().Add(nullptr);
    }
    // The selected game type keeps its own value for every player that joins, the local one too.
    if (CGameType* type = game ? game->GetGameType() : nullptr) type->OnPlayerJoined(*connection);
}

void CKivSessionCallbacks::OnPlayerLeft(std::uint32_t player)
{
    CGameConnection* connection = GetConnection(player);
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    // Player 0 gets no notice, but the removal and the dropping of baselines below still run for
    // it. Baselines are dropped even without a game object, so a later player at the same index
    // does not inherit them.
    if (player != 0 && connection && game) {
        static const CLocalizedCaption s_Left("%s[PlayerName] left the game.");
        game->SendServerNotice(
            FormatPlayerNotice(s_Left.GetCString(), connection->GetPlayerOptions().m_Name.GetCString()).GetCString(), -1,
            static_cast<std::int32_t>(player));
    }
    CGameSessionCallbacks::OnPlayerLeft(player);
    if (game) game->RemovePlayer(player);
    CSyncedToClientDataPackage::DropBaselinesOfPlayer(player);
}

void CKivSessionCallbacks::AddBasicInfo(CStr& text)
{
    AppendQueryKey(text, "gamename", "kiv");
    CStr version;
    FormatVersionText(version);
    AppendQueryKey(text, "gamever", version.GetCString());
    AppendQueryKey(text, "gamebuild", static_cast<std::int32_t>(GetBuildNumber()));
}

void CKivSessionCallbacks::AddInfo(CStr& text)
{
    const CLayerHolder* game = CLayerHolder::GetSession();
    if (const CLayer* map = game ? game->GetCurrentActiveLayer() : nullptr) {
        const char* path = map->GetName();
        // Keeps what follows the last separator of either kind: "maps/north\town" first becomes
        // "north\town", then "town". A name without separators is used whole.
        for (const char* at = path; *at; ++at)
            if (*at == '/' || *at == '\\') path = at + 1;
        AppendQueryKey(text, "mapname", path);
    }
    const CKivLayerHolder* kiv = CKivLayerHolder::GetKivSession();
    // The keys "gameclass" and "gametype" are added only while a game type is selected,
    // independently of whether a map is current.
    if (const CGameType* type = kiv ? kiv->GetGameType() : nullptr) {
        AppendQueryKey(text, "gameclass", type->GetClassInfo()->GetShortName());
        AppendQueryKey(text, "gametype", type->GetGameName().GetText().GetCString());
    }
}

std::int32_t GetPlayerIndexOfCharacter(const CLayerPart* part)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    // A null part also fails the cast and gives -1, so callers may pass one.
    if (!session || !dynamic_cast<const CEntityCharacter*>(part)) return -1;
    return session->GetPlayerCharacters().IndexOf(part);
}

CGameConnection* GetConnectionByIndex(std::uint32_t player)
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    return callbacks ? callbacks->GetConnection(player) : nullptr;
}

CGameConnection* GetConnectionOfCharacter(const CLayerPart* part)
{
    const std::int32_t player = GetPlayerIndexOfCharacter(part);
    // The sign is tested before the conversion, since -1 as an unsigned index would become a huge
    // player number.
    return player < 0 ? nullptr : GetConnectionByIndex(static_cast<std::uint32_t>(player));
}

std::uint32_t FindPlayerForParts(const CLayerPart* first, const CLayerPart* second)
{
    // The order of the arguments decides: when both parts are player characters, the first one's
    // player is returned. The 0 returned at the end therefore means either player 0 or no match,
    // and callers cannot tell them apart.
    for (const CLayerPart* part : {first, second}) {
        const std::int32_t player = GetPlayerIndexOfCharacter(part);
        if (player >= 0) return static_cast<std::uint32_t>(player);
    }
    return 0;
}

CGameConnection* GetConnectionOfEitherCharacter(const CLayerPart* first, const CLayerPart* second)
{
    if (CGameConnection* connection = GetConnectionOfCharacter(first)) return connection;
    if (CGameConnection* connection = GetConnectionOfCharacter(second)) return connection;
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    // The sender is the one set by the latest OnReceive, or 0 before any message, so this fallback
    // is meaningful mainly while a message is being read.
    return callbacks ? callbacks->GetCurrentSenderConnection() : nullptr;
}

/*
 * Takes a joining player from its first options block to a spawned character. On the server the
 * options' Read kicks or admits the sender; on the client the start information's Read loads the
 * map and answers with the ready-to-spawn block, whose Read on the server settles the player
 * number and adds the character. What has been done for a join is flagged on the CGameConnection,
 * whereas the join password and the record of wrong guesses belong to the whole process.
 */
#include "rpg/session/net/readers/JoinReaders.h"


#include "platform/win32/system/Clock.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/character/GameType.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/screens/frontend/VersionText.h"
#include "rpg/screens/options/ClientPlayerIdentityStore.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/connections/NetPlayerInfoQURN.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/readers/JoinPasswordGuesses.h"
#include "rpg/session/players/SessionPlayers.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstring>
#include <strings.h>

namespace {

CClientOptionsToServerBlockReader g_Options;
CStartGameInfoBlockReader         g_StartGameInfo;
CClientReadyToSpawnBlockReader    g_ReadyToSpawn;
CStr                              g_JoinPassword;
// Kept outside the connections, so the wrong guesses of an address still count when it is kicked
// and connects again.
CJoinPasswordGuesses              g_PasswordGuesses;

constexpr UINT  kCharacterFileFlags = 0x24;
constexpr char  kMapFolder[] = "Levels/";
constexpr std::uint32_t kMaxMapNameLength = 251;  // what a map's file path takes below "Levels/"

CGameSessionCallbacks* Callbacks() { return CGameSessionCallbacks::GetCurrent(); }

// The client's side: the number the server gave it, kept per server. Only the server just joined
// names the number, once a join, so a host cannot rewrite the numbers this client keeps for
// other servers, nor have the store written once per block.
void ReceiveClientPlayerId(CMessageBlock& block)
{
    std::uint32_t serverId = 0;
    std::uint32_t number = 0;
    block.ReadU32(serverId);
    block.ReadU32(number);
    // Stands after the last read, so one test covers both fields before either is used.
    if (block.WasShortRead()) block.RejectMessage();
    CGameSessionCallbacks* callbacks = Callbacks();
    CGameConnection* server = callbacks ? callbacks->GetConnection(0) : nullptr;
    // The id must equal the one CStartGameInfoBlockReader::Read stored, so the start information
    // has to be handled before this block. Zero is refused even if the stored id is zero as well.
    if (!server || server->m_bNumberTaken || serverId == 0 || serverId != server->m_nJoinedServerId) return;
    // Set before the range test, so a number out of range also uses up the one turn of this join
    // and leaves the store unchanged.
    server->m_bNumberTaken = true;
    if (number >= 1 && number <= CClientPlayerIdentityStore::kLargestNumber)
        GetClientPlayerIdentityStore().SetNumberForServer(serverId, number);
}

// Both ends use this object: AssignClientPlayerNumber begins the block with it on the server, and
// the client runs the function it was given.
const CFunctionBlockReader g_ReceiveClientPlayerId("Client_RecieveClientPlayerID", &ReceiveClientPlayerId);

// Whether a live connection other than `except` holds the number.
bool IsNumberHeld(std::uint32_t number, const CGameConnection* except)
{
    const CGameSessionCallbacks* callbacks = Callbacks();
    // Without callbacks the loop does not run and the number counts as free.
    for (std::uint32_t i = 0; callbacks && i < callbacks->GetPlayerCount(); ++i) {
        const CGameConnection* connection = callbacks->GetConnection(i);
        if (connection != except && connection->m_nClientPlayerNumber == number) return true;
    }
    return false;
}

// Keeps a number this host handed out and no other player holds; gives any other claim a new
// number, so that a claimed number never takes over another player's saved character.
void AssignClientPlayerNumber(std::uint32_t claimed, std::uint32_t player, CGameConnection& connection)
{
    CClientPlayerIdentityStore& store = GetClientPlayerIdentityStore();
    // A claim of 0 stands for no number. The claimer's own connection is left out of the search,
    // so a number it already carries does not count against it.
    if (claimed != 0 && store.WasHandedOut(claimed) && !IsNumberHeld(claimed, &connection)) {
        // Nothing is sent back here, since the client named this number itself.
        connection.m_nClientPlayerNumber = claimed;
        return;
    }
    const std::uint32_t number = store.DrawClientPlayerNumber();
    // A draw of 0 means that no number was given: the connection keeps the value it had and the
    // client is told nothing.
    if (number == 0) return;
    connection.m_nClientPlayerNumber = number;
    if (CMessageBlock* block = g_ReceiveClientPlayerId.BeginBlockToClient(player)) {
        block->WriteU32(store.GetServerId());
        block->WriteU32(number);
    }
}

}  // namespace

// ---- client options --------------------------------------------------------------------------

CClientOptionsToServerBlockReader::CClientOptionsToServerBlockReader()
    : CBlockReader("CClientOptionsToServerBlockReader", CFunctionBlockReader::kServerCallKind)
{
}

CClientOptionsToServerBlockReader& CClientOptionsToServerBlockReader::Get() { return g_Options; }

// Only stores the text; each later Send writes it into its block, so it has to be set before the
// options go out.
void        CClientOptionsToServerBlockReader::SetJoinPassword(const char* password) { g_JoinPassword = password; }
const char* CClientOptionsToServerBlockReader::GetJoinPassword() { return g_JoinPassword.GetCString(); }

namespace {

// A player who has a character (or its first child part, which carries a rider's colours) tinted
// by a hue remap sees its colours there: colour 1, as the game type may adjust it, becomes the
// first range's destination hue and colour 2 the second's.
void ShowPlayerColours(CGameConnection& sender, std::uint32_t player)
{
    CLayerPart* character = CLayerHolder::GetPlayerCharacter(player);
    if (character && character->GetNumChildren() != 0) character = character->GetChild(0);
    // The cast gives null for a null pointer too, so the next test covers both a player without a
    // character and a part that is not an entity.
    auto* entity = dynamic_cast<CEntityBase*>(character);
    if (!entity) return;
    const CPlayerOptions& options = sender.GetPlayerOptions();
    // A local copy that the game type may change, while the stored options keep the colour the
    // player chose.
    auto  colour1 = static_cast<float>(options.m_nColour1);
    const CKivLayerHolder* session = CKivLayerHolder::GetKivSession();
    if (CGameType* type = session ? session->GetGameType() : nullptr) type->AdjustPlayerColour(sender, colour1);
    SetEntityRemapHues(*entity, colour1, static_cast<float>(options.m_nColour2));
}

}  // namespace

bool CClientOptionsToServerBlockReader::Send()
{
    CGameSessionCallbacks* callbacks = Callbacks();
    CNetSession* session = callbacks ? callbacks->GetSession() : nullptr;
    // Requires an active session as well as a block to the server; if either is missing, Send
    // returns false with nothing written.
    CMessageBlock* block = session && session->IsActive() ? callbacks->GetToServerBlock() : nullptr;
    if (!block || !block->BeginBlock(*this, GetDeliveryMode())) return false;
    const CPlayerOptions& local = session->GetLocalPlayer();
    block->WriteString(local.m_Name);
    block->WriteU32(local.m_nColour1);
    block->WriteU32(local.m_nColour2);
    // Only bit 0 of the flags travels, and Read rebuilds them from it: local flags of 5 arrive as
    // 1.
    block->WriteBool((local.m_nFlags & 1) != 0);
    block->WriteU32(GetBuildNumber());
    block->WriteString(g_JoinPassword);
    return true;
}

bool CClientOptionsToServerBlockReader::SendChanged(const CPlayerOptions& local)
{
    CGameSessionCallbacks* callbacks = Callbacks();
    CNetSession* session = callbacks ? callbacks->GetSession() : nullptr;
    if (!session || !session->IsActive()) return false;
    // Must come before Send, which takes the options from the session and not from this parameter.
    session->SetLocalPlayer(local);
    return Send();
}

void CClientOptionsToServerBlockReader::Read(CMessageBlock& block)
{
    CPlayerOptions options;
    options.m_Name = ReadPeerText(block, CPlayerOptions::kMaxNameLength);
    block.ReadU32(options.m_nColour1);
    block.ReadU32(options.m_nColour2);
    bool autoSwitch = false;
    block.ReadBool(autoSwitch);
    options.m_nFlags = autoSwitch ? 1 : 0;
    std::uint32_t build = 0;
    block.ReadU32(build);
    // One character past the bound tells a longer password, which is wrong whatever it holds.
    const CStr password = ReadPeerText(block, kMaxPasswordLength + 1);
    if (block.WasShortRead()) block.RejectMessage();

    // Options changed during play pass through the same checks below, because Send writes the
    // build and the password every time.
    CGameSessionCallbacks* callbacks = Callbacks();
    CNetSession* session = callbacks ? callbacks->GetSession() : nullptr;
    CGameConnection* sender = callbacks ? callbacks->GetCurrentSenderConnection() : nullptr;
    if (!sender) return;
    const std::uint32_t player = callbacks->GetCurrentSender();
    // Nothing of a refused player is stored.
    if (build < GetOldestCompatibleBuild()) {
        static const CLocalizedCaption s_OldVersion(
            "an old version of the client was detected.  You need a patch or a newer version of the game "
            "before you can join this server.");
        session->KickPlayer(player, "Version", s_OldVersion.GetCString());
        // Leaves the rest of the message unread, so that blocks behind this one are not handled
        // for a player who has just been kicked.
        block.SkipToEnd();
        return;
    }
    const std::uint32_t address = session->GetPlayerAddress(player);
    const std::uint32_t now = GetTickCount();
    // Tested before the password is compared, so during the wait even the right one is refused.
    // Returning without OnWrongGuess leaves the count and the time of the last wrong guess as they
    // were.
    if (!g_PasswordGuesses.MayGuess(address, now)) {
        static const CLocalizedCaption s_Waiting(
            "too many wrong passwords came from your address.  Wait a minute before you try again.");
        session->KickPlayer(player, "password", s_Waiting.GetCString());
        block.SkipToEnd();
        return;
    }
    // A password of 300 characters was cut to 256 by the read above and fails the length test,
    // since 256 is more than 255. Without that extra character it would be cut to 255 and could
    // match a host password that begins the same way.
    if (password.GetLength() > static_cast<int>(kMaxPasswordLength) ||
        strcasecmp(password.GetCString(), session->GetHostSettings().m_Password.GetCString()) != 0) {
        g_PasswordGuesses.OnWrongGuess(address, now);
        static const CLocalizedCaption s_WrongPassword("the password you entered is incorrect.");
        session->KickPlayer(player, "password", s_WrongPassword.GetCString());
        block.SkipToEnd();
        return;
    }
    g_PasswordGuesses.OnRightGuess(address);
    sender->GetPlayerOptions() = options;
    sender->m_bAdmitted = true;
    // Lifts the gate that held back other blocks of this player, so those that follow in the same
    // message can be read.
    block.SetReaderGate(nullptr);
    // Needs the options stored above, because it takes the colours from the sender. A player who
    // has no character yet is left alone.
    ShowPlayerColours(*sender, player);
}

// ---- start-game information ------------------------------------------------------------------

CStartGameInfoBlockReader::CStartGameInfoBlockReader()
    : CBlockReader("CStartGameInfoBlockReader", CFunctionBlockReader::kClientCallKind)
{
}

CStartGameInfoBlockReader& CStartGameInfoBlockReader::Get() { return g_StartGameInfo; }

bool CStartGameInfoBlockReader::Send(CMessageBlock& block, CGameConnection&)
{
    if (!block.BeginBlock(*this, GetDeliveryMode())) return false;
    CStr path;
    // Without a session the path stays empty and an empty name is sent.
    if (CLayerHolder* session = CLayerHolder::GetSession()) session->GetCurrentMapFilePath(path);
    const char* name = path.GetCString();
    // sizeof counts the terminating zero, hence the - 1: seven characters are compared and
    // skipped, so "Levels/Town" goes out as "Town". A path outside that folder is sent whole.
    if (std::strncmp(name, kMapFolder, sizeof kMapFolder - 1) == 0) name += sizeof kMapFolder - 1;
    block.WriteListIndex(static_cast<std::uint32_t>(GetChosenGameType()), GetGameTypeTable());
    block.WriteString(name);
    block.WriteU32(GetClientPlayerIdentityStore().GetServerId());
    return true;
}

void CStartGameInfoBlockReader::Read(CMessageBlock& block)
{
    const std::uint32_t gameType = block.ReadListIndex(GetGameTypeTable());
    const CStr mapName = ReadPeerText(block, kMaxMapNameLength);
    std::uint32_t serverId = 0;
    block.ReadU32(serverId);
    if (block.WasShortRead()) block.RejectMessage();

    CGameSessionCallbacks* callbacks = Callbacks();
    CGameConnection* server = callbacks ? callbacks->GetConnection(0) : nullptr;
    CLayerHolder* session = CLayerHolder::GetSession();
    // Once a join: each start loads the map anew. The server named here is the one whose player
    // number the client takes.
    if (!server || !session || server->m_bStartTaken) return;
    server->m_bStartTaken = true;
    server->m_nJoinedServerId = serverId;
    const std::uint32_t number = GetClientPlayerIdentityStore().GetNumberForServer(serverId);
    // Sends what is waiting for the server before the map load, which keeps this thread busy until
    // it is done.
    callbacks->FlushToServer();
    session->BeginLoadingScreen(mapName.GetCString(), false);
    // An index outside the table becomes -1: with five game types, 4 is kept and 5 turns into -1.
    SetChosenGameType(gameType < GetGameTypeTable().GetCount() ? static_cast<std::int32_t>(gameType) : -1);
    session->StartNewGame(static_cast<std::int32_t>(CLayerHolder::GetNumPlayers()), mapName.GetCString(), nullptr, 0);
    session->EndLoadingScreen();
    // Sent after the load, because the server adds the player's character on receiving it and the
    // client should have its map by then. The number was looked up above under the server id from
    // this block.
    if (CMessageBlock* toServer = callbacks->GetToServerBlock()) g_ReadyToSpawn.Send(*toServer, number);
}

// ---- ready to spawn --------------------------------------------------------------------------

CClientReadyToSpawnBlockReader::CClientReadyToSpawnBlockReader()
    : CBlockReader("CClientReadyToSpawnBlockReader", CFunctionBlockReader::kServerCallKind)
{
}

CClientReadyToSpawnBlockReader& CClientReadyToSpawnBlockReader::Get() { return g_ReadyToSpawn; }

bool CClientReadyToSpawnBlockReader::Send(CMessageBlock& block, std::uint32_t clientPlayerNumber)
{
    if (!block.BeginBlock(*this, GetDeliveryMode())) return false;
    block.WriteU32(clientPlayerNumber);
    // Read takes this back as a 32-bit length followed by that many bytes, so the file has to stay
    // the last field or Read must change with it.
    block.WriteEmbeddedFile(MakeCharacterFilePath(kLastCharacterName).GetCString(), kCharacterFileFlags);
    return true;
}

void CClientReadyToSpawnBlockReader::Read(CMessageBlock& block)
{
    std::uint32_t claimed = 0;
    std::uint32_t length = 0;
    block.ReadU32(claimed);
    block.ReadU32(length);
    // The length comes from the peer, so it is bounded before any bytes are asked for: 1048576 is
    // accepted, while 1048577 leaves bytes null and fails the next test.
    const std::uint8_t* bytes = length <= kMaxCharacterFile ? block.ReadBytes(length) : nullptr;
    // A length of 0 is valid and means no character file, so null bytes count as an error only
    // with a length other than 0.
    if (block.WasShortRead() || (length != 0 && !bytes)) block.RejectMessage();

    CGameSessionCallbacks* callbacks = Callbacks();
    CGameConnection* sender = callbacks ? callbacks->GetCurrentSenderConnection() : nullptr;
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    // Once a join: a repeat would draw numbers, rewrite the store and make the character again.
    if (!sender || !game || sender->m_bSpawnTaken) return;
    sender->m_bSpawnTaken = true;
    const std::uint32_t player = callbacks->GetCurrentSender();
    AssignClientPlayerNumber(claimed, player, *sender);
    // Stored before AddPlayer, so the text is there when the character is made. The bytes are
    // copied into a vector of their own, and a connection of another type goes without them.
    if (auto* record = dynamic_cast<CNetPlayerInfoQURN*>(sender)) {
        // Kept as sent: the game session reads it with the character files' own reader.
        if (bytes && length != 0) record->SetCharacterText(std::vector<std::uint8_t>(bytes, bytes + length));
    }

    // The join made the player's entry; a list that was shorter than the players gets its entries.
    CCharacterListHolder& players = game->GetPlayerCharacters();
    while (players.GetCount() <= player) players.Add(nullptr);
    game->AddPlayer(game->GetCurrentActiveLayer(), player, "Player1", 0);
    // Looked up again after AddPlayer and tested for null below, so a player whose character could
    // not be made still gets the state request and the notice.
    CLayerPart* character = CLayerHolder::GetPlayerCharacter(player);
    const CLayerPart* leader = CLayerHolder::GetPlayerCharacter(0);
    // Player 0 is the leader itself and is not placed beside itself. Placing comes before
    // Activate, so the character becomes active at its final spot.
    if (character && leader && leader != character) PlaceBesideLeader(*character, *leader);
    if (character) character->Activate();
    game->RequestFullState(player);

    static const CLocalizedCaption s_Joined("%s[PlayerName] joined the game");
    // The name is the one stored when the player was admitted, so the options block must have been
    // handled before this one.
    game->SendServerNotice(
        FormatPlayerNotice(s_Joined.GetCString(), sender->GetPlayerOptions().m_Name.GetCString()).GetCString(), -1, -1);
}

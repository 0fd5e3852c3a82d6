// vlLobby: the game's lobby on the lobby kit: start-up and shut-down, the game list, hosting,
// NAT negotiation and the kit's callback record.
#include "racing/vlnet/Lobby.h"

#include "platform/lobbykit/LobbyDefaultKeys.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"

#include <cstring>
#include <new>

namespace {

// Head of the chain of live lobbies, linked from newest to oldest through `earlier`. It is null
// until the first SetInstance and again once the last lobby has ended.
vlLobby* g_Lobby = nullptr;

constexpr const char kGameName[] = "vlcar2pc";

// The reporting keys, registered in this order; the listing asks for them as kListedKeys.
struct ReportKey {
    // The number that stands for the key in kit calls: LobbyRegisterKey pairs it with the name,
    // and HandleQRTeamKey searches this table to turn it back into text.
    int         id;
    const char* name;
};
// ReportKeyName exposes this order, so index 0 is "maxplayers" even though kListedKeys starts with
// 8. Both arrays must hold the same ids. Too many entries for kReportKeyCount fail to compile, but
// too few leave zero ids and null names without an error.
constexpr ReportKey kReportKeys[vlLobby::kReportKeyCount] = {
    {10, "maxplayers"}, {8, "numplayers"}, {50, "city"}, {51, "type"},     {52, "hook"},     {53, "race"},    {54, "team"},
    {55, "tod"},        {56, "weather"},   {57, "powerups"}, {58, "cars"}, {59, "haspass"}, {63, "protover"}};
constexpr int kListedKeys[vlLobby::kReportKeyCount] = {8, 10, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 63};

// Cuts the text to size - 1 characters and turns null into an empty text. The size must be at
// least 1, because size - 1 is unsigned and would wrap at 0.
void CopyText(char* to, std::size_t size, const char* from)
{
    std::strncpy(to, from ? from : "", size - 1);
    // strncpy writes no terminator when the source fills the space: a 20-character text for a
    // 16-byte field keeps 15 characters and needs this zero.
    to[size - 1] = '\0';
}

// Valid only for a pointer that was a vlLobby* when it became void*, as with the record's param
// and the listing's `this`; a void pointer carries no type to adjust from.
vlLobby* LobbyOf(void* param) { return static_cast<vlLobby*>(param); }

vlNetManager* NetManager() { return vlNetManagerDerived::GetInstance(); }

}  // namespace

// The entries own their texts, which come from CopyName's new[], hence delete[]. An entry whose
// text was never set holds null, which delete[] accepts.
vlLobby::LobbyGameEntry::~LobbyGameEntry() { delete[] name; }
vlLobby::LobbyPlayerEntry::~LobbyPlayerEntry() { delete[] nick; }
vlLobby::LobbyRoomEntry::~LobbyRoomEntry() { delete[] name; }

// The list takes ownership, and Clear later deletes the entry. It must come from new and be in no
// other list, because its next pointer is overwritten.
template <class Entry>
void vlLobby::List<Entry>::Append(Entry* entry)
{
    entry->next = nullptr;
    // Emptiness is judged by the tail alone, so whatever empties the list must also null the tail,
    // or the next entry would be linked to a deleted one.
    if (tail)
        tail->next = entry;
    else
        head = entry;
    tail = entry;
    ++count;
}

template <class Entry>
void vlLobby::List<Entry>::Clear()
{
    while (head) {
        // Read before the delete, since the link lives inside the entry being freed.
        Entry* next = head->next;
        delete head;
        head = next;
    }
    tail = nullptr;
    count = 0;
}

// The template's bodies are visible only in this source file, so the entry types are instantiated
// here for code elsewhere to link against. A new entry type needs its own line.
template struct vlLobby::List<vlLobby::LobbyGameEntry>;
template struct vlLobby::List<vlLobby::LobbyPlayerEntry>;
template struct vlLobby::List<vlLobby::LobbyRoomEntry>;

char* vlLobby::CopyName(const char* text)
{
    const std::size_t length = std::strlen(text ? text : "");
    char*             copy = new char[length + 1];
    // The extra byte copies the terminator too, so a null text yields a one-byte array holding
    // just the zero.
    std::memcpy(copy, text ? text : "", length + 1);
    return copy;
}

const char* vlLobby::ReportKeyName(int index)
{
    return index >= 0 && index < kReportKeyCount ? kReportKeys[index].name : nullptr;
}

vlLobby* vlLobby::GetInstance() { return g_Lobby; }

void vlLobby::SetInstance(vlLobby* lobby)
{
    // Setting the current instance again would make it its own `earlier`, and the destructor's
    // walk along the chain could then go round for ever.
    if (!lobby || lobby == g_Lobby)
        return;
    lobby->earlier = g_Lobby;
    g_Lobby = lobby;
}

// The destructor itself moves g_Lobby on to the earlier lobby, so nothing is assigned here. With
// no lobby alive this deletes null, which does nothing.
void vlLobby::Destroy() { delete g_Lobby; }

// The walk holds a pointer to each link rather than to each lobby, so the head needs no special
// case. With C newest, then B, then A: ending B makes C's `earlier` A and leaves C the instance,
// while ending C makes B the instance.
vlLobby::~vlLobby()
{
    // Out of the chain of instances, wherever this lobby stands in it.
    for (vlLobby** link = &g_Lobby; *link; link = &(*link)->earlier)
        if (*link == this) {
            *link = earlier;
            break;
        }
    // The kit is not shut down here (Shutdown does that); the lists' entries are ours.
    rooms.Clear();
    games.Clear();
    for (auto& list : players)
        list.Clear();
}

// Both failure paths leave `peer` null, the value Think, Shutdown and the listing and hosting
// calls test before they touch the kit.
bool vlLobby::Init(const char* userNameText, const char* nickText)
{
    // The default is in place before the option is looked up, so it stands when "lobbykey" is not
    // given.
    const char* key = kLobbyDefaultKeyRacing;
    argGetString("lobbykey", 0, &key);
    CopyText(nick, sizeof nick, nickText);
    CopyText(title, sizeof title, kGameName);
    CopyText(browseName, sizeof browseName, kGameName);
    // The key fields hold 16 bytes, so only the first 15 characters of a longer option are kept.
    CopyText(secretKey, sizeof secretKey, key);
    CopyText(browseSecretKey, sizeof browseSecretKey, key);
    CopyText(userName, sizeof userName, userNameText);
    const LobbyCallbacks callbacks = MakeCallbacks(this);
    for (const ReportKey& report : kReportKeys)
        LobbyRegisterKey(report.id, report.name);
    vlNetManager* manager = NetManager();
    if (manager)
        manager->SetLobbyReady(true);
    peer = LobbyInitialize(&callbacks);
    if (!peer) {
        coreErrorf("Failed to init");
        if (manager)
            manager->SetLobbyReady(false);
        return false;
    }
    initialised = 1;
    // The server holds the nick for this logon; one made from the user name always fits.
    if (!LobbySetNick(peer, nick))
        coreWarningf("vlLobby::Init - the nick '%s' cannot be logged on under", nick);
    const bool none[3] = {false, false, false};
    // Without a network manager the class constant stands in, so a title can be set before one
    // exists.
    const std::uint32_t version = manager ? manager->GetProtocolVersion() : vlNetManager::kProtocolVersion;
    if (!LobbySetTitle(peer, title, secretKey, browseName, browseSecretKey, version, maxUpdates, true, none, none)) {
        // The peer has to be released here: once `peer` is null, Shutdown returns at once and
        // could no longer do it.
        LobbyShutdown(peer);
        coreErrorf("Failed to set the title");
        peer = nullptr;
        return false;
    }
    return true;
}

void vlLobby::Think()
{
    if (peer)
        LobbyThink(peer);
    // Zero means no pumping, a negative value pumps without limit, and a positive one is the
    // number of Think calls left. BeginNatNegotiation sets -1, which is not counted down; a cancel
    // sets 500, which reaches 0 after 500 calls. This does not depend on `peer`, as the NAT calls
    // take none.
    if (natThinkCountdown != 0) {
        LobbyNatThink();
        if (natThinkCountdown > 0)
            --natThinkCountdown;
    }
    // Selections are positions counted from 1, with 0 for none, so the count is the highest valid
    // value. With game 5 selected and the list down to 3, the selection becomes 3; after a Clear
    // it becomes 0 at the next Think.
    if (selectedRoom > rooms.count)
        selectedRoom = rooms.count;
    if (selectedGame > games.count)
        selectedGame = games.count;
}

// The order matters: listing is stopped and rooms are left while the peer still works, then it
// disconnects, and only then is it destroyed. A second call finds `peer` null and does nothing.
void vlLobby::Shutdown()
{
    if (!peer)
        return;
    StopListingGames();
    for (int room = TitleRoom; room <= StagingRoom; ++room) {
        if (!inRoom[room])
            continue;
        // The kit has its own LobbyRoomType, named with the leading ::, and the cast relies on
        // both enums numbering the rooms alike.
        LobbyLeaveRoom(peer, ::LobbyRoomType(room), "gotta go");
        players[room].Clear();
        inRoom[room] = 0;
    }
    rooms.Clear();
    for (auto& list : players)
        list.Clear();
    games.Clear();
    LobbyDisconnect(peer);
    LobbyShutdown(peer);
    peer = nullptr;
}

void vlLobby::StartListingGames(const char* filter)
{
    if (!peer)
        return;
    // Frees the entries of the previous listing, so pointers taken from GetGames do not survive a
    // new search.
    games.Clear();
    listingComplete = 0;
    // The lambda captures nothing, so it converts to the plain function pointer the kit takes;
    // `this` travels as the last argument and returns as `param`. The call through it is virtual,
    // so a derived lobby's override receives the events.
    LobbyStartListingGames(peer, kListedKeys, kReportKeyCount, filter,
                           [](LobbyPeer* kitPeer, bool success, const char* name, LobbyServer server, bool staging,
                              int event, int progress, void* param) {
                               LobbyOf(param)->HandleListingGames(kitPeer, success, name, server, staging, event,
                                                                  progress);
                           },
                           this);
}

void vlLobby::StopListingGames()
{
    if (!peer)
        return;
    LobbyStopListingGames(peer);
    // Marks the listing as finished so that code polling IsListingComplete does not wait for a
    // search that was stopped. The results go too, so they must be used before this call.
    listingComplete = 1;
    games.Clear();
}

std::uint32_t vlLobby::GetPublicIP()
{
    // No peer gives 0, which differs from vlFeInternetState::kUnknownAddress (0xFFFFFFFF), so a
    // caller has to treat the two separately.
    return peer ? LobbyGetPublicIP(peer) : 0;
}

void vlLobby::HandleListingGames(LobbyPeer*, bool success, const char* name, LobbyServer server, bool staging,
                                 int event, int)
{
    // An error ends the search but keeps the games found so far.
    if (!success) {
        coreErrorf("HandleListingGames() - error");
        listingComplete = 1;
        return;
    }
    switch (event) {
    case LobbyListingAdd: {
        // With 50 entries held, the next game is dropped. A later update or removal for that
        // server then finds no entry and ends in the "not found" messages below.
        if (games.count >= kMaxGames) {
            coreWarningf("Maximum number of games reached (%d)", kMaxGames);
            return;
        }
        auto* entry = new LobbyGameEntry;
        entry->name = CopyName(name);
        entry->server = server;
        entry->staging = staging ? 1 : 0;
        games.Append(entry);
        // The same 11 is passed in and compared, so getting it back is taken as having no value
        // for "city" yet, and the kit is asked to update that server.
        if (LobbyGameGetInt(peer, server, "city", 11) == 11)
            LobbyUpdateGame(peer, server, false);
        // The first game to arrive becomes the selection when there is none.
        if (selectedGame == 0)
            selectedGame = 1;
        return;
    }
    case LobbyListingUpdate:
        for (LobbyGameEntry* entry = games.head; entry; entry = entry->next)
            if (entry->server == server) {
                // The entry is changed in place and keeps its position, but its old name is freed,
                // so a name pointer held from before the update is no longer valid.
                delete[] entry->name;
                entry->name = CopyName(name);
                entry->staging = staging ? 1 : 0;
                return;
            }
        coreWarningf("HandleListingGames() - game server not found");
        return;
    case LobbyListingRemove: {
        // Trails one entry behind the walk, since a singly linked list can unlink only through the
        // predecessor; it stays null while the head is examined. `position` counts from 1 to match
        // selectedGame.
        LobbyGameEntry* before = nullptr;
        int             position = 1;
        for (LobbyGameEntry* entry = games.head; entry; before = entry, entry = entry->next, ++position) {
            if (entry->server != server)
                continue;
            (before ? before->next : games.head) = entry->next;
            // When the only entry goes, `before` is null, so head and tail both become null, as
            // Append expects of an empty list.
            if (games.tail == entry)
                games.tail = before;
            --games.count;
            delete entry;
            if (position == selectedGame)
                coreWarningf("My selected staging room just disappeared");
            return;
        }
        coreErrorf("HandleListingGames() - game server not found");
        return;
    }
    case LobbyListingClear:
        games.Clear();
        return;
    case LobbyListingComplete:
        listingComplete = 1;
        return;
    default:
        coreErrorf("HandleListingGames() - unrecognized message");
        return;
    }
}

bool vlLobby::StartHosting()
{
    vlNetManagerDerived* manager = vlNetManagerDerived::GetInstance();
    if (!peer || !manager)
        return false;
    // Reporting shares the game's own UDP socket, so query datagrams arrive among the game's
    // traffic and reach the kit through HandleQueryPacket.
    const winsock::SOCKET gameSocket = manager->GetIO().GetSocket();
    sockaddr_in           bound = {};
    int                   length = sizeof bound;
    // Asks the socket which port it is bound to rather than assuming one. The port comes back in
    // network byte order, so ntohs is needed: bytes 0x1E 0x61 mean 7777.
    getsockname(gameSocket, reinterpret_cast<sockaddr*>(&bound), &length);
    return LobbyStartReporting(peer, gameSocket, ntohs(bound.sin_port)) == 1;
}

void vlLobby::ReportStateChanged()
{
    if (peer)
        LobbyStateChanged(peer);
}

// Succeeds even without a peer, and the local record of the staging room is cleared either way.
bool vlLobby::StopHosting()
{
    if (peer)
        LobbyStopGame(peer);
    players[StagingRoom].Clear();
    inRoom[StagingRoom] = 0;
    return true;
}

// `userData` goes unchanged to both kit callbacks, which use it to pick the receiver, so the
// object must outlive the negotiation. Anything but null or this lobby is cast to vlNetManager and
// must have been passed as exactly that type.
int vlLobby::BeginNatNegotiation(int cookie, int clientIndex, void* userData)
{
    // The negotiation runs on the socket of the net manager that asks (user data other than the
    // lobby), or for the matchmaking module on the game's one socket.
    vlNetManager* manager = userData && userData != this ? static_cast<vlNetManager*>(userData) : NetManager();
    const winsock::SOCKET gameSocket = manager ? manager->GetIO().GetSocket() : winsock::INVALID_SOCKET;
    const int result = LobbyNatBegin(gameSocket, cookie, clientIndex, &NegotiateProgressCallback,
                                     &NegotiateCompletedCallback, userData);
    // Think starts pumping whatever the result was, and this also overrides a countdown left by an
    // earlier cancel.
    natThinkCountdown = -1;
    return result;
}

void vlLobby::CancelNatNegotiation(int cookie)
{
    // One countdown serves all negotiations. Pumping goes on for kNatPumpAfterCancel Think calls
    // instead of stopping at once, and a new BeginNatNegotiation within that time sets it back to
    // -1.
    natThinkCountdown = kNatPumpAfterCancel;
    LobbyNatCancel(cookie);
}

void vlLobby::SendNatCookie(const sockaddr_in& hostAddress, int cookie)
{
    // The kit call takes address and port in host byte order, while sockaddr_in stores them in
    // network order.
    if (peer)
        LobbySendNatCookie(peer, ntohl(hostAddress.sin_addr.s_addr), ntohs(hostAddress.sin_port), cookie);
}

void vlLobby::FreeNatNegotiations() { LobbyNatFreeNegotiations(); }

// The side asked through its query reporting negotiates as client index 0, and passing the lobby
// as user data brings the outcome back to HandleNegotiateCompleted.
void vlLobby::HandleQRNatNegotiate(LobbyPeer*, int cookie) { BeginNatNegotiation(cookie, 0, this); }

void vlLobby::HandleNegotiateProgress(int) {}

// Failures are only logged here and success falls to the default case; no result is stored, so
// acting on one is left to an override.
void vlLobby::HandleNegotiateCompleted(int result, winsock::SOCKET, const sockaddr_in*)
{
    switch (result) {
    case LobbyNatDeadbeatPartner: coreErrorf("Partner did not register with the NAT server"); break;
    case LobbyNatInitTimeout: coreErrorf("Unable to communicate with NAT negotiation server"); break;
    case LobbyNatPingTimeout: coreErrorf("NAT negotiation failure - ping to guessed port failed"); break;
    case LobbyNatUnknownError: coreErrorf("Unknown error with NAT negotiation server"); break;
    default: break;
    }
}

// The user data decides the receiver: the current lobby handles the request through its virtual
// method, another non-null pointer is treated as a network manager, and null drops the request.
void vlLobby::NatNegotiateRequestCallback(LobbyPeer* kitPeer, int cookie, void* userData)
{
    if (userData && userData == g_Lobby)
        g_Lobby->HandleQRNatNegotiate(kitPeer, cookie);
    else if (userData)
        static_cast<vlNetManager*>(userData)->OnNatNegotiateRequest(cookie);
}

void vlLobby::NegotiateProgressCallback(int state, void* userData)
{
    // Progress is passed on for the lobby only; a network manager hears just the completion.
    if (userData && userData == g_Lobby)
        g_Lobby->HandleNegotiateProgress(state);
}

void vlLobby::NegotiateCompletedCallback(int result, winsock::SOCKET gameSocket, const sockaddr_in* partner,
                                         void* userData)
{
    coreDisplayf("Got NegotiateCompletedCallback - result=%d  gamesocket=%d  param=0x%08X", result,
                 int(gameSocket), unsigned(reinterpret_cast<std::uintptr_t>(userData)));
    if (userData && userData == g_Lobby) {
        g_Lobby->HandleNegotiateCompleted(result, gameSocket, partner);
        return;
    }
    // The manager takes an address rather than a pointer, so a missing partner becomes zero
    // address and port. Only those two fields are copied, still in network byte order, and the
    // rest stays zero.
    sockaddr_in remote = {};
    if (partner) {
        remote.sin_addr = partner->sin_addr;
        remote.sin_port = partner->sin_port;
    }
    remote.sin_family = winsock::AF_INET;
    if (userData)
        static_cast<vlNetManager*>(userData)->HandleNegotiateCompleted(result, remote);
}

void vlLobby::HandleQueryPacket(const std::uint8_t* bytes, int length, const sockaddr_in& sender)
{
    if (peer)
        LobbyParseQuery(peer, bytes, length, &sender);
}

void vlLobby::HandleNatPacket(const std::uint8_t* bytes, int length, const sockaddr_in& sender)
{
    // Needs no peer, unlike a query packet: the kit's NAT calls stand apart from the lobby
    // connection.
    LobbyNatProcessPacket(bytes, length, &sender);
}

// The kit calls plain functions, so each forwarding lambda finds its lobby through `param` and
// then calls a virtual handler. Events the lobby has no use for get empty functions instead of
// null pointers.
LobbyCallbacks vlLobby::MakeCallbacks(vlLobby* lobby)
{
    LobbyCallbacks callbacks = {};
    callbacks.disconnected = [](LobbyPeer* p, const char* reason, void* param) {
        LobbyOf(param)->HandleDisconnected(p, reason);
    };
    callbacks.roomMessage = [](LobbyPeer* p, ::LobbyRoomType room, const char* nick, const char* text, int type,
                               void* param) { LobbyOf(param)->HandleRoomMessage(p, vlLobby::LobbyRoomType(room), nick, text, type); };
    callbacks.roomUtilityMessage = [](LobbyPeer*, ::LobbyRoomType, const char*, const char*, const char*, bool, void*) {};
    callbacks.roomNameChanged = [](LobbyPeer*, ::LobbyRoomType, void*) {};
    callbacks.roomModeChanged = [](LobbyPeer*, ::LobbyRoomType, int, void*) {};
    callbacks.playerMessage = [](LobbyPeer* p, const char* nick, const char* text, int type, void* param) {
        LobbyOf(param)->HandlePlayerMessage(p, nick, text, type);
    };
    callbacks.playerUtilityMessage = [](LobbyPeer*, const char*, const char*, const char*, bool, void*) {};
    callbacks.readyChanged = [](LobbyPeer*, const char*, bool, void*) {};
    callbacks.gameStarted = [](LobbyPeer* p, std::uint32_t address, const char* text, void* param) {
        LobbyOf(param)->HandleGameStarted(p, address, text);
    };
    callbacks.playerJoined = [](LobbyPeer* p, ::LobbyRoomType room, const char* nick, void* param) {
        LobbyOf(param)->HandlePlayerJoined(p, vlLobby::LobbyRoomType(room), nick);
    };
    callbacks.playerLeft = [](LobbyPeer* p, ::LobbyRoomType room, const char* nick, const char* reason, void* param) {
        LobbyOf(param)->HandlePlayerLeft(p, vlLobby::LobbyRoomType(room), nick, reason);
    };
    callbacks.kicked = [](LobbyPeer*, ::LobbyRoomType, const char*, const char*, void*) {};
    callbacks.newPlayerList = [](LobbyPeer*, ::LobbyRoomType, void*) {};
    callbacks.playerChangedNick = [](LobbyPeer* p, ::LobbyRoomType room, const char* oldNick, const char* newNick,
                                     void* param) {
        LobbyOf(param)->HandlePlayerChangedNick(p, vlLobby::LobbyRoomType(room), oldNick, newNick);
    };
    callbacks.playerInfo = [](LobbyPeer*, ::LobbyRoomType, const char*, std::uint32_t, int, void*) {};
    callbacks.playerFlagsChanged = [](LobbyPeer*, ::LobbyRoomType, const char*, int, int, void*) {};
    callbacks.ping = [](LobbyPeer*, const char*, int, void*) {};
    callbacks.crossPing = [](LobbyPeer*, const char*, const char*, int, void*) {};
    callbacks.globalKeyChanged = [](LobbyPeer*, const char*, const char*, const char*, void*) {};
    callbacks.roomKeyChanged = [](LobbyPeer*, ::LobbyRoomType, const char*, const char*, const char*, void*) {};
    callbacks.qrServerKey = [](LobbyPeer* p, int key, LobbyReply* reply, void* param) {
        LobbyOf(param)->HandleQRServerKey(p, key, reply);
    };
    callbacks.qrPlayerKey = [](LobbyPeer* p, int key, int index, LobbyReply* reply, void* param) {
        LobbyOf(param)->HandleQRPlayerKey(p, key, index, reply);
    };
    callbacks.qrTeamKey = [](LobbyPeer* p, int key, int index, LobbyReply* reply, void* param) {
        LobbyOf(param)->HandleQRTeamKey(p, key, index, reply);
    };
    callbacks.qrKeyList = [](LobbyPeer* p, LobbyKeyKind kind, LobbyKeyList* list, void* param) {
        LobbyOf(param)->HandleQRKeyList(p, kind, list);
    };
    callbacks.qrCount = [](LobbyPeer* p, LobbyKeyKind kind, void* param) { return LobbyOf(param)->HandleQRCount(p, kind); };
    callbacks.qrAddError = [](LobbyPeer*, int, const char*, void*) {};
    // Assigned directly rather than through LobbyOf, because this function accepts user data that
    // is either a lobby or a network manager.
    callbacks.qrNatNegotiate = &vlLobby::NatNegotiateRequestCallback;
    // The kit hands this pointer back in the callbacks, so the lobby must outlive its peer. The
    // destructor does not end the peer; Shutdown has to come first.
    callbacks.param = lobby;
    return callbacks;
}

void vlLobby::HandleQRServerKey(LobbyPeer*, int, LobbyReply*) {}
void vlLobby::HandleQRPlayerKey(LobbyPeer*, int, int, LobbyReply*) {}

void vlLobby::HandleQRTeamKey(LobbyPeer*, int key, int index, LobbyReply*)
{
    const char* name = nullptr;
    for (const ReportKey& report : kReportKeys)
        if (report.id == key)
            name = report.name;
    // An id missing from the table leaves `name` null, and a null pointer must not reach %s, so an
    // empty text is printed.
    coreWarningf("Got QR Team Key - index=%d  key=%s", index, name ? name : "");
}

void vlLobby::HandleQRKeyList(LobbyPeer*, LobbyKeyKind, LobbyKeyList*) {}
// The base lobby reports no players or teams; an override supplies real counts.
int  vlLobby::HandleQRCount(LobbyPeer*, LobbyKeyKind) { return 0; }

int vlLobby::TakeDisconnectReason()
{
    const int reason = disconnectReason;
    // Resets to -1 rather than 0, because 0 is kConnectionLost, a real reason.
    disconnectReason = -1;
    return reason;
}

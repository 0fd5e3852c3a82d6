#pragma once
// vlLobby: the racing game's connection to the online lobby service through the lobby kit
// (platform/lobbykit). It lists the hosted games that match a filter (at most 50), reports a
// match this machine hosts (the answers come from the derived lobby), and runs NAT negotiation
// on the game's UDP socket for the matchmaking module (user data: the lobby) or for the network
// manager between race peers (any other user data). The kit works only inside Think and inside
// the query and NAT datagrams the network manager hands over. Created as a vlLobbyDerived when
// the front end loads. Several may live in one process (two sides of a test, each with a kit peer
// of its own): GetInstance is the newest one alive, and a lobby that ends hands that role back to
// the one made before it, so the instance never names a deleted lobby. Main thread only.
//
// The kit takes query datagrams only from the lobby server and NAT datagrams only from the
// server or a partner with a live cookie; the secret key is the option "lobbykey" (default
// kLobbyDefaultKeyRacing).

#include "platform/lobbykit/LobbyKit.h"
#include "racing/zel/src/dat/Base.h"

#include <cstdint>


class vlLobby : public datBase {
public:
    static constexpr int kMaxGames = 50;
    static constexpr int kReportKeyCount = 13;
    static constexpr int kNatPumpAfterCancel = 500;   // Think calls that still pump NAT after a cancel

    // The three rooms of the service; texts name them "TitleRoom", "GroupRoom", "StagingRoom".
    enum LobbyRoomType : int { TitleRoom = 0, GroupRoom = 1, StagingRoom = 2 };

    struct LobbyGameEntry : datBase {
        char*           name = nullptr;
        LobbyServer     server = 0;
        std::int32_t    staging = 0;
        LobbyGameEntry* next = nullptr;
        ~LobbyGameEntry() override;
    };
    struct LobbyPlayerEntry : datBase {
        char*             nick = nullptr;
        LobbyPlayerEntry* next = nullptr;
        ~LobbyPlayerEntry() override;
    };
    struct LobbyRoomEntry : datBase {
        char*           name = nullptr;
        std::int32_t    groupId = 0;
        LobbyServer     server = 0;
        std::int32_t    numWaiting = 0, maxWaiting = 0, numGames = 0, numPlaying = 0;
        LobbyRoomEntry* next = nullptr;
        ~LobbyRoomEntry() override;
    };
    // A singly linked list appended at the tail.
    template <class Entry>
    struct List {
        Entry*       head = nullptr;
        Entry*       tail = nullptr;
        std::int32_t count = 0;
        void         Append(Entry* entry);
        void         Clear();
    };

    static vlLobby* GetInstance();
    // Deletes the instance through its virtual destructor (no kit shutdown); the lobby made
    // before it, if still alive, becomes the instance.
    static void     Destroy();

    ~vlLobby() override;

    bool          Init(const char* userName, const char* nick);
    void          Think();
    void          Shutdown();

    void          StartListingGames(const char* filter);
    void          StopListingGames();
    std::uint32_t GetPublicIP();

    bool StartHosting();
    void ReportStateChanged();
    bool StopHosting();

    int  BeginNatNegotiation(int cookie, int clientIndex, void* userData);
    void CancelNatNegotiation(int cookie);
    void SendNatCookie(const sockaddr_in& hostAddress, int cookie);
    // Forgets the kit's negotiations (the net manager's ShutdownNat).
    void FreeNatNegotiations();

    void EnumPlayers(LobbyRoomType room);

    // The lobby kit's callbacks forward to these (kit peer first).
    virtual void HandleConnect(LobbyPeer* peer, bool success);
    virtual void HandleEnumPlayers(LobbyPeer* peer, bool success, LobbyRoomType room, int index, const char* nick,
                                   int flags);
    virtual void HandleListingGames(LobbyPeer* peer, bool success, const char* name, LobbyServer server,
                                    bool staging, int event, int progress);
    virtual void HandleListGroupRooms(LobbyPeer* peer, bool success, int groupId, LobbyServer server,
                                      const char* name, int waiting, int maxWaiting, int games, int playing);
    virtual void HandleJoinRoom(LobbyPeer* peer, bool success, int result, LobbyRoomType room);
    virtual void HandleCreateStagingRoom(LobbyPeer* peer, bool success, int result, LobbyRoomType room);
    virtual void HandleNickError(LobbyPeer* peer, int type, const char* nick);
    virtual void HandleDisconnected(LobbyPeer* peer, const char* reason);
    virtual void HandleRoomMessage(LobbyPeer* peer, LobbyRoomType room, const char* nick, const char* text,
                                   int messageType);
    virtual void HandlePlayerMessage(LobbyPeer* peer, const char* nick, const char* text, int messageType);
    virtual void HandleGameStarted(LobbyPeer* peer, std::uint32_t address, const char* text);
    virtual void HandlePlayerJoined(LobbyPeer* peer, LobbyRoomType room, const char* nick);
    virtual void HandlePlayerLeft(LobbyPeer* peer, LobbyRoomType room, const char* nick, const char* reason);
    virtual void HandlePlayerChangedNick(LobbyPeer* peer, LobbyRoomType room, const char* oldNick,
                                         const char* newNick);
    virtual void HandleQRServerKey(LobbyPeer* peer, int key, LobbyReply* reply);
    virtual void HandleQRPlayerKey(LobbyPeer* peer, int key, int index, LobbyReply* reply);
    virtual void HandleQRTeamKey(LobbyPeer* peer, int key, int index, LobbyReply* reply);
    virtual void HandleQRKeyList(LobbyPeer* peer, LobbyKeyKind kind, LobbyKeyList* list);
    virtual int  HandleQRCount(LobbyPeer* peer, LobbyKeyKind kind);
    virtual void HandleQRNatNegotiate(LobbyPeer* peer, int cookie);
    virtual void HandleNegotiateProgress(int state);
    virtual void HandleNegotiateCompleted(int result, winsock::SOCKET gameSocket, const sockaddr_in* partner);
    virtual void DisplayMessage(const char* text, std::uint32_t colourKey, int flags);
    virtual void SendRoomMessage(const char* text, LobbyRoomType room, int messageType);
    virtual void HandleQueryPacket(const std::uint8_t* bytes, int length, const sockaddr_in& sender);
    virtual void HandleNatPacket(const std::uint8_t* bytes, int length, const sockaddr_in& sender);

    // The kit's NAT callbacks: to the lobby when the user data is the lobby, otherwise to the
    // network manager that the user data is (the one that began the negotiation).
    static void NatNegotiateRequestCallback(LobbyPeer* peer, int cookie, void* userData);
    static void NegotiateProgressCallback(int state, void* userData);
    static void NegotiateCompletedCallback(int result, winsock::SOCKET gameSocket, const sockaddr_in* partner,
                                           void* userData);
    // The ELF hash of a nick: the colour key of its chat lines.
    static std::uint32_t NickHash(const char* nick);
    static const char*   RoomName(LobbyRoomType room);
    // The name of the reporting key at `index` (0 to kReportKeyCount - 1, the order Init
    // registers them in), or null outside; a listing asks for these and "hostname".
    static const char*   ReportKeyName(int index);

    // Read by the matchmaking module.
    const List<LobbyGameEntry>& GetGames() const { return games; }
    LobbyPeer*                  GetPeer() const { return peer; }
    bool                        IsListingComplete() const { return listingComplete != 0; }
    std::int32_t                GetSelectedGame() const { return selectedGame; }
    const char*                 GetUserName() const { return userName; }
    const char*                 GetNick() const { return nick; }
    // -1 while connected; else why the lobby service ended the logon (once).
    static constexpr int        kConnectionLost = 0, kDuplicateLogon = 1;
    int                         TakeDisconnectReason();

protected:
    vlLobby() = default;
    // The new lobby becomes the instance; the one it replaces is remembered for its end.
    static void SetInstance(vlLobby* lobby);
    // A new[] copy of the text (empty for null), as the list entries own their names.
    static char* CopyName(const char* text);

    LobbyPeer*   peer = nullptr;
    char         nick[256] = {};
    std::int32_t nickRetries = 0;
    char         title[32] = {};
    char         secretKey[16] = {};
    char         browseName[32] = {};
    char         browseSecretKey[16] = {};
    std::int32_t maxUpdates = 20;
    std::int32_t pingRooms[3] = {};
    std::int32_t crossPingRooms[3] = {};
    std::int32_t initialised = 0;
    std::int32_t natThinkCountdown = 0;
    char         userName[256] = {};
    List<LobbyRoomEntry>   rooms;
    List<LobbyGameEntry>   games;
    List<LobbyPlayerEntry> players[3];
    std::int32_t inRoom[3] = {};
    std::int32_t connected = 0;
    std::uint8_t listingComplete = 0;
    std::int32_t selectedRoom = 0;
    std::int32_t selectedGame = 0;
    int          disconnectReason = -1;

private:
    static LobbyCallbacks MakeCallbacks(vlLobby* lobby);

    vlLobby* earlier = nullptr;   // the instance this lobby replaced (borrowed)
};

#pragma once
// CDirectPlay8Session
//
// The network session over DirectPlay 8 in client/server mode on TCP/IP, port 26784 (a
// program-wide value that tests set to a port of their own process). The host
// keeps a table of 100 player slots (slot 0 is its own side) that DirectPlay's threads fill and
// `Poll` turns into connections; received messages wait in a queue, in DirectPlay's buffers,
// until `Poll` hands them to the callbacks on the main thread. What one peer has waiting there is
// bounded (kMaxQueuedBytesPerPeer): a host drops a peer that passes it, a client's session ends as
// for a lost connection. The server greets every player it
// accepts with a fixed 40-byte opening text before anything else; a client whose server's first
// message is not that text ends the session as for a malformed message.
//
// Peers are outside input: data is taken only from the player id of the slot it names; a
// message that the callbacks find malformed gets its sender destroyed (on a client, ends the
// session) instead of ending this process; names and texts from peers are cut to their limits.
// A host destroys a player that its callbacks have not admitted (CNetConnection::m_bAdmitted)
// within kAdmissionLimitMs of its join, by the game's clock (GetTickCount), once the messages
// that reached the host by then were read; so connections that never join cannot hold the
// player slots however they keep the transport alive. One address holds at most
// kMaxUnadmittedPerAddress connections that have not been admitted: a further one is destroyed
// as it joins, so that an address that reconnects whenever it is dropped cannot keep the others
// out.
//
// Contract: one instance; every operation on the main thread. DirectPlay's threads only run the
// message handler, which touches the player table, the receive queue and the terminate text,
// each under its own lock; no code holds two of these locks at once.

#include "platform/directplay8/DirectPlay8.h"
#include "rpg/session/net/NetSession.h"

#include <cstdint>
#include <deque>
#include <mutex>

struct SServiceProvider {
    CStr              m_Name;
    SServiceProvider* m_pNext = nullptr;  // owned
    GUID              m_Guid{};
};

struct SFoundHost {
    CStr                 m_Name;  // the session name
    SFoundHost*          m_pNext   = nullptr;  // owned
    IDirectPlay8Address* m_pHost   = nullptr;  // owned: one reference; held
    IDirectPlay8Address* m_pDevice = nullptr;  // owned: one reference; held
};

void FreeServiceProviders(SServiceProvider* list);
void FreeFoundHosts(SFoundHost* list);

class CDirectPlay8Session : public CNetSession {
public:
    static constexpr std::uint16_t kDefaultPort = 26784;
    static constexpr std::uint32_t kMaxPlayers  = 5;
    static constexpr std::uint32_t kSlotCount   = 100;
    static constexpr char          kOpeningText[] = "QURN session server greeting 2993 ready";
    static_assert(sizeof kOpeningText == 40);
    static constexpr std::uint32_t kMaxBytesBeforeGreeting = 64 * 1024;
    // Two of the largest messages the wire carries; each message also counts kQueuedMessageCost
    // for its records, so that a flood of tiny messages meets the bound too.
    static constexpr std::uint64_t kMaxQueuedBytesPerPeer = 32u << 20;
    static constexpr std::uint32_t kQueuedMessageCost     = 64;
    static constexpr std::uint32_t kAdmissionLimitMs      = 10000;
    static constexpr std::uint32_t kMaxUnadmittedPerAddress = 2;   // two players behind one router may join at once
    static const GUID              kApplicationGuid;  // the same in every build that plays together

    // The port that a host listens on and that a host text without one is reached at; set it
    // before any session prepares its device.
    static std::uint16_t GetPort();
    static void          SetPort(std::uint16_t port);

    explicit CDirectPlay8Session(CNetSessionCallbacks& callbacks);
    ~CDirectPlay8Session() override;

    void              ResetPlayers() override;
    CNetConnection*   Host(const CPlayerOptions& localPlayer, const SHostSettings& settings) override;
    CNetConnection*   Connect(const char* hostText, const SFoundHost* found, const CPlayerOptions& localPlayer) override;
    SServiceProvider* EnumServiceProviders() override;
    bool              PrepareDevice(const SServiceProvider* provider) override;
    bool              PrepareObjects(bool server, const SServiceProvider* provider) override;
    bool              SelectServiceProvider(const char* name) override;
    SFoundHost*       EnumHosts(SFoundHost* list) override;
    void              Close() override;
    bool              IsDirectPlayAvailable() override;
    bool              IsHost() const override   { return m_bHost; }
    bool              IsActive() const override { return m_bActive; }
    void              Send(std::uint32_t player, CMessageBlock& block) override;
    void              Poll() override;
    void              KickPlayer(std::uint32_t player, const char* title, const char* text) override;
    std::uint32_t     GetPlayerAddress(std::uint32_t player) override;
    std::uint32_t     GetPing(const CNetConnection& connection) override;

protected:
    // The addresses that DirectPlay reports players join the hosted session at.
    std::vector<CStr> GetHostAddressUrls() override;

private:
    struct SPlayerEntry {
        bool            m_bNew     = false;
        bool            m_bLeft    = false;
        DPNID           m_nId      = 0;
        CNetConnection* m_pConnection = nullptr;  // borrowed: dropped when the player leaves
        bool            m_bCutOff  = false;  // dropped for a malformed message (main thread)
    };
    struct SReceived {
        std::uint32_t m_nSlot;
        DPNID         m_nSender;
        BYTE*         m_pData;  // borrowed: the session's buffer until it is returned
        DWORD         m_nSize;
        DPNHANDLE     m_hBuffer;
    };

    static HRESULT HandleMessage(void* context, DWORD messageId, void* message);
    HRESULT        OnMessage(DWORD messageId, void* message);

    bool CreateObjects(bool server);
    bool CreateDevice();
    void ReleaseObjects();
    // Deletes the connections, clears the table and makes the local connection 0.
    CNetConnection* RebuildConnections();
    void ProcessPlayerTable();
    // The IPv4 address of a client as DirectPlay reports it (network order); 0 when unknown.
    std::uint32_t GetClientAddress(DPNID player);
    std::uint32_t CountUnadmittedAt(std::uint32_t address);
    void AddPlayer(std::uint32_t slot, SPlayerEntry& entry);
    void RemovePlayer(SPlayerEntry& entry);
    // The handler's side of the queue: false when the message is not kept (the sender is over
    // its bound, or passes it now and is marked to be lost).
    bool Enqueue(const SReceived& received);
    void DropPeersOverTheirBound();
    void DropPlayersNotAdmitted();
    void ClearReceiveQueue();
    void ReceiveAll();
    void Deliver(const SReceived& received);
    void DropMalformedSender(std::uint32_t player, std::uint32_t slot);
    void ReturnBuffer(DPNHANDLE buffer);
    void DestroyClient(DPNID player, const char* title, const char* text);

    bool                  m_bActive    = false;
    bool                  m_bHost      = true;
    bool                  m_bHandshakeDone = false;
    std::uint64_t         m_nBytesBeforeGreeting = 0;  // dropped while waiting for the opening text
    bool                  m_bTerminated = false;
    char                  m_szTerminateText[1025] = {};
    std::deque<SReceived> m_ReceiveQueue;
    std::uint64_t         m_QueuedBytes[kSlotCount + 1] = {};   // per slot, with kQueuedMessageCost each
    DPNID                 m_OverBound[kSlotCount + 1] = {};     // a slot's sender that passed the bound
    std::vector<std::uint32_t> m_SlotsToDrop;                   // slots of m_OverBound the host has yet to drop
    SPlayerEntry          m_Players[kSlotCount];
    bool                  m_bPlayersChanged = false;
    SFoundHost*           m_pFoundHosts = nullptr;  // borrowed: the list that EnumHosts is filling
    bool                  m_bComStarted = false;

    IDirectPlay8Server*  m_pServer = nullptr;  // owned: one reference
    IDirectPlay8Client*  m_pClient = nullptr;  // owned: one reference
    IDirectPlay8Address* m_pDevice = nullptr;  // owned: one reference
    std::mutex           m_PlayerLock;
    std::mutex           m_ReceiveLock;
    std::mutex           m_TerminateLock;
};

#pragma once
// A network session in memory for the session's tests: the test plays the other machines. It
// hosts or joins at once, lets the test add remote players, records every message the session
// sends, and delivers the messages the test queues, as a transport would, on Poll: a message the
// callbacks find malformed drops its sender (on a client: closes the session).

#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>
#include <vector>

struct SNetMessage {
    std::uint32_t             player;
    std::vector<std::uint8_t> bytes;
};

class CScriptedNetSession : public CNetSession {
public:
    explicit CScriptedNetSession(CNetSessionCallbacks& callbacks) : CNetSession(callbacks) { ResetPlayers(); }
    ~CScriptedNetSession() override { DeleteConnections(); }

    // Installs this session's factory (or a test's own, for a session made from this one) for
    // the life of the object.
    class CFactoryScope {
    public:
        explicit CFactoryScope(NetSessionFactory factory = &Make) : m_Previous(SetNetSessionFactory(factory)) {}
        ~CFactoryScope() { SetNetSessionFactory(m_Previous); }

    private:
        NetSessionFactory m_Previous;
    };

    // A host, or a client of a server (player 0).
    void StartHosting() { m_bActive = m_bHost = true; ResetPlayers(); }
    void StartJoined() { m_bActive = true; m_bHost = false; ResetPlayers(); }
    // The connection ended without Close, as a transport leaves it: no longer active, the host
    // flag as it was.
    void LoseConnection() { m_bActive = false; }
    // A remote player joins the host; its index.
    std::uint32_t AddRemotePlayer();
    // The message arrives from the player at the next Poll.
    void Queue(std::uint32_t player, const CMessageBlock& message);
    void QueueBytes(std::uint32_t player, std::vector<std::uint8_t> bytes) { m_Inbox.push_back({player, std::move(bytes)}); }

    void              ResetPlayers() override;
    CNetConnection*   Host(const CPlayerOptions&, const SHostSettings&) override { StartHosting(); return GetConnection(0); }
    CNetConnection*   Connect(const char*, const SFoundHost*, const CPlayerOptions&) override { StartJoined(); return GetConnection(0); }
    SServiceProvider* EnumServiceProviders() override { return nullptr; }
    bool              PrepareDevice(const SServiceProvider*) override { return true; }
    bool              PrepareObjects(bool, const SServiceProvider*) override { return true; }
    bool              SelectServiceProvider(const char*) override { return true; }
    SFoundHost*       EnumHosts(SFoundHost* list) override { return list; }
    void              Close() override;
    bool              IsDirectPlayAvailable() override { return true; }
    bool              IsHost() const override { return m_bHost; }
    bool              IsActive() const override { return m_bActive; }
    void              Send(std::uint32_t player, CMessageBlock& block) override;
    void              Poll() override;
    void              KickPlayer(std::uint32_t player, const char*, const char*) override { m_Kicked.push_back(player); }
    std::uint32_t     GetPlayerAddress(std::uint32_t) override { return 0; }
    std::uint32_t     GetPing(const CNetConnection&) override { return 0; }

    std::vector<SNetMessage>   m_Sent;
    std::vector<std::uint32_t> m_Dropped, m_Kicked;

private:
    static CNetSession* Make(CNetSessionCallbacks& callbacks) { return new CScriptedNetSession(callbacks); }

    bool                     m_bActive = false;
    bool                     m_bHost = true;
    std::vector<SNetMessage> m_Inbox;
};

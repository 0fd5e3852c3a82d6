#pragma once
// Remote calls
//
// A remote call is a named block reader whose handler runs on the machine where a block of its
// name arrives; the sender names the call, picks a player and writes the arguments. A call named
// "CClass::Server_..." is sent by clients and read by the server; any other ("CClass::Client_...")
// is sent by the server and read by clients. The game's network session installs itself here as
// the session that calls travel through; until it does there is no session: this machine is no
// server, has no players, and a call sent goes nowhere.
//
// Contract: calls are static objects that register themselves by name at static
// initialisation and live for the process. Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>

// The session that remote calls travel through.
class CRemoteCallSession {
public:
    virtual bool          IsServer() const = 0;
    // Players are numbered 0 to count - 1.
    virtual std::uint32_t GetPlayerCount() const = 0;
    // A block of the call in the next message to the player, for the caller to write the
    // arguments into; null when the player cannot be reached.
    virtual CMessageBlock* BeginBlockToClient(const CBlockReader& call, std::uint32_t player) = 0;

protected:
    ~CRemoteCallSession() = default;
};

// Installs the session (null: none). The session is not owned.
void SetRemoteCallSession(CRemoteCallSession* session);
CRemoteCallSession* GetRemoteCallSession();
bool          IsSessionServer();        // false without a session
std::uint32_t GetSessionPlayerCount();  // 0 without a session

class CFunctionBlockReader : public CBlockReader {
public:
    static constexpr std::uint32_t kServerCallKind = 1;  // read by the server
    static constexpr std::uint32_t kClientCallKind = 2;  // read by the clients
    using Handler = void (*)(CMessageBlock& block);

    // Registers the call by its full name ("CClass::Function"); the delivery mode is the one
    // its blocks are begun with (0: guaranteed).
    CFunctionBlockReader(const char* name, Handler handler, std::uint32_t deliveryMode = 0);

    void Read(CMessageBlock& block) override { m_pHandler(block); }

    std::uint32_t GetDeliveryMode() const override { return m_nDeliveryMode; }

    // The registered call of that name; null when none.
    static CFunctionBlockReader* Find(const char* name);

private:
    Handler       m_pHandler;
    std::uint32_t m_nDeliveryMode;
};

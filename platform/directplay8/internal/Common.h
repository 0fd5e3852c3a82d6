#pragma once
// What the server and client objects share: timing, received buffers held for the
// application, and the one service provider.

#include "platform/directplay8/DirectPlay8.h"
#include "platform/directplay8/internal/FrameSender.h"
#include "platform/directplay8/internal/Sockets.h"
#include "platform/directplay8/internal/Wire.h"

#include <map>
#include <mutex>

namespace dp8 {

constexpr std::uint32_t kPollMs           = 20;     // the worker's longest wait for a socket
constexpr std::uint32_t kPingEveryMs      = 1000;
constexpr std::uint32_t kJoinLimitMs      = 5000;   // a connection must name itself within this
constexpr std::uint32_t kCloseLimitMs     = 2000;   // a destroyed client must hang up within this
constexpr std::uint32_t kConnectLimitMs   = 5000;
constexpr std::uint32_t kSilenceLimitMs   = 5000;   // a peer that sends nothing for this long is lost
constexpr std::size_t   kMaxPeers         = 56;     // with the listening sockets, within one select() set
// Connections that have not named themselves yet: so many in all and from one address. A
// flood of them from one address stays within its own quota and leaves room for real joins.
constexpr std::size_t   kMaxUnnamed           = 16;
constexpr std::size_t   kMaxUnnamedPerAddress = 4;

// How long a peer may stay silent: the environment value DIRECTPLAY8_SILENCE_LIMIT_MS when it
// is a number from 1 to 3,600,000, else kSilenceLimitMs. Both sides ping once a second, so any
// live peer is heard from well within the default.
std::uint32_t SilenceLimitMs();

// Received messages lent to the application until it returns them.
class BufferStore {
public:
    DPNHANDLE Add(Bytes&& bytes, BYTE*& data);
    bool      Return(DPNHANDLE handle);
    void      Clear();

private:
    std::mutex                 m_Lock;
    std::map<DPNHANDLE, Bytes> m_Buffers;
    DPNHANDLE                  m_NextHandle = 1;
};

// Fills the provider list (the TCP/IP provider only) as DirectPlay lays it out: the records,
// then their names.
HRESULT ListServiceProviders(const GUID* provider, DPN_SERVICE_PROVIDER_INFO* list, DWORD* size, DWORD* count);

// Copies a player record with its name into the caller's buffer, or says how large it must be.
HRESULT CopyPlayerInfo(const std::u16string& name, DPN_PLAYER_INFO* info, DWORD* size);

// A whole Data frame holding the buffers one after another.
Bytes DataFrame(const DPN_BUFFER_DESC* buffers, DWORD count);

}  // namespace dp8

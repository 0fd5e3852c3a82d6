#pragma once
// What the server and client objects share: timing, received buffers held for the
// application, and the one service provider.

#include "platform/directplay8/DirectPlay8.h"
#include "platform/directplay8/internal/Sockets.h"
#include "platform/directplay8/internal/Wire.h"

#include <map>
#include <mutex>

namespace dp8 {

constexpr std::uint32_t kPollMs           = 20;     // the worker's longest wait for a socket
constexpr std::uint32_t kPingEveryMs      = 1000;
constexpr std::uint32_t kJoinLimitMs      = 5000;   // a connection must name itself within this
constexpr std::uint32_t kCloseLimitMs     = 2000;   // a destroyed client must hang up within this
constexpr std::uint32_t kSendLimitMs      = 10000;  // a send without its own time-out
constexpr std::uint32_t kConnectLimitMs   = 5000;
constexpr std::size_t   kMaxPeers         = 60;     // one select() set holds 64 sockets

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

// Sends frames to one peer. Whole frames only: a write that fails part-way breaks the stream,
// so the connection is shut down and the peer is lost.
struct FrameSender {
    SOCKET     socket = winsock::INVALID_SOCKET;
    std::mutex lock;
    bool       broken = false;

    bool Send(const Bytes& frame, std::uint32_t milliseconds);
};

// A whole Data frame holding the buffers one after another.
Bytes DataFrame(const DPN_BUFFER_DESC* buffers, DWORD count);

}  // namespace dp8

#pragma once
// netSendBuffer: the fixed pool of counted packet buffers in which reliable packets wait until
// every member they went to acknowledged them.
//
// Init allocates `count` buffers once (engine heap); each holds a reference count and one
// 512-byte packet, which starts as an empty header (length 28). A buffer is named by its index
// (netSendBufferId); a queue that keeps one holds a reference, and the buffer goes back to the
// pool when the last reference is released. Allocate and CopyPacket report an exhausted pool
// and answer kNone. AddRef and Release of an id that is not in use are refused (no count moves).
// Owned by the peer manager; main thread only.

#include "racing/zel/src/net/Packet.h"

#include <cstdint>

using netSendBufferId = std::int32_t;

class netSendBuffer {
public:
    static constexpr netSendBufferId kNone = -1;

    netSendBuffer() = default;
    ~netSendBuffer() { Shutdown(); }
    netSendBuffer(const netSendBuffer&) = delete;
    netSendBuffer& operator=(const netSendBuffer&) = delete;

    void            Init(int count);
    void            Shutdown();
    netSendBufferId Allocate();
    // A buffer holding the first m_Length bytes of `packet` (a length over 512 becomes 512
    // first, in the caller's packet too), with one reference.
    netSendBufferId CopyPacket(netPacket& packet);
    void            AddRef(netSendBufferId id);
    void            Release(netSendBufferId id);

    netPacket* Packet(netSendBufferId id) { return InUse(id) ? &m_buffers[id].packet : nullptr; }
    int        GetRefCount(netSendBufferId id) const { return InUse(id) ? static_cast<int>(m_buffers[id].refCount) : 0; }
    int        GetMaxBuffers() const { return m_maxBuffers; }
    int        GetUsedCount() const;

private:
    struct Buffer {
        std::uint32_t refCount;
        netPacket     packet;
    };
    bool InUse(netSendBufferId id) const { return id >= 0 && id < m_maxBuffers && (m_used[id >> 5] >> (id & 31) & 1); }
    void SetUsed(netSendBufferId id, bool used);

    Buffer*        m_buffers = nullptr;  // owned
    std::uint32_t* m_used = nullptr;     // owned: one bit a buffer
    int            m_maxBuffers = 0;
};

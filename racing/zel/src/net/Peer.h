#pragma once
// netPeer: what one side keeps about one session slot; netReliableQueue: the reliable packets
// that wait for that member's acknowledgement.
//
// The queue is a binary min-heap of at most 32 entries ordered by due time (wrapping 32-bit
// milliseconds; equal times go in sequence order, so packets queued together leave in the order
// they were sent). Each entry holds one reference to a buffer of the send-buffer pool; whoever
// removes an entry releases it (Clear releases them all). Push on a full queue is refused.
// Names are 32 UTF-16 units, at most 31 used, always terminated. Main thread only.

#include "racing/zel/src/net/SendBuffer.h"

#include "platform/winsock/Winsock.h"

#include <cstdint>

// Traffic counters of the manager and of each peer.
struct netTraffic {
    std::uint32_t bytesSent = 0, bytesSentAtSample = 0;
    std::uint32_t packetsSent = 0, packetsSentAtSample = 0;
    std::uint32_t bytesReceived = 0, bytesReceivedAtSample = 0;
    std::uint32_t packetsReceived = 0, packetsReceivedAtSample = 0;
    std::uint32_t packetsDropped = 0;   // sends that the outgoing cap swallowed
};

class netReliableQueue {
public:
    static constexpr int kCapacity = 32;

    struct Entry {
        std::uint32_t   dueTime;    // ms
        netSendBufferId buffer;
        std::uint32_t   sequence;   // with the reliable bit
    };

    int          Size() const { return m_size; }
    bool         Empty() const { return m_size == 0; }
    bool         Full() const { return m_size == kCapacity; }
    const Entry& Top() const { return m_entries[0]; }   // the earliest due; the queue is not empty
    bool         Push(const Entry& entry);
    Entry        Pop();
    // Removes the entry of that sequence number (reliable bit included) and answers its buffer,
    // or kNone when no entry has it. The caller releases the buffer.
    netSendBufferId Remove(std::uint32_t sequence);
    void            Clear(netSendBuffer& pool);

private:
    static bool Before(const Entry& a, const Entry& b);
    void        SiftUp(int i);
    void        SiftDown(int i);

    Entry m_entries[kCapacity] = {};
    int   m_size = 0;
};

constexpr int netNameUnits = 32;

struct netPeer {
    std::uint32_t m_NextReliable = 1;        // next expected reliable number from the peer
    std::uint32_t m_AckedThrough = 0;        // highest number acknowledged or to acknowledge next
    std::uint32_t m_PeerAcked = 0;           // highest number the peer acknowledged
    std::uint32_t m_LastReliableSent = 0;
    std::uint32_t m_NextUnreliable = 1;
    std::uint32_t m_SeenUnreliable = 0;      // bit k: number m_NextUnreliable - 1 - k has arrived
    std::uint32_t m_LastUnreliableSent = 0;
    netTraffic    m_Traffic;
    float         m_OutRate[4] = {};         // kbit/s, time constants 1, 5, 10 and 60 s
    float         m_InRate[4] = {};
    std::uint32_t m_LinkMask = 0;            // members this peer is known to reach directly
    std::uint32_t m_FailedLinkMask = 0;      // members its NAT negotiation failed with
    netReliableQueue m_Queue;
    sockaddr_in   m_Address{};               // where its packets go
    sockaddr_in   m_PublicAddress{};
    sockaddr_in   m_PrivateAddress{};        // zero when it sits behind no NAT
    std::uint16_t m_Name[netNameUnits] = {};
    std::uint64_t m_PublicKey = 0;
    std::uint64_t m_SharedKey = 0;           // 0: the key exchange has not finished
    // On the host: a joiner that has sent nothing sealed since it was admitted, so it has not
    // shown that it holds the key; it is ejected at the deadline.
    bool          m_AwaitingAnswer = false;
    std::uint32_t m_AnswerDeadline = 0;      // ms

    // Back to a free slot; its queued packets are released.
    void Reset(netSendBuffer& pool);
};

// Copies a name of at most 31 units from a field of `units` that may lack its terminator.
void netCopyName(std::uint16_t* out, const std::uint16_t* name, int units = netNameUnits);
// Reads and writes a name field of 32 little-endian units in a packet.
void netReadName(std::uint16_t* out, const std::uint8_t* field);
void netWriteName(std::uint8_t* field, const std::uint16_t* name);

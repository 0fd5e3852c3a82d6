/*
 * Keeps packets in a fixed array with a bitmap of used slots and a reference count for each.
 * CopyPacket takes a free slot with one reference, AddRef adds holders, and the last Release
 * clears the bit for reuse. Init must succeed first; until then the capacity is 0 and no id counts
 * as in use.
 */
#include "racing/zel/src/net/SendBuffer.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"

#include <bit>
#include <cstring>

void netSendBuffer::Init(int count)
{
    Shutdown();
    if (count <= 0)
        return;
    // Rounded up to whole words: 33 buffers need 2.
    const int words = (count + 31) / 32;
    m_buffers = new ("peermanager", __LINE__) Buffer[static_cast<std::size_t>(count)];
    m_used = new ("peermanager", __LINE__) std::uint32_t[static_cast<std::size_t>(words)];
    // If one allocation fails, the other is freed and the pool stays empty.
    if (!m_buffers || !m_used) {
        Shutdown();
        return;
    }
    m_maxBuffers = count;
    std::memset(m_used, 0, sizeof(std::uint32_t) * static_cast<std::size_t>(words));
    for (int i = 0; i < count; ++i) {
        m_buffers[i].refCount = 0;
        std::memset(&m_buffers[i].packet, 0, sizeof(netPacket));
        m_buffers[i].packet.header.m_Length = netHeaderBytes;
    }
}

void netSendBuffer::Shutdown()
{
    delete[] m_buffers;
    delete[] m_used;
    m_buffers = nullptr;
    m_used = nullptr;
    m_maxBuffers = 0;
}

// Does not check the id. Id 37 is bit 5 of word 1.
void netSendBuffer::SetUsed(netSendBufferId id, bool used)
{
    const std::uint32_t bit = 1u << (id & 31);
    m_used[id >> 5] = used ? m_used[id >> 5] | bit : m_used[id >> 5] & ~bit;
}

// Leaves the count alone; CopyPacket sets it.
netSendBufferId netSendBuffer::Allocate()
{
    for (int word = 0; word * 32 < m_maxBuffers; ++word) {
        const std::uint32_t free = ~m_used[word];
        if (!free)
            continue;
        const netSendBufferId id = word * 32 + std::countr_zero(free);
        // The last word can have bits past the end: with 40 buffers all used, the lowest clear bit
        // gives 40.
        if (id >= m_maxBuffers)
            break;
        SetUsed(id, true);
        return id;
    }
    coreErrorf("netSendBuffer::Allocate() - Out of buffers.  Increase maxBuffers (currently maxBuffers=%d).",
               m_maxBuffers);
    return kNone;
}

netSendBufferId netSendBuffer::CopyPacket(netPacket& packet)
{
    const netSendBufferId id = Allocate();
    if (id == kNone)
        return kNone;
    if (packet.header.m_Length > netMaxPacket)
        packet.header.m_Length = netMaxPacket;
    std::memcpy(&m_buffers[id].packet, &packet, packet.header.m_Length);
    m_buffers[id].refCount = 1;
    return id;
}

void netSendBuffer::AddRef(netSendBufferId id)
{
    if (InUse(id))
        ++m_buffers[id].refCount;
}

void netSendBuffer::Release(netSendBufferId id)
{
    // A count of 0 must not be decremented, as it is unsigned and would wrap.
    if (!InUse(id) || m_buffers[id].refCount == 0)
        return;
    if (--m_buffers[id].refCount == 0)
        SetUsed(id, false);
}

int netSendBuffer::GetUsedCount() const
{
    int used = 0;
    for (int word = 0; word * 32 < m_maxBuffers; ++word)
        used += std::popcount(m_used[word]);
    return used;
}

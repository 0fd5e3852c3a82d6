/*
 * Keeps a slot's unacknowledged packets in an array heap, and converts names between packet fields
 * and memory. Push adds at the end and sifts up; Pop and Remove fill the gap with the last entry
 * and restore the order, handing the buffer reference to the caller.
 */
#include "racing/zel/src/net/Peer.h"

#include "racing/zel/src/core/LittleEndian.h"

bool netReliableQueue::Before(const Entry& a, const Entry& b)
{
    // The signed difference keeps the order across the clock's wrap: 5 against 0xFFFFFFF0 is +21,
    // so 5 is later.
    const std::int32_t due = static_cast<std::int32_t>(a.dueTime - b.dueTime);
    if (due != 0)
        return due < 0;
    return static_cast<std::int32_t>(a.sequence - b.sequence) < 0;
}

void netReliableQueue::SiftUp(int i)
{
    while (i > 0) {
        const int parent = (i - 1) / 2;
        if (!Before(m_entries[i], m_entries[parent]))
            break;
        const Entry swap = m_entries[i];
        m_entries[i] = m_entries[parent];
        m_entries[parent] = swap;
        i = parent;
    }
}

void netReliableQueue::SiftDown(int i)
{
    for (;;) {
        int       least = i;
        const int left = 2 * i + 1, right = left + 1;
        if (left < m_size && Before(m_entries[left], m_entries[least]))
            least = left;
        if (right < m_size && Before(m_entries[right], m_entries[least]))
            least = right;
        if (least == i)
            return;
        const Entry swap = m_entries[i];
        m_entries[i] = m_entries[least];
        m_entries[least] = swap;
        i = least;
    }
}

bool netReliableQueue::Push(const Entry& entry)
{
    if (Full())
        return false;
    m_entries[m_size] = entry;
    SiftUp(m_size++);
    return true;
}

netReliableQueue::Entry netReliableQueue::Pop()
{
    const Entry top = m_entries[0];
    // Needs a queue that is not empty; at size 0 the count would go negative.
    m_entries[0] = m_entries[--m_size];
    SiftDown(0);
    return top;
}

netSendBufferId netReliableQueue::Remove(std::uint32_t sequence)
{
    for (int i = 0; i < m_size; ++i) {
        if (m_entries[i].sequence != sequence)
            continue;
        const netSendBufferId buffer = m_entries[i].buffer;
        m_entries[i] = m_entries[--m_size];
        if (i < m_size) {
            // The moved entry may come from another branch, so it can belong lower or higher; when
            // it sinks, SiftUp then finds nothing to do.
            SiftDown(i);
            SiftUp(i);
        }
        return buffer;
    }
    return netSendBuffer::kNone;
}

void netReliableQueue::Clear(netSendBuffer& pool)
{
    for (int i = 0; i < m_size; ++i)
        pool.Release(m_entries[i].buffer);
    m_size = 0;
}

void netPeer::Reset(netSendBuffer& pool)
{
    // Has to come before the assignment, which would otherwise overwrite the entries and lose
    // their buffer references.
    m_Queue.Clear(pool);
    *this = netPeer();
}

void netCopyName(std::uint16_t* out, const std::uint16_t* name, int units)
{
    int i = 0;
    // Stops at 31 units even in a field without a terminator, which the zero fill then supplies; a
    // null name gives an empty one.
    for (; name && i < units && i < netNameUnits - 1 && name[i]; ++i)
        out[i] = name[i];
    for (; i < netNameUnits; ++i)
        out[i] = 0;
}

void netReadName(std::uint16_t* out, const std::uint8_t* field)
{
    std::uint16_t units[netNameUnits];
    for (int i = 0; i < netNameUnits; ++i)
        units[i] = coreLoadU16(field + 2 * i);
    netCopyName(out, units);
}

void netWriteName(std::uint8_t* field, const std::uint16_t* name)
{
    std::uint16_t units[netNameUnits];
    netCopyName(units, name);
    for (int i = 0; i < netNameUnits; ++i)
        coreStoreU16(field + 2 * i, units[i]);
}

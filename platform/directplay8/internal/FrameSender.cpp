#include "platform/directplay8/internal/FrameSender.h"

#include <algorithm>

namespace dp8 {

void FrameSender::Attach(SOCKET socket)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Socket = socket;
    m_Queue.clear();
    m_nWritten = 0;
    m_bHeld = m_bFinished = m_bBroken = false;
}

bool FrameSender::Queue(const Bytes& frame, bool writeNow)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_bBroken || m_bFinished)
        return false;
    if (m_Queue.size() - m_nWritten + frame.size() > kMaxQueuedBytes) {
        Break();
        return false;
    }
    // Only a queue that was empty can have a writable socket; otherwise the worker writes.
    const bool wasEmpty = m_Queue.size() == m_nWritten;
    m_Queue.insert(m_Queue.end(), frame.begin(), frame.end());
    return !writeNow || !wasEmpty || m_bHeld || FlushHeld();
}

void FrameSender::Hold()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_bHeld = true;
}

bool FrameSender::Lead(const Bytes& frame, bool dropHeld)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_bHeld = false;
    if (m_bBroken)
        return false;
    if (dropHeld)
        m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(m_nWritten), m_Queue.end());
    m_Queue.insert(m_Queue.begin() + static_cast<std::ptrdiff_t>(m_nWritten), frame.begin(), frame.end());
    return FlushHeld();
}

void FrameSender::Finish()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_bFinished = true;
    FlushHeld();
}

bool FrameSender::Flush()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return FlushHeld();
}

bool FrameSender::FlushHeld()
{
    while (!m_bBroken && !m_bHeld && m_nWritten < m_Queue.size()) {
        const std::size_t left = m_Queue.size() - m_nWritten;
        const int sent = send(m_Socket, reinterpret_cast<const char*>(m_Queue.data() + m_nWritten),
                              static_cast<int>(std::min<std::size_t>(left, 1 << 20)), 0);
        if (sent > 0) {
            m_nWritten += static_cast<std::size_t>(sent);
        } else if (sent == SOCKET_ERROR && WSAGetLastError() == winsock::WSAEWOULDBLOCK) {
            break;
        } else {
            Break();
        }
    }
    if (m_nWritten == m_Queue.size()) {
        m_Queue.clear();
        m_nWritten = 0;
        if (m_bFinished && !m_bBroken && !m_bHeld)
            shutdown(m_Socket, 1);
    } else if (m_nWritten > m_Queue.size() / 2) {
        // Sent bytes go once they are most of the queue, so a slow peer's queue stays compact.
        m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(m_nWritten));
        m_nWritten = 0;
    }
    return !m_bBroken;
}

bool FrameSender::Waiting() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return !m_bBroken && !m_bHeld && m_nWritten < m_Queue.size();
}

bool FrameSender::Broken() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_bBroken;
}

std::size_t FrameSender::Queued() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Queue.size() - m_nWritten;
}

void FrameSender::Break()
{
    // A frame cut part-way breaks the stream for good: the peer is lost.
    m_bBroken = true;
    m_Queue.clear();
    m_nWritten = 0;
    if (m_Socket != winsock::INVALID_SOCKET)
        shutdown(m_Socket, 2);
}

}  // namespace dp8

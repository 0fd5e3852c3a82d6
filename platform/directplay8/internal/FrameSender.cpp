/*
 * Keeps one connection's outgoing bytes in order and writes them until the socket would block.
 * Queue, Lead, Finish and Flush share one writer, FlushHeld, which resumes inside the first piece
 * at m_nWritten. Hold stops that writer until Lead supplies the frame that must go first. After a
 * break, frames are refused until Attach starts afresh with a socket.
 */
#include "platform/directplay8/internal/FrameSender.h"

#include <algorithm>

namespace dp8 {
namespace {

constexpr std::size_t kSmallFrame = 4096;       // frames up to this size join the last piece
constexpr std::size_t kLargePiece = 64 * 1024;  // while it holds less than this

}  // namespace

void FrameSender::Attach(SOCKET socket)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Socket = socket;
    m_Pieces.clear();
    m_nWritten = m_nQueued = 0;
    m_bHeld = m_bFinished = m_bBroken = false;
}

bool FrameSender::Queue(Bytes frame, bool writeNow)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_bBroken || m_bFinished)
        return false;
    // m_nQueued counts unsent bytes only, so room returns as the socket takes data; a frame that
    // fits exactly is still accepted.
    if (m_nQueued + frame.size() > kMaxQueuedBytes) {
        Break();
        return false;
    }
    // Only a queue that was empty can have a writable socket; otherwise the worker writes.
    const bool wasEmpty = m_nQueued == 0;
    m_nQueued += frame.size();
    // Appending is fine even when the last piece is also the first and partly sent, because
    // m_nWritten is an offset from its start.
    if (!m_Pieces.empty() && frame.size() <= kSmallFrame && m_Pieces.back().size() < kLargePiece)
        m_Pieces.back().insert(m_Pieces.back().end(), frame.begin(), frame.end());
    else
        m_Pieces.push_back(std::move(frame));
    // Bytes left waiting or a held queue still count as success here; only an actual write attempt
    // can report a break.
    return !writeNow || !wasEmpty || m_bHeld || FlushHeld();
}

void FrameSender::Hold()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_bHeld = true;
}

bool FrameSender::Lead(Bytes frame, bool dropHeld)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_bHeld = false;
    if (m_bBroken)
        return false;
    // A piece already begun stays first: its rest must follow its start.
    const std::size_t begun = m_nWritten > 0 ? 1 : 0;
    // Drops from the back down to the begun piece. With three pieces and 100 bytes of the first
    // sent, two go; they are wholly unsent, so their full sizes come off m_nQueued.
    if (dropHeld) {
        while (m_Pieces.size() > begun) {
            m_nQueued -= m_Pieces.back().size();
            m_Pieces.pop_back();
        }
    }
    m_nQueued += frame.size();
    m_Pieces.insert(m_Pieces.begin() + static_cast<std::ptrdiff_t>(begun), std::move(frame));
    return FlushHeld();
}

void FrameSender::Finish()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_bFinished = true;
    // An already empty queue shuts the write side down now; otherwise the later flush that empties
    // it does.
    FlushHeld();
}

bool FrameSender::Flush()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return FlushHeld();
}

bool FrameSender::FlushHeld()
{
    while (!m_bBroken && !m_bHeld && !m_Pieces.empty()) {
        const Bytes& piece = m_Pieces.front();
        const std::size_t left = piece.size() - m_nWritten;
        const int sent = send(m_Socket, reinterpret_cast<const char*>(piece.data() + m_nWritten),
                              static_cast<int>(std::min<std::size_t>(left, 1 << 20)), 0);
        if (sent > 0) {
            m_nWritten += static_cast<std::size_t>(sent);
            m_nQueued -= static_cast<std::size_t>(sent);
            if (m_nWritten == piece.size()) {
                m_Pieces.pop_front();
                m_nWritten = 0;
            }
        } else if (sent == SOCKET_ERROR && WSAGetLastError() == winsock::WSAEWOULDBLOCK) {
            break;
        } else {
            // Break clears m_Pieces, so piece is dangling from here on; the loop ends on m_bBroken
            // before touching it.
            Break();
        }
    }
    if (m_Pieces.empty() && m_bFinished && !m_bBroken && !m_bHeld)
        shutdown(m_Socket, 1);
    return !m_bBroken;
}

bool FrameSender::Waiting() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // A held queue reports false, since waiting for a writable socket would return at once with
    // nothing allowed out.
    return !m_bBroken && !m_bHeld && m_nQueued > 0;
}

bool FrameSender::Broken() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_bBroken;
}

void FrameSender::Break()
{
    // A frame cut part-way breaks the stream for good: the peer is lost.
    m_bBroken = true;
    m_Pieces.clear();
    m_nWritten = m_nQueued = 0;
    if (m_Socket != winsock::INVALID_SOCKET)
        shutdown(m_Socket, 2);
}

}  // namespace dp8

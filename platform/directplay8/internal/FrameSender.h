#pragma once
// FrameSender
//
// The outgoing queue of one connection. Whole frames go in from any thread and never wait: what
// the socket does not take at once stays queued until the connection's worker finds the socket
// writable. A queue is bounded (kMaxQueuedBytes): a peer that stops reading fills it, and the
// frame that would pass the bound breaks the connection instead (the worker then drops the
// peer), so one peer's reading never holds up the caller or another peer's traffic.
//
// Thread-safe; the socket belongs to the caller, this only writes to it and shuts it down.

#include "platform/directplay8/internal/Sockets.h"
#include "platform/directplay8/internal/Wire.h"

#include <cstddef>
#include <deque>
#include <mutex>

namespace dp8 {

// Room for two of the largest frames, so that a queued large message never shuts out the small
// frames (pings, pongs) that follow it.
constexpr std::size_t kMaxQueuedBytes = 2 * (4 + std::size_t(kMaxFrameBody));

class FrameSender {
public:
    void   Attach(SOCKET socket);
    SOCKET Socket() const { return m_Socket; }

    // Queues a whole frame and, when `writeNow`, writes what the socket takes now (unless the
    // queue is held); the worker writes the rest. False when the connection is broken, or is
    // broken now because the frame would pass the bound.
    bool   Queue(Bytes frame, bool writeNow = true);
    // Frames queued from now on wait behind a first frame that `Lead` gives later.
    void   Hold();
    // Puts the frame first (dropping what was held when `dropHeld`) and lets the queue flow.
    bool   Lead(Bytes frame, bool dropHeld);
    // No more frames: the write side is shut down once the queue is written.
    void   Finish();

    // Writes what the socket takes now; false when the connection is broken.
    bool   Flush();
    // True while bytes wait for the socket to become writable.
    bool   Waiting() const;
    bool   Broken() const;

private:
    bool   FlushHeld();  // with m_Lock held
    void   Break();      // with m_Lock held

    // Frames wait in pieces, so a large one is never copied again as the queue grows; small ones
    // are gathered into the last piece, so that a run of them goes out in one write.
    mutable std::mutex m_Lock;
    SOCKET             m_Socket = winsock::INVALID_SOCKET;
    std::deque<Bytes>  m_Pieces;
    std::size_t        m_nWritten = 0;  // bytes of the first piece already sent
    std::size_t        m_nQueued  = 0;  // bytes not yet sent
    bool               m_bHeld = false;
    bool               m_bFinished = false;
    bool               m_bBroken = false;
};

}  // namespace dp8

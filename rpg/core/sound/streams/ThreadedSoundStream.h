#pragma once
// CThreadedSoundStream
//
// A long sound (music, a voice-over) played through one 100000-byte DirectSound ring that is
// refilled from a sound source in pieces of at least 40000 bytes. When the option "Use Threaded
// Stream" (section "Options", default 1) is not 0, a 50 ms multimedia timer refills it on its
// own thread; otherwise the owner refills it by calling Update from the main thread. A second
// source of the same format may be blended in with a fixed factor and later take over.
//
// Contract:
// - A handle made before the sound device exists (GetDirectSound) has no state: everything
//   does nothing and answers false or 0.
// - Failures leave the stream stopped and answer false; only a timer that cannot be started
//   ends the process (exit code -1).
// - A stream without loop plays its data, then silence, and stops once the data has been
//   heard. A stop takes effect at the next refill; Stop returns once it has.
// - Main thread only; the refill's own thread is handled inside (see SStreamState).

#include "platform/win32/Win32Types.h"

#include <memory>

struct SStreamState;

class CThreadedSoundStream {
public:
    CThreadedSoundStream();
    CThreadedSoundStream(const CThreadedSoundStream&) = delete;
    CThreadedSoundStream& operator=(const CThreadedSoundStream&) = delete;
    // Stops, kills the timer, releases the buffer and destroys the sources.
    ~CThreadedSoundStream();

    // Plays a game path from an output byte on; a start at or past the end plays silence until
    // the next refill stops it (or, looping, rewinds to the beginning).
    bool Start(const char* path, DWORD startOffset, bool loop);
    // Refills when not threaded, and completes a requested stop.
    void Update();
    // Stops now and returns once stopped.
    void Stop();

    // Mixes a second source of the same format into what the ring receives: each sample keeps
    // `factor` of the first source's share. A free-running blend source keeps its own position.
    bool StartBlend(const char* path, float factor, bool freeRunning);
    bool SetBlendFactor(float factor);
    // The blend source becomes the source; total and remaining bytes are kept.
    bool SwapToBlend();

    void  SetVolume(LONG volume);
    LONG  GetVolume() const;
    void  SetPan(LONG pan);
    bool  IsPlaying() const;
    // Seconds of the source's output; 0 without a source or while a refill runs.
    float GetDuration();

    bool HasState() const   { return m_pState != nullptr; }
    bool IsThreaded() const { return m_bThreaded; }

private:
    // Sets the ending flag and answers false.
    bool Refuse();
    bool CreateRing();
    // Fills the whole ring from the start offset; false when it cannot be locked.
    bool FillRing(DWORD startOffset);
    void KillTimer();

    std::unique_ptr<SStreamState> m_pState;
    bool                          m_bThreaded;
};

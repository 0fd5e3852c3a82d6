#pragma once
// SStreamState
//
// The shared state of one streamed sound: a 100000-byte DirectSound ring refilled from a sound
// source (and optionally a blend source mixed into it) by Refill, which the 50 ms multimedia
// timer calls on its own thread, or the owner calls from the main thread when the stream is not
// threaded.
//
// Contract (threads): one refill runs at a time. The busy flag is held for a whole refill; a
// refill that finds it held returns at once. The main thread replaces or destroys sources and
// the buffer only while it holds the busy flag itself (CExclusiveRefill), and asks for a stop
// only by setting the ending flag, which the next refill acts on. The playing, ending and busy
// flags and the blend factor are atomic; everything else is written either by the refill or by
// the main thread while it holds the busy flag.

#include "platform/directsound/DirectSound.h"
#include "rpg/core/sound/streams/SoundSource.h"

#include <atomic>
#include <cstdint>
#include <memory>

struct SStreamState {
    static constexpr DWORD kRingBytes      = 100000;
    static constexpr DWORD kMinRefillBytes = 40000;

    ~SStreamState();

    // The timer's work: plays on, refills the ring behind the play cursor, rewinds a looping
    // source, and stops the buffer once a requested or natural end is reached.
    void Refill();
    // Refill with the busy flag already held by the caller.
    void RefillHeld();
    // Spins until the busy flag was free and takes it.
    void AcquireBusy();
    void ReleaseBusy() { busy.store(false); }
    // Sets the buffer's volume; at or below the quietest level it is silence.
    void ApplyVolume();
    void ReleaseBuffer();
    std::uint8_t SilenceByte() const { return format.wBitsPerSample == 8 ? 0x80 : 0; }

    LONG                          volume = 0;
    LONG                          pan    = 0;
    std::atomic<bool>             playing{false};
    std::atomic<bool>             busy{false};
    UINT                          timerId = 0;
    std::unique_ptr<CSoundSource> source;
    std::unique_ptr<CSoundSource> blend;
    bool                          blendFreeRunning = false;   // neither aligned to nor rewound with the source
    bool                          blendAligned     = false;
    std::atomic<float>            blendFactor{0.0f};
    long long                     total     = 0;   // output bytes of the source
    long long                     remaining = 0;   // output bytes still to be read
    WAVEFORMATEX                  format{};        // the source's PCM format, the ring's format
    IDirectSoundBuffer*           buffer = nullptr;  // owned: one reference
    DWORD                         writeOffset = 0;      // where the next refill writes
    DWORD                         lastPlayCursor = 0;
    long long                     tail = 0;             // valid audio ahead of the play cursor once the source ended
    std::atomic<bool>             ending{false};        // stop at the next refill
    bool                          dataEnded = false;
    bool                          loop = false;

private:
    // Rewinds for a loop, or asks for the stop once the tail has played. On the refill's side.
    void HandleDataEnd();
    void StopBuffer();
    // Fills the locked parts from the source (and blend); answers the bytes read.
    int ReadInto(void* first, DWORD firstBytes, void* second, DWORD secondBytes);
};

// Holds a stream's busy flag for a scope, so that no refill runs meanwhile.
class CExclusiveRefill {
public:
    explicit CExclusiveRefill(SStreamState& state) : m_State(state) { m_State.AcquireBusy(); }
    ~CExclusiveRefill() { m_State.ReleaseBusy(); }
    CExclusiveRefill(const CExclusiveRefill&) = delete;
    CExclusiveRefill& operator=(const CExclusiveRefill&) = delete;

private:
    SStreamState& m_State;
};

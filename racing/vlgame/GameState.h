#pragma once
// vlGameState: the game-state machine, only as far as the main loop and the start-up use it
// so far: the current state, the ring of ten numbered requests (a request posted while it is
// full is dropped), the simulation's pause flags, the replay's fast-forward flag and the time
// the legal screen was shown. Handling the requests belongs to the state machine proper; until
// it exists, processing takes the queued requests and leaves the state as it is.
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

#include <cstdint>

enum vlStateId : int {
    kStateBoot = 1,
    kStateGame = 2,
    kStateReplay = 3,
    kStateMovie = 4,
    kStateFrontEnd = 5,
    kStateRaceEditor = 6,
    kStateCarViewer = 7,
    kStateQuit = 8,
};

enum vlRequestId : int {
    kRequestPause = 1,
    kRequestResume = 2,
    kRequestResumeLocal = 4,
    kRequestGame = 6,
    kRequestMovie = 15,
    kRequestEndMovie = 16,
    kRequestFrontEnd = 17,
    kRequestRaceEditor = 19,
    kRequestCarViewer = 20,
};

class vlGameState {
public:
    static constexpr int kRingSize = 10;

    static void         Create();
    static void         Destroy();
    static vlGameState* GetInstance();

    void PostRequest(int request);
    void ProcessRequests();
    int  PendingCount() const { return m_count; }
    int  PendingRequest(int i) const { return m_ring[(m_head + i) % kRingSize]; }

    int  GetState() const { return m_state; }
    void EnterState(int state) { m_state = state; }

    bool IsSimPaused() const { return m_simPaused; }
    void SetSimPaused(bool on) { m_simPaused = on; }
    bool IsLocallyPaused() const { return m_localPaused; }
    void SetLocallyPaused(bool on) { m_localPaused = on; }
    bool IsFastForward() const { return m_fastForward; }
    void SetFastForward(bool on) { m_fastForward = on; }
    std::uint32_t GetLegalShownTime() const { return m_legalShownAt; }
    void          SetLegalShownTime(std::uint32_t milliseconds) { m_legalShownAt = milliseconds; }

private:
    int           m_state = kStateBoot;
    int           m_ring[kRingSize] = {};
    int           m_head = 0;
    int           m_count = 0;
    bool          m_simPaused = false;
    bool          m_localPaused = false;
    bool          m_fastForward = false;
    std::uint32_t m_legalShownAt = 0;   // tick count in milliseconds
};

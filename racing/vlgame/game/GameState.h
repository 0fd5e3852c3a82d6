#pragma once
// vlGameState: the game-state machine. It decides what the game is doing (booting, a race, a
// replay, a movie, the front end, the race editor, the car viewer, quitting). Nothing switches
// the state directly: every part of the game posts a numbered request, which waits in a ring
// of ten (a request posted while it is full is dropped) until the next pass of the main loop
// handles it. Entering a state loads and unloads the layers it needs and installs the frame
// settings of its kind. The machine also holds the simulation's pause flags, the replay's
// fast-forward flag and the frame settings handed to the engine clock.
//
// One machine, reached through two pointers that are set and cleared together: the full
// interface (GetInstance) and the base interface (GetBase). Requests 0 and above 22, and an
// unknown state, end the program. Main thread only.

#include "racing/zel/src/dat/Base.h"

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
    kRequestNone = 0,
    kRequestPause = 1,
    kRequestResume = 2,
    kRequestPauseLocal = 3,
    kRequestResumeLocal = 4,
    kRequestFastForward = 5,
    kRequestGame = 6,
    kRequestGameAgain = 7,
    kRequestGameNewRace = 8,
    kRequestGameNewConditions = 9,
    kRequestGameNewWeather = 10,
    kRequestGameReloadCity = 11,
    kRequestGameNewCity = 12,
    kRequestReplay = 13,
    kRequestPauseLater = 14,
    kRequestMovie = 15,
    kRequestEndMovie = 16,
    kRequestFrontEnd = 17,
    kRequestFrontEndReload = 18,
    kRequestRaceEditor = 19,
    kRequestCarViewer = 20,
    kRequestFrontEndKeepCity = 21,
    kRequestQuit = 22,
};

// The interface other parts see: the state and the flags they read. Its requests and passes
// do nothing; entering a state only stores it.
class vlGameStateBase : public datBase {
public:
    virtual void PostRequest(int) {}
    virtual void ProcessRequests() {}
    virtual void EnterState(int state) { m_state = state; }

    int  GetState() const { return m_state; }
    bool IsSimPaused() const { return m_simPaused; }
    void SetSimPaused(bool on) { m_simPaused = on; }
    bool IsLocallyPaused() const { return m_localPaused; }
    void SetLocallyPaused(bool on) { m_localPaused = on; }
    bool IsFastForward() const { return m_fastForward; }
    void SetFastForward(bool on) { m_fastForward = on; }

protected:
    int  m_state = 0;   // 0 until the first state is entered
    bool m_localPaused = false;
    bool m_simPaused = false;
    bool m_fastForward = false;
};

// The frame settings a state installs for the engine clock and the renderer.
struct vlFrameSettings {
    int   mode = 1;            // 1 measured (variable) frame time, 0 fixed
    float rate = 60.0f;        // frames per second
    float scale = 1.0f;        // divisor of the rate
    float baseRate = 60.0f;
    float maximumRate = -1.0f; // above 0 with variable mode: the largest frame time is its inverse
    int   stepsPerFrame = 1;
    int   frameLock = 1;       // presentation interval: 0 immediate, 1 every refresh, 2 every second
};

class vlGameState : public vlGameStateBase {
public:
    static constexpr int kRingSize = 10;

    static void             Create();
    static void             Destroy();
    static vlGameState*     GetInstance();
    static vlGameStateBase* GetBase();

    vlGameState();
    ~vlGameState() override;

    void PostRequest(int request) override;
    void ProcessRequests() override;
    void EnterState(int state) override;

    // Queued requests, oldest first.
    int PendingCount() const { return m_count; }
    int PendingRequest(int i) const { return m_ring[(m_tail + 1 + i) % kRingSize]; }

    void DoPauseSimulation();
    void DoResumeSimulation();
    void DoPauseLocally();
    void DoResume();
    void DoEndMovie();

    void UseFrontEndFrameSettings();
    void UseMovieFrameSettings();
    void UseGameFrameSettings();
    void ApplyFrameSettings();
    const vlFrameSettings& GetFrameSettings() const { return m_frame; }

    // Race loading: entering the game and the replay states. LoadRace with commit compares the
    // current race configuration with the loaded one and then commits it; without, it loads
    // the loaded configuration's missing layers.
    void LoadRace(bool commit);
    void EnterStateGame();
    void EnterStateReplay();
    // A race layer whose race did not load (the race layer has reported it) is not started: the
    // game goes back to the front end. True when the race was refused.
    bool RefuseUnloadedRace();

private:
    void HandleRequest(int request);
    void EnterFrontEnd();

    int             m_ring[kRingSize] = {};
    int             m_head = 0;    // the entry written last
    int             m_tail = 0;    // the entry read last
    int             m_count = 0;
    vlFrameSettings m_frame;
};

// When the legal screen was shown (tick count in milliseconds).
std::uint32_t& vlLegalScreenTime();

// The running game's pauses (false while there is no game state), and a request posted to it
// (dropped while there is none).
bool vlIsSimPaused();
bool vlIsLocallyPaused();
void vlPostGameRequest(int request);
// Set and cleared by the front-end hub while the attract-mode movies run.
bool&  vlAttractMode();
// The game-speed factor of the front end's code entry; 0 when off.
float& vlGameSpeedFactor();

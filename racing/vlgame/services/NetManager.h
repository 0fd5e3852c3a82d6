#pragma once
// vlNetManagerDerived: the network manager, only as far as the game object uses it so far: its
// port (option netport, default 9741; outside 0 to 65535 an error and the port 3658) and
// buffer count (option netbuffers, default 100), its player index (below 0: no network game),
// its phase and its UDP socket's state. No network game is played until network play exists,
// so the socket stays closed and the per-frame update does nothing.
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

class vlNetManagerDerived {
public:
    static constexpr int kPhasePlaying = 5;

    static void                 Create();
    static void                 Destroy();
    static vlNetManagerDerived* GetInstance();

    virtual ~vlNetManagerDerived() = default;
    virtual void Update() {}

    int  GetPort() const { return m_port; }
    int  GetBufferCount() const { return m_buffers; }
    int  GetPlayerIndex() const { return m_playerIndex; }
    int  GetPhase() const { return m_phase; }
    bool IsUdpOpen() const { return false; }
    bool InNetworkGame() const { return m_playerIndex >= 0; }
    // Waits until every peer has reached the numbered point; alone there is nothing to wait for.
    void WaitForSync(int) {}
    // The race's network services: no peer is ever connected yet, so an announced race state
    // reaches nobody (the last one is kept), peers have no names and quitting only leaves.
    void        AnnounceRaceState(int state) { m_announced = state; }
    int         GetAnnouncedRaceState() const { return m_announced; }
    const char* GetPeerName(int) const { return ""; }
    void        Quit(int) { m_playerIndex = -1; }
    // Set while a race loads behind the animated loading screen.
    void SetLoading(bool on) { m_loading = on; }
    bool IsLoading() const { return m_loading; }

private:
    int m_port = 9741;
    int m_buffers = 100;
    int m_playerIndex = -1;
    int m_phase = 0;
    bool m_loading = false;
    int  m_announced = 0;
};

// The online front end's per-frame update (nothing until network play exists).
void vlFeInternetUpdate();

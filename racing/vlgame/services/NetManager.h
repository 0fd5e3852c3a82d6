#pragma once
// vlNetManagerDerived: the network manager, only as far as the game object uses it so far: its
// port (option netport, default 9741; outside 0 to 65535 an error and the port 3658) and
// buffer count (option netbuffers, default 100), its player index (below 0: no network game),
// its phase and its UDP socket's state. No network game is played until network play exists,
// so the socket stays closed and the per-frame update does nothing; a sent PLAYER_DAMAGE is
// kept (the last one and a count) for the peers that will read it, and a received one is
// checked (its decoder's checks, then the racer must be a player with a car) before that car
// applies it.
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

#include <cstdint>

#include "racing/vlcar/DamageEvent.h"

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
    // Only for the machine's own racer; others are dropped.
    void SendPlayerDamage(int racer, const vlDamageEvent& event, const Vector3& impulse);
    // False when the message fails its checks or names no player's car.
    bool HandlePlayerDamage(const std::uint8_t* packet, int length);
    int                 GetSentDamageCount() const { return m_sentDamage; }
    const std::uint8_t* GetLastDamagePacket() const { return m_damagePacket; }
    // Joins a network game as the given player (below 0 leaves it).
    void SetPlayerIndex(int index) { m_playerIndex = index; }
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
    int  m_sentDamage = 0;
    std::uint8_t m_damagePacket[vlPlayerDamageBytes] = {};
};

// The online front end's per-frame update (nothing until network play exists).
void vlFeInternetUpdate();

#pragma once
// vlNetManagerDerived: the racing game's concrete network manager, on vlNetManager.
//
// Created at start-up with the port of the option "netport" (without it the default port, 9741
// unless SetDefaultPort changed it; outside 0 to 65535 an error and the port 3658) and the send-buffer count of "netbuffers" (default 100); its
// socket stays bound until exit. It supplies the game's reactions to session events: the 160-
// byte join request with the joiner's vehicle and colour, which the host's player table takes
// (vehicle and colour outside 0 to 31 become 0; a shorter request is dropped); HOST_INFO of the
// game's protocol only, handed to the front end's hub; the texts players see when members leave
// (a member other than the host that leaves a race takes its player and car out of it on every
// side that stays); the phases of loading and playing a race (the host choosing the next race
// from inside one closes each side's pause menu and chat entry); messages to show; the
// datagrams of the online lobby service that share the socket, taken aside before any peer
// packet check and handed to the lobby once it has started; and the rate of player updates
// (33 ms with up to 3 members on a LAN, 66 ms up to 5, 99 ms above, 133 ms on the internet).
// Race events and shared settings are handled in NetRaceEvents.cpp. A
// PLAYER_DAMAGE goes to the host, which sends it back to its player's side and on to the others;
// a received one is checked (its decoder's checks, then the racer must be a player with a car)
// before that car applies it.
// Texts are string-table keys, shown with the name they concern. A starting phase this game
// does not lead members through is reported and left alone.
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

#include "racing/vlcar/damage/DamageEvent.h"
#include "racing/vlnet/NetFrontEnd.h"
#include "racing/vlnet/NetManager.h"

#include <cstdint>

class vlNetManagerDerived : public vlNetManager {
public:
    static constexpr int kJoinRequestBytes = 160;
    static constexpr int kVehicleByte = 152, kColourByte = 153, kContentByte = 156;
    static constexpr int kChoicesPerByte = 32;   // vehicles and colours a join may name
    static constexpr float kReloadDelaySeconds = 3.0f;
    static constexpr int kMessageChars = 256;
    static constexpr int kGoToRaceDelayMs = 1000;

    static constexpr std::uint16_t kDefaultPort = 9741;

    static void                 Create();
    static void                 Destroy();
    static vlNetManagerDerived* GetInstance();
    // The port Create takes when no "netport" is given, for the rest of the process. Test
    // processes each set their own, so that several running side by side never share one.
    static void                 SetDefaultPort(std::uint16_t port);

    vlNetManagerDerived(std::uint16_t port, int bufferCount) : vlNetManager(port, bufferCount) {}

    void          Reset() override;
    void          Update() override;
    bool          HandleForeignPacket(int sender, const sockaddr_in& from, const std::uint8_t* datagram,
                                      int length) override;
    void          HandleHostInfo(netPacket& packet, const sockaddr_in& from) override;
    int           HandleJoinRequest(netPacket& packet, const sockaddr_in& from) override;
    bool          SendJoinRequest(const std::uint16_t* name, const char* password) override;
    void          PeerJoined(int index) override;
    void          PeerLeft(int index, int reason, const std::uint16_t* name, bool wasHost) override;
    void          OnPhaseStarting(int phase) override;
    void          OnPhaseGo(int phase) override;
    void          DisplayMessage(const std::uint16_t* text, int sender, const std::uint16_t* name) override;
    void          HandleNetworkAvailable() override;
    void          HandleNetworkShutdown() override;
    std::uint32_t GetContentFlags() override;
    std::uint32_t GetPlayerFlag(int index) override;
    void          HandlePlayerDamage(netPacket& packet, int sender) override;
    virtual void  AdjustSendRate();

    // Race events and shared settings (NetRaceEvents.cpp). Every message is checked where it is
    // read: settings and countdowns count only from the host, a player a member speaks for must
    // be that member, and bytes that name players, cars, colours, teams or text lengths stay in
    // their ranges. Bad data from the host makes a member quit with reason 13; bad data from
    // anyone else is reported and dropped.
    void HandleInput(netPacket& packet, int sender) override;
    void HandlePlayer(netPacket& packet, int sender) override;
    void HandlePlayerAndInput(netPacket& packet, int sender) override;
    void HandleRaceConfig(netPacket& packet, int sender) override;
    void HandlePauseSimulation(netPacket& packet, int sender) override;
    void HandleResumeSimulation(netPacket& packet, int sender) override;
    void HandleComplaint(netPacket& packet, int sender) override;
    void HandleGameState(netPacket& packet, int sender) override;
    void HandleRaceState(netPacket& packet, int sender) override;
    void HandlePlayerConfig(netPacket& packet, int sender) override;
    void HandleCheckpoint(netPacket& packet, int sender) override;
    // The flag and bomb messages of the battle races (NetFlagEvents.cpp).
    void HandleResetFlag(netPacket& packet, int sender) override;
    void HandlePickupFlag(netPacket& packet, int sender) override;
    void HandleReturnFlag(netPacket& packet, int sender) override;
    void HandleDropFlag(netPacket& packet, int sender) override;
    void HandleSwapFlag(netPacket& packet, int sender) override;
    void HandleShootPlayer(netPacket& packet, int sender) override;
    void HandleSwapAndTriggerPickup(netPacket& packet, int sender) override;
    void HandleAmbients(netPacket& packet, int sender) override;
    void HandlePickup(netPacket& packet, int sender) override;
    void HandleChat(netPacket& packet, int sender) override;
    void HandleCustomRace(netPacket& packet, int sender) override;
    void HandleStartCountdown(netPacket& packet, int sender) override;
    void HandleStopCountdown(netPacket& packet, int sender) override;
    void HandleTeamRequest(netPacket& packet, int sender) override;

    // The local player's car state and input, unreliably to every other member each time the
    // frame times add up to the send interval.
    void SendPlayerAndInput(const std::uint8_t (&state)[44], const std::uint8_t (&input)[11]);
    // A player slot of the race: one the player manager holds, or any of 0..7 before it exists.
    bool IsValidPlayer(int index) const;
    // The checkpoints the host has confirmed to this side, in the host's order.
    int  GetConfirmedCheckpoint(int player) const { return player >= 0 && player < kMaxPeers ? m_checkpoints[player] : -1; }
    // The last event of AMBIENTS this side applied: its kind and vehicle (the traffic records
    // them until ambient traffic exists).
    int  GetAppliedAmbientCount() const { return m_ambientsApplied; }

    int  GetPlayerIndex() const { return m_MyIndex; }
    int  GetPhase() const { return m_CurrentPhase; }
    bool InNetworkGame() const { return m_MyIndex >= 0; }
    // The member's name in 8-bit characters (units above 255 become '?'); empty for no member.
    const char* GetPeerNameText(int index);
    // The player-and-input interval in ms.
    int GetSendInterval() const { return m_SendInterval; }
    // The hub while the front end runs (borrowed; null to clear).
    void SetFrontEnd(vlNetFrontEnd* frontEnd) { m_FrontEnd = frontEnd; }
    // The last line shown in a race, until the HUD's chat takes it.
    const char* GetLastMessage() const { return m_LastMessage; }
    int         GetLastMessageSender() const { return m_LastMessageSender; }

    // Only for the machine's own racer; others are dropped. The last one sent and a count are kept.
    void SendPlayerDamage(int racer, const vlDamageEvent& event, const Vector3& impulse);
    // False when the message fails its checks or names no player's car.
    bool                HandlePlayerDamage(const std::uint8_t* packet, int length);
    int                 GetSentDamageCount() const { return m_sentDamage; }
    const std::uint8_t* GetLastDamagePacket() const { return m_damagePacket; }

private:
    // A message that fails its checks: reported; a member quits when the host sent it.
    void Refuse(int sender, const char* what, int value);
    // The host's copy of a host-routed message to every member, then applied here.
    void PassOn(netPacket& packet);
    bool FromHost(int sender) const { return sender == 0 && m_MyIndex > 0; }
    // Whether the host takes this message from `sender` as speaking for `player`.
    bool SpeaksFor(int sender, int player) const { return sender == player && IsValidPlayer(player); }
    void ApplyPlayerRecords(netPacket& packet, int sender, bool state, bool input);
    // A flag event for `player`: on the host checked against its sender, stamped with the host's
    // clock at `clockAt` and passed on; on a member taken only from the host for a valid player.
    // True when this machine applies it.
    bool TakeFlagEvent(netPacket& packet, int sender, int player, int clockAt, const char* what);
    void ApplyRaceConfig(const std::uint8_t* p);
    // The local player's chat entry, when it is open, closes.
    void CloseLocalChat();
    // The host left a race this member plays: its chat entry closes, the race pauses here and
    // the pause menu shows why.
    void StopRaceForLostHost(int reason);
    // Shows a string-table key with the name it concerns.
    void ShowKey(const char* key, int sender, const std::uint16_t* name);
    bool InState(int state) const;

    bool           m_ReadyReported = false;   // PhaseReady for PHASE_LOADING_GAME has been sent
    float          m_RaceLoadTime = 0.0f;     // game timer, s
    bool           m_PendingReload = false;
    std::uint8_t   m_CableFrames = 0;
    int            m_UnhandledPhase = PHASE_INVALID;   // reported once while it starts
    int            m_SendInterval = 66;
    vlNetFrontEnd* m_FrontEnd = nullptr;
    char           m_LastMessage[kMessageChars] = {};
    int            m_LastMessageSender = -1;
    char           m_NameText[kMaxPeers][netNameUnits] = {};
    int            m_sentDamage = 0;
    std::uint8_t   m_damagePacket[vlPlayerDamageBytes] = {};
    int            m_checkpoints[kMaxPeers] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int            m_ambientsApplied = 0;
};


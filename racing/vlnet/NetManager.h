#pragma once
// vlNetManager: the racing game's network manager on the engine's peer layer.
//
// It opens the game's one UDP socket at construction (a failure leaves the game without network
// and goes on), speaks the protocol 0x21060117, dispatches the game's commands 32 to 64 to
// handler operations (empty here; the game's derived manager fills them), introduces members to
// each other by the game's rules, checks liveness with heartbeats (a member silent for 13 s is
// ejected by the host, or makes a member quit or complain), deals with full send queues by
// ejecting or quitting, and waits in WaitForSync until every member has reached a phase. Game
// commands shorter than their size, and commands 38, 39 or outside 32 to 64, are reported and
// dropped. Timings run on the platform's millisecond clock (virtual under the headless back
// end). One instance while the game runs; main thread only.

#include "racing/vlgame/services/NetSmoothing.h"
#include "racing/vlnet/NetPlayerSlot.h"
#include "racing/zel/src/net/PeerManager.h"

#include <cstdint>

// The game's commands.
enum vlNetCommand : int {
    VLNET_INPUT = 32,
    VLNET_PLAYER = 33,
    VLNET_PLAYER_AND_INPUT = 34,
    VLNET_RACE_CONFIG = 35,
    VLNET_PAUSE_SIMULATION = 36,
    VLNET_RESUME_SIMULATION = 37,
    VLNET_LOAD_RACE = 38,
    VLNET_RESET = 39,
    VLNET_COMPLAINT = 40,
    VLNET_GAME_STATE = 41,
    VLNET_RACE_STATE = 42,
    VLNET_PLAYER_CONFIG = 43,
    VLNET_CHECKPOINT = 44,
    VLNET_RESET_FLAG = 45,
    VLNET_PICKUP_FLAG = 46,
    VLNET_RETURN_FLAG = 47,
    VLNET_DROP_FLAG = 48,
    VLNET_SWAP_FLAG = 49,
    VLNET_SHOOT_PLAYER = 50,
    VLNET_SWAP_AND_TRIGGER = 51,
    VLNET_AMBIENTS = 52,
    VLNET_HEARTBEAT = 53,
    VLNET_PLAYER_DAMAGE = 54,
    VLNET_PICKUP = 55,
    VLNET_CHAT = 56,
    VLNET_CUSTOM_RACE = 57,
    VLNET_START_COUNTDOWN = 58,
    VLNET_STOP_COUNTDOWN = 59,
    VLNET_NAT_START = 60,
    VLNET_NAT_STOP = 61,
    VLNET_NAT_RESULT = 62,
    VLNET_CONNECTION_STATUS = 63,
    VLNET_TEAM_REQUEST = 64,
};

class vlNetManager : public netPeerManager {
public:
    static constexpr std::uint32_t kProtocolVersion = 0x21060117;
    static constexpr std::uint32_t kHeartbeatRetryMs = 400;
    static constexpr std::uint32_t kHeardWithinMs = 7000;
    static constexpr std::uint32_t kSilenceLimitMs = 13000;
    static constexpr int           kHeartbeatBytes = 40;
    static constexpr int           kComplaintBytes = 40;
    static constexpr int           kChatChars = 40;          // text bytes a CHAT carries
    static constexpr int           kAmbientEventBytes = 20;
    static constexpr int           kMaxAmbientEvents = 24;   // the most an AMBIENTS may carry
    // The most this side sends in one AMBIENTS: 24 events make a 512-byte message, which sealed
    // no longer fits a datagram, so a full queue goes out at 23.
    static constexpr int           kAmbientEventsPerMessage = 23;
    static constexpr int           kCustomRaceBytes = 222;
    // The host's NAT negotiation states: idle, a pair negotiating, one side succeeded, one side
    // failed (shown, never entered), look for the next pair; and a member's: negotiating, idle.
    static constexpr int kNatIdle = 1, kNatPairNegotiating = 2, kNatPartlySucceeded = 3, kNatPartlyFailed = 4,
                         kNatLookForPair = 5;
    static constexpr int kNatClientNegotiating = 1, kNatClientIdle = 2;
    static constexpr int kNatStartBytes = 56, kNatStopBytes = 32, kNatResultBytes = 48;
    static constexpr int kEjectUnreachable = 11;

    vlNetManager(std::uint16_t port, int bufferCount);
    ~vlNetManager() override;

    void          Reset() override;
    void          RemovePeer(int index) override;
    std::uint32_t GetProtocolVersion() const override { return kProtocolVersion; }
    void          OnPhaseStarting(int phase) override;
    void          OnPhaseGo(int phase) override;
    void          ReceivePacket(netPacket& packet, int sender) override;
    void          HandleQueryHosts(netPacket& packet, const sockaddr_in& from) override;
    int           HandleJoinRequest(netPacket& packet, const sockaddr_in& from) override;
    bool          HandleNewJoin(netPacket& packet, const sockaddr_in& from) override;
    bool          SendRel(netPacket& packet, std::uint32_t mask) override;
    void          SendNewJoin(int index) override;
    void          PeerJoined(int index) override;
    void          PeerLeft(int index, int reason, const std::uint16_t* name, bool wasHost) override;
    void          Update() override;
    void          UpdatePeerStats(int index, float seconds, const float weights[4]) override;
    const char*   GetCommandName(int command) const override;

    virtual void          CheckLiveness();
    // NAT negotiation between members in internet play (NetManagerNat.cpp).
    void                  UpdateNat() override;
    virtual void          OnNatNegotiateRequest(int cookie);
    virtual void          HandleNegotiateCompleted(int result, const sockaddr_in& remote);
    virtual void          StartNatPair(int first, int second, std::uint32_t cookie);
    virtual void          SendNatStop(int index);
    virtual void          ShutdownNat();
    virtual void          QueryHostsNow();
    virtual void          SendNewJoinTo(int to, int about, const sockaddr_in& address);
    virtual std::uint32_t GetPlayerFlag(int index);
    virtual void          DisplayMessage(const std::uint16_t* text, int sender, const std::uint16_t* name);
    virtual void          SendRaceConfig(int kind, std::uint32_t mask);
    virtual void          SendComplaint(int peer);
    virtual void          SendHeartbeat(int index);

    // The game's messages (NetManagerSenders.cpp). Host-routed ones run the host's own handler
    // on the host and otherwise go reliably to the host, whose handler passes them on. Senders
    // that speak for a player do nothing for another side's player.
    virtual void SendCheckpoint(int player, int checkpoint, std::uint32_t value);
    virtual void SendResetFlag(std::uint32_t value);
    virtual void SendPickupFlag(int player, std::uint32_t value);
    virtual void SendReturnFlag(int player, bool flag, std::uint32_t first, std::uint32_t second);
    virtual void SendDropFlag(const float position[3], int player, std::uint32_t value);
    virtual void SendSwapFlag(int player, int other, std::uint32_t first, std::uint32_t second);
    virtual void SendShootPlayer(int shooter, int target, int weapon, std::uint32_t value);
    virtual void SendSwapAndTrigger(int player, int other, int pickup, std::uint32_t value);
    virtual void SendPickup(int player, int pickup, std::uint32_t value);
    // False when the text does not fit the message (more than kChatChars bytes).
    virtual bool SendChat(int length, int extra, const char* text);
    virtual void SendCustomRace();
    virtual void SendStartCountdown();
    virtual void SendStopCountdown();
    virtual void SendPauseSimulation();
    virtual void SendResumeSimulation();
    virtual void SendGameState(int request);
    virtual void SendRaceState(int state);
    virtual void SendTeamRequest();
    virtual void SendPlayerConfig(int vehicle, int colour, int what);
    // Ambient traffic events (host only), flushed as one AMBIENTS message per frame or when 24
    // are waiting.
    void QueueAmbientActivate(int vehicle, int type, int rail, int variant, float position);
    void QueueAmbientPosition(int vehicle, const float position[3]);
    void QueueAmbientNextRail(int vehicle);
    void QueueAmbientLaneChange(int vehicle, int fromRail, int toRail, float target);
    void QueueAmbientDeactivate(int vehicle);
    void FlushAmbients(bool forced);

    // Handlers of the game's commands (the packet is at least its command's size).
    virtual void HandleInput(netPacket&, int) {}
    virtual void HandlePlayer(netPacket&, int) {}
    virtual void HandlePlayerAndInput(netPacket&, int) {}
    virtual void HandleRaceConfig(netPacket&, int) {}
    virtual void HandlePauseSimulation(netPacket&, int) {}
    virtual void HandleResumeSimulation(netPacket&, int) {}
    virtual void HandleComplaint(netPacket&, int) {}
    virtual void HandleGameState(netPacket&, int) {}
    virtual void HandleRaceState(netPacket&, int) {}
    virtual void HandlePlayerConfig(netPacket&, int) {}
    virtual void HandleCheckpoint(netPacket&, int) {}
    virtual void HandleResetFlag(netPacket&, int) {}
    virtual void HandlePickupFlag(netPacket&, int) {}
    virtual void HandleReturnFlag(netPacket&, int) {}
    virtual void HandleDropFlag(netPacket&, int) {}
    virtual void HandleSwapFlag(netPacket&, int) {}
    virtual void HandleShootPlayer(netPacket&, int) {}
    virtual void HandleSwapAndTriggerPickup(netPacket&, int) {}
    virtual void HandleAmbients(netPacket&, int) {}
    virtual void HandleHeartbeat(netPacket& packet, int sender);
    virtual void HandlePlayerDamage(netPacket&, int) {}
    virtual void HandlePickup(netPacket&, int) {}
    virtual void HandleChat(netPacket&, int) {}
    virtual void HandleCustomRace(netPacket&, int) {}
    virtual void HandleStartCountdown(netPacket&, int) {}
    virtual void HandleStopCountdown(netPacket&, int) {}
    virtual void HandleNatStart(netPacket& packet, int sender);
    virtual void HandleNatStop(netPacket& packet, int sender);
    virtual void HandleNatResult(netPacket& packet, int sender);
    virtual void HandleConnectionStatus(netPacket&, int) {}
    virtual void HandleTeamRequest(netPacket&, int) {}

    // Waits, pumping the network, until every member has reached the phase (see WaitForSync.cpp).
    void WaitForSync(int phase);
    // 1 no member, 2 linked, 3 the host still linking it with others, 4 a failed link.
    int  GetConnectionState(int index) const;
    bool AllPeersReachable() const;

    // The least size of a game command; 0 for one that is refused on receipt.
    static int GameCommandLength(int command);

    std::uint16_t         GetPort() const { return m_Port; }
    int                   GetBufferCount() const { return m_SendBuffers.GetMaxBuffers(); }
    bool                  IsUdpOpen() const { return const_cast<vlNetManager*>(this)->GetIO().GetState() == netIO::kRunning; }
    std::uint32_t         GetGameClock() const { return m_GameClock; }
    std::uint16_t         GetFrameCounter() const { return m_FrameCounter; }
    const netPlayerSlot&  GetSlot(int index) const { return m_Slots[index & 7]; }
    const vlNetSmoothing& GetSmoothing() const { return m_Smoothing; }
    bool                  HeartbeatsEnabled() const { return m_HeartbeatsEnabled; }
    // The busy indicator: while set, WaitForSync shows the loading band and waits 10 s longer.
    void                  SetLoading(bool on) { m_BusyIndicator = on; }
    bool                  IsLoading() const { return m_BusyIndicator; }
    void                  SetLobbyReady(bool ready) { m_LobbyReady = ready; }
    void                  SetAnswerLanQueries(bool answer) { m_AnswerLanQueries = answer; }
    void                  SetOncePerRace(bool on) { m_OncePerRace = on; }
    bool                  GetOncePerRace() const { return m_OncePerRace; }

protected:
    // Every slot's heartbeat clocks start again from now.
    void RestartHeartbeats();
    void ResetNat();
    // A host-routed message: the host's own handler on the host, else reliably to the host.
    void SendToHost(netPacket& packet);
    // A game message carrying the game clock at `clockAt`.
    void BuildTimed(netPacket& packet, int command, int length, int clockAt);
    std::uint8_t* QueueAmbient(int kind);

    std::uint16_t  m_FrameCounter = 0;
    netPlayerSlot  m_Slots[kMaxPeers];
    vlNetSmoothing m_Smoothing;
    std::uint32_t  m_GameClock = 0;
    std::uint32_t  m_SessionStartClock = 0;
    std::uint32_t  m_InputAccumulator = 0;
    float          m_LastHostQuery = -1000.0f;
    std::uint8_t   m_AmbientBuffer[netMaxPacket];
    int            m_AmbientCount = 0;
    std::uint32_t  m_TeamRequestNumber = 0;   // this member's latest TEAM_REQUEST
    bool           m_LobbyReady = false;
    bool           m_AnswerLanQueries = true;
    bool           m_HeartbeatsEnabled = true;
    // NAT negotiation: this member's side, then the host's.
    std::uint32_t  m_NatCookie = 0;
    int            m_NatRole = -1;
    int            m_NatPartner = -1;
    int            m_NatClientState = 2;
    int            m_NatFailPercent = 0;
    std::uint32_t  m_NatPairCookie = 0;
    int            m_NatPair[2] = {-1, -1};
    sockaddr_in    m_NatReported[2] = {};
    int            m_NatHostState = kNatIdle;
    std::uint32_t  m_NatFrames = 0;   // frames of the host step, for its display lines
    bool           m_OncePerRace = false;
    bool           m_BusyIndicator = true;
};

#pragma once
// netPeerManager: the session layer of network play over one UDP socket.
//
// A session has at most 8 members (peers 0-7, peer 0 the host). Every datagram is a peer
// packet (Packet.h) with an MD5 digest; most commands travel DES-encrypted under the key that
// the two ends agreed when they met (PacketCrypt.h, KeyExchange.h). Reliable packets wait in
// the member's queue (32 at most) and go again every second until acknowledged; unreliable ones
// go once. Update runs one frame: link poll, receive, the host's answer deadlines and phase
// timeouts, resends, traffic statistics. Host, Join, Quit and Eject form and end sessions;
// StartPhase leads all members through a phase together. The game derives its manager from this
// class and reacts through the virtual operations.
//
// What peers send is checked where it is read: a datagram shorter than its command's size, of
// a wrong length, a bad digest, an index outside 0-7 or a name without terminator is dropped or
// cut; a command that travels encrypted is refused plain, except the host's plain refusal QUIT
// to a joiner, taken only from the address the join went to and only before WELCOME; NEW_JOIN
// and WELCOME are taken only from the host; packets from no member are dropped after the
// digest. A datagram the socket refuses (longer than 512 bytes) or an empty one is dropped and
// the frame reads on. An unreliable packet is handled at most once: a repeat, or one
// kSeenUnreliableSpan or more numbers behind the newest, is dropped.
//
// The host admits at most kUnansweredJoinsPerAddress joiners from one IPv4 address that have
// sent nothing sealed yet (what shows that a joiner holds the key), and ejects one that has sent
// nothing sealed within kAnswerDeadlineMs (reason 11); it refuses a join whose public key value
// gives no usable key (reason 13) and slows an address that keeps guessing the password
// (PasswordGuesses.h). A join request it puts off gets no answer and comes again with the
// joiner's resend. Reports go through the engine's output. The clock is the platform's
// millisecond tick. Owns its socket, its send buffers and its 8 peer records; main thread only.

#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/Packet.h"
#include "racing/zel/src/net/PasswordGuesses.h"
#include "racing/zel/src/net/Peer.h"
#include "racing/zel/src/net/Phase.h"
#include "racing/zel/src/net/SendBuffer.h"

#include <cstdint>

// Reasons carried by QUIT and passed to PeerLeft.
enum netLeaveReason : int {
    netReasonQuit = 1,
    netReasonClientQuit = 2,
    netReasonNoPassword = 4,
    netReasonWrongPassword = 5,
    netReasonSealed = 7,
    netReasonFull = 8,
    netReasonEjected = 10,
    netReasonConnectionLost = 11,
    netReasonNotHost = 12,
    netReasonBadData = 13,
};

class netPeerManager {
public:
    static constexpr int           kMaxPeers = 8;
    static constexpr std::uint32_t kResendMs = 1000;
    static constexpr std::uint32_t kReliablePerFrame = 10;   // also the due slack in ms
    static constexpr std::uint32_t kUnreliableWindow = 10;
    static constexpr float         kOutgoingCapKbit = 256.0f;
    static constexpr std::uint32_t kLinkPollMs = 750;
    static constexpr int           kPasswordChars = 32;
    static constexpr int           kMaxReceivesPerFrame = 1024;
    static constexpr std::uint32_t kAnswerDeadlineMs = 5000;
    static constexpr int           kUnansweredJoinsPerAddress = 1;
    static constexpr std::uint32_t kSeenUnreliableSpan = 32;   // the bits of netPeer::m_SeenUnreliable

    netPeerManager(std::uint16_t port, int bufferCount);
    virtual ~netPeerManager();
    netPeerManager(const netPeerManager&) = delete;
    netPeerManager& operator=(const netPeerManager&) = delete;

    virtual void          Reset();
    virtual void          RemovePeer(int index);
    virtual std::uint32_t GetProtocolVersion() const { return 279; }
    virtual void          Join(const sockaddr_in& host, const std::uint16_t* name, const char* password);
    bool                  Send(netPacket& packet, std::uint32_t mask);
    virtual bool          SendRel(netPacket& packet, std::uint32_t mask);
    virtual std::uint32_t GetContentFlags() { return 0; }
    virtual void          OnPhaseStarting(int) {}
    virtual void          OnPhaseGo(int) {}
    virtual void          ReceivePacket(netPacket& packet, int sender) = 0;
    virtual void          HandleQueryHosts(netPacket& packet, const sockaddr_in& from);
    virtual void          HandleHostInfo(netPacket& packet, const sockaddr_in& from);
    // On the host, for a join request from an address that is no member: the new index or -1.
    virtual int           HandleJoinRequest(netPacket& packet, const sockaddr_in& from);
    virtual bool          HandleNewJoin(netPacket& packet, const sockaddr_in& from);
    virtual void          AddPeerAddress(int index, const sockaddr_in& from, const sockaddr_in& announced);
    virtual bool          HandleWelcome(netPacket& packet, const sockaddr_in& from);
    virtual void          SendQuitTo(const sockaddr_in& address, int reason);
    virtual bool          SendJoinRequest(const std::uint16_t* name, const char* password);
    virtual bool          SendAck(int index, std::uint32_t number);
    virtual void          SendNewJoin(int index);
    virtual void          PeerJoined(int index);
    virtual void          PeerLeft(int index, int reason, const std::uint16_t* name, bool wasHost);
    virtual void          Update();
    virtual void          PollLink();
    virtual void          ReceivePackets();
    virtual void          UpdateOutgoing();
    virtual void          UpdateBandwidth();
    virtual void          UpdatePeerStats(int index, float seconds, const float weights[4]);
    // True when the datagram was no peer packet and is taken care of (the game's lobby traffic).
    virtual bool          HandleForeignPacket(int sender, const sockaddr_in& from, const std::uint8_t* datagram,
                                              int length);
    virtual void          SetPeerName(int index, const std::uint16_t* name);
    virtual void          UpdateNat() {}
    virtual bool          IsEncryptedCommand(int command) const { return command < 2 || command > 6; }
    virtual bool          IsPeerOnlyCommand(int command) const { return command < 2 || command > 7; }
    virtual const char*   GetCommandName(int command) const;
    virtual const char*   GetPhaseName(int phase) const { return netPhaseName(phase); }
    // The packet's bytes on the wire; 0 when a sealed command meets a missing key; below 0
    // when the socket refused.
    virtual int           SendToPeer(netPeer& peer, netPacket& packet);
    virtual int           SendToAddress(const sockaddr_in& address, netPacket& packet);
    virtual void          Broadcast(netPacket& packet);
    virtual bool          CheckReliableSequence(const netPacket& packet, int index);
    virtual bool          CheckUnreliableSequence(const netPacket& packet, int index);
    virtual void          HandleQuit(netPacket& packet, int sender);
    virtual void          OnAckReceived() {}
    virtual void          HandlePhaseStart(netPacket& packet, int sender);
    virtual void          HandlePhaseReady(netPacket& packet, int sender);
    virtual void          HandlePhaseGo(netPacket& packet, int sender);
    virtual void          HandlePhaseGoAck(netPacket& packet, int sender);
    virtual void          HandleNetworkAvailable();
    virtual void          HandleNetworkShutdown();

    // Sessions.
    void Host(const std::uint16_t* name, int sessionSize);
    void QueryHosts();
    void Quit(int reason);
    void Eject(int index, int reason);
    void SetPassword(const char* text);
    void SetSessionSealed(bool sealed) { m_SessionSealed = sealed; }

    // Phases.
    bool StartPhase(int phase, std::uint32_t readyTimeoutMs, std::uint32_t goTimeoutMs);
    bool PhaseReady(int phase);
    bool HostPhaseGo(int phase);
    void SetPhase(int phase);

    // State.
    int                  GetMyIndex() const { return m_MyIndex; }
    bool                 IsHost() const { return m_MyIndex == 0; }
    std::uint32_t        GetValidMask() const { return m_ValidMask; }
    int                  GetNumPeers() const;
    bool                 IsMember(int index) const { return index >= 0 && index < kMaxPeers && (m_ValidMask >> index & 1); }
    const std::uint16_t* GetPeerName(int index) const;
    const sockaddr_in&   GetPeerAddress(int index) const;
    const netPeer&       GetPeer(int index) const { return m_Peers[index & 7]; }
    int                  GetCurrentPhase() const { return m_CurrentPhase; }
    int                  GetStartingPhase() const { return m_StartingPhase; }
    std::uint32_t        GetPhaseReadyMask() const { return m_PhaseReadyMask; }
    std::uint32_t        GetMaxPeers() const { return m_MaxPeers; }
    bool                 IsLinkUp() const { return m_LinkUp; }
    const netTraffic&    GetTraffic() const { return m_Traffic; }
    const float*         GetOutRates() const { return m_OutRate; }
    std::uint32_t        GetNow() const { return m_Now; }
    netIO&               GetIO() { return m_IO; }
    const netSendBuffer& GetSendBuffers() const { return m_SendBuffers; }
    void                 SetPublicAddress(std::uint32_t hostOrder) { m_PublicAddress = hostOrder; }
    void                 SetNatMode(bool on) { m_NatMode = on; }
    bool                 IsNatMode() const { return m_NatMode; }

protected:
    // The least length of a command this layer reads; 0 for commands it does not know.
    static int  PeerCommandLength(int command);
    // Fills a header for a command of the given length (the rest zero).
    static void BuildPacket(netPacket& packet, int command, int length);
    // The index of the member whose address in use is `from`, or -1.
    int         FindPeer(const sockaddr_in& from) const;
    // This side's own address and port as the socket knows them.
    sockaddr_in OwnAddress() const { return m_IO.GetOwnAddress(); }
    // Refreshes the acknowledged-through number of a member and answers it for m_Ack.
    std::uint32_t AckFor(netPeer& peer);
    bool          AnyQueueFull(std::uint32_t mask, int* first) const;
    // Narrows `mask` to the peers a send reaches: the valid ones but this machine. False, with a
    // report naming the `call` and the `kind` of packet, when not connected (a mask other than the
    // host's alone) or when one of them has a full queue; then nothing may be sent.
    bool          SendTargets(const netPacket& packet, const char* call, const char* kind, std::uint32_t& mask) const;
    void          ProcessAck(std::uint32_t ack, int index);
    void          CheckPhaseTimeouts();
    // On the host: ejects every joiner whose answer deadline has passed (reason 11).
    void          EjectUnansweredJoiners();
    // On the host: the admitted joiners at the IPv4 address of `from` that have not answered.
    int           CountUnansweredJoiners(const sockaddr_in& from) const;
    // The reason a join request is refused; 0 when it is admitted, -1 when it is put off without
    // an answer (it comes again with the joiner's resend). Counts a wrong password.
    int           JoinRefusal(const netPacket& packet, const sockaddr_in& from);
    void          EnterStartingPhase();
    bool          SendPhasePacket(int command, int phase, std::uint32_t mask);
    // REQUEST_JOIN with a fresh key pair (the rest of the buffer zero up to its 152 bytes).
    void          BuildJoinRequest(netPacket& packet, const std::uint16_t* name, const char* password);
    // NEW_JOIN about member `about`, to be reached at `address`, reliably to member `to`.
    void          SendNewJoinAbout(int to, int about, const sockaddr_in& address, std::uint32_t flag);
    // Opens, checks and dispatches one datagram.
    void          ReceiveDatagram(netPacket& packet, int length, const sockaddr_in& from);
    bool          OpenEncrypted(netPacket& packet, int length, int sender, const sockaddr_in& from);
    void          CountReceived(int sender, int length);
    void          CountSent(netPeer* peer, int length);
    void          ApplyRates(float* rates, float sample, const float weights[4]);
    void          CopyNameAside(int index, std::uint16_t* out) const;

    netPeer       m_Peers[kMaxPeers];
    std::int32_t  m_MyIndex = -1;
    std::uint32_t m_MaxPeers = kMaxPeers;
    std::uint32_t m_ValidMask = 0;
    bool          m_SessionSealed = false;
    std::uint16_t m_Port;
    std::uint32_t m_ReliableSendsThisFrame = 0;
    netTraffic    m_Traffic;
    float         m_OutRate[4] = {};
    float         m_InRate[4] = {};
    std::uint32_t m_Now = 0;
    std::uint32_t m_LastFrameTime = 0;
    std::uint32_t m_PublicAddress = 0;       // host byte order; 0 on a LAN
    bool          m_NatMode = false;
    std::uint32_t m_LastLinkCheck = 0;
    bool          m_LinkUp = true;
    // Phases.
    std::int32_t  m_CurrentPhase = PHASE_INVALID;
    std::int32_t  m_StartingPhase = PHASE_INVALID;
    std::uint32_t m_PhaseReadyMask = 0;
    std::uint32_t m_PhaseStartTime = 0;
    std::uint32_t m_GoAckMask = 0;
    std::uint32_t m_GoTime = 0;
    std::uint32_t m_ReadyTimeout = 0;
    std::uint32_t m_GoTimeout = 0;
    char          m_Password[kPasswordChars] = {};
    netPasswordGuesses m_PasswordGuesses;    // kept across sessions
    std::uint32_t m_Reserved = 0;            // sent in REQUEST_JOIN
    std::uint64_t m_PrivateKey = 0;
    netIO         m_IO;
    netSendBuffer m_SendBuffers;
};

// The platform's link state (up in this build unless a test switched it down).
bool IsNetworkLinkUp();

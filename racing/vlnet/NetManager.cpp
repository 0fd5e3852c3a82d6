/*
 * Adds the racing game's session rules to netPeerManager by wrapping its operations, with its own
 * work placed before or after the base call where the order matters. Update takes one clock
 * reading per frame, and joins, phase changes and restarts stamp it into the slots for the
 * liveness check. An m_MyIndex of 0 marks the host and a negative one a side outside a session.
 * The host's NAT state links several operations: it holds back joins while a pair negotiates,
 * moves on when one of the pair leaves, and delays the report that all members are reachable.
 */
#include "racing/vlnet/NetManager.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"

#include "platform/win32/system/Clock.h"

#include <cstring>

vlNetManager::vlNetManager(std::uint16_t port, int bufferCount) : netPeerManager(port, bufferCount)
{
    for (int i = 0; i < kMaxPeers; ++i) {
        m_Slots[i].index = i;
        // All slots share the manager's one smoothing object. Resetting a slot wipes this pointer
        // and the index, so RemovePeer and PeerLeft set both again.
        m_Slots[i].smoothing = &m_Smoothing;
    }
    GetIO().Init(port, port);
    coreDisplayf("Starting Network...");
    GetIO().Start();
    std::memset(m_AmbientBuffer, 1, sizeof m_AmbientBuffer);
    // Either spelling of the argument turns heartbeats off.
    m_HeartbeatsEnabled = !argIsSet("noheartbeat") && !argIsSet("noheartbeats");
    int failNat = 0;
    argGetInt("failnat", 0, &failNat);
    m_NatFailPercent = failNat;
    ResetNat();
}

// Stopped here, before this class's members are destroyed and the base destructor runs.
vlNetManager::~vlNetManager() { GetIO().Stop(); }

void vlNetManager::ResetNat()
{
    m_NatCookie = 0;
    m_NatPairCookie = 0;
    m_NatRole = m_NatPartner = -1;
    // The member's idle state, kNatClientIdle; the -1 values mean no role, no partner and no pair.
    m_NatClientState = 2;
    m_NatPair[0] = m_NatPair[1] = -1;
    m_NatHostState = kNatIdle;
}

void vlNetManager::Reset()
{
    coreDisplayf("Inside vlNetManager::Reset() - don't call this twice");
    // Read afresh because a reset need not come from Update, and the stamps below must not carry
    // an old time.
    m_GameClock = GetTickCount();
    m_FrameCounter = 0;
    for (netPlayerSlot& slot : m_Slots) {
        slot.sessionStart = 0;
        slot.lastSent = slot.lastHeard = m_GameClock;
    }
    m_SessionStartClock = m_GameClock;
    ResetNat();
    netPeerManager::Reset();
}

void vlNetManager::RemovePeer(int index)
{
    // A member of the pair being negotiated leaves: the other stops, and the host moves on.
    if (m_MyIndex == 0 && index > 0 && m_NatHostState >= kNatPairNegotiating && m_NatHostState <= kNatPartlyFailed &&
        (m_NatPair[0] == index || m_NatPair[1] == index)) {
        // With the pair 2 and 5, the departure of 2 sends the stop to 5. This happens before the
        // base removes the member and while the pair is still recorded.
        const int other = m_NatPair[0] == index ? m_NatPair[1] : m_NatPair[0];
        if (IsMember(other))
            SendNatStop(other);
        m_NatPair[0] = m_NatPair[1] = -1;
        m_NatHostState = kNatLookForPair;
    }
    netPeerManager::RemovePeer(index);
    // The base gets any index, but the slot array below must not be indexed outside its range.
    if (index < 0 || index >= kMaxPeers)
        return;
    netPlayerSlot& slot = m_Slots[index];
    slot = netPlayerSlot();
    slot.index = index;
    slot.smoothing = &m_Smoothing;
}

void vlNetManager::RestartHeartbeats()
{
    // Uses the clock of the latest Update. Without the restart, silence from before the phase
    // change would count towards kSilenceLimitMs.
    for (netPlayerSlot& slot : m_Slots)
        slot.lastSent = slot.lastHeard = m_GameClock;
}

void vlNetManager::OnPhaseStarting(int) { RestartHeartbeats(); }

void vlNetManager::OnPhaseGo(int) { RestartHeartbeats(); }

void vlNetManager::Update()
{
    // Taken before the base update, so slots stamped during it carry this frame's time.
    m_GameClock = GetTickCount();
    netPeerManager::Update();
    // Counts frames of play only, and as a 16-bit value wraps from 65535 to 0.
    if (m_MyIndex >= 0 && m_CurrentPhase == PHASE_PLAYING)
        ++m_FrameCounter;
    CheckLiveness();
}

void vlNetManager::HandleQueryHosts(netPacket& packet, const sockaddr_in& from)
{
    if (m_AnswerLanQueries && !m_SessionSealed && m_MyIndex == 0)
        netPeerManager::HandleQueryHosts(packet, from);
}

int vlNetManager::HandleJoinRequest(netPacket& packet, const sockaddr_in& from)
{
    // States 2 to 4 are those with a pair under negotiation. Idle and looking for a pair let the
    // request through.
    if (m_NatHostState >= 2 && m_NatHostState <= 4) {
        coreWarningf("Ignoring PEER_JOIN_REQUEST because we're waiting on NAT negotiation");
        return -1;
    }
    return netPeerManager::HandleJoinRequest(packet, from);
}

bool vlNetManager::HandleNewJoin(netPacket& packet, const sockaddr_in& from)
{
    // Only the host may introduce members; a packet from another address is passed over before its
    // contents are read.
    if (!IsMember(0) || !netSameAddress(from, m_Peers[0].m_Address))
        return true;
    // The flag goes into the network player table for the member the host introduces.
    const int k = *packet.At(28);
    // Excludes the host, this member and existing members, so a repeated introduction cannot
    // change a flag. The flag is stored before the base call, after which k may already be a
    // member.
    if (k > 0 && k < kMaxPeers && k != m_MyIndex && !IsMember(k))
        VLCONFIG.mRaceConfig.mPlayers[k].mFlag = static_cast<std::uint8_t>(coreLoadU32(packet.At(104)) & 1);
    return netPeerManager::HandleNewJoin(packet, from);
}

bool vlNetManager::SendRel(netPacket& packet, std::uint32_t mask)
{
    if (netPeerManager::SendRel(packet, mask))
        return true;
    // Before this side has an index, only a message to the host alone is followed up.
    if (m_MyIndex < 0 && mask != 1)
        return false;
    // Leaves only present members other than this one: as member 2 with a valid mask of 0x07, a
    // mask of 0xFF becomes 0x03. The test avoids shifting by a negative index.
    const std::uint32_t targets = mask & m_ValidMask & ~(m_MyIndex >= 0 ? 1u << m_MyIndex : 0u);
    for (int i = 0; i < kMaxPeers; ++i) {
        if (!(targets >> i & 1) || !m_Peers[i].m_Queue.Full())
            continue;
        if (m_MyIndex == 0) {
            coreErrorf("Send Queue to peer %d filled up; ejecting peer %d", i, i);
            Eject(i, netReasonConnectionLost);
        } else if (i == 0) {
            coreErrorf("Send Queue to host filled up; quitting");
            Quit(netReasonConnectionLost);
            // After quitting, the remaining targets belong to a session this side has left.
            break;
        } else {
            coreErrorf("Send Queue to peer %d filled up.", i);
        }
    }
    return false;
}

void vlNetManager::SendNewJoinTo(int to, int about, const sockaddr_in& address)
{
    SendNewJoinAbout(to, about, address, GetPlayerFlag(about) & 1);
}

std::uint32_t vlNetManager::GetPlayerFlag(int) { return 0; }

void vlNetManager::SendNewJoin(int index)
{
    const netPeer& newcomer = m_Peers[index];
    const bool     newcomerPrivate = newcomer.m_PrivateAddress.sin_addr.s_addr != 0;
    // Starts at 1 because the host, member 0, is the one making the introductions.
    for (int j = 1; j < kMaxPeers; ++j) {
        if (j == index || !IsMember(j))
            continue;
        netPeer& other = m_Peers[j];
        const bool otherPrivate = other.m_PrivateAddress.sin_addr.s_addr != 0;
        sockaddr_in toOther, toNewcomer;
        if (!otherPrivate) {
            // Without NATs on a LAN both meet at their public addresses; on the internet the NAT
            // negotiation links them.
            if (m_NatMode || newcomerPrivate)
                continue;
            toOther = other.m_PublicAddress;
            toNewcomer = newcomer.m_PublicAddress;
        } else if (other.m_PublicAddress.sin_addr.s_addr == newcomer.m_PublicAddress.sin_addr.s_addr) {
            toOther = other.m_PrivateAddress;   // behind the same NAT
            toNewcomer = newcomer.m_PrivateAddress;
        } else {
            continue;
        }
        SendNewJoinTo(j, index, toNewcomer);
        SendNewJoinTo(index, j, toOther);
        // Links are recorded on both sides: for newcomer 3 and member 1, peer 1 gains 0x08 and
        // peer 3 gains 0x02. GetConnectionState compares these masks with m_ValidMask.
        other.m_LinkMask |= 1u << index;
        m_Peers[index].m_LinkMask |= 1u << j;
    }
}

void vlNetManager::PeerJoined(int index)
{
    netPeerManager::PeerJoined(index);
    if (index == m_MyIndex) {
        SetPhase(PHASE_STAGING);
        // On joining, a member also starts the host's slot afresh, so the host is not judged by an
        // older stamp.
        m_Slots[0].lastSent = m_Slots[0].lastHeard = m_GameClock;
    }
    m_Slots[index].lastSent = m_Slots[index].lastHeard = m_GameClock;
    // Only an idle host starts looking; a negotiation already running is not disturbed by another
    // join.
    if (m_MyIndex == 0 && m_NatMode && m_NatHostState == kNatIdle)
        m_NatHostState = 5;   // look for pairs to negotiate
}

void vlNetManager::PeerLeft(int index, int reason, const std::uint16_t* name, bool wasHost)
{
    // A negative index means this side itself is out, so the whole session state is reset instead
    // of one slot.
    if (m_MyIndex < 0) {
        Reset();
    } else if (index > 0 && index < kMaxPeers) {
        netPlayerSlot& slot = m_Slots[index];
        slot = netPlayerSlot();
        slot.index = index;
        slot.smoothing = &m_Smoothing;
    }
    netPeerManager::PeerLeft(index, reason, name, wasHost);
}

void vlNetManager::UpdatePeerStats(int index, float seconds, const float weights[4])
{
    netPeerManager::UpdatePeerStats(index, seconds, weights);
    netPlayerSlot& slot = m_Slots[index];
    // Each weight is the share kept of the old value: with 0.9, an average of 100 and a round trip
    // of 200 give 110. The index is not checked here, so it must name a slot.
    for (int i = 0; i < 4; ++i)
        slot.smoothedRoundTrip[i] =
            (1.0f - weights[i]) * static_cast<float>(slot.roundTrip) + weights[i] * slot.smoothedRoundTrip[i];
}

void vlNetManager::QueryHostsNow()
{
    QueryHosts();
    m_LastHostQuery = datClock::GetElapsed();
}

void vlNetManager::DisplayMessage(const std::uint16_t*, int, const std::uint16_t*) {}

int vlNetManager::GetConnectionState(int index) const
{
    if (!IsMember(index))
        return 1;
    const netPeer& peer = m_Peers[index];
    // A failed link outranks the other states, on the host and on members alike.
    if (peer.m_FailedLinkMask != 0)
        return 4;
    if (m_MyIndex != 0)
        return 2;
    // Only the host tells 3 from 2: with a valid mask of 0x0B, a link mask of 0x03 lacks member 3
    // and gives 3.
    return peer.m_LinkMask != m_ValidMask ? 3 : 2;
}

bool vlNetManager::AllPeersReachable() const
{
    // Looking for the next pair also counts as unfinished, so the answer stays false until the
    // host's state is idle again.
    if (m_NatHostState != kNatIdle)
        return false;
    for (int i = 0; i < kMaxPeers; ++i)
        if (IsMember(i) && m_Peers[i].m_FailedLinkMask != 0)
            return false;
    return true;
}

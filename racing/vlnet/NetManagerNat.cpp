// vlNetManager's NAT negotiation between members in internet play. The host links members pair
// by pair: it tells both members of a pair to negotiate with a shared cookie (through the lobby
// kit, on the game socket), collects both outcomes, introduces the two at the addresses their
// negotiations found, and ejects a member that two others could not reach. NAT_START and
// NAT_STOP are taken only from the host, NAT_RESULT only from a member of the pair.
#include "racing/vlnet/NetManager.h"

#include "racing/vlnet/Lobby.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"

#include <cstring>

namespace {

// Result codes of NAT_RESULT, by the kit's outcome.
int ResultCode(int outcome)
{
    // These numbers travel in the packet, apart from the kit's own values. HandleNatResult counts
    // only 1 as success, so an outcome not listed here goes out as 0 and is handled as a failure.
    switch (outcome) {
    case LobbyNatSuccess: return 1;
    case LobbyNatInitTimeout: return 2;
    case LobbyNatPingTimeout: return 3;
    case LobbyNatDeadbeatPartner: return 4;
    case LobbyNatUnknownError: return 5;
    default: return 0;
    }
}

void StoreAddress(std::uint8_t* at, const sockaddr_in& address)
{
    std::memcpy(at, &address.sin_addr.s_addr, 4);   // network order as it is
}

// The port keeps its network order too; HandleNatResult copies it straight back into a sockaddr_in
// without swapping.
void StorePort(std::uint8_t* at, const sockaddr_in& address)
{
    std::memcpy(at, &address.sin_port, 2);
}

}  // namespace

// Drives the host's side one pair at a time. From kNatLookForPair it starts the next unlinked pair
// and then waits in the negotiating states until HandleNatResult closes that pair and returns to
// the search. When no pair is left, it weighs the failures and goes idle.
void vlNetManager::UpdateNat()
{
    if (m_MyIndex != 0 || !m_NatMode)
        return;
    ++m_NatFrames;
    switch (m_NatHostState) {
    case kNatPairNegotiating:
        // m_NatFrames counts calls, so this reports on every thirtieth one while the pair is
        // pending.
        if (m_NatFrames % 30 == 0)
            coreDisplayf("NAT Negotiation mode between peer %d and peer %d", m_NatPair[0], m_NatPair[1]);
        return;
    case kNatPartlySucceeded:
        if (m_NatFrames % 15 == 0)
            coreDisplayf("NAT Negotiation mode between peer %d and peer %d partially succeeded", m_NatPair[0],
                         m_NatPair[1]);
        return;
    case kNatPartlyFailed:
        if (m_NatFrames % 15 == 0)
            coreDisplayf("NAT Negotiation mode between peer %d and peer %d partially failed", m_NatPair[0],
                         m_NatPair[1]);
        return;
    case kNatLookForPair: break;
    default: return;
    }
    // Both loops start at 1, since the host is never half of a pair. The inner one does not start
    // at a + 1 because links are recorded per direction: if 1 has its bit for 3 but 3 lacks its
    // bit for 1, only the order (3, 1) finds the gap.
    for (int a = 1; a < kMaxPeers; ++a) {
        if (!IsMember(a))
            continue;
        for (int b = 1; b < kMaxPeers; ++b) {
            if (b == a || !IsMember(b) || (m_Peers[a].m_LinkMask >> b & 1))
                continue;
            coreDisplayf("Must initiate NAT negotiation between peer %d and peer %d", a, b);
            std::uint32_t cookie = 0;
            // Each call supplies one byte, the first the lowest: 0x11, 0x22, 0x33, 0x44 become
            // 0x44332211.
            for (int i = 0; i < 4; ++i)
                cookie |= std::uint32_t(coreRand() & 0xFF) << (8 * i);
            m_NatPair[0] = a;
            m_NatPair[1] = b;
            m_NatPairCookie = cookie;
            // Cleared so that an address reported for an earlier pair cannot be passed on for this
            // one.
            m_NatReported[0] = m_NatReported[1] = sockaddr_in{};
            m_NatHostState = kNatPairNegotiating;
            StartNatPair(a, b, cookie);
            return;
        }
    }
    // Every pair was tried: a member that two or more others failed to reach goes.
    for (int i = 1; i < kMaxPeers; ++i) {
        if (!IsMember(i))
            continue;
        // A link bit means only that the pair was dealt with; the failed bit beside it tells that
        // it did not connect. If 3 failed with both 1 and 2, its count is 2 and it is ejected,
        // while 1 and 2, each failed only by 3, stay.
        int failedBy = 0;
        for (int j = 1; j < kMaxPeers; ++j)
            if (j != i && IsMember(j) && (m_Peers[j].m_LinkMask >> i & 1) && (m_Peers[j].m_FailedLinkMask >> i & 1))
                ++failedBy;
        if (failedBy > 1)
            Eject(i, kEjectUnreachable);
    }
    // While idle, UpdateNat returns early, so the search resumes only once the state is set to
    // kNatLookForPair again.
    m_NatHostState = kNatIdle;
}

// Both members get the same packet, and each finds its role by comparing its index with the bytes
// at 32 and 33. For members 1 and 3 the send mask is 2 | 8 = 10. The last port ends at byte 56,
// the least size listed for this command.
void vlNetManager::StartNatPair(int first, int second, std::uint32_t cookie)
{
    netPacket packet;
    BuildPacket(packet, VLNET_NAT_START, kNatStartBytes);
    coreStoreU32(packet.At(28), cookie);
    *packet.At(32) = std::uint8_t(first);
    *packet.At(33) = std::uint8_t(second);
    StoreAddress(packet.At(36), m_Peers[first].m_PublicAddress);
    StoreAddress(packet.At(40), m_Peers[second].m_PublicAddress);
    StoreAddress(packet.At(44), m_Peers[first].m_PrivateAddress);
    StoreAddress(packet.At(48), m_Peers[second].m_PrivateAddress);
    StorePort(packet.At(52), m_Peers[first].m_PrivateAddress);
    StorePort(packet.At(54), m_Peers[second].m_PrivateAddress);
    SendRel(packet, (1u << first) | (1u << second));
}

// The index is both the destination and the content, since HandleNatStop ignores a stop that names
// another member.
void vlNetManager::SendNatStop(int index)
{
    netPacket packet;
    BuildPacket(packet, VLNET_NAT_STOP, kNatStopBytes);
    *packet.At(28) = std::uint8_t(index);
    SendRel(packet, 1u << index);
}

void vlNetManager::HandleNatStart(netPacket& packet, int sender)
{
    if (sender != 0 || m_MyIndex <= 0) {
        coreWarningf("vlNetManager::HandleNatStart - not from the host");
        return;
    }
    // A second start does not replace a running negotiation; its cookie, role and partner stay in
    // force.
    if (m_NatClientState == kNatClientNegotiating) {
        coreErrorf("vlNetManager::HandleNatStart - already doing NAT negotiation");
        return;
    }
    const int first = *packet.At(32), second = *packet.At(33);
    // The first of the pair takes role 0 and the second role 1, so the two sides hand the kit
    // different roles. A member named in neither place leaves its state unchanged.
    if (m_MyIndex == first) {
        m_NatRole = 0;
        m_NatPartner = second;
    } else if (m_MyIndex == second) {
        m_NatRole = 1;
        m_NatPartner = first;
    } else {
        return;
    }
    m_NatCookie = coreLoadU32(packet.At(28));
    // This must be set before the calls below, because HandleNegotiateCompleted refuses an outcome
    // unless the state is negotiating.
    m_NatClientState = kNatClientNegotiating;
    vlLobby* lobby = vlLobby::GetInstance();
    if (!lobby) {
        // Without a lobby no negotiation can run; the host hears a failure at once rather than
        // waiting on this pair for ever.
        coreErrorf("vlNetManager::HandleNatStart - vlLobby::GetInstance()==0");
        HandleNegotiateCompleted(LobbyNatUnknownError, sockaddr_in{});
        return;
    }
    // With m_NatFailPercent at 25, about one negotiation in four gets up to 9999 added to its
    // cookie, so that the two sides generally no longer share it.
    if (m_NatFailPercent > 0 && coreRand() % 100 < m_NatFailPercent) {
        coreErrorf("Intentionally failing NAT negotiation with peer %d", m_NatPartner);
        m_NatCookie += std::uint32_t(coreRand() % 10000);
    }
    lobby->BeginNatNegotiation(int(m_NatCookie), m_NatRole, this);
}

void vlNetManager::HandleNatStop(netPacket& packet, int sender)
{
    if (sender != 0 || m_MyIndex <= 0) {
        coreWarningf("vlNetManager::HandleNatStop - not from the host");
        return;
    }
    if (m_NatClientState != kNatClientNegotiating) {
        coreWarningf("vlNetManager::HandleNatStop - not running");
        return;
    }
    if (*packet.At(28) != m_MyIndex)
        return;
    if (vlLobby* lobby = vlLobby::GetInstance())
        lobby->CancelNatNegotiation(int(m_NatCookie));
    // No result is sent to the host, which has already closed the pair. An outcome that still
    // arrives finds the idle state and is dropped.
    m_NatClientState = kNatClientIdle;
}

// Begins with role 0 for a given cookie, without setting m_NatCookie or m_NatClientState. An
// outcome that arrives while that state is idle is therefore not reported to the host.
void vlNetManager::OnNatNegotiateRequest(int cookie)
{
    if (vlLobby* lobby = vlLobby::GetInstance())
        lobby->BeginNatNegotiation(cookie, 0, this);
}

// Ends the member's part: the outcome becomes a code and goes to the host with the address found.
// The address is stored on failure as well, but the host reads it only for code 1.
void vlNetManager::HandleNegotiateCompleted(int result, const sockaddr_in& remote)
{
    if (m_NatClientState != kNatClientNegotiating) {
        coreErrorf("vlNetManager::HandleNegotiateCompleted - unexpected");
        return;
    }
    const int code = ResultCode(result);
    switch (code) {
    case 2: coreErrorf("Unable to communicate with NAT negotiation server"); break;
    case 3: coreErrorf("NAT negotiation failed - ping to guessed port didn't get response"); break;
    case 4: coreErrorf("Partner did not register with the NAT server"); break;
    case 5: coreErrorf("Unknown error with NAT negotiation server"); break;
    default: break;
    }
    // Idle again before the report leaves, so that the host's next NAT_START is accepted.
    m_NatClientState = kNatClientIdle;
    netPacket packet;
    BuildPacket(packet, VLNET_NAT_RESULT, kNatResultBytes);
    *packet.At(28) = std::uint8_t(code);
    *packet.At(29) = 0;
    coreStoreU32(packet.At(32), m_NatCookie);
    coreStoreU32(packet.At(36), m_ValidMask);
    StoreAddress(packet.At(40), remote);
    StorePort(packet.At(44), remote);
    SendRel(packet, 1);
}

void vlNetManager::HandleNatResult(netPacket& packet, int sender)
{
    // A closed pair is held as -1, -1. Sender numbers of zero or less are refused, so a late
    // result matches nobody.
    if (m_MyIndex != 0 || sender <= 0 || !m_NatMode || (sender != m_NatPair[0] && sender != m_NatPair[1])) {
        coreWarningf("vlNetManager::HandleNatResult - not from the pair being negotiated");
        return;
    }
    // The range test relies on the states of a pair in progress standing together in the
    // enumeration, from kNatPairNegotiating to kNatPartlyFailed.
    if (m_NatHostState < kNatPairNegotiating || m_NatHostState > kNatPartlyFailed) {
        coreWarningf("vlNetManager::HandleNatResult - state is %d", m_NatHostState);
        return;
    }
    const int code = *packet.At(28);
    switch (code) {
    case 1: coreDisplayf("vlNetManager::HandleNatResult - Success"); break;
    case 2: coreDisplayf("vlNetManager::HandleNatResult - Init Timeout"); break;
    case 4: coreDisplayf("vlNetManager::HandleNatResult - Deadbeat Partner"); break;
    case 5: coreDisplayf("vlNetManager::HandleNatResult - Unknown Error"); break;
    default: break;
    }
    const int first = m_NatPair[0], second = m_NatPair[1];
    // The side selects the slot in m_NatReported, and the partner is the other entry. For the pair
    // (2, 5), a success from 5 fills slot 1 and sets bit 2, the value 4, in member 5's link mask.
    const int side = sender == first ? 0 : 1;
    if (code == 1) {
        sockaddr_in& reached = m_NatReported[side];
        reached = sockaddr_in{};
        reached.sin_family = winsock::AF_INET;
        std::memcpy(&reached.sin_addr.s_addr, packet.At(40), 4);
        std::memcpy(&reached.sin_port, packet.At(44), 2);
        m_Peers[sender].m_LinkMask |= 1u << (side == 0 ? second : first);
        // The first success only waits; introductions need both addresses, so they are sent when
        // the second one arrives.
        if (m_NatHostState == kNatPairNegotiating) {
            m_NatHostState = kNatPartlySucceeded;
        } else {
            // Both sides reached each other: each is told of the other at the address its own
            // negotiation found for it.
            SendNewJoinTo(first, second, m_NatReported[0]);
            SendNewJoinTo(second, first, m_NatReported[1]);
            m_NatPair[0] = m_NatPair[1] = -1;
            m_NatHostState = kNatLookForPair;
        }
    } else if (m_NatHostState == kNatPairNegotiating) {
        // One failure settles the pair. The other side is stopped, and both link bits are set
        // along with both failed bits: the first keep the search from choosing this pair again,
        // the second are counted when the search ends.
        SendNatStop(side == 0 ? second : first);
        m_Peers[first].m_LinkMask |= 1u << second;
        m_Peers[second].m_LinkMask |= 1u << first;
        m_Peers[first].m_FailedLinkMask |= 1u << second;
        m_Peers[second].m_FailedLinkMask |= 1u << first;
        m_NatPair[0] = m_NatPair[1] = -1;
        m_NatHostState = kNatLookForPair;
    } else {
        // A failure after the partner's success leaves only the partner's link bit set. The
        // direction still missing makes the search take this pair up again, possibly with first
        // and second exchanged.
        m_NatPair[0] = m_NatPair[1] = -1;
        m_NatHostState = kNatLookForPair;
    }
    // Moves on to the next pair at once instead of waiting for the next regular call; if the
    // partner's result is still due, this only advances the frame count.
    UpdateNat();
}

// Only the kit's negotiations are released; the host and member states kept here are not reset.
void vlNetManager::ShutdownNat()
{
    if (vlLobby* lobby = vlLobby::GetInstance())
        lobby->FreeNatNegotiations();
    else
        coreWarningf("vlNetManager::ShutdownNat() - vlLobby doesn't exist");
}

// Liveness of the members: heartbeat requests and replies that measure the round trip, and what
// a long silence leads to (ejection by the host, quitting when the host is silent, a complaint
// about another member).

#include "racing/vlnet/NetManager.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"

namespace {
// Byte offsets in a heartbeat, the same for request and reply. A zero at kEcho marks a request; a
// reply carries the requester's own clock there.
constexpr int kClock = 28, kEcho = 32, kSessionStart = 36;
}

void vlNetManager::CheckLiveness()
{
    if (!m_HeartbeatsEnabled || m_MyIndex < 0)
        return;
    for (int i = 0; i < kMaxPeers; ++i) {
        if (i == m_MyIndex || !IsMember(i))
            continue;
        // The phase is tested again for each other member, and a failed test ends the whole pass,
        // not just this member's turn.
        if (m_StartingPhase != PHASE_INVALID || (m_CurrentPhase != PHASE_STAGING && m_CurrentPhase != PHASE_PLAYING))
            return;
        netPlayerSlot& slot = m_Slots[i];
        // This paces everything below, ejection and complaint included: nothing is done about a
        // member until more than kHeartbeatRetryMs has passed since lastSent.
        if (m_GameClock - slot.lastSent <= kHeartbeatRetryMs)
            continue;
        const std::uint32_t silence = m_GameClock - slot.lastHeard;
        // The signed comparison matters when the member was heard after the last send: lastSent
        // 1000 and lastHeard 1500 give -500, which passes, where an unsigned difference would be
        // huge.
        if (silence < kHeardWithinMs && static_cast<std::int32_t>(slot.lastSent - slot.lastHeard) <=
                                            static_cast<std::int32_t>(kHeardWithinMs))
            continue;
        if (silence < kSilenceLimitMs) {
            SendHeartbeat(i);
            slot.lastSent = m_GameClock;
            continue;
        }
        if (m_MyIndex == 0) {
            coreDisplayf("\n\nPeer %d not responding.  Disconnecting.\n\n", i);
            Eject(i, netReasonConnectionLost);
        } else if (i == 0) {
            coreDisplayf("\n\nHost not responding.  Disconnecting.\n\n");
            Quit(netReasonConnectionLost);
            // After quitting, the remaining members are not looked at.
            return;
        } else if (!(slot.complaintMask >> m_MyIndex & 1)) {
            coreDisplayf("\n\nPeer %d not responding.  Sending complaint to host.\n\n", i);
            SendComplaint(i);
            // Bit m_MyIndex records this side's own complaint, so it is not repeated while the bit
            // stays set; member 2 sets the value 4.
            slot.complaintMask |= 1u << m_MyIndex;
        }
    }
}

void vlNetManager::SendHeartbeat(int index)
{
    netPacket packet;
    BuildPacket(packet, VLNET_HEARTBEAT, kHeartbeatBytes);
    coreStoreU32(packet.At(kClock), m_GameClock);
    coreStoreU32(packet.At(kSessionStart), m_SessionStartClock);
    Send(packet, 1u << index);
}

// A request is answered by returning its clock, without touching the sender's slot. A reply is
// timed entirely on this side's clock, so the two clocks need not agree: a request stamped 5000
// whose reply arrives at 5120 gives a round trip of 120.
void vlNetManager::HandleHeartbeat(netPacket& packet, int sender)
{
    const std::uint32_t echo = coreLoadU32(packet.At(kEcho));
    if (echo == 0) {
        netPacket answer;
        BuildPacket(answer, VLNET_HEARTBEAT, kHeartbeatBytes);
        coreStoreU32(answer.At(kClock), m_GameClock);
        coreStoreU32(answer.At(kEcho), coreLoadU32(packet.At(kClock)));
        coreStoreU32(answer.At(kSessionStart), m_SessionStartClock);
        Send(answer, 1u << sender);
        return;
    }
    netPlayerSlot& slot = m_Slots[sender];
    slot.sessionStart = coreLoadU32(packet.At(kSessionStart));
    slot.roundTrip = m_GameClock - echo;
    slot.lastHeard = m_GameClock;
}

void vlNetManager::SendComplaint(int peer)
{
    netPacket packet;
    BuildPacket(packet, VLNET_COMPLAINT, kComplaintBytes);
    *packet.At(28) = static_cast<std::uint8_t>(peer);
    // The mask 1 is bit 0, the host.
    SendRel(packet, 1);
}

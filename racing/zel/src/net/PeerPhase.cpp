// Connection phases: the host announces a phase, every member reports ready, the host gives the
// go and every member confirms; timeouts eject a member that never gets ready and stop waiting
// for missing confirmations.

#include "racing/zel/src/net/PeerManager.h"

#include "racing/zel/src/core/Output.h"

namespace {
// Offset of the phase number in all four phase commands. It travels as one unsigned byte, so a
// phase outside 0-255 would arrive as its low 8 bits.
constexpr int kPhaseByte = 28;
}

bool netPeerManager::SendPhasePacket(int command, int phase, std::uint32_t mask)
{
    netPacket packet;
    // Has to come before the phase byte is written, because it zeroes everything after the header.
    BuildPacket(packet, command, netPhaseBytes);
    *packet.At(kPhaseByte) = static_cast<std::uint8_t>(phase);
    return SendRel(packet, mask);
}

bool netPeerManager::StartPhase(int phase, std::uint32_t readyTimeoutMs, std::uint32_t goTimeoutMs)
{
    if (m_StartingPhase != PHASE_INVALID)
        coreWarningf("Starting phase %s when we're already starting phase %s", GetPhaseName(phase),
                     GetPhaseName(m_StartingPhase));
    // Both waits are measured from stored times: the ready wait from here, the go wait from
    // m_GoTime, which HostPhaseGo sets.
    m_PhaseStartTime = m_Now;
    m_ReadyTimeout = readyTimeoutMs;
    m_GoTimeout = goTimeoutMs;
    m_StartingPhase = phase;
    // Bit 0 is the host, which counts as ready from the start, so only peers 1-7 have to report.
    m_PhaseReadyMask = 1;
    m_GoAckMask = 0;
    m_GoTime = 0;
    if (m_ValidMask == 1) {
        OnPhaseStarting(phase);
        HostPhaseGo(phase);
        OnPhaseGo(phase);
        return true;
    }
    const bool sent = SendPhasePacket(netCmdPhaseStart, phase, m_ValidMask);
    OnPhaseStarting(phase);
    return sent;
}

bool netPeerManager::PhaseReady(int phase)
{
    if (phase != m_StartingPhase) {
        coreWarningf("netPeerManager::PhaseReady() - phase=%s  m_StartingPhase=%s", GetPhaseName(phase),
                     GetPhaseName(m_StartingPhase));
        return true;
    }
    // The host stops here, since StartPhase has already set its bit. The index test also prevents
    // a shift by -1 while there is no session.
    if (m_MyIndex >= 0 && (m_PhaseReadyMask >> m_MyIndex & 1))
        return true;
    return SendPhasePacket(netCmdPhaseReady, phase, 1);
}

bool netPeerManager::HostPhaseGo(int phase)
{
    if (m_PhaseReadyMask != m_ValidMask)
        coreWarningf("HostPhaseGo - m_PhaseReadyMask=%d  m_ValidMask=%d", static_cast<int>(m_PhaseReadyMask),
                     static_cast<int>(m_ValidMask));
    // m_StartingPhase stays set after the go is sent, because HandlePhaseGoAck compares each
    // confirmation with it. It is cleared once all have confirmed or the go timeout passes.
    m_GoTime = m_Now;
    m_GoAckMask = 1;
    if (m_ValidMask == 1) {
        m_CurrentPhase = m_StartingPhase;
        m_StartingPhase = PHASE_INVALID;
        OnPhaseGo(phase);
        return true;
    }
    const bool sent = SendPhasePacket(netCmdPhaseGo, phase, m_ValidMask);
    OnPhaseGo(phase);
    return sent;
}

void netPeerManager::SetPhase(int phase)
{
    m_CurrentPhase = phase;
    m_StartingPhase = PHASE_INVALID;
}

void netPeerManager::HandlePhaseStart(netPacket& packet, int sender)
{
    const int phase = *packet.At(kPhaseByte);
    if (m_MyIndex == 0) {
        coreWarningf("Host received PEER_PHASE_STARTING");
        return;
    }
    if (sender != 0) {
        coreWarningf("Received PEER_PHASE_STARTING from peerIndex %d", sender);
        return;
    }
    // A repeated announcement must not run OnPhaseStarting twice. A different phase simply
    // replaces the pending one.
    if (phase == m_StartingPhase) {
        coreWarningf("Already starting phase %s - dropping packet", GetPhaseName(phase));
        return;
    }
    m_StartingPhase = phase;
    m_PhaseReadyMask = 1;
    OnPhaseStarting(phase);
}

void netPeerManager::HandlePhaseReady(netPacket& packet, int sender)
{
    if (m_MyIndex != 0) {
        coreWarningf("Non-host received PEER_PHASE_READY");
        return;
    }
    const int phase = *packet.At(kPhaseByte);
    const std::uint32_t bit = 1u << sender;
    // Late reports for another phase and repeats are ignored, so the go is triggered once. With
    // members 0-2 the valid mask is 7: the ready mask starts at 1, peer 2 makes it 5, peer 1 makes
    // it 7 and the go follows.
    if (phase != m_StartingPhase || (m_PhaseReadyMask & bit))
        return;
    m_PhaseReadyMask |= bit;
    if (m_PhaseReadyMask == m_ValidMask)
        HostPhaseGo(m_StartingPhase);
}

void netPeerManager::HandlePhaseGo(netPacket& packet, int sender)
{
    if (m_MyIndex == 0) {
        coreWarningf("Host received PEER_PHASE_GO");
        return;
    }
    if (sender != 0) {
        coreWarningf("Received PEER_PHASE_GO from peerIndex %d", sender);
        return;
    }
    const int phase = *packet.At(kPhaseByte);
    // Echoes the phase from the packet, since the host discards a confirmation that doesn't match
    // its starting phase.
    SendPhasePacket(netCmdPhaseGoAck, phase, 1);
    m_CurrentPhase = phase;
    m_StartingPhase = PHASE_INVALID;
    OnPhaseGo(phase);
}

void netPeerManager::HandlePhaseGoAck(netPacket& packet, int sender)
{
    if (m_MyIndex != 0) {
        coreWarningf("Non-host received PEER_PHASE_GO_ACK");
        return;
    }
    const int phase = *packet.At(kPhaseByte);
    const std::uint32_t bit = 1u << sender;
    if (phase != m_StartingPhase || (m_GoAckMask & bit))
        return;
    m_GoAckMask |= bit;
    // OnPhaseGo isn't called here because HostPhaseGo ran it when the go was sent; only the
    // bookkeeping is left.
    if (m_GoAckMask == m_ValidMask) {
        m_CurrentPhase = m_StartingPhase;
        m_PhaseReadyMask = 0;
        m_GoAckMask = 0;
        m_StartingPhase = PHASE_INVALID;
    }
}

void netPeerManager::EnterStartingPhase()
{
    // The state is settled before the hook runs, so OnPhaseGo may start another phase without the
    // new one being overwritten afterwards.
    m_CurrentPhase = m_StartingPhase;
    m_PhaseReadyMask = 0;
    m_GoAckMask = 0;
    m_StartingPhase = PHASE_INVALID;
    OnPhaseGo(m_CurrentPhase);
}

void netPeerManager::CheckPhaseTimeouts()
{
    if (m_PhaseReadyMask == m_ValidMask) {
        if (m_GoAckMask == m_ValidMask) {
            EnterStartingPhase();
            return;
        }
        // The signed difference survives the wrap of the millisecond tick. With a deadline of
        // 0x100 just past the wrap and m_Now at 0xFFFFFFF0, it is -0x110, so the wait goes on.
        // Timeouts must stay below 2^31 ms.
        if (static_cast<std::int32_t>(m_Now - (m_GoTime + m_GoTimeout)) < 0)
            return;
        for (int i = 1; i < kMaxPeers; ++i)
            if (IsMember(i) && !(m_GoAckMask >> i & 1))
                coreWarningf("Haven't gotten PEER_GO_ACK from peer %d.  Moving to next phase anyway...", i);
        EnterStartingPhase();
        return;
    }
    if (static_cast<std::int32_t>(m_Now - (m_PhaseStartTime + m_ReadyTimeout)) < 0)
        return;
    // Starts at 1 so that the host never ejects itself.
    for (int i = 1; i < kMaxPeers; ++i) {
        if (IsMember(i) && !(m_PhaseReadyMask >> i & 1)) {
            coreWarningf("Peer %d is not responding to PEER_PHASE_STARTING.  Booting...", i);
            Eject(i, netReasonConnectionLost);
        }
    }
    HostPhaseGo(m_StartingPhase);
}

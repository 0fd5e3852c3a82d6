/*
 * Runs the traffic between the members of a session, one netPeer per slot, with m_ValidMask
 * telling which slots are in use. Send and SendRel pass the target mask through SendTargets, give
 * each target its own numbering and acknowledgement, and leave digest, sealing and datagram to
 * SendToPeer. Reliable packets also wait in each target's queue, sharing one pool buffer, until
 * ProcessAck takes them out; UpdateOutgoing resends them meanwhile. Update drives this once a
 * frame and sets m_Now, on which sends between two calls rely too.
 */
#include "racing/zel/src/net/PeerManager.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/net/PacketCrypt.h"

#include "platform/win32/system/Clock.h"

#include <cmath>
#include <cstring>

bool IsNetworkLinkUp() { return WinsockNetworkLinkUp(); }

netPeerManager::netPeerManager(std::uint16_t port, int bufferCount) : m_Port(port)
{
    // The pool comes first, because Reset clears the peers' queues against it.
    m_SendBuffers.Init(bufferCount);
    netPeerManager::Reset();
}

netPeerManager::~netPeerManager()
{
    // Queued packets hold references into the pool, so they are given back before Shutdown.
    for (netPeer& peer : m_Peers)
        peer.Reset(m_SendBuffers);
    m_IO.Stop();
    m_SendBuffers.Shutdown();
}

void netPeerManager::Reset()
{
    m_ValidMask = 0;
    m_SessionSealed = false;
    m_MyIndex = -1;
    m_MaxPeers = kMaxPeers;
    m_ReliableSendsThisFrame = 0;
    m_Traffic = netTraffic();
    for (int i = 0; i < 4; ++i)
        m_OutRate[i] = m_InRate[i] = 0.0f;
    m_Now = m_LastFrameTime = m_LastLinkCheck = GetTickCount();
    m_LinkUp = IsNetworkLinkUp();
    for (netPeer& peer : m_Peers)
        peer.Reset(m_SendBuffers);
    m_CurrentPhase = m_StartingPhase = PHASE_INVALID;
    m_PhaseReadyMask = m_PhaseStartTime = m_GoAckMask = m_GoTime = m_ReadyTimeout = m_GoTimeout = 0;
    std::memset(m_Password, 0, sizeof m_Password);
}

void netPeerManager::RemovePeer(int index)
{
    if (index < 0 || index >= kMaxPeers)
        return;
    const std::uint32_t bit = 1u << index;
    m_ValidMask &= ~bit;
    m_PhaseReadyMask &= ~bit;
    // The other slots' masks lose the bit too, or whoever takes this slot next would seem already
    // linked, or failed, to them.
    for (netPeer& peer : m_Peers) {
        peer.m_LinkMask &= ~bit;
        peer.m_FailedLinkMask &= ~bit;
    }
    m_Peers[index].Reset(m_SendBuffers);
}

int netPeerManager::GetNumPeers() const
{
    int count = 0;
    for (int i = 0; i < kMaxPeers; ++i)
        count += m_ValidMask >> i & 1;
    return count;
}

const std::uint16_t* netPeerManager::GetPeerName(int index) const { return m_Peers[index & 7].m_Name; }

const sockaddr_in& netPeerManager::GetPeerAddress(int index) const { return m_Peers[index & 7].m_Address; }

void netPeerManager::SetPeerName(int index, const std::uint16_t* name)
{
    if (index >= 0 && index < kMaxPeers)
        netCopyName(m_Peers[index].m_Name, name);
}

void netPeerManager::CopyNameAside(int index, std::uint16_t* out) const
{
    netCopyName(out, m_Peers[index & 7].m_Name);
}

void netPeerManager::SetPassword(const char* text)
{
    // Leaves an empty password for null text, and a terminator after a text that is cut to fit.
    // The text must not point into m_Password, which is cleared before the copy.
    std::memset(m_Password, 0, sizeof m_Password);
    if (text)
        std::strncpy(m_Password, text, sizeof m_Password - 1);
}

const char* netPeerManager::GetCommandName(int command) const
{
    switch (command) {
    case netCmdAck: return "ACK";
    case netCmdQueryHosts: return "QUERY_HOSTS";
    case netCmdHostInfo: return "HOST_INFO";
    case netCmdRequestJoin: return "REQUEST_JOIN";
    case netCmdNewJoin: return "NEW_JOIN";
    case netCmdWelcome: return "WELCOME";
    case netCmdQuit: return "QUIT";
    case netCmdPhaseStart: return "PHASE_START";
    case netCmdPhaseReady: return "PHASE_READY";
    case netCmdPhaseGo: return "PHASE_GO";
    case netCmdPhaseGoAck: return "PHASE_GO_ACK";
    default: return "";
    }
}

int netPeerManager::PeerCommandLength(int command)
{
    switch (command) {
    case netCmdAck: return netAckBytes;
    case netCmdQueryHosts: return netQueryHostsBytes;
    case netCmdHostInfo: return netHostInfoBytes;
    case netCmdRequestJoin: return netRequestJoinBytes;
    case netCmdNewJoin: return netNewJoinBytes;
    case netCmdWelcome: return netWelcomeBytes;
    case netCmdQuit: return netQuitBytes;
    case netCmdPhaseStart:
    case netCmdPhaseReady:
    case netCmdPhaseGo:
    case netCmdPhaseGoAck: return netPhaseBytes;
    // Zero stands for a command outside the peer layer, such as those from 32 up, whose length
    // this table does not know.
    default: return 0;
    }
}

void netPeerManager::BuildPacket(netPacket& packet, int command, int length)
{
    // Clears only the given length, which must be 28 to 512; the bytes after it stay undefined,
    // but digest and send stop at m_Length.
    std::memset(&packet, 0, static_cast<std::size_t>(length));
    packet.header.m_Command = static_cast<std::uint8_t>(command);
    packet.header.m_Length = static_cast<std::uint16_t>(length);
}

int netPeerManager::FindPeer(const sockaddr_in& from) const
{
    for (int i = 0; i < kMaxPeers; ++i)
        if (IsMember(i) && netSameAddress(m_Peers[i].m_Address, from))
            return i;
    return -1;
}

std::uint32_t netPeerManager::AckFor(netPeer& peer)
{
    // With m_NextReliable 6 and m_AckedThrough 3, packets 4 and 5 are unacknowledged: 5 is
    // recorded and returned, which spares UpdateOutgoing a separate ACK. Before the first reliable
    // packet the answer is 0, which ProcessAck ignores.
    if (peer.m_NextReliable - peer.m_AckedThrough > 1)
        peer.m_AckedThrough = peer.m_NextReliable - 1;
    return peer.m_AckedThrough;
}

bool netPeerManager::AnyQueueFull(std::uint32_t mask, int* first) const
{
    for (int i = 0; i < kMaxPeers; ++i) {
        if ((mask >> i & 1) && m_Peers[i].m_Queue.Full()) {
            *first = i;
            return true;
        }
    }
    return false;
}

bool netPeerManager::SendTargets(const netPacket& packet, const char* call, const char* kind, std::uint32_t& mask) const
{
    // Without a slot of its own this machine may address slot 0 alone, which is mask 1.
    if (m_MyIndex == -1 && mask != 1) {
        coreErrorf("Cannot call netPeerManager::%s, not connected!", call);
        return false;
    }
    // A sealed packet grows to the next 8k + 1 bytes: past 505 it would need 513, which no
    // socket sends, and a reliable one would be resent and fail for good.
    const int length = packet.header.m_Length;
    if (IsEncryptedCommand(packet.header.m_Command) && netEncryptedLength(length) > netMaxPacket) {
        coreErrorf("netPeerManager::%s - packet of type %s is %d bytes, too long to seal", call,
                   GetCommandName(packet.header.m_Command), length);
        return false;
    }
    if (m_MyIndex >= 0)
        mask &= ~(1u << m_MyIndex);
    mask &= m_ValidMask;
    int full = 0;
    // One full queue refuses the packet for all targets, before any number is used up: a reliable
    // number spent without a queued packet would leave a gap in that peer's sequence.
    if (AnyQueueFull(mask, &full)) {
        coreErrorf("Dropped %s packet of type %s to peer %d", kind, GetCommandName(packet.header.m_Command), full);
        return false;
    }
    return true;
}

bool netPeerManager::Send(netPacket& packet, std::uint32_t mask)
{
    if (!SendTargets(packet, "Send", "unreliable", mask))
        return false;
    for (int i = 0; i < kMaxPeers; ++i) {
        if (!(mask >> i & 1))
            continue;
        netPeer& peer = m_Peers[i];
        packet.header.m_Sequence = ++peer.m_LastUnreliableSent & ~netReliableBit;
        packet.header.m_Ack = AckFor(peer);
        const int result = SendToPeer(peer, packet);
        if (result <= 0)
            coreWarningf("netPeerManager::Send() - dropped packet of type %s to peer %d - result=%d",
                         GetCommandName(packet.header.m_Command), i, result);
    }
    return true;
}

bool netPeerManager::SendRel(netPacket& packet, std::uint32_t mask)
{
    if (!SendTargets(packet, "SendRel", "reliable", mask))
        return false;
    const netSendBufferId buffer = m_SendBuffers.CopyPacket(packet);
    if (buffer == netSendBuffer::kNone)
        return false;
    for (int i = 0; i < kMaxPeers; ++i) {
        if (!(mask >> i & 1))
            continue;
        netPeer&            peer = m_Peers[i];
        const std::uint32_t number = ++peer.m_LastReliableSent | netReliableBit;
        // Each call in a frame is due one ms after the call before, which keeps resends in order:
        // at m_Now 5000 the third call gets 5002.
        std::uint32_t       due = m_Now + m_ReliableSendsThisFrame;
        // Goes out at once only while the frame has sends left and nothing queued for this peer is
        // due, since an older packet goes first. Otherwise the due time gets no resend delay, and
        // UpdateOutgoing makes the first send.
        const bool          goNow = m_ReliableSendsThisFrame < kReliablePerFrame &&
                           (peer.m_Queue.Empty() ||
                            static_cast<std::int32_t>(peer.m_Queue.Top().dueTime - (m_Now + kReliablePerFrame)) > 0);
        if (goNow) {
            packet.header.m_Sequence = number;
            packet.header.m_Ack = AckFor(peer);
            const int result = SendToPeer(peer, packet);
            if (result > 0)
                due += kResendMs;
            else
                coreWarningf("netPeerManager::SendRel() - dropped packet of type %s to peer %d - result=%d",
                             GetCommandName(packet.header.m_Command), i, result);
        }
        // SendTargets found room in each target's queue, so this Push cannot be refused and the
        // reference added next has its owner.
        peer.m_Queue.Push({due, buffer, number});
        m_SendBuffers.AddRef(buffer);
    }
    // Gives up this call's own reference, held so that the buffer outlasts the loop; with no
    // targets nothing else holds it.
    m_SendBuffers.Release(buffer);
    ++m_ReliableSendsThisFrame;
    return true;
}

void netPeerManager::CountSent(netPeer* peer, int length)
{
    const auto bytes = static_cast<std::uint32_t>(length);
    m_Traffic.bytesSent += bytes;
    ++m_Traffic.packetsSent;
    if (peer) {
        peer->m_Traffic.bytesSent += bytes;
        ++peer->m_Traffic.packetsSent;
    }
}

void netPeerManager::CountReceived(int sender, int length)
{
    const auto bytes = static_cast<std::uint32_t>(length);
    m_Traffic.bytesReceived += bytes;
    ++m_Traffic.packetsReceived;
    if (sender >= 0) {
        m_Peers[sender].m_Traffic.bytesReceived += bytes;
        ++m_Peers[sender].m_Traffic.packetsReceived;
    }
}

int netPeerManager::SendToPeer(netPeer& peer, netPacket& packet)
{
    const int command = packet.header.m_Command;
    // Sealing writes to a separate buffer because the packet must stay plain: the same bytes go on
    // to the next target, or are resent, with other header values and perhaps under another key.
    std::uint8_t sealed[netMaxSealed];
    const std::uint8_t* wire = packet.Bytes();
    int                 length = packet.header.m_Length;
    if (IsEncryptedCommand(command)) {
        if (peer.m_SharedKey == 0) {
            coreWarningf("We haven't finished key exchange with this peer yet, but we're trying to send an encrypted "
                         "packet of type %s",
                         GetCommandName(command));
            coreWarningf("Not sending packet");
            // Zero counts as a failed send, so a reliable packet stays queued and due, and later
            // frames try it again.
            return 0;
        }
        // The type goes in before the digest, which covers it; set afterwards, it would make the
        // digest wrong.
        packet.header.m_PacketType = netEncryptedPacket;
        netDigestPacket(packet);
        length = netEncryptPacket(packet, peer.m_SharedKey, sealed);
        wire = sealed;
    } else {
        packet.header.m_PacketType = netPlainPacket;
        netDigestPacket(packet);
    }
    // Over the cap the packet is dropped but reported as sent: callers do not warn, and a reliable
    // one comes round again after kResendMs.
    if (m_OutRate[0] > kOutgoingCapKbit) {
        ++m_Traffic.packetsDropped;
        ++peer.m_Traffic.packetsDropped;
        return length;
    }
    const int sent = m_IO.Send(peer.m_Address, wire, length);
    if (sent > 0)
        CountSent(&peer, sent);
    return sent;
}

int netPeerManager::SendToAddress(const sockaddr_in& address, netPacket& packet)
{
    packet.header.m_PacketType = netPlainPacket;
    netDigestPacket(packet);
    const int length = packet.header.m_Length;
    if (m_OutRate[0] > kOutgoingCapKbit) {
        ++m_Traffic.packetsDropped;
        return length;
    }
    const int sent = m_IO.Send(address, packet.Bytes(), length);
    if (sent > 0)
        CountSent(nullptr, sent);
    return sent;
}

void netPeerManager::Broadcast(netPacket& packet)
{
    const int command = packet.header.m_Command;
    if (command < netCmdQueryHosts || command > netCmdWelcome) {
        coreFatalf("Tried to broadcast unencrypted packet of type %d", command);
        return;
    }
    packet.header.m_PacketType = netPlainPacket;
    netDigestPacket(packet);
    const int sent = m_IO.Send(m_IO.GetBroadcastAddress(), packet.Bytes(), packet.header.m_Length);
    if (sent > 0)
        CountSent(nullptr, sent);
}

bool netPeerManager::SendAck(int index, std::uint32_t number)
{
    netPacket packet;
    BuildPacket(packet, netCmdAck, netAckBytes);
    packet.header.m_Ack = number;
    // The acknowledged number fills both fields; an ACK takes no number of its own, is not queued
    // and is not resent.
    packet.header.m_Sequence = number | netReliableBit;
    const int result = SendToPeer(m_Peers[index], packet);
    if (result <= 0) {
        coreWarningf("netPeerManager::SendAck() - dropped packet to peer %d - result=%d", index, result);
        return false;
    }
    return true;
}

void netPeerManager::Update()
{
    m_ReliableSendsThisFrame = 0;
    // The old reading is kept as the frame's start before the clock is read anew, and the steps
    // below measure against the new one. UpdateBandwidth comes last, so that it counts what
    // UpdateOutgoing has just sent.
    m_LastFrameTime = m_Now;
    m_Now = GetTickCount();
    PollLink();
    ReceivePackets();
    if (m_MyIndex == 0)
        EjectUnansweredJoiners();
    if (m_StartingPhase != PHASE_INVALID && m_MyIndex == 0)
        CheckPhaseTimeouts();
    UpdateNat();
    UpdateOutgoing();
    UpdateBandwidth();
}

void netPeerManager::PollLink()
{
    if (m_Now - m_LastLinkCheck > kLinkPollMs) {
        m_LastLinkCheck = m_Now;
        m_LinkUp = IsNetworkLinkUp();
    }
}

void netPeerManager::UpdateOutgoing()
{
    for (int i = 0; i < kMaxPeers; ++i) {
        netPeer& peer = m_Peers[i];
        // At most one queued packet per peer leaves in a call. The window of kReliablePerFrame ms
        // takes in packets whose due time was set a little later for their place in the frame.
        if (!peer.m_Queue.Empty() &&
            static_cast<std::int32_t>(peer.m_Queue.Top().dueTime - (m_Now + kReliablePerFrame)) <= 0) {
            const netReliableQueue::Entry entry = peer.m_Queue.Top();
            netPacket*                    packet = m_SendBuffers.Packet(entry.buffer);
            if (!packet)
                continue;
            packet->header.m_Sequence = entry.sequence;
            packet->header.m_Ack = AckFor(peer);
            const int result = SendToPeer(peer, *packet);
            if (result > 0) {
                // Pop takes the entry Top showed and makes the room Push needs; the buffer
                // reference moves along. The next resend counts from the old due time, not from
                // now. A failed send skips this, so the entry stays due for the next Update.
                netReliableQueue::Entry again = peer.m_Queue.Pop();
                again.dueTime += kResendMs;
                peer.m_Queue.Push(again);
            } else {
                coreWarningf("netPeerManager::UpdateOutgoing() - dropped packet of type %s to peer %d - result=%d",
                             GetCommandName(packet->header.m_Command), i, result);
            }
        } else if (peer.m_NextReliable > 1 && peer.m_NextReliable - peer.m_AckedThrough > 1) {
            // No packet is due to carry the acknowledgement, so a separate one goes: with
            // m_NextReliable 4 and m_AckedThrough 1, one ACK of 3 covers 2 and 3.
            peer.m_AckedThrough = peer.m_NextReliable - 1;
            SendAck(i, peer.m_AckedThrough);
        }
    }
}

void netPeerManager::ProcessAck(std::uint32_t ack, int index)
{
    netPeer& peer = m_Peers[index];
    // Acknowledgements are cumulative, so an equal or lower one, as from a datagram overtaken on
    // the way, says nothing new.
    if (ack == 0 || ack <= peer.m_PeerAcked)
        return;
    // Accepting such a number would put m_PeerAcked ahead of what was sent, and the true
    // acknowledgements that follow would be ignored as old.
    if (ack > peer.m_LastReliableSent) {
        coreWarningf("netPeerManager::ProcessAck() - received ACK of %d though we've only sent up to %d",
                     static_cast<int>(ack), static_cast<int>(peer.m_LastReliableSent));
        return;
    }
    // From m_PeerAcked 4, an ACK of 7 releases 5, 6 and 7. Queue entries carry the reliable bit
    // and these numbers do not, so the search adds it.
    for (std::uint32_t number = peer.m_PeerAcked + 1; number <= ack; ++number) {
        const netSendBufferId buffer = peer.m_Queue.Remove(number | netReliableBit);
        if (buffer == netSendBuffer::kNone) {
            coreWarningf("netPeerManager::ProcessAck - Received duplicate ACK from peer %d for packet %d?", index,
                         static_cast<int>(number));
            if (peer.m_Queue.Empty())
                break;
            continue;
        }
        m_SendBuffers.Release(buffer);
    }
    peer.m_PeerAcked = ack;
}

void netPeerManager::ApplyRates(float* rates, float sample, const float weights[4])
{
    for (int i = 0; i < 4; ++i)
        rates[i] = (1.0f - weights[i]) * sample + weights[i] * rates[i];
}

void netPeerManager::UpdateBandwidth()
{
    // Two calls within one tick of the clock would divide by zero; their bytes are not lost, since
    // the samples stay put until a later call.
    if (m_LastFrameTime == 0 || static_cast<std::int32_t>(m_Now - m_LastFrameTime) <= 0)
        return;
    const float seconds = static_cast<float>(m_Now - m_LastFrameTime) / 1000.0f;
    static constexpr float kTimeConstants[4] = {1.0f, 5.0f, 10.0f, 60.0f};
    float weights[4];
    // The weight is what remains of the old rate, a tenth after one time constant. A frame of 100
    // ms gives 0.1^0.1 = 0.79 for the 1 s average, so the new sample counts 0.21.
    for (int i = 0; i < 4; ++i)
        weights[i] = std::pow(0.1f, seconds / kTimeConstants[i]);
    // Bytes per second times 0.008 is kbit/s: 12500 bytes in one second are 100.
    ApplyRates(m_OutRate, static_cast<float>(m_Traffic.bytesSent - m_Traffic.bytesSentAtSample) / seconds * 0.008f,
               weights);
    ApplyRates(m_InRate,
               static_cast<float>(m_Traffic.bytesReceived - m_Traffic.bytesReceivedAtSample) / seconds * 0.008f,
               weights);
    for (int i = 0; i < kMaxPeers; ++i)
        UpdatePeerStats(i, seconds, weights);
    m_Traffic.bytesSentAtSample = m_Traffic.bytesSent;
    m_Traffic.packetsSentAtSample = m_Traffic.packetsSent;
    m_Traffic.bytesReceivedAtSample = m_Traffic.bytesReceived;
    m_Traffic.packetsReceivedAtSample = m_Traffic.packetsReceived;
}

void netPeerManager::UpdatePeerStats(int index, float seconds, const float weights[4])
{
    netTraffic& t = m_Peers[index].m_Traffic;
    ApplyRates(m_Peers[index].m_OutRate, static_cast<float>(t.bytesSent - t.bytesSentAtSample) / seconds * 0.008f,
               weights);
    ApplyRates(m_Peers[index].m_InRate, static_cast<float>(t.bytesReceived - t.bytesReceivedAtSample) / seconds * 0.008f,
               weights);
    // Moved only after both rates have used the differences; any earlier, the samples would be
    // zero.
    t.bytesSentAtSample = t.bytesSent;
    t.packetsSentAtSample = t.packetsSent;
    t.bytesReceivedAtSample = t.bytesReceived;
    t.packetsReceivedAtSample = t.packetsReceived;
}

bool netPeerManager::HandleForeignPacket(int, const sockaddr_in&, const std::uint8_t*, int) { return false; }

void netPeerManager::HandleNetworkAvailable() { coreDisplayf("Inside netPeerManager::HandleNetworkAvailable()"); }

void netPeerManager::HandleNetworkShutdown() { coreWarningf("Inside netPeerManager::HandleNetworkShutdown()"); }

// The receive step of the peer manager: every waiting datagram is counted, offered to the
// owner's foreign-packet hook, opened (plain or deciphered), checked (length, digest, the
// command's least size, plain refusal of sealed commands), and dispatched by command once its
// sender is known and its sequence number passes (each unreliable number once).

#include "racing/zel/src/net/PeerManager.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/net/PacketCrypt.h"

void netPeerManager::ReceivePackets()
{
    if (!m_LinkUp)
        return;
    // A bound per frame, so that a flood cannot hold the game in this loop; the rest waits in
    // the socket for the next frame. Only a receive that names no sender (nothing waiting, or a
    // failing socket) ends the frame early: a datagram that the socket refused (longer than 512
    // bytes) or an empty one is dropped and the next is read.
    for (int i = 0; i < kMaxReceivesPerFrame; ++i) {
        netPacket   packet;
        sockaddr_in from{};
        const int   length = m_IO.Recv(&from, &packet, netMaxPacket);
        if (length <= 0 && from.sin_family == 0)
            return;
        if (length > 0)
            ReceiveDatagram(packet, length, from);
    }
}

bool netPeerManager::OpenEncrypted(netPacket& packet, int length, int sender, const sockaddr_in& from)
{
    if (sender < 0) {
        char text[netIO::kAddressText];
        coreWarningf("Received packet from unrecognized peer at %s who's not trying to join.  Command=%d",
                     netIO::AddressToString(from, text), packet.header.m_Command);
        SendQuitTo(from, netReasonConnectionLost);
        return false;
    }
    const std::uint64_t key = m_Peers[sender].m_SharedKey;
    if (key == 0) {
        coreWarningf("We haven't finished key exchange with peer %d yet - we can't decrypt this message (%d).", sender,
                     packet.header.m_Command);
        return false;
    }
    if ((length - 1) % 8 != 0) {
        coreErrorf("Encrypted packet of length %d - must be a multiple of 8 plus 1", length - 1);
        return false;
    }
    netDecryptPacket(packet, length, key);
    // A length below the header's would leave the digest outside the packet.
    const int claimed = packet.header.m_Length;
    if (claimed < netHeaderBytes || netEncryptedLength(claimed) != length) {
        coreWarningf("Invalid or malicious message with reported length %d (actually %d) dropped (encrypted)", claimed,
                     length);
        coreWarningf("  The message thought it was of type (%d) %s", packet.header.m_Command,
                     GetCommandName(packet.header.m_Command));
        return false;
    }
    return true;
}

void netPeerManager::ReceiveDatagram(netPacket& packet, int length, const sockaddr_in& from)
{
    int sender = FindPeer(from);
    CountReceived(sender, length);
    if (HandleForeignPacket(sender, from, packet.Bytes(), length))
        return;
    if (length < netHeaderBytes) {
        coreWarningf("Packet with size of %d ignored (%d)", length, packet.Bytes()[0]);
        return;
    }
    const int type = packet.header.m_PacketType;
    if (type == netPlainPacket) {
        if (packet.header.m_Length != length) {
            coreWarningf("Invalid or malicious message with reported length %d (actually %d) dropped (unencrypted)",
                         packet.header.m_Length, length);
            coreWarningf("  The message thought it was of type (%d) %s", packet.header.m_Command,
                         GetCommandName(packet.header.m_Command));
            return;
        }
    } else if (type == netEncryptedPacket) {
        if (!OpenEncrypted(packet, length, sender, from))
            return;
    } else {
        coreWarningf("Corrupted message with unrecognized m_PacketType dropped (%d)", type);
        return;
    }
    const int command = packet.header.m_Command;
    if (!netCheckDigest(packet)) {
        coreWarningf("Invalid or malicious message (%d) with bad MD5 digest dropped", command);
        return;
    }
    // A sealed packet that opened shows that the sender holds the key: a joiner has answered.
    if (type == netEncryptedPacket)
        m_Peers[sender].m_AwaitingAnswer = false;
    if (packet.header.m_Length < PeerCommandLength(command)) {
        coreWarningf("Message of type (%d) %s with length %d is shorter than its %d bytes; dropped", command,
                     GetCommandName(command), packet.header.m_Length, PeerCommandLength(command));
        return;
    }
    // The digest has no key: a sealed command that arrives plain could come from anybody. Only
    // a host's refusal of this side's join may, from where the join went and before WELCOME.
    if (type == netPlainPacket && IsEncryptedCommand(command)) {
        const bool refusal = command == netCmdQuit && m_MyIndex == -1 && sender == 0;
        if (!refusal) {
            coreWarningf("Message of type (%d) %s arrived unencrypted; dropped", command, GetCommandName(command));
            return;
        }
    }

    if (command == netCmdQueryHosts) {
        HandleQueryHosts(packet, from);
        return;
    }
    if (command == netCmdHostInfo) {
        HandleHostInfo(packet, from);
        return;
    }
    if (sender >= 0 && sender == m_MyIndex)
        coreDisplayf("Why did I receive a message from myself of type %d (%s)?", command, GetCommandName(command));
    if (command == netCmdRequestJoin) {
        if (m_MyIndex == 0 && sender < 0) {
            sender = HandleJoinRequest(packet, from);
            if (sender < 0)
                return;
            PeerJoined(sender);
        } else if (m_MyIndex == 0) {
            coreDisplayf("Received join request from peer %d.", sender);
        } else {
            coreDisplayf("Received join request even though we are not hosting.");
            SendQuitTo(from, netReasonNotHost);
        }
    } else if (command == netCmdNewJoin) {
        if (!HandleNewJoin(packet, from))
            return;
    } else if (command == netCmdWelcome) {
        if (!HandleWelcome(packet, from))
            return;
    }
    if (sender < 0)
        return;

    ProcessAck(packet.header.m_Ack, sender);
    if (packet.header.m_Sequence & netReliableBit) {
        if (command == netCmdAck) {
            OnAckReceived();
            return;
        }
        if (!CheckReliableSequence(packet, sender))
            return;
    } else if (!CheckUnreliableSequence(packet, sender)) {
        return;
    }

    switch (command) {
    case netCmdQuit: HandleQuit(packet, sender); break;
    case netCmdPhaseStart: HandlePhaseStart(packet, sender); break;
    case netCmdPhaseReady: HandlePhaseReady(packet, sender); break;
    case netCmdPhaseGo: HandlePhaseGo(packet, sender); break;
    case netCmdPhaseGoAck: HandlePhaseGoAck(packet, sender); break;
    default:
        if (command >= netCmdFirstGame)
            ReceivePacket(packet, sender);
        break;
    }
}

bool netPeerManager::CheckReliableSequence(const netPacket& packet, int index)
{
    netPeer&            peer = m_Peers[index];
    const std::uint32_t n = packet.header.m_Sequence & ~netReliableBit;
    if (n == peer.m_NextReliable) {
        ++peer.m_NextReliable;
        return true;
    }
    // Below: the peer missed the acknowledgement, so the next resend step repeats it.
    if (n < peer.m_NextReliable && peer.m_NextReliable >= 2)
        peer.m_AckedThrough = peer.m_NextReliable - 2;
    return false;
}

bool netPeerManager::CheckUnreliableSequence(const netPacket& packet, int index)
{
    netPeer&            peer = m_Peers[index];
    const std::uint32_t n = packet.header.m_Sequence & ~netReliableBit;
    if (n == 0) {
        if (index == 0) {
            coreWarningf("Received unreliable packet with sequence of 0 from Host.  NOT ignoring...");
            return true;
        }
        coreWarningf("Received unreliable packet with sequence of 0 from peer %d.  Ignoring...", index);
        return false;
    }
    // A late packet is still handled, once; a repeat, or one too far behind to tell from a
    // repeat, is dropped.
    if (n < peer.m_NextUnreliable) {
        const std::uint32_t behind = peer.m_NextUnreliable - 1 - n;
        if (behind >= kSeenUnreliableSpan || (peer.m_SeenUnreliable >> behind & 1))
            return false;
        peer.m_SeenUnreliable |= 1u << behind;
        return true;
    }
    if (n > peer.m_NextUnreliable + kUnreliableWindow)
        return false;
    peer.m_SeenUnreliable = peer.m_SeenUnreliable << (n + 1 - peer.m_NextUnreliable) | 1u;
    peer.m_NextUnreliable = n + 1;
    return true;
}

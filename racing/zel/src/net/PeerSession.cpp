// Sessions of the peer manager: hosting, finding hosts, joining with the key exchange, the
// host's introductions, leaving, ejecting and refusing.

#include "racing/zel/src/net/PeerManager.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/net/KeyExchange.h"

#include <cstring>

namespace {

// Payload offsets of REQUEST_JOIN, WELCOME and NEW_JOIN.
constexpr int kJoinVersion = 28, kJoinReserved = 32, kJoinPassword = 36, kJoinName = 68, kJoinPublicAddress = 132,
              kJoinOwnAddress = 136, kJoinOwnPort = 140, kJoinKey = 144;
// Index and size are single bytes. Each name field spans 64 bytes, as 102 - 38 shows, so a longer
// name would run into the field behind it.
constexpr int kWelcomeIndex = 28, kWelcomeSize = 29, kWelcomeAddress = 32, kWelcomePort = 36, kWelcomeName = 38,
              kWelcomeHostName = 102, kWelcomeContent = 168, kWelcomeKey = 176;
constexpr int kNewJoinIndex = 28, kNewJoinAddress = 32, kNewJoinPort = 36, kNewJoinName = 38, kNewJoinFlag = 104,
              kNewJoinKey = 112;
constexpr int kQuitIndex = 28, kQuitReason = 29;

// Addresses and ports in payloads stay in network byte order: copied as bytes.
std::uint32_t LoadAddress(const std::uint8_t* at)
{
    // Copied rather than read through a cast pointer, since a payload offset need not be aligned
    // for the type. The bytes are not swapped, so callers that compare with host-order values
    // apply ntohl themselves.
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

std::uint16_t LoadPort(const std::uint8_t* at)
{
    std::uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

void StoreAddress(std::uint8_t* at, const sockaddr_in& address)
{
    std::memcpy(at, &address.sin_addr.s_addr, 4);
}

void StorePort(std::uint8_t* at, const sockaddr_in& address) { std::memcpy(at, &address.sin_port, 2); }

} // namespace

// Takes slot 0 for this side without sending anything. Newcomers then arrive through
// HandleJoinRequest.
void netPeerManager::Host(const std::uint16_t* name, int sessionSize)
{
    m_ValidMask = 1;
    // Clamped to 1..kMaxPeers, because JoinRefusal shifts by this value and WELCOME carries it in
    // one byte.
    m_MaxPeers = static_cast<std::uint32_t>(sessionSize < 1 ? 1 : sessionSize > kMaxPeers ? kMaxPeers : sessionSize);
    m_MyIndex = 0;
    netPeer& self = m_Peers[0];
    self.m_Address = OwnAddress();
    netCopyName(self.m_Name, name);
    self.m_LinkMask = 1;
    m_CurrentPhase = PHASE_STAGING;
    m_StartingPhase = PHASE_INVALID;
    // One key pair serves the whole session: its public half goes out in each WELCOME, and the
    // private half is combined with each joiner's public key.
    self.m_PublicKey = netKeyExchange::MakeKeyPair(m_PrivateKey);
}

// Enters the host in slot 0 before it has agreed to anything. FindPeer can then attribute its
// answer to sender 0, which is what HandleWelcome and the refusal check in ReceiveDatagram rely
// on. The own index stays -1 until WELCOME assigns one.
void netPeerManager::Join(const sockaddr_in& host, const std::uint16_t* name, const char* password)
{
    m_MyIndex = -1;
    m_MaxPeers = kMaxPeers;
    m_ValidMask = 1;
    m_Peers[0].m_Address = host;
    m_Peers[0].m_LinkMask = 1;
    m_CurrentPhase = PHASE_STAGING;
    m_StartingPhase = PHASE_INVALID;
    SendJoinRequest(name, password);
}

// Mask 1 addresses slot 0, so the host's address must already be stored there.
bool netPeerManager::SendJoinRequest(const std::uint16_t* name, const char* password)
{
    netPacket packet;
    BuildJoinRequest(packet, name, password);
    return SendRel(packet, 1);
}

void netPeerManager::BuildJoinRequest(netPacket& packet, const std::uint16_t* name, const char* password)
{
    BuildPacket(packet, netCmdRequestJoin, netRequestJoinBytes);
    coreStoreU32(packet.At(kJoinVersion), GetProtocolVersion());
    coreStoreU32(packet.At(kJoinReserved), m_Reserved);
    if (password)
        std::strncpy(reinterpret_cast<char*>(packet.At(kJoinPassword)), password, kPasswordChars - 1);
    netWriteName(packet.At(kJoinName), name);
    // m_PublicAddress is kept in host byte order, unlike the sockaddr_in fields, and so needs the
    // swap before its bytes are copied.
    const std::uint32_t publicAddress = htonl(m_PublicAddress);
    std::memcpy(packet.At(kJoinPublicAddress), &publicAddress, 4);
    StoreAddress(packet.At(kJoinOwnAddress), OwnAddress());
    StorePort(packet.At(kJoinOwnPort), OwnAddress());
    // Each request built replaces m_PrivateKey. The key derived in HandleWelcome matches the
    // host's only if the host answered the request built last.
    coreStoreU64(packet.At(kJoinKey), netKeyExchange::MakeKeyPair(m_PrivateKey));
}

void netPeerManager::QueryHosts()
{
    netPacket packet;
    BuildPacket(packet, netCmdQueryHosts, netQueryHostsBytes);
    Broadcast(packet);
}

void netPeerManager::HandleQueryHosts(netPacket&, const sockaddr_in& from)
{
    if (m_MyIndex != 0)
        return;
    netPacket answer;
    BuildPacket(answer, netCmdHostInfo, netHostInfoBytes);
    coreStoreU32(answer.At(28), GetProtocolVersion());
    // The asker usually holds no slot here, so the answer goes straight to its address.
    SendToAddress(from, answer);
}

void netPeerManager::HandleHostInfo(netPacket&, const sockaddr_in& from)
{
    // Join sets bit 0 of the mask, so the first host to answer a query is taken and later answers
    // are ignored while that join is under way.
    if (m_MyIndex >= 0 || (m_ValidMask & 1))
        return;
    static const std::uint16_t kSomebody[] = {'s', 'o', 'm', 'e', 'b', 'o', 'd', 'y', 0};
    Join(from, kSomebody, nullptr);
}

// Answers 0 to admit, a positive reason that HandleJoinRequest sends back as a Quit, or -1 to drop
// the request without a reply. The password comes last, so a request turned down earlier never
// touches the guess records.
int netPeerManager::JoinRefusal(const netPacket& packet, const sockaddr_in& from)
{
    // One bit for each slot of the session: with m_MaxPeers 4 this is 0b1111, and a valid mask of
    // 0b1011 still has slot 2 open.
    const std::uint32_t slots = (1u << m_MaxPeers) - 1;
    if (m_SessionSealed || m_StartingPhase != PHASE_INVALID)
        return netReasonSealed;
    if ((m_ValidMask & slots) == slots)
        return netReasonFull;
    char text[netIO::kAddressText];
    // Each joiner from an address holds a slot until it answers; the next one waits its turn.
    if (CountUnansweredJoiners(from) >= kUnansweredJoinsPerAddress) {
        coreWarningf("Putting off join request from %s until its earlier joiner answers",
                     netIO::AddressToString(from, text));
        return -1;
    }
    if (!netKeyExchange::IsUsablePublicValue(coreLoadU64(packet.At(kJoinKey))))
        return netReasonBadData;
    if (!m_Password[0])
        return 0;
    // The zeroed array and the copy of one byte less guarantee a terminator for strcmp, even when
    // the packet's field is filled to its end.
    char offered[kPasswordChars] = {};
    std::memcpy(offered, packet.At(kJoinPassword), kPasswordChars - 1);
    if (!offered[0])
        return netReasonNoPassword;
    const std::uint32_t address = from.sin_addr.s_addr;
    // Asked before the comparison, so while an address is being put off even the right password
    // gets no answer.
    if (!m_PasswordGuesses.MayGuess(address, m_Now)) {
        coreWarningf("Putting off join request from %s: too many wrong passwords", netIO::AddressToString(from, text));
        return -1;
    }
    if (std::strcmp(m_Password, offered) != 0) {
        m_PasswordGuesses.OnWrongGuess(address, m_Now);
        return netReasonWrongPassword;
    }
    m_PasswordGuesses.OnRightGuess(address);
    return 0;
}

// Compares the IP address without the port, so joiners behind one shared address count together.
int netPeerManager::CountUnansweredJoiners(const sockaddr_in& from) const
{
    int count = 0;
    for (int i = 1; i < kMaxPeers; ++i)
        count += IsMember(i) && m_Peers[i].m_AwaitingAnswer &&
                 m_Peers[i].m_Address.sin_addr.s_addr == from.sin_addr.s_addr;
    return count;
}

void netPeerManager::EjectUnansweredJoiners()
{
    for (int i = 1; i < kMaxPeers; ++i) {
        const netPeer& peer = m_Peers[i];
        // The signed difference survives a wrap of the clock. With a deadline of 16 just past the
        // wrap and m_Now at 0xFFFFFFF0 it is -32, still waiting, where a plain comparison would
        // eject at once.
        if (!IsMember(i) || !peer.m_AwaitingAnswer || static_cast<std::int32_t>(m_Now - peer.m_AnswerDeadline) < 0)
            continue;
        coreWarningf("Peer %d never answered its welcome.  Disconnecting.", i);
        Eject(i, netReasonConnectionLost);
    }
}

// Called by a host for a sender without a slot, so a repeated request from a member does not take
// a second one. The returned index becomes the sender for the acknowledgement and sequence checks
// that follow in ReceiveDatagram.
int netPeerManager::HandleJoinRequest(netPacket& packet, const sockaddr_in& from)
{
    const int reason = JoinRefusal(packet, from);
    if (reason > 0)
        SendQuitTo(from, reason);
    if (reason != 0)
        return -1;

    // Takes the lowest free slot: a mask of 0b1011 gives 2. JoinRefusal has already found a clear
    // bit below m_MaxPeers, so the search ends inside the table.
    int index = 0;
    while (m_ValidMask >> index & 1)
        ++index;
    netPeer& peer = m_Peers[index];
    peer.Reset(m_SendBuffers);
    peer.m_Address = from;

    const sockaddr_in own = netMakeAddress(LoadAddress(packet.At(kJoinOwnAddress)), LoadPort(packet.At(kJoinOwnPort)));
    const std::uint32_t theirPublic = ntohl(LoadAddress(packet.At(kJoinPublicAddress)));
    const std::uint32_t ownAddress = ntohl(OwnAddress().sin_addr.s_addr);
    // Equal addresses mean the request arrived from the very address the joiner gives as its own.
    // If both sides also report the same public address, that one is recorded with port 0 and the
    // joiner's own address becomes the private one; otherwise the source serves as public address.
    // When they differ, the source is public and the reported one private.
    if (netSameAddress(from, own)) {
        if (m_PublicAddress != 0 && m_PublicAddress != ownAddress && theirPublic == m_PublicAddress) {
            peer.m_PrivateAddress = own;
            peer.m_PublicAddress = netMakeAddress(htonl(m_PublicAddress), 0);
        } else {
            peer.m_PublicAddress = from;
        }
    } else {
        peer.m_PrivateAddress = own;
        peer.m_PublicAddress = from;
    }

    netReadName(peer.m_Name, packet.At(kJoinName));
    const std::uint32_t bit = 1u << index;
    peer.m_LinkMask = bit | 1;
    m_Peers[0].m_LinkMask |= bit;
    m_ValidMask |= bit;
    peer.m_PublicKey = coreLoadU64(packet.At(kJoinKey));
    // Holds the slot on probation. ReceiveDatagram clears the flag when a sealed packet from this
    // peer opens and passes its digest; EjectUnansweredJoiners frees the slot if none does by the
    // deadline.
    peer.m_AwaitingAnswer = true;
    peer.m_AnswerDeadline = m_Now + kAnswerDeadlineMs;

    // The introductions leave before the WELCOME. A newcomer that reads one before knowing its
    // index refuses it in HandleNewJoin, which leaves it unacknowledged.
    SendNewJoin(index);

    netPacket welcome;
    BuildPacket(welcome, netCmdWelcome, netWelcomeBytes);
    *welcome.At(kWelcomeIndex) = static_cast<std::uint8_t>(index);
    *welcome.At(kWelcomeSize) = static_cast<std::uint8_t>(m_MaxPeers);
    // Tells the joiner the address it was seen at, which it records as its own in HandleWelcome.
    StoreAddress(welcome.At(kWelcomeAddress), from);
    StorePort(welcome.At(kWelcomePort), from);
    netWriteName(welcome.At(kWelcomeName), peer.m_Name);
    netWriteName(welcome.At(kWelcomeHostName), m_Peers[0].m_Name);
    coreStoreU32(welcome.At(kWelcomeContent), GetContentFlags());
    coreStoreU64(welcome.At(kWelcomeKey), m_Peers[0].m_PublicKey);
    // The joiner derives the same key in HandleWelcome from the opposite halves: the host's public
    // key and its own private one.
    peer.m_SharedKey = netKeyExchange::SharedKey(peer.m_PublicKey, m_PrivateKey);
    SendRel(welcome, bit);
    return index;
}

// NEW_JOIN about member `about`, to be reached at `address`, reliably to member `to`.
static void BuildNewJoin(netPacket& packet, int about, const sockaddr_in& address, const std::uint16_t* name,
                         std::uint32_t flag, std::uint64_t publicKey)
{
    // Only the bytes that belong to this message are cleared; the rest of the packet stays
    // uninitialized and lies beyond m_Length.
    std::memset(&packet, 0, netNewJoinBytes);
    packet.header.m_Command = netCmdNewJoin;
    packet.header.m_Length = netNewJoinBytes;
    *packet.At(kNewJoinIndex) = static_cast<std::uint8_t>(about);
    StoreAddress(packet.At(kNewJoinAddress), address);
    StorePort(packet.At(kNewJoinPort), address);
    netWriteName(packet.At(kNewJoinName), name);
    coreStoreU32(packet.At(kNewJoinFlag), flag);
    coreStoreU64(packet.At(kNewJoinKey), publicKey);
}

void netPeerManager::SendNewJoinAbout(int to, int about, const sockaddr_in& address, std::uint32_t flag)
{
    netPacket packet;
    BuildNewJoin(packet, about, address, m_Peers[about].m_Name, flag, m_Peers[about].m_PublicKey);
    SendRel(packet, 1u << to);
}

// With members 0, 1 and 2 and newcomer 3 this sends four packets: 3 to 1, 1 to 3, 3 to 2 and 2 to
// 3. The host is skipped, as WELCOME already describes it.
void netPeerManager::SendNewJoin(int index)
{
    // Members take introductions only from the host, so the host introduces the newcomer and
    // every other member to each other.
    for (int j = 1; j < kMaxPeers; ++j) {
        if (j == index || !IsMember(j))
            continue;
        SendNewJoinAbout(j, index, m_Peers[index].m_Address, 0);
        SendNewJoinAbout(index, j, m_Peers[j].m_Address, 0);
    }
}

// True lets ReceiveDatagram go on to the acknowledgement and sequence steps. False ends the
// handling there, so the reliable number is not consumed and a later copy can still be accepted.
bool netPeerManager::HandleNewJoin(netPacket& packet, const sockaddr_in& from)
{
    // Only the host introduces members; anybody else's NEW_JOIN is acknowledged and ignored.
    if (!IsMember(0) || !netSameAddress(from, m_Peers[0].m_Address))
        return true;
    const int k = *packet.At(kNewJoinIndex);
    if (k >= kMaxPeers)
        return false;
    // A repeated introduction must not reset a member that is already in use, but still has to
    // reach the sequence check to be acknowledged.
    if (IsMember(k))
        return true;
    if (m_MyIndex == -1) {
        coreWarningf("Ignoring PEER_NEW_JOIN message from %d because I don't know my own peer index yet", k);
        return false;
    }
    if (m_MyIndex == 0 || k == 0 || k == m_MyIndex)
        return false;
    netPeer& peer = m_Peers[k];
    peer.Reset(m_SendBuffers);
    netReadName(peer.m_Name, packet.At(kNewJoinName));
    peer.m_PublicKey = coreLoadU64(packet.At(kNewJoinKey));
    // Members share a key pairwise without talking first: each combines the public key the host
    // passed on with its own private key.
    peer.m_SharedKey = netKeyExchange::SharedKey(peer.m_PublicKey, m_PrivateKey);
    // Here `from` is the host, so the newcomer's address has to come from the payload. The call
    // also sets the valid bit, which is why the name and keys are filled in before it.
    AddPeerAddress(k, from,
                   netMakeAddress(LoadAddress(packet.At(kNewJoinAddress)), LoadPort(packet.At(kNewJoinPort))));
    PeerJoined(k);
    return true;
}

void netPeerManager::AddPeerAddress(int index, const sockaddr_in&, const sockaddr_in& announced)
{
    m_Peers[index].m_Address = announced;
    m_ValidMask |= 1u << index;
}

bool netPeerManager::HandleWelcome(netPacket& packet, const sockaddr_in& from)
{
    if (!IsMember(0) || !netSameAddress(from, m_Peers[0].m_Address))
        return false;
    const int index = *packet.At(kWelcomeIndex);
    // Slot 0 belongs to the host, so it is never a joiner's index.
    if (index < 1 || index >= kMaxPeers)
        return false;
    // A repeated WELCOME changes nothing, yet returns true so that it gets acknowledged.
    if (IsMember(index))
        return true;
    netPeer& self = m_Peers[index];
    self.m_Address = netMakeAddress(LoadAddress(packet.At(kWelcomeAddress)), LoadPort(packet.At(kWelcomePort)));
    if (m_MyIndex == -1)
        m_MyIndex = index;
    const int size = *packet.At(kWelcomeSize);
    m_MaxPeers = static_cast<std::uint32_t>(size < 1 ? 1 : size > kMaxPeers ? kMaxPeers : size);
    netReadName(self.m_Name, packet.At(kWelcomeName));
    netReadName(m_Peers[0].m_Name, packet.At(kWelcomeHostName));
    m_ValidMask |= 1u << index;
    self.m_LinkMask |= 1u << index;
    m_Peers[0].m_PublicKey = coreLoadU64(packet.At(kWelcomeKey));
    // Until this is set, OpenEncrypted finds a key of 0 for the host and drops its sealed packets.
    m_Peers[0].m_SharedKey = netKeyExchange::SharedKey(m_Peers[0].m_PublicKey, m_PrivateKey);
    PeerJoined(index);
    return true;
}

void netPeerManager::PeerJoined(int index)
{
    if (index == m_MyIndex)
        coreDisplayf("I joined successfully as peer %d", index);
    else
        coreDisplayf("Peer %d joined successfully", index);
}

void netPeerManager::PeerLeft(int index, int reason, const std::uint16_t*, bool wasHost)
{
    coreDisplayf("Peer %d left (reason %d%s)", index, reason, wasHost ? ", was host" : "");
}

// A host tells all slots, while a member tells just the host, whose HandleQuit relays the news.
// The packet and the name are taken before Reset, and the own departure is reported as peer 0
// whatever index this side had.
void netPeerManager::Quit(int reason)
{
    if (m_MyIndex == -1) {
        coreWarningf("netPeerManager::Quit - quitting even though we're not currently connected");
        Reset();
        return;
    }
    netPacket packet;
    BuildPacket(packet, netCmdQuit, netQuitBytes);
    *packet.At(kQuitIndex) = static_cast<std::uint8_t>(m_MyIndex);
    *packet.At(kQuitReason) = static_cast<std::uint8_t>(reason);
    const bool wasHost = m_MyIndex == 0;
    if (!Send(packet, wasHost ? 0xFFu : 1u))
        coreErrorf("Failed to send Quit message");
    std::uint16_t name[netNameUnits];
    CopyNameAside(m_MyIndex, name);
    Reset();
    PeerLeft(0, reason, name, wasHost);
}

void netPeerManager::Eject(int index, int reason)
{
    if (m_MyIndex != 0) {
        coreErrorf("You're not host, you cannot eject a peer");
        return;
    }
    if (index == 0) {
        Quit(reason);
        return;
    }
    if (!IsMember(index)) {
        coreErrorf("Attempt to eject nonexistent player");
        return;
    }
    // What still waits for this peer is given up first, returning its references to the buffer
    // pool.
    m_Peers[index].m_Queue.Clear(m_SendBuffers);
    netPacket packet;
    BuildPacket(packet, netCmdQuit, netQuitBytes);
    *packet.At(kQuitIndex) = static_cast<std::uint8_t>(index);
    *packet.At(kQuitReason) = static_cast<std::uint8_t>(reason);
    // The ejected peer must still be a member here, since it learns of its removal from this same
    // packet. If the common send fails, each member is tried alone so that the error names who was
    // missed.
    if (!Send(packet, 0xFFu)) {
        for (int j = 1; j < kMaxPeers; ++j) {
            if (!IsMember(j) || Send(packet, 1u << j))
                continue;
            if (j == index)
                coreErrorf("Unable to tell peer %d he's ejected", j);
            else
                coreErrorf("Unable to tell peer %d that peer %d is ejected", j, index);
        }
    }
    std::uint16_t name[netNameUnits];
    CopyNameAside(index, name);
    RemovePeer(index);
    PeerLeft(index, reason, name, false);
}

// Works by address because the receiver may hold no slot: a refused joiner, a stranger, or someone
// who asked a side that is not hosting.
void netPeerManager::SendQuitTo(const sockaddr_in& address, int reason)
{
    netPacket packet;
    BuildPacket(packet, netCmdQuit, netQuitBytes);
    *packet.At(kQuitReason) = static_cast<std::uint8_t>(reason);
    SendToAddress(address, packet);
}

void netPeerManager::HandleQuit(netPacket& packet, int sender)
{
    const int quitter = *packet.At(kQuitIndex);
    const int reason = *packet.At(kQuitReason);
    // A host accepts only a peer's own departure, so peer 3 cannot report peer 2. A member
    // believes only the host, and a side still joining has no index to check against.
    const bool valid = quitter < kMaxPeers &&
                       (m_MyIndex == 0 ? quitter == sender : m_MyIndex > 0 ? sender == 0 : true);
    if (!valid) {
        coreWarningf("Received bogus Quit");
        return;
    }
    std::uint16_t name[netNameUnits];
    if (quitter == 0) {
        CopyNameAside(0, name);
        const bool wasHost = m_MyIndex == 0;
        Reset();
        PeerLeft(0, reason, name, wasHost);
        return;
    }
    // The host has ejected this side, which ends the session here as the host's own leaving does.
    if (quitter == m_MyIndex) {
        CopyNameAside(m_MyIndex, name);
        Reset();
        PeerLeft(0, reason, name, false);
        return;
    }
    CopyNameAside(quitter, name);
    RemovePeer(quitter);
    // The quitter told only the host, so the host passes it on reliably. The mask is read after
    // RemovePeer.
    if (m_MyIndex == 0) {
        netPacket relay;
        BuildPacket(relay, netCmdQuit, netQuitBytes);
        *relay.At(kQuitIndex) = static_cast<std::uint8_t>(quitter);
        *relay.At(kQuitReason) = static_cast<std::uint8_t>(reason);
        SendRel(relay, m_ValidMask);
    }
    PeerLeft(quitter, reason, name, false);
}

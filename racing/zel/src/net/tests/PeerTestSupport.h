#pragma once
// For the peer manager's tests: a peer manager on a socket of its own that records what it
// hears, a stranger that sends it what a hostile program would, and a pump that runs frames of several managers on the virtual clock until what a test
// waits for has happened (or a bound on frames has passed).

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/net/PacketCrypt.h"
#include "racing/zel/src/net/PeerManager.h"
#include "racing/zel/src/net/tests/TestPorts.h"

#include "platform/win32/system/Clock.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct PeerEvent {
    int         index, reason;
    std::string name;
    bool        wasHost;
};

inline std::vector<std::uint16_t> Wide(const char* text)
{
    std::vector<std::uint16_t> units;
    for (; *text; ++text)
        units.push_back(static_cast<std::uint8_t>(*text));
    units.push_back(0);
    return units;
}

inline std::string Narrow(const std::uint16_t* units)
{
    std::string text;
    for (; units && *units; ++units)
        text += static_cast<char>(*units);
    return text;
}

class TestPeer : public netPeerManager {
public:
    struct Received {
        int                       command, sender;
        std::vector<std::uint8_t> bytes;
    };

    // Binds from `port` on; broadcasts go to `broadcastPort` (0: the same port).
    explicit TestPeer(int port, int broadcastPort = 0, int buffers = 100)
        : netPeerManager(static_cast<std::uint16_t>(port), buffers)
    {
        GetIO().Init(static_cast<std::uint16_t>(port), static_cast<std::uint16_t>(broadcastPort ? broadcastPort : port));
        started = GetIO().Start();
    }

    void ReceivePacket(netPacket& packet, int sender) override
    {
        received.push_back({packet.header.m_Command, sender,
                            std::vector<std::uint8_t>(packet.Bytes(), packet.Bytes() + packet.header.m_Length)});
    }
    void PeerJoined(int index) override
    {
        netPeerManager::PeerJoined(index);
        joined.push_back(index);
    }
    void PeerLeft(int index, int reason, const std::uint16_t* name, bool wasHost) override
    {
        netPeerManager::PeerLeft(index, reason, name, wasHost);
        left.push_back({index, reason, Narrow(name), wasHost});
    }
    void OnPhaseStarting(int phase) override { starting.push_back(phase); }
    void OnPhaseGo(int phase) override { going.push_back(phase); }

    // A reliable (or not) game packet of `length` bytes whose first payload word is `value`.
    bool SendGame(int command, std::uint32_t value, std::uint32_t mask, bool reliable = true, int length = 36)
    {
        netPacket packet{};
        packet.header.m_Command = static_cast<std::uint8_t>(command);
        packet.header.m_Length = static_cast<std::uint16_t>(length);
        coreStoreU32(packet.At(28), value);
        return reliable ? SendRel(packet, mask) : Send(packet, mask);
    }
    std::vector<std::uint32_t> GameValues(int command) const
    {
        std::vector<std::uint32_t> values;
        for (const Received& r : received)
            if (r.command == command)
                values.push_back(coreLoadU32(r.bytes.data() + 28));
        return values;
    }
    int Port() const { return ntohs(const_cast<TestPeer*>(this)->GetIO().GetOwnAddress().sin_port); }
    sockaddr_in Address() { return GetIO().GetOwnAddress(); }

    // The protected steps, for tests that feed packets by hand.
    using netPeerManager::CheckReliableSequence;
    using netPeerManager::CheckUnreliableSequence;
    using netPeerManager::ReceiveDatagram;
    netPeer& Peer(int index) { return m_Peers[index]; }
    void     SetOutRate(float kbit) { m_OutRate[0] = kbit; }

    bool                     started = false;
    std::vector<Received>    received;
    std::vector<int>         joined;
    std::vector<PeerEvent>   left;
    std::vector<int>         starting, going;
};

// The datagram of a packet as it leaves: digested, and sealed under `key` unless it is 0.
inline std::vector<std::uint8_t> Datagram(netPacket packet, std::uint64_t key)
{
    packet.header.m_PacketType = key ? netEncryptedPacket : netPlainPacket;
    netDigestPacket(packet);
    if (!key)
        return std::vector<std::uint8_t>(packet.Bytes(), packet.Bytes() + packet.header.m_Length);
    std::uint8_t sealed[netMaxSealed];
    const int    length = netEncryptPacket(packet, key, sealed);
    return std::vector<std::uint8_t>(sealed, sealed + length);
}

// Hands a datagram to a manager's receive step as if it came from `from`.
inline void Feed(TestPeer& to, const std::vector<std::uint8_t>& datagram, const sockaddr_in& from)
{
    netPacket packet{};
    std::memcpy(packet.Bytes(), datagram.data(), datagram.size());
    to.ReceiveDatagram(packet, static_cast<int>(datagram.size()), from);
}

// A packet of the command and length with zeros after the header.
inline netPacket MakePacket(int command, int length, std::uint32_t sequence = 0, std::uint32_t ack = 0)
{
    netPacket packet{};
    packet.header.m_Command = static_cast<std::uint8_t>(command);
    packet.header.m_Length = static_cast<std::uint16_t>(length);
    packet.header.m_Sequence = sequence;
    packet.header.m_Ack = ack;
    return packet;
}

// A hostile sender outside the session: a bare UDP socket on a loopback address of its own (and a
// port the system picks) that sends whatever a test makes and reads what comes back, without
// waiting. Datagrams on loopback are waiting at the receiver once the send returns.
class Stranger {
public:
    explicit Stranger(const char* address)
    {
        InitWinSock();
        m_socket = socket(winsock::AF_INET, winsock::SOCK_DGRAM, 0);
        sockaddr_in own = netMakeAddress(inet_addr(address), 0);
        winsock::u_long nonBlocking = 1;
        int             length = sizeof own;
        bound = bind(m_socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0 &&
                ioctlsocket(m_socket, winsock::FIONBIO, &nonBlocking) == 0 &&
                getsockname(m_socket, reinterpret_cast<sockaddr*>(&m_own), &length) == 0;
    }
    ~Stranger()
    {
        closesocket(m_socket);
        ShutdownWinSock();
    }
    Stranger(const Stranger&) = delete;
    Stranger& operator=(const Stranger&) = delete;

    const sockaddr_in& Address() const { return m_own; }
    bool Send(const std::vector<std::uint8_t>& datagram, const sockaddr_in& to) const
    {
        return sendto(m_socket, reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
                      reinterpret_cast<const sockaddr*>(&to), sizeof to) == static_cast<int>(datagram.size());
    }
    // The commands of the plain datagrams waiting for it (it cannot open sealed ones, which it
    // skips), and the reason of each QUIT among them.
    struct Answers {
        std::vector<int> commands, quitReasons;
    };
    Answers Read() const
    {
        Answers     answers;
        std::uint8_t bytes[netMaxPacket];
        while (recvfrom(m_socket, reinterpret_cast<char*>(bytes), sizeof bytes, 0, nullptr, nullptr) >= netQuitBytes) {
            if (bytes[0] != netPlainPacket)
                continue;
            answers.commands.push_back(bytes[1]);
            if (bytes[1] == netCmdQuit)
                answers.quitReasons.push_back(bytes[29]);
        }
        return answers;
    }

    bool bound = false;

private:
    SOCKET      m_socket = INVALID_SOCKET;
    sockaddr_in m_own{};
};

// A stranger's REQUEST_JOIN of the peer layer (152 bytes, the first reliable number), offering
// `publicValue` for the key exchange.
inline netPacket JoinRequest(const sockaddr_in& own, std::uint64_t publicValue, const char* password = nullptr)
{
    netPacket packet = MakePacket(netCmdRequestJoin, netRequestJoinBytes, netReliableBit | 1);
    coreStoreU32(packet.At(28), 279);
    if (password)
        std::strncpy(reinterpret_cast<char*>(packet.At(36)), password, netPeerManager::kPasswordChars - 1);
    netWriteName(packet.At(68), Wide("stranger").data());
    std::memcpy(packet.At(136), &own.sin_addr.s_addr, 4);
    std::memcpy(packet.At(140), &own.sin_port, 2);
    coreStoreU64(packet.At(144), publicValue);
    return packet;
}

// Runs frames of every manager, each frame `stepMs` of the virtual clock, until `done` holds;
// false when it still does not after `frames` frames.
inline bool Pump(std::initializer_list<netPeerManager*> managers, const std::function<bool()>& done,
                 int frames = 3000, int stepMs = 10)
{
    for (int frame = 0; frame < frames; ++frame) {
        for (netPeerManager* manager : managers)
            manager->Update();
        if (done())
            return true;
        Sleep(static_cast<DWORD>(stepMs));
    }
    return false;
}

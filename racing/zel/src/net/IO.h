#pragma once
// netIO: the one UDP socket of network play.
//
// Init stores the ports; Start opens Windows Sockets and a datagram socket, learns this
// machine's own address from its name, binds the wildcard address on the local port or, when
// that is taken, on one of the nine ports after it (never wrapping past 65535), and makes the
// socket broadcast and never block. Send and Recv move datagrams of at most 512 bytes; a
// datagram longer than that is never sent and, arriving, is refused by the socket. Every failure
// is reported (engine output) and answered with a result below 1; a socket that is not running
// sends nothing and receives nothing, quietly. Owned by the peer manager; main thread only.

#include "platform/winsock/Winsock.h"

#include <cstdint>

class netIO {
public:
    enum State : int { kInitialised = 1, kFailed = 3, kRunning = 4 };
    static constexpr int kPortsTried = 10;
    static constexpr int kAddressText = 22;   // "255.255.255.255:65535" and its terminator

    netIO() = default;
    ~netIO() { Stop(); }
    netIO(const netIO&) = delete;
    netIO& operator=(const netIO&) = delete;

    void Init(std::uint16_t localPort, std::uint16_t broadcastPort);
    bool Start();
    // Closes the socket and drops this socket's Windows Sockets reference; nothing when closed.
    void Stop();
    // One datagram into `buffer` (size at most 512): its length; 0 when none is waiting or none
    // can be; -1 on an error. `from` receives the sender of the datagram taken, even of one
    // refused as too long; it stays zero when no datagram was taken.
    int  Recv(sockaddr_in* from, void* buffer, int size);
    // Sends one datagram: the bytes sent, or a negative number when refused.
    int  Send(const sockaddr_in& to, const void* packet, int length);

    SOCKET             GetSocket() const { return m_socket; }
    int                GetState() const { return m_state; }
    const sockaddr_in& GetOwnAddress() const { return m_own; }
    const sockaddr_in& GetBroadcastAddress() const { return m_broadcast; }
    // "a.b.c.d:port" into a buffer of kAddressText characters, which it returns.
    static char*       AddressToString(const sockaddr_in& address, char* buffer);

private:
    void Fail();   // closes what Start opened

    std::uint16_t m_localPort = 0;
    std::uint16_t m_broadcastPort = 0;
    SOCKET        m_socket = INVALID_SOCKET;
    int           m_state = kInitialised;
    bool          m_winsockHeld = false;
    sockaddr_in   m_own{};
    sockaddr_in   m_broadcast{};
};

// Whether two socket addresses name the same IPv4 address and port.
bool netSameAddress(const sockaddr_in& a, const sockaddr_in& b);
// A socket address from an address and a port, both in network byte order.
sockaddr_in netMakeAddress(std::uint32_t address, std::uint16_t port);

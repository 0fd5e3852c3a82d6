/*
 * Runs one non-blocking UDP socket that may also broadcast. Init stores the ports, Start opens and
 * binds the socket and works out the machine's own address, and Send and Recv move datagrams only
 * while the state is running. Each failure in Start goes through Fail, which releases what was
 * acquired so far. Addresses and ports stay in network byte order inside sockaddr_in, while the
 * configured port members are in host order.
 */
#include "racing/zel/src/net/IO.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/RemoteFile.h"
#include "racing/zel/src/net/Packet.h"

#include <cstdio>
#include <cstring>

// Compares the raw network-order values and ignores the address family.
bool netSameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// Converts nothing: both arguments must already be in network byte order.
sockaddr_in netMakeAddress(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = winsock::AF_INET;
    a.sin_port = port;
    a.sin_addr.s_addr = address;
    return a;
}

void netIO::Init(std::uint16_t localPort, std::uint16_t broadcastPort)
{
    Stop();
    m_localPort = localPort;
    m_broadcastPort = broadcastPort;
    m_own = netMakeAddress(0, 0);
    m_broadcast = netMakeAddress(0, 0);
    m_socket = INVALID_SOCKET;
    m_state = kInitialised;
}

void netIO::Fail()
{
    Stop();
    // Set after Stop, which leaves the state at initialised.
    m_state = kFailed;
}

bool netIO::Start()
{
    InitWinSock();
    m_winsockHeld = true;
    m_socket = socket(winsock::AF_INET, winsock::SOCK_DGRAM, 0);
    if (m_socket == INVALID_SOCKET) {
        Fail();
        return false;
    }

    char name[65] = {};
    // The zeroed last byte is never offered for writing, so the name ends even if it was cut
    // short.
    if (gethostname(name, sizeof name - 1) == 0) {
        const winsock::u_long dotted = inet_addr(name);
        if (dotted != winsock::INADDR_NONE) {
            m_own.sin_addr.s_addr = dotted;
        } else if (const hostent* host = gethostbyname(name); host && host->h_addr_list && host->h_addr_list[0]) {
            m_own.sin_family = host->h_addrtype;
            std::memcpy(&m_own.sin_addr.s_addr, host->h_addr_list[0], sizeof m_own.sin_addr.s_addr);
        }
    }

    bool bound = false;
    for (int i = 0; i < kPortsTried && !bound; ++i) {
        const int port = m_localPort + i;
        // Port 65536 would be cut to 0 by the cast, which asks the system for an arbitrary port.
        if (port > 65535)
            break;
        sockaddr_in any = netMakeAddress(winsock::INADDR_ANY, htons(static_cast<winsock::u_short>(port)));
        if (bind(m_socket, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0)
            bound = true;
        else
            coreWarningf("Failed to bind on port %d", port);
    }
    if (!bound) {
        coreErrorf("bind failed");
        Fail();
        return false;
    }
    sockaddr_in local{};
    int         length = sizeof local;
    // Reads back the port really bound, which may be a later one than configured. Send compares
    // against it.
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length);
    m_own.sin_port = local.sin_port;
    char text[kAddressText];
    coreDisplayf("I am at %s", AddressToString(m_own, text));

    const char      on = 1;
    winsock::u_long nonBlocking = 1;
    if (setsockopt(m_socket, winsock::SOL_SOCKET, winsock::SO_BROADCAST, &on, 1) != 0 ||
        ioctlsocket(m_socket, winsock::FIONBIO, &nonBlocking) != 0) {
        Fail();
        return false;
    }
    m_broadcast = netMakeAddress(winsock::INADDR_BROADCAST, htons(m_broadcastPort));
    m_state = kRunning;
    return true;
}

void netIO::Stop()
{
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    if (m_winsockHeld)
        ShutdownWinSock();
    m_winsockHeld = false;
    m_state = kInitialised;
}

// Returns the byte count, 0 when nothing is waiting or the socket is not running, and -1 on error.
// The sender is written in every case once the socket is asked, as zeros if no datagram came.
int netIO::Recv(sockaddr_in* from, void* buffer, int size)
{
    if (size > netMaxPacket) {
        coreErrorf("netIO::Recv - Max packet size is 512 bytes, not %d", size);
        return -1;
    }
    if (m_state != kRunning)
        return 0;
    sockaddr_in sender{};
    int         length = sizeof sender;
    const int   got = recvfrom(m_socket, static_cast<char*>(buffer), size, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (from)
        *from = sender;
    if (got >= 0)
        return got;
    const int error = WSAGetLastError();
    if (error == winsock::WSAEWOULDBLOCK)
        return 0;
    coreErrorf("WSAGetLastError()=%d", error);
    return -1;
}

int netIO::Send(const sockaddr_in& to, const void* packet, int length)
{
    if (length > netMaxPacket) {
        coreErrorf("netIO::Send - Max packet size is 512 bytes, not %d", length);
        return -1;
    }
    // Unlike Recv, which answers 0 here, a send that cannot happen counts as an error.
    if (m_state != kRunning)
        return -1;
    // Only a warning; the packet is still sent.
    if (netSameAddress(to, m_own))
        coreWarningf("Why am I sending a message to myself???");
    const int sent = sendto(m_socket, static_cast<const char*>(packet), length, 0, reinterpret_cast<const sockaddr*>(&to),
                            sizeof to);
    if (sent >= 0)
        return sent;
    coreErrorf("netIO::Send - code %d", WSAGetLastError());
    return -1;
}

char* netIO::AddressToString(const sockaddr_in& address, char* buffer)
{
    const std::uint32_t a = ntohl(address.sin_addr.s_addr);
    std::snprintf(buffer, kAddressText, "%u.%u.%u.%u:%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255,
                  static_cast<unsigned>(ntohs(address.sin_port)));
    return buffer;
}

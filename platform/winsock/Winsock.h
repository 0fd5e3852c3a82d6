#pragma once
// Windows Sockets on BSD sockets: the calls, types and error codes the programs use.
//
// Names are those of Windows Sockets 2; they live in namespace `winsock` so that they never
// meet the C library's socket calls, and the calls and structures are brought into the global
// namespace. The few names that the C library's common headers already define globally
// (u_long and its kin, fd_set, timeval and the FD_ macros) are used as winsock::u_long,
// winsock::fd_set, winsock::timeval and winsock::FdSet and its kin.
// Failing calls answer SOCKET_ERROR or INVALID_SOCKET and leave a WSAE* code for
// WSAGetLastError (per thread). Calls before WSAStartup fail with WSANOTINITIALISED.
//
// Network safety: by default only loopback (127.0.0.0/8) is reached. connect and sendto refuse
// other addresses with WSAENETUNREACH before anything is sent, a broadcast goes to
// 127.255.255.255, and gethostbyname answers only dotted addresses, "localhost" and this
// machine's own name (as 127.0.0.1) without asking any name server. The local network
// (private ranges and their broadcasts, and name look-ups) is allowed when the environment
// variable WINSOCK_ALLOW_LAN is "1" or WinsockAllowLocalNetwork(true) was called.
// As on Windows, a datagram longer than the receiver's buffer fails recvfrom with WSAEMSGSIZE
// (the datagram is gone), so a peer's oversized datagram never reads as a shorter one.
//
// Process settings, for running several machines on one: an own address (127.0.0.0/8 under the
// loopback policy; environment variable WINSOCK_OWN_ADDRESS) that gethostbyname of this
// machine's name answers and that sockets bound to the wildcard address send datagrams from; a
// seeded loss of outgoing datagrams (WINSOCK_LOSS="percent,seed"), which sendto reports as sent;
// and the link state that WinsockNetworkLinkUp answers (up unless switched down).
// Sockets may be used from any thread.

#include "platform/win32/Win32Types.h"

#include <cstdint>

namespace winsock {

using SOCKET  = std::uintptr_t;
using u_char  = unsigned char;
using u_short = std::uint16_t;
using u_int   = std::uint32_t;
using u_long  = std::uint32_t;

constexpr SOCKET INVALID_SOCKET = ~SOCKET(0);
constexpr int    SOCKET_ERROR   = -1;

constexpr int AF_INET     = 2;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM  = 2;
constexpr int IPPROTO_TCP = 6;
constexpr int IPPROTO_UDP = 17;

constexpr int SOL_SOCKET   = 0xFFFF;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int SO_BROADCAST = 0x0020;
constexpr int SO_SNDBUF    = 0x1001;
constexpr int SO_RCVBUF    = 0x1002;
constexpr int TCP_NODELAY  = 0x0001;

constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND    = 1;
constexpr int SD_BOTH    = 2;

constexpr long FIONBIO  = static_cast<long>(0x8004667E);
constexpr long FIONREAD = 0x4004667F;

constexpr u_long INADDR_ANY       = 0x00000000;
constexpr u_long INADDR_LOOPBACK  = 0x7F000001;
constexpr u_long INADDR_BROADCAST = 0xFFFFFFFF;
constexpr u_long INADDR_NONE      = 0xFFFFFFFF;

// Error codes.
constexpr int WSAEINTR           = 10004;
constexpr int WSAEBADF           = 10009;
constexpr int WSAEACCES          = 10013;
constexpr int WSAEFAULT          = 10014;
constexpr int WSAEINVAL          = 10022;
constexpr int WSAEMFILE          = 10024;
constexpr int WSAEWOULDBLOCK     = 10035;
constexpr int WSAEINPROGRESS     = 10036;
constexpr int WSAEALREADY        = 10037;
constexpr int WSAENOTSOCK        = 10038;
constexpr int WSAEDESTADDRREQ    = 10039;
constexpr int WSAEMSGSIZE        = 10040;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAEAFNOSUPPORT    = 10047;
constexpr int WSAEADDRINUSE      = 10048;
constexpr int WSAEADDRNOTAVAIL   = 10049;
constexpr int WSAENETDOWN        = 10050;
constexpr int WSAENETUNREACH     = 10051;
constexpr int WSAECONNABORTED    = 10053;
constexpr int WSAECONNRESET      = 10054;
constexpr int WSAENOBUFS         = 10055;
constexpr int WSAEISCONN         = 10056;
constexpr int WSAENOTCONN        = 10057;
constexpr int WSAESHUTDOWN       = 10058;
constexpr int WSAETIMEDOUT       = 10060;
constexpr int WSAECONNREFUSED    = 10061;
constexpr int WSAEHOSTUNREACH    = 10065;
constexpr int WSASYSNOTREADY     = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED  = 10093;
constexpr int WSAHOST_NOT_FOUND  = 11001;

struct in_addr {
    u_long s_addr;   // network byte order
};

struct sockaddr {
    u_short sa_family;
    char    sa_data[14];
};

struct sockaddr_in {
    short   sin_family;
    u_short sin_port;   // network byte order
    in_addr sin_addr;
    char    sin_zero[8];
};

struct hostent {
    char*  h_name;
    char** h_aliases;
    short  h_addrtype;
    short  h_length;
    char** h_addr_list;
};

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};

constexpr int FdSetSize = 64;   // FD_SETSIZE of Windows (the C library's macro takes the name)
struct fd_set {
    u_int  fd_count;
    SOCKET fd_array[FdSetSize];
};

struct timeval {
    long tv_sec;
    long tv_usec;
};

inline WORD MAKEWORD(int low, int high) { return static_cast<WORD>((low & 0xFF) | (high & 0xFF) << 8); }

int    WSAStartup(WORD version, WSADATA* data);
int    WSACleanup();
int    WSAGetLastError();
void   WSASetLastError(int error);

SOCKET socket(int family, int type, int protocol);
int    bind(SOCKET s, const sockaddr* address, int length);
int    listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* length);
int    connect(SOCKET s, const sockaddr* address, int length);
int    send(SOCKET s, const char* buffer, int length, int flags);
int    recv(SOCKET s, char* buffer, int length, int flags);
int    sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength);
int    recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength);
int    shutdown(SOCKET s, int how);
int    closesocket(SOCKET s);
int    setsockopt(SOCKET s, int level, int name, const char* value, int length);
int    getsockname(SOCKET s, sockaddr* address, int* length);
int    ioctlsocket(SOCKET s, long command, u_long* argument);
// Waits on the sets (null timeout: for ever); answers the number of ready sockets.
int    select(int ignored, fd_set* read, fd_set* write, fd_set* error, const timeval* timeout);

hostent* gethostbyname(const char* name);
int      gethostname(char* name, int length);
u_long   inet_addr(const char* text);
char*    inet_ntoa(in_addr address);
u_short  htons(u_short v);
u_short  ntohs(u_short v);
u_long   htonl(u_long v);
u_long   ntohl(u_long v);

void FdZero(fd_set* set);
void FdSet(SOCKET s, fd_set* set);
void FdClr(SOCKET s, fd_set* set);
int  FdIsSet(SOCKET s, const fd_set* set);

// The network safety setting (see above).
void WinsockAllowLocalNetwork(bool allow);
bool WinsockLocalNetworkAllowed();

// This machine's own address (network byte order); 0 gives back the default, 127.0.0.1 with
// datagrams sent from whatever the kernel picks. False, changing nothing, for an address that
// the safety setting does not allow.
bool   WinsockSetOwnAddress(u_long address);
u_long WinsockOwnAddress();
// Drops `percent` (0-100) of the datagrams sendto sends, chosen by a generator seeded with
// `seed`, so that a run loses the same datagrams every time it sends the same sequence.
void   WinsockSetDatagramLoss(int percent, std::uint32_t seed);
// Whether the network link is up, and the switch that takes it down (tests).
bool   WinsockNetworkLinkUp();
void   WinsockSetNetworkLinkUp(bool up);

} // namespace winsock

#ifndef WINSOCK_STANDIN_IMPLEMENTATION
using winsock::SOCKET;
using winsock::INVALID_SOCKET;
using winsock::SOCKET_ERROR;
using winsock::in_addr;
using winsock::sockaddr;
using winsock::sockaddr_in;
using winsock::hostent;
using winsock::WSADATA;
using winsock::MAKEWORD;
using winsock::WSAStartup;
using winsock::WSACleanup;
using winsock::WSAGetLastError;
using winsock::WSASetLastError;
using winsock::socket;
using winsock::bind;
using winsock::listen;
using winsock::accept;
using winsock::connect;
using winsock::send;
using winsock::recv;
using winsock::sendto;
using winsock::recvfrom;
using winsock::shutdown;
using winsock::closesocket;
using winsock::setsockopt;
using winsock::getsockname;
using winsock::ioctlsocket;
using winsock::select;
using winsock::gethostbyname;
using winsock::gethostname;
using winsock::inet_addr;
using winsock::inet_ntoa;
using winsock::htons;
using winsock::ntohs;
using winsock::htonl;
using winsock::ntohl;
using winsock::WinsockSetOwnAddress;
using winsock::WinsockOwnAddress;
using winsock::WinsockSetDatagramLoss;
using winsock::WinsockNetworkLinkUp;
using winsock::WinsockSetNetworkLinkUp;
#endif

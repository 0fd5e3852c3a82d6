// The C library's socket headers come first: the names they define as macros that Windows
// Sockets also uses are captured under other names and undefined before our header.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace posix {
// These constants copy the macro values while the macros still exist. After the #undef lines, a
// name such as SOL_SOCKET means the Windows value 0xFFFF inside winsock, so a system call that
// needs the platform's number must take it from here.
constexpr int kSolSocket   = SOL_SOCKET;
constexpr int kReuseAddr   = SO_REUSEADDR;
constexpr int kBroadcast   = SO_BROADCAST;
constexpr int kSendBuffer  = SO_SNDBUF;
constexpr int kRecvBuffer  = SO_RCVBUF;
constexpr int kTcpNoDelay  = TCP_NODELAY;
constexpr int kStream      = SOCK_STREAM;
constexpr int kDatagram    = SOCK_DGRAM;
constexpr int kInet        = AF_INET;
constexpr int kTcp         = IPPROTO_TCP;
constexpr unsigned long kReadable    = FIONREAD;
constexpr int kSocketType  = SO_TYPE;
constexpr int kIpLevel     = IPPROTO_IP;
constexpr int kPacketInfo  = IP_PKTINFO;
} // namespace posix

#undef AF_INET
#undef SOCK_STREAM
#undef SOCK_DGRAM
#undef IPPROTO_TCP
#undef IPPROTO_UDP
#undef SOL_SOCKET
#undef SO_REUSEADDR
#undef SO_BROADCAST
#undef SO_SNDBUF
#undef SO_RCVBUF
#undef TCP_NODELAY
#undef FIONBIO
#undef FIONREAD
#undef INADDR_ANY
#undef INADDR_LOOPBACK
#undef INADDR_BROADCAST
#undef INADDR_NONE
#undef FD_ZERO
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET

#define WINSOCK_STANDIN_IMPLEMENTATION
#include "platform/winsock/Winsock.h"

#undef htons
#undef ntohs
#undef htonl
#undef ntohl

namespace winsock {
namespace {

// Set only by failures and by WSASetLastError. A successful call leaves the old code in place, so
// it means something only right after a call that reported failure.
thread_local int  t_lastError = 0;
std::atomic<int>  g_startups{0};
std::atomic<int>  g_allowLan{-1};   // -1: not decided yet (read the environment)

// The process settings of several machines on one (see the header).
struct MachineSettings {
    // Guards all the fields below. DecideMachine relies on its caller already holding it and must
    // not take it again, since std::mutex is not recursive.
    std::mutex    lock;
    bool          decided = false;   // the environment has been read
    std::uint32_t ownAddress = 0;    // network byte order; 0: none
    int           lossPercent = 0;
    // Advances once for each datagram tested while loss is on, so every sending thread and socket
    // draws from one sequence.
    std::uint32_t lossState = 0;
    bool          linkUp = true;
};
MachineSettings g_machine;

// Returns SOCKET_ERROR so that a caller can record the code and leave in one statement. Functions
// that answer INVALID_SOCKET or a null pointer set t_lastError themselves or ignore this result.
int Fail(int error)
{
    t_lastError = error;
    return SOCKET_ERROR;
}

// Several errno values may share one Windows code, so the mapping cannot be reversed. A value not
// listed becomes WSAEINVAL.
int ErrorFromErrno(int err)
{
    switch (err) {
    case EINTR:        return WSAEINTR;
    // A closed or invalid descriptor is reported like a descriptor that is not a socket, because
    // to the caller both are a bad SOCKET.
    case EBADF:
    case ENOTSOCK:     return WSAENOTSOCK;
    case EACCES:
    case EPERM:        return WSAEACCES;
    case EFAULT:       return WSAEFAULT;
    case EINVAL:       return WSAEINVAL;
    case EMFILE:
    case ENFILE:       return WSAEMFILE;
#if EAGAIN != EWOULDBLOCK
    // Compiled only where the two values differ; where they are equal, a second identical case
    // label would not compile.
    case EAGAIN:
#endif
    case EWOULDBLOCK:
    // A non-blocking connect that has started reports EINPROGRESS here but WSAEWOULDBLOCK on
    // Windows, and callers test for the latter before waiting with select.
    case EINPROGRESS:  return WSAEWOULDBLOCK;
    case EALREADY:     return WSAEALREADY;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE:     return WSAEMSGSIZE;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE:   return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN:     return WSAENETDOWN;
    case ENETUNREACH:  return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    // Sends pass MSG_NOSIGNAL, so writing to a closed connection gives EPIPE instead of a signal.
    // It is then reported as a reset connection.
    case EPIPE:
    case ECONNRESET:   return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:       return WSAENOBUFS;
    case EISCONN:      return WSAEISCONN;
    case ENOTCONN:     return WSAENOTCONN;
    case ESHUTDOWN:    return WSAESHUTDOWN;
    case ETIMEDOUT:    return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default:           return WSAEINVAL;
    }
}

// Call it straight after the failing system call, before anything else can overwrite errno.
int FailErrno() { return Fail(ErrorFromErrno(errno)); }

// Gate for the calls that need WSAStartup. It has already stored WSANOTINITIALISED when it answers
// false, so the caller only returns its own failure value.
bool Ready()
{
    if (g_startups.load() > 0)
        return true;
    t_lastError = WSANOTINITIALISED;
    return false;
}

// A SOCKET is the file descriptor widened to an unsigned integer. INVALID_SOCKET narrows back to
// -1, which the system calls reject with EBADF, hence WSAENOTSOCK.
int Fd(SOCKET s) { return static_cast<int>(s); }

bool IsLoopback(std::uint32_t hostOrder) { return (hostOrder >> 24) == 127; }

bool IsPrivate(std::uint32_t a)
{
    return (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1) || (a >> 16) == ((192u << 8) | 168) ||
           (a >> 16) == ((169u << 8) | 254) || a == INADDR_BROADCAST;
}

// Applies the network safety policy to a destination: false refuses it; a broadcast under the
// loopback policy is turned into the loopback broadcast.
bool Permit(::sockaddr_in* to)
{
    // The range tests need host order, while the structure keeps network order throughout.
    const std::uint32_t address = ntohl(to->sin_addr.s_addr);
    if (IsLoopback(address))
        return true;
    if (WinsockLocalNetworkAllowed())
        return IsPrivate(address) || (address & 0xFF) == 0xFF;
    if (address == INADDR_BROADCAST) {
        // 0x7FFFFFFF is 127.255.255.255. The change lands in the local copy made by ToPosix, so
        // the caller's address structure stays as it was.
        to->sin_addr.s_addr = htonl(0x7FFFFFFF);
        return true;
    }
    return false;
}

// Decides which addresses this machine may claim as its own. It reads the policy from an atomic
// and not from g_machine, so DecideMachine can call it with the lock held.
bool Allowed(std::uint32_t hostOrder) { return IsLoopback(hostOrder) || (WinsockLocalNetworkAllowed() && IsPrivate(hostOrder)); }

// Reads the settings' environment variables once; the caller holds the lock.
void DecideMachine(MachineSettings& m)
{
    if (m.decided)
        return;
    // Set before parsing, so a missing or malformed variable is not looked at again and the
    // defaults stand.
    m.decided = true;
    ::in_addr own{};
    // An address that does not parse or that the policy refuses is ignored, leaving ownAddress at
    // 0.
    if (const char* text = std::getenv("WINSOCK_OWN_ADDRESS"); text && ::inet_aton(text, &own) &&
        Allowed(ntohl(own.s_addr)))
        m.ownAddress = own.s_addr;
    unsigned percent = 0, seed = 0;
    // Both numbers must be present: "10,7" sets 10 percent with seed 7, while "10" alone matches
    // one field and leaves loss off. Percentages above 100 are cut to 100.
    if (const char* text = std::getenv("WINSOCK_LOSS"); text && std::sscanf(text, "%u,%u", &percent, &seed) == 2) {
        m.lossPercent = static_cast<int>(std::min(percent, 100u));
        m.lossState = seed;
    }
}

std::uint32_t OwnAddress()
{
    std::lock_guard hold(g_machine.lock);
    DecideMachine(g_machine);
    return g_machine.ownAddress;
}

// Whether the loss setting drops the next datagram.
bool LoseDatagram()
{
    std::lock_guard hold(g_machine.lock);
    DecideMachine(g_machine);
    // Returns before the generator moves, so datagrams sent while loss is off do not shift the
    // later sequence.
    if (g_machine.lossPercent <= 0)
        return false;
    // Linear congruential step with unsigned wraparound; bits 16 to 30 are used as the draw. From
    // seed 0 the state becomes 2531011, whose draw is 38, so the first datagram is lost at 39
    // percent or more and sent at 38.
    g_machine.lossState = g_machine.lossState * 214013u + 2531011u;
    return static_cast<int>((g_machine.lossState >> 16 & 0x7FFF) % 100) < g_machine.lossPercent;
}

bool IsDatagramSocket(int fd)
{
    int       type = 0;
    socklen_t size = sizeof type;
    // A failed query counts as not a datagram socket, so the real send or receive call that
    // follows reports the error.
    return ::getsockopt(fd, posix::kSolSocket, posix::kSocketType, &type, &size) == 0 && type == posix::kDatagram;
}

// Also true for a socket that was never bound, since its local address reads as 0.0.0.0.
bool BoundToWildcard(int fd)
{
    ::sockaddr_in in{};
    socklen_t     size = sizeof in;
    return ::getsockname(fd, reinterpret_cast<::sockaddr*>(&in), &size) == 0 && in.sin_addr.s_addr == 0;
}

// The port tells the two cases apart: a socket bound to the wildcard address has a nonzero port,
// while an unbound one has address and port both 0.
bool Unbound(int fd)
{
    ::sockaddr_in in{};
    socklen_t     size = sizeof in;
    return ::getsockname(fd, reinterpret_cast<::sockaddr*>(&in), &size) == 0 && in.sin_addr.s_addr == 0 && in.sin_port == 0;
}

// Sends a datagram with the given source address (network byte order).
ssize_t SendFrom(int fd, const char* buffer, int length, int flags, ::sockaddr_in* to, std::uint32_t source)
{
    ::iovec data{const_cast<char*>(buffer), static_cast<std::size_t>(length)};
    // The buffer holds a cmsghdr, so it needs that type's alignment. CMSG_SPACE includes the
    // trailing padding, whereas cmsg_len below uses CMSG_LEN, which leaves it out.
    alignas(::cmsghdr) char control[CMSG_SPACE(sizeof(::in_pktinfo))] = {};
    ::msghdr message{};
    message.msg_name = to;
    message.msg_namelen = sizeof *to;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ::cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = posix::kIpLevel;
    header->cmsg_type = posix::kPacketInfo;
    header->cmsg_len = CMSG_LEN(sizeof(::in_pktinfo));
    ::in_pktinfo info{};
    // ipi_spec_dst is the source address for this one datagram. The interface index stays 0, so
    // routing still picks the interface, and the socket's own binding does not change.
    info.ipi_spec_dst.s_addr = source;
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    return ::sendmsg(fd, &message, flags);
}

// Copies a caller's address into the C library's layout. Port and address are already in network
// order and pass unchanged. A null pointer, a short length or a family other than AF_INET gives
// false with the output untouched; callers report WSAEFAULT.
bool ToPosix(const sockaddr* address, int length, ::sockaddr_in* out)
{
    if (!address || length < static_cast<int>(sizeof(sockaddr_in)))
        return false;
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    if (in->sin_family != AF_INET)
        return false;
    std::memset(out, 0, sizeof *out);
    out->sin_family = posix::kInet;
    out->sin_port = in->sin_port;
    out->sin_addr.s_addr = in->sin_addr.s_addr;
    return true;
}

// The reverse of ToPosix. With a null pointer or too little room it writes nothing and reports
// nothing, which lets callers of accept and recvfrom pass null when they do not want the peer's
// address.
void FromPosix(const ::sockaddr_in& in, sockaddr* address, int* length)
{
    if (!address || !length || *length < static_cast<int>(sizeof(sockaddr_in)))
        return;
    auto* out = reinterpret_cast<sockaddr_in*>(address);
    std::memset(out, 0, sizeof *out);
    out->sin_family = AF_INET;
    out->sin_port = in.sin_port;
    out->sin_addr.s_addr = in.sin_addr.s_addr;
    *length = sizeof(sockaddr_in);
}

// The answer of gethostbyname, per thread.
struct HostAnswer {
    char          name[256];
    std::uint32_t address;
    char*         addresses[2];
    char*         aliases[1];
    hostent       entry;
};
thread_local HostAnswer t_host;

// Fills the calling thread's single answer and returns a pointer into it. The next look-up on that
// thread overwrites it, so callers must copy what they keep and must not free it. Names over 255
// characters are cut.
hostent* Answer(const char* name, std::uint32_t networkAddress)
{
    HostAnswer& h = t_host;
    std::snprintf(h.name, sizeof h.name, "%s", name);
    h.address = networkAddress;
    // The list entry points at the four raw address bytes in network order, not at text; h_length
    // is 4 to match.
    h.addresses[0] = reinterpret_cast<char*>(&h.address);
    h.addresses[1] = nullptr;
    h.aliases[0] = nullptr;
    h.entry = {h.name, h.aliases, AF_INET, 4, h.addresses};
    return &h.entry;
}

} // namespace

// Stores 0 or 1, never -1, so once this is called the environment variable no longer decides.
void WinsockAllowLocalNetwork(bool allow) { g_allowLan = allow ? 1 : 0; }

bool WinsockSetOwnAddress(u_long address)
{
    // Zero skips the policy check because it means no own address. The check runs before the lock
    // is taken.
    if (address != 0 && !Allowed(ntohl(address)))
        return false;
    std::lock_guard hold(g_machine.lock);
    // The environment must be read before the assignment. Otherwise the first later use would read
    // it and overwrite the value set here.
    DecideMachine(g_machine);
    g_machine.ownAddress = address;
    return true;
}

u_long WinsockOwnAddress() { return OwnAddress(); }

void WinsockSetDatagramLoss(int percent, std::uint32_t seed)
{
    std::lock_guard hold(g_machine.lock);
    // As in WinsockSetOwnAddress, this keeps a later first read of the environment from replacing
    // these values.
    DecideMachine(g_machine);
    g_machine.lossPercent = std::clamp(percent, 0, 100);
    g_machine.lossState = seed;
}

bool WinsockNetworkLinkUp()
{
    // The link state has no environment variable, so DecideMachine is not needed here.
    std::lock_guard hold(g_machine.lock);
    return g_machine.linkUp;
}

void WinsockSetNetworkLinkUp(bool up)
{
    std::lock_guard hold(g_machine.lock);
    g_machine.linkUp = up;
}

bool WinsockLocalNetworkAllowed()
{
    int allow = g_allowLan.load();
    // The environment is consulted on first use and the result stored, so changing the variable
    // afterwards has no effect. Anything but exactly "1" means loopback only.
    if (allow < 0) {
        const char* setting = std::getenv("WINSOCK_ALLOW_LAN");
        allow = setting && std::strcmp(setting, "1") == 0 ? 1 : 0;
        g_allowLan = allow;
    }
    return allow == 1;
}

int WSAStartup(WORD version, WSADATA* data)
{
    // The low byte is the major version, as MAKEWORD(2, 2) builds it. This failure is returned
    // directly and is not stored for WSAGetLastError.
    if ((version & 0xFF) < 1)
        return WSAVERNOTSUPPORTED;
    if (data) {
        std::memset(data, 0, sizeof *data);
        data->wVersion = std::min<WORD>(version, 0x0202);
        data->wHighVersion = 0x0202;
        std::snprintf(data->szDescription, sizeof data->szDescription, "BSD sockets");
        std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
    }
    // Startups are counted: after two of them, one WSACleanup still leaves the calls working.
    ++g_startups;
    return 0;
}

int WSACleanup()
{
    if (g_startups.load() <= 0)
        return Fail(WSANOTINITIALISED);
    // Lowers the count only; sockets still open are not closed here.
    --g_startups;
    return 0;
}

int  WSAGetLastError() { return t_lastError; }
void WSASetLastError(int error) { t_lastError = error; }

SOCKET socket(int family, int type, int protocol)
{
    if (!Ready())
        return INVALID_SOCKET;
    if (family != AF_INET) {
        t_lastError = WSAEAFNOSUPPORT;
        return INVALID_SOCKET;
    }
    // An unknown type becomes -1, which still is -1 after the OR with SOCK_CLOEXEC, so the system
    // call rejects it.
    const int posixType = type == SOCK_STREAM ? posix::kStream : type == SOCK_DGRAM ? posix::kDatagram : -1;
    const int fd = ::socket(posix::kInet, posixType | SOCK_CLOEXEC, protocol);
    if (fd < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    return static_cast<SOCKET>(fd);
}

int bind(SOCKET s, const sockaddr* address, int length)
{
    ::sockaddr_in in;
    if (!Ready())
        return SOCKET_ERROR;
    if (!ToPosix(address, length, &in))
        return Fail(WSAEFAULT);
    return ::bind(Fd(s), reinterpret_cast<::sockaddr*>(&in), sizeof in) == 0 ? 0 : FailErrno();
}

int listen(SOCKET s, int backlog)
{
    if (!Ready())
        return SOCKET_ERROR;
    return ::listen(Fd(s), backlog) == 0 ? 0 : FailErrno();
}

SOCKET accept(SOCKET s, sockaddr* address, int* length)
{
    if (!Ready())
        return INVALID_SOCKET;
    ::sockaddr_in in{};
    socklen_t size = sizeof in;
    // Close-on-exec is requested again because an accepted socket does not inherit it from the
    // listener.
    const int fd = ::accept4(Fd(s), reinterpret_cast<::sockaddr*>(&in), &size, SOCK_CLOEXEC);
    if (fd < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    FromPosix(in, address, length);
    return static_cast<SOCKET>(fd);
}

int connect(SOCKET s, const sockaddr* address, int length)
{
    ::sockaddr_in in;
    if (!Ready())
        return SOCKET_ERROR;
    if (!ToPosix(address, length, &in))
        return Fail(WSAEFAULT);
    // Checked before any system call, so a refused address causes no traffic.
    if (!Permit(&in))
        return Fail(WSAENETUNREACH);
    // A datagram socket that was never bound would take the kernel's source for the peer; it is
    // bound to the own address first, so that what it sends comes from there as from a socket
    // bound to the wildcard address.
    if (const std::uint32_t own = IsDatagramSocket(Fd(s)) ? OwnAddress() : 0; own && Unbound(Fd(s))) {
        ::sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = own;
        // The port is left 0, so the kernel chooses a free one while the address is fixed.
        if (::bind(Fd(s), reinterpret_cast<::sockaddr*>(&local), sizeof local) != 0)
            return FailErrno();
    }
    // On a non-blocking stream socket this normally fails with WSAEWOULDBLOCK while the connection
    // is being made; select with the socket in the write set tells when it has finished.
    return ::connect(Fd(s), reinterpret_cast<::sockaddr*>(&in), sizeof in) == 0 ? 0 : FailErrno();
}

int send(SOCKET s, const char* buffer, int length, int flags)
{
    if (!Ready())
        return SOCKET_ERROR;
    // Without MSG_NOSIGNAL, sending on a connection the peer has closed would raise SIGPIPE and by
    // default end the process.
    const ssize_t n = ::send(Fd(s), buffer, static_cast<std::size_t>(length), (flags & ~0) | MSG_NOSIGNAL);
    return n >= 0 ? static_cast<int>(n) : FailErrno();
}

int recv(SOCKET s, char* buffer, int length, int flags)
{
    if (!Ready())
        return SOCKET_ERROR;
    // Zero is a success: on a stream socket it means the peer has closed its sending side.
    const ssize_t n = ::recv(Fd(s), buffer, static_cast<std::size_t>(length), flags);
    return n >= 0 ? static_cast<int>(n) : FailErrno();
}

int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength)
{
    ::sockaddr_in in;
    if (!Ready())
        return SOCKET_ERROR;
    if (!ToPosix(to, toLength, &in))
        return Fail(WSAEFAULT);
    if (!Permit(&in))
        return Fail(WSAENETUNREACH);
    if (length < 0)
        return Fail(WSAEFAULT);
    const bool datagram = IsDatagramSocket(Fd(s));
    // Comes after the address and length checks, so a bad call still fails and uses up no draw. A
    // lost datagram reports its full length, just like one that was sent.
    if (datagram && LoseDatagram())
        return length;
    const std::uint32_t own = datagram ? OwnAddress() : 0;
    // The own address is applied only where the socket has no specific local address; one bound to
    // a specific address keeps it. With no own address set, the getsockname query is skipped.
    const ssize_t n = own && BoundToWildcard(Fd(s))
                          ? SendFrom(Fd(s), buffer, length, flags | MSG_NOSIGNAL, &in, own)
                          : ::sendto(Fd(s), buffer, static_cast<std::size_t>(length), flags | MSG_NOSIGNAL,
                                     reinterpret_cast<::sockaddr*>(&in), sizeof in);
    return n >= 0 ? static_cast<int>(n) : FailErrno();
}

int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength)
{
    if (!Ready())
        return SOCKET_ERROR;
    if (length < 0)
        return Fail(WSAEFAULT);
    ::sockaddr_in in{};
    socklen_t size = sizeof in;
    // A datagram socket is asked for the datagram's whole length, so that one longer than the
    // buffer fails as on Windows instead of arriving cut.
    const bool    datagram = IsDatagramSocket(Fd(s));
    // MSG_TRUNC makes the result the datagram's real length, even past the buffer. It is left off
    // for stream sockets, where on TCP it would discard the data instead of storing it.
    const ssize_t n = ::recvfrom(Fd(s), buffer, static_cast<std::size_t>(length), flags | (datagram ? MSG_TRUNC : 0),
                                 reinterpret_cast<::sockaddr*>(&in), &size);
    if (n < 0)
        return FailErrno();
    FromPosix(in, from, fromLength);
    // A 1500-byte datagram read into 512 bytes gives n = 1500 and fails here. The sender's address
    // has already been filled in by then.
    if (n > length)
        return Fail(WSAEMSGSIZE);
    return static_cast<int>(n);
}

int shutdown(SOCKET s, int how)
{
    if (!Ready())
        return SOCKET_ERROR;
    // Any value other than SD_RECEIVE and SD_SEND shuts down both directions.
    const int posix = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR;
    return ::shutdown(Fd(s), posix) == 0 ? 0 : FailErrno();
}

int closesocket(SOCKET s)
{
    if (!Ready())
        return SOCKET_ERROR;
    return ::close(Fd(s)) == 0 ? 0 : FailErrno();
}

int setsockopt(SOCKET s, int level, int name, const char* value, int length)
{
    if (!Ready())
        return SOCKET_ERROR;
    // At least one byte is required, since the value is read below.
    if (!value || length < 1)
        return Fail(WSAEFAULT);
    int posixLevel, posixName;
    if (level == SOL_SOCKET) {
        posixLevel = posix::kSolSocket;
        switch (name) {
        case SO_REUSEADDR: posixName = posix::kReuseAddr; break;
        case SO_BROADCAST: posixName = posix::kBroadcast; break;
        case SO_SNDBUF:    posixName = posix::kSendBuffer; break;
        case SO_RCVBUF:    posixName = posix::kRecvBuffer; break;
        default:           return Fail(WSAEINVAL);
        }
    } else if (level == IPPROTO_TCP && name == TCP_NODELAY) {
        posixLevel = posix::kTcp;
        posixName = posix::kTcpNoDelay;
    } else {
        return Fail(WSAEINVAL);
    }
    int v = 0;
    // Copies at most an int's worth into a zeroed int, so a shorter value is widened and a longer
    // one is read only in its first four bytes.
    std::memcpy(&v, value, std::min<int>(length, sizeof v));
    // A one-byte flag is read as unsigned, so 0xFF becomes 255 and not -1.
    if (length == 1)
        v = static_cast<unsigned char>(value[0]);
    return ::setsockopt(Fd(s), posixLevel, posixName, &v, sizeof v) == 0 ? 0 : FailErrno();
}

int getsockname(SOCKET s, sockaddr* address, int* length)
{
    if (!Ready())
        return SOCKET_ERROR;
    ::sockaddr_in in{};
    socklen_t size = sizeof in;
    if (::getsockname(Fd(s), reinterpret_cast<::sockaddr*>(&in), &size) != 0)
        return FailErrno();
    FromPosix(in, address, length);
    return 0;
}

int ioctlsocket(SOCKET s, long command, u_long* argument)
{
    if (!Ready())
        return SOCKET_ERROR;
    if (!argument)
        return Fail(WSAEFAULT);
    if (command == FIONBIO) {
        // The current flags are read first so that only O_NONBLOCK changes and the others survive.
        const int flags = ::fcntl(Fd(s), F_GETFL);
        if (flags < 0)
            return FailErrno();
        return ::fcntl(Fd(s), F_SETFL, *argument ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0 ? 0 : FailErrno();
    }
    if (command == FIONREAD) {
        int available = 0;
        if (::ioctl(Fd(s), posix::kReadable, &available) != 0)
            return FailErrno();
        *argument = static_cast<u_long>(available);
        return 0;
    }
    return Fail(WSAEINVAL);
}

int select(int, fd_set* read, fd_set* write, fd_set* error, const timeval* timeout)
{
    if (!Ready())
        return SOCKET_ERROR;
    std::vector<::pollfd> polls;
    // Adds one entry per socket per set, so a socket in two sets is polled twice. The order here,
    // read then write then error, and the bounds of this loop must match those of keep below.
    auto add = [&](fd_set* set, short events) {
        for (u_int i = 0; set && i < set->fd_count && i < FdSetSize; ++i)
            polls.push_back({Fd(set->fd_array[i]), events, 0});
    };
    add(read, POLLIN);
    add(write, POLLOUT);
    add(error, POLLPRI);
    // Poll takes milliseconds: 2 s and 500999 us become 2500. A null timeout becomes -1, which
    // waits without limit.
    const int wait = timeout ? static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_usec / 1000) : -1;
    const int n = ::poll(polls.data(), polls.size(), wait);
    // On failure the sets are left exactly as the caller passed them.
    if (n < 0)
        return FailErrno();
    // Keep in each set only the sockets that are ready for it.
    std::size_t at = 0;
    // Counts set memberships, so a socket ready for both reading and writing adds two. After a
    // timeout nothing is ready, every given set is emptied and the answer is 0.
    int ready = 0;
    // The index `at` runs on across the three calls below, pairing each socket with the entry add
    // made for it. Calling them in another order would read the wrong results.
    auto keep = [&](fd_set* set, short events) {
        if (!set)
            return;
        u_int kept = 0;
        for (u_int i = 0; i < set->fd_count && i < FdSetSize; ++i, ++at) {
            const short got = polls[at].revents;
            // Poll reports hang-ups and errors unasked. They count as ready in whichever set holds
            // the socket, so a waiting caller wakes up and learns of them from its next call.
            if (got & (events | POLLHUP | POLLERR)) {
                // Compacts in place: kept never exceeds i, so no entry is overwritten before it is
                // read.
                set->fd_array[kept++] = set->fd_array[i];
                ++ready;
            }
        }
        set->fd_count = kept;
    };
    keep(read, POLLIN);
    keep(write, POLLOUT);
    keep(error, POLLPRI);
    return ready;
}

hostent* gethostbyname(const char* name)
{
    if (!Ready())
        return nullptr;
    if (!name) {
        t_lastError = WSAEFAULT;
        return nullptr;
    }
    ::in_addr dotted{};
    // Dotted addresses are answered first and need no look-up. The policy is not applied to them
    // here; connect and sendto do that when the address is used.
    if (::inet_aton(name, &dotted))
        return Answer(name, dotted.s_addr);
    // The last byte is held back from gethostname and stays zero, so the name is terminated even
    // if it was cut.
    char own[256] = {};
    ::gethostname(own, sizeof own - 1);
    if (::strcasecmp(name, "localhost") == 0)
        return Answer(name, htonl(INADDR_LOOPBACK));
    if (::strcasecmp(name, own) == 0)
        return Answer(name, OwnAddress() ? OwnAddress() : htonl(INADDR_LOOPBACK));
    // Only this branch can ask a name server, so it is closed under the loopback policy and other
    // names end as WSAHOST_NOT_FOUND.
    if (WinsockLocalNetworkAllowed()) {
        ::addrinfo hints{};
        hints.ai_family = posix::kInet;
        ::addrinfo* found = nullptr;
        if (::getaddrinfo(name, nullptr, &hints, &found) == 0 && found) {
            // The address is copied out before the list is freed. Only the first result is used,
            // even if the name has several.
            const std::uint32_t address = reinterpret_cast<::sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
            ::freeaddrinfo(found);
            return Answer(name, address);
        }
    }
    t_lastError = WSAHOST_NOT_FOUND;
    return nullptr;
}

int gethostname(char* name, int length)
{
    if (!Ready())
        return SOCKET_ERROR;
    if (!name || length < 1)
        return Fail(WSAEFAULT);
    // Whatever the cause, failure is reported as WSAEFAULT, including a buffer too short for the
    // name.
    return ::gethostname(name, static_cast<std::size_t>(length)) == 0 ? 0 : Fail(WSAEFAULT);
}

u_long inet_addr(const char* text)
{
    ::in_addr address{};
    return text && ::inet_aton(text, &address) ? address.s_addr : INADDR_NONE;
}

char* inet_ntoa(in_addr address)
{
    thread_local char text[16];
    const std::uint32_t a = ntohl(address.s_addr);
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    return text;
}

// Network byte order is big-endian; every machine we build for is little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
// Swapping twice restores the value, so both directions use the same operation. Port 80, 0x0050,
// becomes 0x5000.
u_short htons(u_short v) { return __builtin_bswap16(v); }
u_short ntohs(u_short v) { return __builtin_bswap16(v); }
u_long  htonl(u_long v) { return __builtin_bswap32(v); }
u_long  ntohl(u_long v) { return __builtin_bswap32(v); }

// Resetting the count is enough, because entries past fd_count are not read.
void FdZero(fd_set* set) { set->fd_count = 0; }

// A socket already present is not added again, and one that arrives when all 64 places are taken
// is dropped without a report.
void FdSet(SOCKET s, fd_set* set)
{
    for (u_int i = 0; i < set->fd_count; ++i)
        if (set->fd_array[i] == s)
            return;
    if (set->fd_count < FdSetSize)
        set->fd_array[set->fd_count++] = s;
}

void FdClr(SOCKET s, fd_set* set)
{
    for (u_int i = 0; i < set->fd_count; ++i) {
        if (set->fd_array[i] == s) {
            // The last entry fills the gap, so order is not kept: removing 5 from {5, 7, 9} leaves
            // {9, 7}. If the removed entry is the last, it is copied onto itself.
            set->fd_array[i] = set->fd_array[--set->fd_count];
            return;
        }
    }
}

// Used after select, which leaves only ready sockets in the set, so being a member then means
// being ready.
int FdIsSet(SOCKET s, const fd_set* set)
{
    for (u_int i = 0; i < set->fd_count; ++i)
        if (set->fd_array[i] == s)
            return 1;
    return 0;
}

} // namespace winsock

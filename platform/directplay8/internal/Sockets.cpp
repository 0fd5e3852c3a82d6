/*
 * Wraps the Winsock calls the DirectPlay objects need and puts time limits on them. Addresses are
 * kept in host order and swapped only where they enter or leave socket structures. The timed
 * operations wait through select, and SendAll measures its remaining time with NowMs. A WinsockUse
 * must be alive while the socket functions are used.
 */
#include "platform/directplay8/internal/Sockets.h"

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dp8 {

WinsockUse::WinsockUse()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

// Winsock counts startups, so each object's cleanup balances its own startup and several may
// overlap.
WinsockUse::~WinsockUse() { WSACleanup(); }

sockaddr_in MakeAddress(std::uint32_t hostOrderAddress, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = winsock::AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(hostOrderAddress);
    return a;
}

namespace {

// Only digits and dots reach inet_addr, which keeps out names and hexadecimal forms. Its error
// value equals the broadcast address, so the text decides which of the two was meant. On failure
// out is left untouched.
bool ParseDotted(const std::string& text, std::uint32_t& out)
{
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    const winsock::u_long value = inet_addr(text.c_str());
    if (value == 0xFFFFFFFFu && text != "255.255.255.255")
        return false;
    out = ntohl(value);
    return true;
}

}  // namespace

// A host name in the text is not resolved here; it falls through to the environment value.
std::uint32_t LocalBindAddress(const std::string& text)
{
    std::uint32_t address = 0;
    if (ParseDotted(text, address))
        return address;
    const char* environment = std::getenv("DIRECTPLAY8_LOCAL_ADDRESS");
    if (environment && ParseDotted(environment, address))
        return address;
    return 0;
}

bool ResolveHost(const std::string& name, std::uint32_t& hostOrderAddress)
{
    if (ParseDotted(name, hostOrderAddress))
        return true;
    const hostent* host = gethostbyname(name.c_str());
    if (!host || !host->h_addr_list || !host->h_addr_list[0])
        return false;
    // The resolver's entry is raw bytes in network order, so it is copied out and then swapped.
    // Only the first address of the list is used.
    in_addr address;
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    hostOrderAddress = ntohl(address.s_addr);
    return true;
}

namespace {

bool WaitFor(SOCKET s, std::uint32_t milliseconds, bool write)
{
    winsock::fd_set set;
    winsock::FdZero(&set);
    winsock::FdSet(s, &set);
    // Splits the time into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
    winsock::timeval limit{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000};
    // With one socket in one set, 1 is the only success; a timeout (0) and an error (-1) both give
    // false. Winsock ignores the first argument.
    return select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, &limit) == 1;
}

}  // namespace

bool WaitReadable(SOCKET s, std::uint32_t milliseconds) { return WaitFor(s, milliseconds, false); }
bool WaitWritable(SOCKET s, std::uint32_t milliseconds) { return WaitFor(s, milliseconds, true); }

void WaitReady(SOCKET s, std::uint32_t milliseconds, bool write, bool& readable, bool& writable)
{
    winsock::fd_set reads, writes;
    winsock::FdZero(&reads);
    winsock::FdZero(&writes);
    winsock::FdSet(s, &reads);
    // Watched only on request: an idle socket is nearly always writable, so the wait would end at
    // once and the caller's loop would spin.
    if (write)
        winsock::FdSet(s, &writes);
    winsock::timeval limit{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000};
    // The count is 2 when the socket is both readable and writable, hence the test for more than
    // 0. After a timeout or an error the sets are not consulted.
    const bool any = select(0, &reads, write ? &writes : nullptr, nullptr, &limit) > 0;
    readable = any && winsock::FdIsSet(s, &reads);
    writable = any && write && winsock::FdIsSet(s, &writes);
}

// The limit covers the whole transfer, not each write, and is checked only when the socket takes
// nothing. On failure part of the data may already have gone out, so the stream cannot simply be
// resumed with a new message.
bool SendAll(SOCKET s, const std::uint8_t* data, std::size_t size, std::uint32_t milliseconds)
{
    const std::uint32_t start = NowMs();
    while (size > 0) {
        const int sent = send(s, reinterpret_cast<const char*>(data), static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent == SOCKET_ERROR && WSAGetLastError() != winsock::WSAEWOULDBLOCK)
            return false;
        const std::uint32_t spent = NowMs() - start;
        // Testing spent first keeps the subtraction from wrapping below zero. With a limit of 2000
        // ms and 1500 spent, the wait is at most 500.
        if (spent >= milliseconds || !WaitFor(s, milliseconds - spent, true))
            return false;
    }
    return true;
}

void SetNonBlocking(SOCKET s)
{
    winsock::u_long on = 1;
    ioctlsocket(s, winsock::FIONBIO, &on);
}

void SetNoDelay(SOCKET s)
{
    const int on = 1;
    setsockopt(s, winsock::IPPROTO_TCP, winsock::TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

SOCKET ConnectWithin(std::uint32_t local, const sockaddr_in& to, std::uint32_t milliseconds)
{
    SOCKET s = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
    if (s == winsock::INVALID_SOCKET)
        return s;
    const sockaddr_in from = MakeAddress(local, 0);
    // Without a local address the bind is skipped and the system picks the source address during
    // connect.
    if ((local != 0 && bind(s, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0)) {
        closesocket(s);
        return winsock::INVALID_SOCKET;
    }
    // Must come before connect, which then returns at once and leaves the waiting to WaitFor and
    // its time limit.
    SetNonBlocking(s);
    SetNoDelay(s);
    if (connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        const int error = WSAGetLastError();
        // These two codes mean the connection is still being made; any other error is final and
        // ends the attempt without a wait.
        if ((error != winsock::WSAEWOULDBLOCK && error != winsock::WSAEINPROGRESS) || !WaitFor(s, milliseconds, true)) {
            closesocket(s);
            return winsock::INVALID_SOCKET;
        }
        // A second connect tells how the first ended.
        if (connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && WSAGetLastError() != winsock::WSAEISCONN) {
            closesocket(s);
            return winsock::INVALID_SOCKET;
        }
    }
    // The socket is handed over still non-blocking, and the caller must close it.
    return s;
}

std::uint32_t NowMs()
{
    using namespace std::chrono;
    // The cut to 32 bits wraps about every 49.7 days, so compare times by unsigned subtraction,
    // never by which is larger.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Widens each char to one unit without decoding, so the text must be plain ASCII.
std::u16string Utf16FromAscii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string AsciiFromUtf16(const std::u16string& text)
{
    std::string out;
    // Works unit by unit, so a character stored as a surrogate pair becomes two question marks.
    for (char16_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

std::u16string WideText(const WCHAR* text, std::size_t maxUnits)
{
    std::u16string out;
    for (; text && *text && out.size() < maxUnits; ++text)
        out.push_back(*text);
    return out;
}

}  // namespace dp8

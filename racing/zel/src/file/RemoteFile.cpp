/*
 * Carries the low-level file calls and the console output over one TCP socket, as strict pairs of
 * request and reply. Each Remote function builds a Message and passes it to Exchange; the file
 * functions then read its Result, which keeps the preset value if the exchange failed. Exchange
 * sends and receives against one deadline through SendAll and ReceiveAll, and a failure there ends
 * in Disconnect. coreRemoteInstall puts the functions in place and connects, coreRemoteShutdown
 * undoes both. The socket, the time-out and the saved console writer are shared by all of them
 * without locking.
 */
#include "racing/zel/src/file/RemoteFile.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/LocalDevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

enum Code : std::uint32_t {
    kHello = 0,
    kOpen = 2,
    kSeek = 4,
    kWrite = 6,
    kRead = 8,
    kClose = 10,
    kPrint = 12,
};

constexpr int kHeader = 16;
// 16 + 8 + 4096 + 4096 = 8216 bytes. A full write request takes 16 + 8 + 4096 = 4120; only a long
// print fills the whole.
constexpr int kMessageSize = kHeader + 8 + kRemotePiece + 4096;   // the largest request or reply

using Clock = std::chrono::steady_clock;

int               g_startups = 0;
SOCKET            g_socket = INVALID_SOCKET;
int               g_timeoutMs = kRemoteTimeoutMs;
coreConsoleWriter g_localWriter = nullptr;   // the console writer before the remote print

// One request and its reply. The reply starts preset, so a failed exchange reads as the preset
// result; it is only replaced by a reply that arrived whole and fits the buffer.
struct Message {
    std::uint8_t request[kMessageSize] = {};
    std::uint8_t reply[kMessageSize] = {};
    int          length = kHeader;

    Message(Code code, std::uint32_t presetCode, std::int32_t presetResult)
    {
        coreStoreU32(request + 4, code);
        coreStoreU32(reply + 4, presetCode);
        coreStoreU32(reply + 8, static_cast<std::uint32_t>(presetResult));
        coreStoreU32(reply + 12, kHeader);
    }
    void Add32(std::uint32_t v)
    {
        coreStoreU32(request + length, v);
        length += 4;
    }
    void AddBytes(const void* bytes, int count)
    {
        count = std::min(count, kMessageSize - length);
        std::memcpy(request + length, bytes, count);
        length += count;
    }
    std::int32_t Result() const { return static_cast<std::int32_t>(coreLoadU32(reply + 8)); }
    int          ReplyLength() const { return static_cast<int>(coreLoadU32(reply + 12)); }
};

// Waits until the socket can be read (or written) or the deadline passes.
bool WaitUntilReady(bool write, Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    winsock::fd_set set;
    winsock::FdZero(&set);
    winsock::FdSet(g_socket, &set);
    // Splits the rest into seconds and microseconds: 1500 ms become 1 s and 500000 us. select
    // answers 0 on time-out and -1 on error; both count as not ready.
    winsock::timeval limit{static_cast<long>(left / 1000), static_cast<long>(left % 1000 * 1000)};
    return select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, &limit) == 1;
}

// The socket does not block: each call waits for readiness until the exchange's deadline.
bool SendAll(const std::uint8_t* bytes, int count, Clock::time_point deadline)
{
    while (count > 0) {
        if (!WaitUntilReady(true, deadline))
            return false;
        const int sent = send(g_socket, reinterpret_cast<const char*>(bytes), count, 0);
        if (sent == SOCKET_ERROR && WSAGetLastError() == winsock::WSAEWOULDBLOCK)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        count -= sent;
    }
    return true;
}

// A receive of 0 bytes is a closed connection: the exchange ends there.
bool ReceiveAll(std::uint8_t* bytes, int count, Clock::time_point deadline)
{
    while (count > 0) {
        if (!WaitUntilReady(false, deadline))
            return false;
        const int got = recv(g_socket, reinterpret_cast<char*>(bytes), count, 0);
        if (got == SOCKET_ERROR && WSAGetLastError() == winsock::WSAEWOULDBLOCK)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        count -= got;
    }
    return true;
}

// After a failed exchange the stream of messages is out of step (or the server is gone), so
// the connection is dropped: every later request fails at once, and the console is local again
// so that the failure can be seen.
void Disconnect(const char* why)
{
    closesocket(g_socket);
    // Cleared before anything is printed, so that a print through RemotePrint ends at the first
    // test in Exchange instead of coming back here.
    g_socket = INVALID_SOCKET;
    ShutdownWinSock();
    coreSetConsoleWriter(g_localWriter);
    coreErrorf("coreRemote - %s; connection to the file server closed.", why);
}

const char* TryExchange(Message& m)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(g_timeoutMs);
    coreStoreU32(m.request + 12, static_cast<std::uint32_t>(m.length));
    if (!SendAll(m.request, m.length, deadline))
        return "request not sent";
    std::uint8_t reply[kMessageSize];
    if (!ReceiveAll(reply, kHeader, deadline))
        return "no reply";
    const std::uint32_t length = coreLoadU32(reply + 12);
    // Compared unsigned, so a length word with its top bit set is refused here and never becomes a
    // negative count.
    if (length > static_cast<std::uint32_t>(kMessageSize))
        return "reply longer than any message";
    if (length > kHeader && !ReceiveAll(reply + kHeader, static_cast<int>(length) - kHeader, deadline))
        return "reply cut short";
    std::memcpy(m.reply, reply, std::max<std::uint32_t>(length, kHeader));
    return nullptr;
}

bool Exchange(Message& m)
{
    if (g_socket == INVALID_SOCKET)
        return false;
    if (const char* failure = TryExchange(m)) {
        Disconnect(failure);
        return false;
    }
    return true;
}

int RemoteOpenFlags(const char* path, bool readOnly, bool create)
{
    Message m(kOpen, 3, -1);
    m.Add32(readOnly ? 1 : 0);
    m.Add32(create ? 1 : 0);
    // At most 4095 characters and the closing zero travel. For "a.txt" the message is 16 + 8 + 5 +
    // 1 = 30 bytes.
    const int length = static_cast<int>(strnlen(path, 4095));
    m.AddBytes(path, length);
    const char zero = 0;
    m.AddBytes(&zero, 1);
    // The answer of Exchange can be ignored: after a failure Result is still the preset -1, which
    // the callers of Open take as no file.
    Exchange(m);
    return m.Result();
}

int RemoteOpen(const char* path, bool readOnly) { return RemoteOpenFlags(path, readOnly, false); }
int RemoteCreate(const char* path) { return RemoteOpenFlags(path, false, true); }

int RemoteSeek(int handle, int position, int origin)
{
    Message m(kSeek, 11, -1);
    m.Add32(static_cast<std::uint32_t>(handle));
    m.Add32(static_cast<std::uint32_t>(position));
    m.Add32(static_cast<std::uint32_t>(origin));
    Exchange(m);
    return m.Result();
}

int RemoteWrite(int handle, const void* data, int count)
{
    int total = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        // 10000 bytes go as pieces of 4096, 4096 and 1808 if the server takes each whole; after a
        // shorter result the next piece starts where the server stopped.
        const int piece = std::min(count, kRemotePiece);
        Message m(kWrite, 7, -1);
        m.Add32(static_cast<std::uint32_t>(handle));
        m.Add32(static_cast<std::uint32_t>(piece));
        m.AddBytes(bytes, piece);
        Exchange(m);
        const int result = m.Result();
        // A negative result is returned as it is, even if earlier pieces were written; a result of
        // 0 ends the loop with the total so far.
        if (result < 0)
            return result;
        if (result == 0)
            break;
        // A server that claims more than it was sent must not push bytes and count past the
        // caller's buffer.
        const int done = std::min(result, piece);
        total += done;
        bytes += done;
        count -= done;
    }
    return total;
}

int RemoteRead(int handle, void* buffer, int count)
{
    int total = 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        const int piece = std::min(count, kRemotePiece);
        Message m(kRead, 9, -1);
        m.Add32(static_cast<std::uint32_t>(handle));
        m.Add32(static_cast<std::uint32_t>(piece));
        Exchange(m);
        const int result = m.Result();
        if (result < 0)
            return result;
        // Only 0 marks the end of the data, a short piece does not: asking 10000 bytes of a
        // 5000-byte file gives 4096, then 904, then 0, and returns 5000.
        if (result == 0)
            break;
        // Never more than was asked for, nor more than arrived behind the header.
        if (result > piece || result > m.ReplyLength() - kHeader) {
            coreErrorf("coreRemote - read answered %d bytes for %d", result, piece);
            return -1;
        }
        std::memcpy(out, m.reply + kHeader, result);
        total += result;
        out += result;
        count -= result;
    }
    return total;
}

int RemoteClose(int handle)
{
    Message m(kClose, 11, -1);
    m.Add32(static_cast<std::uint32_t>(handle));
    Exchange(m);
    return m.Result();
}

// Waits for the server's reply like the file requests do, so a print costs a round trip. Text
// beyond 8199 characters is cut, which leaves room for the closing zero.
void RemotePrint(const char* text)
{
    Message m(kPrint, 13, 0);
    m.AddBytes(text, static_cast<int>(strnlen(text, kMessageSize - kHeader - 1)));
    const char zero = 0;
    m.AddBytes(&zero, 1);
    Exchange(m);
}

const fiLowLevelFunctions kRemote = {RemoteOpen, RemoteCreate, RemoteSeek, RemoteWrite, RemoteRead, RemoteClose};

} // namespace

void InitWinSock()
{
    // Only the call that finds the count at 0 starts Winsock. Each call needs its own
    // ShutdownWinSock, and the one that brings the count back to 0 cleans up.
    if (g_startups++ > 0)
        return;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0) {
        coreFatalf("InitWinSock - Couldn't find a usable WinSock DLL");
        return;
    }
    if (data.wVersion != MAKEWORD(2, 0)) {
        WSACleanup();
        coreFatalf("InitWinSock - Couldn't find a usable WinSock DLL (version=%x)", data.wVersion);
    }
}

void ShutdownWinSock()
{
    if (g_startups > 0 && --g_startups == 0)
        WSACleanup();
}

sockaddr_in GetAddress(const char* host, int port)
{
    sockaddr_in address{};
    address.sin_family = winsock::AF_INET;
    address.sin_port = htons(static_cast<winsock::u_short>(port));
    char own[64] = {};
    if (!host) {
        gethostname(own, sizeof own - 1);
        host = own;
    }
    // inet_addr already answers in network byte order. It gives INADDR_NONE for a host that is not
    // a dotted address, which then goes to the name lookup.
    const winsock::u_long dotted = inet_addr(host);
    if (dotted != winsock::INADDR_NONE) {
        address.sin_addr.s_addr = dotted;
        return address;
    }
    const hostent* entry = gethostbyname(host);
    if (!entry || !entry->h_addr_list[0]) {
        coreFatalf("GetAddress - gethostbyname failed.");
        return address;
    }
    std::memcpy(&address.sin_addr.s_addr, entry->h_addr_list[0], 4);
    return address;
}

SOCKET RequestConnection(const char* host, int port)
{
    // Comes before GetAddress, whose name lookups need Winsock running. The start taken here is
    // given back by Disconnect or coreRemoteShutdown.
    InitWinSock();
    const sockaddr_in address = GetAddress(host, port);
    SOCKET s = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        coreFatalf("socket failed.");
        return INVALID_SOCKET;
    }
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR) {
        closesocket(s);
        coreFatalf("connect failed.");
        return INVALID_SOCKET;
    }
    // Made non-blocking only after connect, which therefore waits as long as the system lets it,
    // outside the exchange time-out.
    winsock::u_long nonBlocking = 1;
    ioctlsocket(s, winsock::FIONBIO, &nonBlocking);
    g_socket = s;
    return s;
}

void coreRemoteSetTimeout(int milliseconds) { g_timeoutMs = std::max(milliseconds, 1); }

void coreRemoteInstall(const char* host, int port)
{
    fiSetLowLevelFunctions(kRemote);
    RequestConnection(host, port);
    // Saved before RemotePrint goes in, because Disconnect and coreRemoteShutdown put this writer
    // back.
    g_localWriter = coreGetConsoleWriter();
    coreSetConsoleWriter(RemotePrint);
    Message hello(kHello, 1, 0);
    Exchange(hello);
    RemotePrint("coreRemoteInstall: Hello, world!\n");
}

void coreRemoteShutdown()
{
    fiSetLowLevelFunctions(fiWin32LowLevelFunctions());
    // A writer installed by someone else in the meantime is left in place.
    if (coreGetConsoleWriter() == RemotePrint)
        coreSetConsoleWriter(g_localWriter);
    // After a Disconnect the socket is already closed and its Winsock start given back; doing that
    // twice would unbalance the count.
    if (g_socket != INVALID_SOCKET) {
        closesocket(g_socket);
        g_socket = INVALID_SOCKET;
        ShutdownWinSock();
    }
}

#pragma once
// A peer that speaks the session wire by hand over a socket of the Winsock stand-in, for tests that play a hostile
// client or host: it can join and then stop reading, flood, stream or fall silent. Every wait has
// a time-out; the socket closes with the object. Header-only, so that the game's session tests
// use the same one.

#include "platform/directplay8/internal/Sockets.h"
#include "platform/directplay8/internal/Wire.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace dp8test {

// A loopback address of this process's own (127.64.0.1 and up, from the process id), so that
// tests in parallel processes can all listen on a fixed port.
inline std::uint32_t ProcessAddress() { return 0x7F400000u + static_cast<std::uint32_t>(getpid() % 0x3FFFFF) + 1; }

inline std::string DottedAddress(std::uint32_t a)
{
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) + "." +
           std::to_string(a & 255);
}

class RawPeer {
public:
    RawPeer() = default;
    explicit RawPeer(SOCKET s) : m_Socket(s)
    {
        if (s != winsock::INVALID_SOCKET)
            dp8::SetNonBlocking(s);
    }
    ~RawPeer() { Close(); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // Connects from `local` to the address (host order), within 10 s; a receive buffer of
    // `receiveBuffer` bytes when not 0 (set before connecting, so the window stays that small).
    bool Connect(std::uint32_t local, std::uint32_t address, std::uint16_t port, int receiveBuffer = 0)
    {
        m_Socket = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
        if (m_Socket == winsock::INVALID_SOCKET)
            return false;
        if (receiveBuffer)
            setsockopt(m_Socket, winsock::SOL_SOCKET, winsock::SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer),
                       sizeof receiveBuffer);
        const sockaddr_in from = dp8::MakeAddress(local, 0), to = dp8::MakeAddress(address, port);
        if (bind(m_Socket, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0)
            return false;
        dp8::SetNonBlocking(m_Socket);
        if (connect(m_Socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
            return true;
        return dp8::WaitWritable(m_Socket, 10000) && (connect(m_Socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ||
                            WSAGetLastError() == winsock::WSAEISCONN);
    }

    // Sends a Connect frame for the application, with `after` written straight behind it, and
    // waits for the host's Accept.
    bool Join(const GUID& application, const char16_t* name, const dp8::Bytes& after = {})
    {
        const dp8::Bytes payload = dp8::EncodeConnect({application, name, {}});
        dp8::Bytes frame;
        dp8::AppendFrame(frame, dp8::FrameType::Connect, payload.data(), static_cast<std::uint32_t>(payload.size()));
        frame.insert(frame.end(), after.begin(), after.end());
        dp8::Frame answer;
        return SendAll(frame.data(), frame.size()) && ReadFrame(answer) && answer.type == dp8::FrameType::Accept;
    }

    // Writes all bytes, waiting at most `limitMs` for room each time; false when the other side
    // hung up or never made room.
    bool SendAll(const void* data, std::size_t size, std::uint32_t limitMs = 10000)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        while (size > 0) {
            const int n = send(m_Socket, reinterpret_cast<const char*>(p), static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
            if (n > 0) {
                p += n;
                size -= static_cast<std::size_t>(n);
                continue;
            }
            if (WSAGetLastError() != winsock::WSAEWOULDBLOCK || !dp8::WaitWritable(m_Socket, limitMs))
                return false;
        }
        return true;
    }

    // Sends pings until `done`, one every 100 ms: a peer that stops reading but not talking, so
    // that the other side's silence limit never comes into play.
    void PingUntil(const std::atomic<bool>& done)
    {
        for (std::uint32_t stamp = 0; !done; ++stamp) {
            dp8::Bytes ping;
            dp8::AppendFrame(ping, dp8::FrameType::Ping, stamp);
            if (!SendAll(ping.data(), ping.size(), 1000))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // Reads the next whole frame within 10 s.
    bool ReadFrame(dp8::Frame& frame)
    {
        for (;;) {
            const dp8::FrameReader::Result result = m_Reader.Next(frame);
            if (result != dp8::FrameReader::Result::NeedMore)
                return result == dp8::FrameReader::Result::Got;
            std::uint8_t chunk[4096];
            const int n = ReadSome(chunk, sizeof chunk, 10000);
            if (n <= 0)
                return false;
            m_Reader.Feed(chunk, static_cast<std::size_t>(n), 0);
        }
    }

    // Reads what is there within the time: the byte count, 0 at the end, -1 on an error or time-out.
    int ReadSome(void* data, std::size_t size, std::uint32_t limitMs)
    {
        if (!dp8::WaitReadable(m_Socket, limitMs))
            return -1;
        return recv(m_Socket, static_cast<char*>(data), static_cast<int>(size), 0);
    }

    // True when the other side hung up (or reset) within the time; what arrives meanwhile is read
    // and dropped.
    bool WaitForHangUp(std::uint32_t limitMs)
    {
        std::uint8_t chunk[65536];
        for (;;) {
            const int n = ReadSome(chunk, sizeof chunk, limitMs);
            if (n <= 0)
                return n == 0 || (n < 0 && WSAGetLastError() == winsock::WSAECONNRESET);
        }
    }

    // True when the other side has hung up already.
    bool HungUp()
    {
        char byte;
        return dp8::WaitReadable(m_Socket, 0) && recv(m_Socket, &byte, 1, 0) <= 0;
    }

    SOCKET Socket() const { return m_Socket; }
    void   Close()
    {
        if (m_Socket != winsock::INVALID_SOCKET)
            closesocket(m_Socket);
        m_Socket = winsock::INVALID_SOCKET;
    }

private:
    dp8::WinsockUse  m_Winsock;
    SOCKET           m_Socket = winsock::INVALID_SOCKET;
    dp8::FrameReader m_Reader;
};

// Listens on the address and port for a test's hand-made host.
inline SOCKET Listen(std::uint32_t address, std::uint16_t port)
{
    const SOCKET s = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
    const int on = 1;
    setsockopt(s, winsock::SOL_SOCKET, winsock::SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    const sockaddr_in at = dp8::MakeAddress(address, port);
    if (s == winsock::INVALID_SOCKET || bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(s, 8) != 0) {
        if (s != winsock::INVALID_SOCKET)
            closesocket(s);
        return winsock::INVALID_SOCKET;
    }
    return s;
}

// Accepts one connection within the time; INVALID_SOCKET when none came.
inline SOCKET AcceptWithin(SOCKET listener, std::uint32_t limitMs)
{
    return dp8::WaitReadable(listener, limitMs) ? accept(listener, nullptr, nullptr) : winsock::INVALID_SOCKET;
}

// A size in KiB from /proc/self/status: "VmRSS" (resident now) or "VmHWM" (the peak since the
// last `ResetPeakMemory`); -1 when not found.
inline long StatusKiB(const char* key)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    const std::size_t length = std::strlen(key);
    while (status && kib < 0 && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, key, length) == 0 && line[length] == ':')
            kib = std::strtol(line + length + 1, nullptr, 10);
    if (status)
        std::fclose(status);
    return kib;
}

// Starts the peak resident size afresh at the current size.
inline void ResetPeakMemory()
{
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

}  // namespace dp8test

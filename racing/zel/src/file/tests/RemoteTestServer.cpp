/*
 * Serves a small binary file protocol to one client, with the files held in a map. The constructor
 * already listens, so the port is known and a client can connect before Start launches the thread
 * that runs Serve. Serve reads a 16-byte header and its payload, acts on the files, records the
 * request and sends a reply, until the client leaves or a bound is reached. The lock covers the
 * recorded requests and prints but not the files or the chosen misbehaviour, so those are set
 * before Start and the files are read after Wait.
 */
#include "RemoteTestServer.h"

#include "platform/winsock/Winsock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr std::uint32_t kRemoteReplyData = 4096;

// Low byte first: 00 10 00 00 gives 4096. The top byte is made unsigned before its shift, because
// 128 or more shifted by 24 does not fit an int.
std::uint32_t Get32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

void Set32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Waits for data at most `seconds`; false on time-out or error.
bool WaitReadable(SOCKET s, int seconds)
{
    winsock::fd_set set;
    winsock::FdZero(&set);
    winsock::FdSet(s, &set);
    winsock::timeval limit{seconds, 0};
    // select returns the number of ready sockets, so 1 means this one. A connection closed by the
    // peer also counts as readable; the recv that follows then returns 0.
    return select(0, &set, nullptr, nullptr, &limit) == 1;
}

// TCP may deliver a message in several parts, so this loops until `count` bytes are in. The idle
// limit applies to each part, not to the whole message.
bool ReceiveAll(SOCKET s, std::uint8_t* out, int count)
{
    while (count > 0) {
        if (!WaitReadable(s, RemoteTestServer::kIdleSeconds))
            return false;
        const int got = recv(s, reinterpret_cast<char*>(out), count, 0);
        if (got <= 0)
            return false;
        out += got;
        count -= got;
    }
    return true;
}

// send may take fewer bytes than offered, so the rest is offered again.
bool SendAll(SOCKET s, const std::uint8_t* bytes, int count)
{
    while (count > 0) {
        const int sent = send(s, reinterpret_cast<const char*>(bytes), count, 0);
        if (sent <= 0)
            return false;
        bytes += sent;
        count -= sent;
    }
    return true;
}

// Sends one byte at a time, 50 ms apart, for at most `seconds`; false when the peer has gone.
bool Trickle(SOCKET s, const std::vector<std::uint8_t>& bytes, int seconds)
{
    // A whole trickled reply of 4112 bytes would take over 200 seconds at this pace, so the
    // deadline ends it first if the client stays.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (std::uint8_t byte : bytes) {
        if (std::chrono::steady_clock::now() > end || send(s, reinterpret_cast<const char*>(&byte), 1, 0) != 1)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A client's handle is the index of its entry in Serve's vector. Entries are not removed, so a
// handle keeps its meaning for the whole connection, and two opens of one name have separate
// positions.
struct OpenFile {
    std::string name;
    std::size_t position = 0;
};

} // namespace

RemoteTestServer::RemoteTestServer()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    m_listener = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = winsock::AF_INET;
    address.sin_addr.s_addr = htonl(winsock::INADDR_LOOPBACK);
    // The port is still 0 here, which lets the system pick a free one; getsockname then reads back
    // which.
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    listen(m_listener, 1);
}

RemoteTestServer::~RemoteTestServer()
{
    // The serving thread uses the listener, so it must end before the socket is closed.
    Wait();
    closesocket(m_listener);
    WSACleanup();
}

void RemoteTestServer::Start(Misbehave misbehave)
{
    // Set before the thread exists, so Serve can read it without the lock.
    m_misbehave = misbehave;
    m_thread = std::thread([this] { Serve(); });
}

void RemoteTestServer::Wait()
{
    // False when Start was not called or the thread was joined already, so Wait can be repeated.
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<RemoteTestServer::Request> RemoteTestServer::Requests()
{
    // Returns a copy, which the caller can walk while the serving thread goes on adding.
    std::lock_guard guard(m_lock);
    return m_requests;
}

std::vector<std::string> RemoteTestServer::Prints()
{
    std::lock_guard guard(m_lock);
    return m_prints;
}

void RemoteTestServer::Serve()
{
    if (!WaitReadable(m_listener, kIdleSeconds))
        return;
    SOCKET client = accept(m_listener, nullptr, nullptr);
    if (client == INVALID_SOCKET)
        return;
    std::vector<OpenFile> open;
    int reads = 0;
    for (int served = 0; served < kMaxRequests; ++served) {
        std::uint8_t header[16];
        if (!ReceiveAll(client, header, 16))
            break;
        const std::uint32_t code = Get32(header + 4), length = Get32(header + 12);
        // The length includes the header; anything below 16 would wrap round in the subtraction
        // below.
        if (length < 16 || length > 1 << 20)
            break;
        std::vector<std::uint8_t> payload(length - 16);
        if (!payload.empty() && !ReceiveAll(client, payload.data(), static_cast<int>(payload.size())))
            break;
        std::vector<std::uint8_t> reply(16);
        std::int32_t result = 0;
        std::uint32_t count = 0;
        // The handle is unsigned here, so the -1 of a failed open becomes a huge index and gives
        // null.
        auto file = [&](std::uint32_t handle) -> OpenFile* { return handle < open.size() ? &open[handle] : nullptr; };
        switch (code) {
        case 2: {   // open
            const bool create = Get32(payload.data() + 4) != 0;
            const std::string name(reinterpret_cast<const char*>(payload.data() + 8));
            if (create)
                files[name].clear();
            // The new handle is the next index: 0 for the first open, 1 for the second. A created
            // file is in the map by now, so creating does not give -1.
            result = files.count(name) ? static_cast<std::int32_t>(open.size()) : -1;
            if (result >= 0)
                open.push_back({name, 0});
            break;
        }
        case 4: {   // seek
            OpenFile* f = file(Get32(payload.data()));
            const auto position = static_cast<std::int32_t>(Get32(payload.data() + 4));
            const std::uint32_t origin = Get32(payload.data() + 8);
            if (!f) {
                result = -1;
                break;
            }
            // Worked out in 64 bits and held at 0 from below: in a 3-byte file, -1 from the end
            // gives 2 and -5 gives 0.
            const std::int64_t base = origin == 0 ? 0 : origin == 1 ? std::int64_t(f->position) : std::int64_t(files[f->name].size());
            f->position = static_cast<std::size_t>(std::max<std::int64_t>(0, base + position));
            result = static_cast<std::int32_t>(f->position);
            // Just the answer is inflated; the stored position stays at the real one.
            if (origin == 2 && m_misbehave == Misbehave::HugeSize)
                result = 0x7FFFFFFF;
            break;
        }
        case 6: {   // write
            OpenFile* f = file(Get32(payload.data()));
            count = Get32(payload.data() + 4);
            if (!f) {
                result = -1;
                break;
            }
            std::string& bytes = files[f->name];
            // Grows the file but does not cut it: 2 bytes written at position 10 of a 3-byte file
            // make 12, with zeros in between.
            bytes.resize(std::max(bytes.size(), f->position + count));
            std::memcpy(bytes.data() + f->position, payload.data() + 8, count);
            f->position += count;
            result = static_cast<std::int32_t>(count);
            break;
        }
        case 8: {   // read
            OpenFile* f = file(Get32(payload.data()));
            count = Get32(payload.data() + 4);
            ++reads;
            if (m_misbehave == Misbehave::CloseOnRead) {
                closesocket(client);
                // Recorded here because the return skips the common recording after the switch.
                std::lock_guard guard(m_lock);
                m_requests.push_back({code, count});
                return;
            }
            if (m_misbehave == Misbehave::StallOnRead || m_misbehave == Misbehave::TrickleOnRead) {
                {
                    // The inner block frees the lock before the long wait, so Requests() is not
                    // held up by it.
                    std::lock_guard guard(m_lock);
                    m_requests.push_back({code, count});
                }
                if (m_misbehave == Misbehave::TrickleOnRead) {
                    std::vector<std::uint8_t> slow(16 + kRemoteReplyData);
                    Set32(slow.data() + 4, code + 1);
                    Set32(slow.data() + 8, kRemoteReplyData);
                    Set32(slow.data() + 12, static_cast<std::uint32_t>(slow.size()));
                    Trickle(client, slow, kMisbehaveSeconds);
                }
                char rest[16];   // wait for the client to give up and close
                for (int more = 0; more < kMaxRequests && WaitReadable(client, kMisbehaveSeconds) &&
                                   recv(client, rest, sizeof rest, 0) > 0;
                     ++more) {
                }
                closesocket(client);
                return;
            }
            if (!f) {
                result = -1;
                break;
            }
            const std::string& bytes = files[f->name];
            // Gives what is left, at most `count`: 4096 asked at 8192 of 9000 bytes gives 808. The
            // inner min keeps the subtraction from wrapping when the position is past the end.
            const std::size_t n = m_misbehave == Misbehave::ZeroOnSecondRead && reads >= 2
                                      ? 0
                                      : std::min<std::size_t>(count, bytes.size() - std::min(bytes.size(), f->position));
            reply.insert(reply.end(), bytes.begin() + f->position, bytes.begin() + f->position + n);
            f->position += n;
            result = static_cast<std::int32_t>(n);
            break;
        }
        case 10: result = file(Get32(payload.data())) ? 0 : -1; break;
        case 12: {
            std::lock_guard guard(m_lock);
            m_prints.emplace_back(reinterpret_cast<const char*>(payload.data()));
            break;
        }
        default: break;
        }
        {
            // Recorded before the reply goes out, so a client that has its answer finds the
            // request in the list.
            std::lock_guard guard(m_lock);
            m_requests.push_back({code, count});
        }
        // A reply carries the request's code plus one, so a read (8) is answered with 9.
        Set32(reply.data() + 4, code + 1);
        Set32(reply.data() + 8, static_cast<std::uint32_t>(result));
        std::uint32_t replyLength = static_cast<std::uint32_t>(reply.size());
        // Changes the claim in the header; the number of bytes sent stays the same.
        if (code == 8 && m_misbehave == Misbehave::HugeReadLength)
            replyLength = 0x7FFFFFFF;
        Set32(reply.data() + 12, replyLength);
        if (!SendAll(client, reply.data(), static_cast<int>(reply.size())))
            break;
    }
    closesocket(client);
}

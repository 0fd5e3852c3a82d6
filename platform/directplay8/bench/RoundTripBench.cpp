// Round trips of a 100-byte guaranteed message between two processes on loopback: our
// DirectPlay client and server against a plain TCP ping-pong (TCP_NODELAY, blocking send and
// recv) of the same size. Both sides block until the echo is back. Each measured piece runs both, alternating which goes first; the
// counters give microseconds per round trip of each, round trips per second of ours, and the
// ratio (ours / plain).
#include "platform/directplay8/DirectPlay8.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int      kMessage = 100;
constexpr int      kTripsPerPiece = 200;
constexpr int      kIdleLimitMs = 60000;  // a child whose parent went quiet this long ends
const GUID         kApplication = {0xBE7C0001, 0x0001, 0x0002, {1, 1, 2, 3, 5, 8, 13, 21}};

std::uint16_t BasePort() { return static_cast<std::uint16_t>(30000 + getpid() % 20000); }

sockaddr_in Loopback(std::uint32_t host, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(host);
    return a;
}

bool ReadFull(int s, char* data, int size)
{
    for (int got = 0; got < size;) {
        pollfd wait{s, POLLIN, 0};
        if (poll(&wait, 1, kIdleLimitMs) != 1)
            return false;
        const ssize_t n = recv(s, data + got, static_cast<std::size_t>(size - got), 0);
        if (n <= 0)
            return false;
        got += static_cast<int>(n);
    }
    return true;
}

[[noreturn]] void RunPlainEcho(std::uint16_t port, int ready)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in at = Loopback(0x7F000002, port);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(listener, 1) != 0)
        _exit(1);
    (void)!write(ready, "r", 1);
    pollfd wait{listener, POLLIN, 0};
    if (poll(&wait, 1, kIdleLimitMs) != 1)
        _exit(2);
    const int s = accept(listener, nullptr, nullptr);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    char buffer[kMessage];
    while (ReadFull(s, buffer, kMessage))
        if (send(s, buffer, kMessage, MSG_NOSIGNAL) != kMessage)
            break;
    _exit(0);
}

struct EchoServer {
    IDirectPlay8Server* server = nullptr;
};

HRESULT Echo(void* context, DWORD id, void* message)
{
    if (id == DPN_MSGID_INDICATE_CONNECT)
        static_cast<DPNMSG_INDICATE_CONNECT*>(message)->pvPlayerContext = context;
    if (id == DPN_MSGID_RECEIVE) {
        auto& receive = *static_cast<DPNMSG_RECEIVE*>(message);
        DPN_BUFFER_DESC buffer{receive.dwReceiveDataSize, receive.pReceiveData};
        static_cast<EchoServer*>(context)->server->SendTo(receive.dpnidSender, &buffer, 1, 0, nullptr, nullptr,
                                                           DPNSEND_GUARANTEED | DPNSEND_NOCOMPLETE);
    }
    return DPN_OK;
}

[[noreturn]] void RunDirectPlayEcho(std::uint16_t port, int ready, int quit)
{
    CoInitialize(nullptr);
    EchoServer echo;
    CoCreateInstance(CLSID_DirectPlay8Server, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Server,
                     reinterpret_cast<void**>(&echo.server));
    echo.server->Initialize(&echo, Echo, 0);
    IDirectPlay8Address* device = nullptr;
    CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address,
                     reinterpret_cast<void**>(&device));
    const std::string url = "x-directplay:/hostname=127.0.0.2;port=" + std::to_string(port);
    device->BuildFromURLA(url.c_str());
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = kApplication;
    if (FAILED(echo.server->Host(&description, &device, 1, nullptr, 0)))
        _exit(1);
    (void)!write(ready, "r", 1);
    pollfd wait{quit, POLLIN, 0};
    poll(&wait, 1, kIdleLimitMs);
    echo.server->Close(0);
    _exit(0);
}

struct Received {
    std::atomic<int> count{0};
};

HRESULT Count(void* context, DWORD id, void*)
{
    if (id == DPN_MSGID_RECEIVE) {
        auto& received = static_cast<Received*>(context)->count;
        received.fetch_add(1, std::memory_order_release);
        received.notify_one();
    }
    return DPN_OK;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RoundTrip100ByteGuaranteed(benchmark::State& state)
{
    const std::uint16_t port = BasePort();
    int ready[2], quit[2];
    if (pipe(ready) != 0 || pipe(quit) != 0) {
        state.SkipWithError("no pipes");
        return;
    }
    // Both echo processes start before this process has any thread of its own.
    const pid_t plainChild = fork();
    if (plainChild == 0)
        RunPlainEcho(port + 1, ready[1]);
    const pid_t playChild = fork();
    if (playChild == 0)
        RunDirectPlayEcho(port, ready[1], quit[0]);
    char byte[2];
    pollfd wait{ready[0], POLLIN, 0};
    for (int i = 0; i < 2; ++i)
        if (poll(&wait, 1, 10000) != 1 || read(ready[0], byte, 1) != 1) {
            state.SkipWithError("echo processes did not start");
            return;
        }

    const int plain = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in plainAt = Loopback(0x7F000002, static_cast<std::uint16_t>(port + 1));
    const sockaddr_in from = Loopback(0x7F000003, 0);
    const int on = 1;
    bind(plain, reinterpret_cast<const sockaddr*>(&from), sizeof from);
    setsockopt(plain, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const bool plainConnected = connect(plain, reinterpret_cast<const sockaddr*>(&plainAt), sizeof plainAt) == 0;

    CoInitialize(nullptr);
    Received received;
    IDirectPlay8Client* client = nullptr;
    CoCreateInstance(CLSID_DirectPlay8Client, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Client,
                     reinterpret_cast<void**>(&client));
    client->Initialize(&received, Count, 0);
    IDirectPlay8Address *host = nullptr, *device = nullptr;
    CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address, reinterpret_cast<void**>(&host));
    CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address, reinterpret_cast<void**>(&device));
    host->BuildFromURLA(("x-directplay:/hostname=127.0.0.2;port=" + std::to_string(port)).c_str());
    device->BuildFromURLA("x-directplay:/hostname=127.0.0.3");
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = kApplication;
    const bool playConnected = SUCCEEDED(client->Connect(&description, host, device, nullptr, 0, nullptr, nullptr, DPNCONNECT_SYNC));

    char message[kMessage], echo[kMessage];
    std::memset(message, 0x5A, sizeof message);
    auto plainTrips = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTripsPerPiece; ++i) {
            benchmark::DoNotOptimize(message);
            benchmark::ClobberMemory();
            if (send(plain, message, kMessage, MSG_NOSIGNAL) != kMessage || !ReadFull(plain, echo, kMessage))
                return -1.0;
            benchmark::DoNotOptimize(echo);
        }
        return SecondsSince(start);
    };
    auto playTrips = [&] {
        const auto start = std::chrono::steady_clock::now();
        DPN_BUFFER_DESC buffer{kMessage, reinterpret_cast<BYTE*>(message)};
        for (int i = 0; i < kTripsPerPiece; ++i) {
            benchmark::DoNotOptimize(message);
            benchmark::ClobberMemory();
            const int before = received.count.load(std::memory_order_acquire);
            client->Send(&buffer, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED | DPNSEND_NOCOMPLETE);
            received.count.wait(before, std::memory_order_acquire);  // blocks, as the plain recv does
        }
        return SecondsSince(start);
    };

    double plainSeconds = 0, playSeconds = 0;
    bool plainFirst = true;
    if (!plainConnected || !playConnected)
        state.SkipWithError("could not connect to the echo processes");
    else
        for (auto _ : state) {
            const double a = plainFirst ? plainTrips() : playTrips();
            const double b = plainFirst ? playTrips() : plainTrips();
            if (a < 0 || b < 0) {
                state.SkipWithError("an echo went missing");
                break;
            }
            plainSeconds += plainFirst ? a : b;
            playSeconds += plainFirst ? b : a;
            plainFirst = !plainFirst;
        }

    const double trips = static_cast<double>(state.iterations()) * kTripsPerPiece;
    if (trips > 0 && plainSeconds > 0) {
        state.counters["plain_us_per_trip"] = 1e6 * plainSeconds / trips;
        state.counters["ours_us_per_trip"] = 1e6 * playSeconds / trips;
        state.counters["ours_trips_per_s"] = trips / playSeconds;
        state.counters["ratio_ours_to_plain"] = playSeconds / plainSeconds;
    }
    client->Close(0);
    client->Release();
    host->Release();
    device->Release();
    CoUninitialize();
    close(plain);
    (void)!write(quit[1], "q", 1);
    for (pid_t child : {plainChild, playChild}) {
        int status = 0;
        for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
            if (waited > 500) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            usleep(10000);
        }
    }
    for (int fd : {ready[0], ready[1], quit[0], quit[1]})
        close(fd);
}
BENCHMARK(BM_RoundTrip100ByteGuaranteed)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

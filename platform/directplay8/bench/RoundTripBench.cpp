// Round trips of a 100-byte guaranteed message between two processes on loopback: our
// DirectPlay client and server against a plain TCP ping-pong (TCP_NODELAY, blocking send and
// recv) of the same size. Both sides block until the echo is back (ours on a condition variable
// that the receive handler signals). Each measured piece runs both, alternating which goes first; the
// counters give microseconds per round trip of each, round trips per second of ours, and the
// ratio (ours / plain).
#include "platform/directplay8/bench/EchoHost.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using dp8bench::kIdleLimitMs;

constexpr int kMessage = 100;
// Clock reads happen once per piece, not per trip, so their cost is spread over 200 trips. With
// the 20 iterations registered at the end, each side makes 20 * 200 = 4000 trips.
constexpr int kTripsPerPiece = 200;
constexpr int kTripLimitMs = 10000;

sockaddr_in Loopback(std::uint32_t host, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(host);
    return a;
}

// TCP is a byte stream, so one echo may arrive split: 60 bytes and then 40 take two passes, with
// got going 0, 60, 100. The kIdleLimitMs wait starts afresh for each part. A timeout, an error and
// a closed connection (recv gives 0) all return false.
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

// Runs in the forked child and leaves only through _exit, which skips the exit handlers and
// buffered output inherited from the parent. It serves a single connection.
[[noreturn]] void RunPlainEcho(std::uint16_t port, int ready)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in at = Loopback(0x7F000002, port);
    // Listening must succeed before the ready byte is written, because the parent connects as soon
    // as it reads that byte.
    if (bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(listener, 1) != 0)
        _exit(1);
    (void)!write(ready, "r", 1);
    // Bounds the wait for the parent, so a child whose parent never connects still ends.
    pollfd wait{listener, POLLIN, 0};
    if (poll(&wait, 1, kIdleLimitMs) != 1)
        _exit(2);
    const int s = accept(listener, nullptr, nullptr);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    char buffer[kMessage];
    // The parent's close makes ReadFull return false, which is the normal way out of this loop.
    while (ReadFull(s, buffer, kMessage))
        if (send(s, buffer, kMessage, MSG_NOSIGNAL) != kMessage)
            break;
    _exit(0);
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RoundTrip100ByteGuaranteed(benchmark::State& state)
{
    const std::uint16_t port = dp8bench::BasePort();
    int ready[2];
    if (pipe(ready) != 0) {
        state.SkipWithError("no pipes");
        return;
    }
    // Both echo processes start before this process has any thread of its own.
    const pid_t plainChild = fork();
    // The child never returns from this call, so everything below runs in the parent alone.
    if (plainChild == 0)
        RunPlainEcho(port + 1, ready[1]);
    dp8bench::EchoHostProcess playHost;
    const bool playStarted = playHost.Start(port);
    char byte;
    pollfd wait{ready[0], POLLIN, 0};
    // The parent keeps its own write end of the pipe open, so a child that exits early shows up as
    // the 10-second timeout, not as an end of file.
    const bool plainStarted = poll(&wait, 1, 10000) == 1 && read(ready[0], &byte, 1) == 1;

    const int plain = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in plainAt = Loopback(0x7F000002, static_cast<std::uint16_t>(port + 1));
    const sockaddr_in from = Loopback(0x7F000003, 0);
    const int on = 1;
    // Port 0 lets the system pick the local port; the bind has to come before connect, which would
    // otherwise choose the local address itself.
    bind(plain, reinterpret_cast<const sockaddr*>(&from), sizeof from);
    setsockopt(plain, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const bool plainConnected =
        plainStarted && connect(plain, reinterpret_cast<const sockaddr*>(&plainAt), sizeof plainAt) == 0;
    dp8bench::EchoClient client;
    const bool playConnected = playStarted && client.Connect(port);

    char message[kMessage], echo[kMessage];
    std::memset(message, 0x5A, sizeof message);
    // Returns the seconds for a whole piece, or -1.0 when a trip fails; a steady clock cannot
    // yield a negative time, so the sign is enough to tell them apart.
    auto plainTrips = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTripsPerPiece; ++i) {
            bench::Hide(message);
            benchmark::ClobberMemory();
            if (send(plain, message, kMessage, MSG_NOSIGNAL) != kMessage || !ReadFull(plain, echo, kMessage))
                return -1.0;
            bench::Hide(echo);
        }
        return SecondsSince(start);
    };
    // Has the same shape and the same failure value as plainTrips, so the loop below can swap the
    // two freely.
    auto playTrips = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTripsPerPiece; ++i) {
            bench::Hide(message);
            benchmark::ClobberMemory();
            if (!client.RoundTrip(message, kMessage, kTripLimitMs))  // blocks, as the plain recv does
                return -1.0;
        }
        return SecondsSince(start);
    };

    double plainSeconds = 0, playSeconds = 0;
    bool plainFirst = true;
    // A failed connection skips only the measuring loop; the cleanup at the end still runs and
    // reaps the child.
    if (!plainConnected || !playConnected)
        state.SkipWithError("could not connect to the echo processes");
    else
        for (auto _ : state) {
            // a is whichever side ran first. In the first piece a is plain and b is ours, in the
            // second the reverse, and the sums below sort them back. Over 20 pieces each side
            // leads ten times, so warm-up or drift favours neither.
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

    // Counts the trips of one side only. With 4000 trips, a plain total of 0.1 s gives 1e6 * 0.1 /
    // 4000 = 25 microseconds per trip.
    const double trips = static_cast<double>(state.iterations()) * kTripsPerPiece;
    if (trips > 0 && plainSeconds > 0) {
        state.counters["plain_us_per_trip"] = 1e6 * plainSeconds / trips;
        state.counters["ours_us_per_trip"] = 1e6 * playSeconds / trips;
        state.counters["ours_trips_per_s"] = trips / playSeconds;
        state.counters["ratio_ours_to_plain"] = playSeconds / plainSeconds;
    }
    close(plain);  // the plain echo ends when its connection does
    int status = 0;
    // Polls every 10 ms for about five seconds, then kills the child and reaps it with a blocking
    // wait. The plainChild > 0 test matters after a failed fork: -1 would make waitpid take any
    // child and kill signal every process it may.
    for (int waited = 0; plainChild > 0 && waitpid(plainChild, &status, WNOHANG) == 0; ++waited) {
        if (waited > 500) {
            kill(plainChild, SIGKILL);
            waitpid(plainChild, &status, 0);
            break;
        }
        usleep(10000);
    }
    close(ready[0]);
    close(ready[1]);
}
// The time the library reports per iteration covers both sides together, so the comparison is in
// the counters. The fixed iteration count keeps the library from choosing its own.
BENCHMARK(BM_RoundTrip100ByteGuaranteed)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

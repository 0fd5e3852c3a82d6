// Round trips of a well-behaved peer's 100-byte guaranteed message through a DirectPlay echo host
// (a process of its own) while another peer floods that host with pings on loopback. The flooder
// either never reads (the host's answers pile up in its queue until the host drops it; it joins
// again at once) or reads and drops what comes back, so the host answers without end. The quiet
// case is the same without a flood. Counters: the median, 99th percentile and worst round trip in ms, how
// many MB of pings the flooder sent per second, and how often it joined.
#include "platform/directplay8/bench/EchoHost.h"
#include "platform/directplay8/tests/RawPeer.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using dp8bench::kApplication;

enum class Flood { None, NeverReads, ReadsAnswers };

constexpr int           kMessage = 100;
constexpr int           kTripLimitMs = 10000;
constexpr std::uint64_t kMostFloodBytes = 64ull << 30;  // the flood ends here whatever happens
constexpr int           kMostJoins = 1000;
constexpr std::uint32_t kFlooderAddress = 0x7F000004;

// Floods the host with bursts of pings until `stop`, joining again whenever the host drops it,
// and counts the bytes sent in `sent`. Answers how many times it joined.
int RunFlooder(std::uint16_t port, Flood flood, const std::atomic<bool>& stop, std::atomic<std::uint64_t>& sent)
{
    dp8::Bytes burst;
    for (std::uint32_t i = 0; i < 8192; ++i)
        dp8::AppendFrame(burst, dp8::FrameType::Ping, i);
    int joins = 0;
    while (!stop && joins < kMostJoins && sent < kMostFloodBytes) {
        dp8test::RawPeer flooder;
        if (!flooder.Connect(kFlooderAddress, 0x7F000002, port, flood == Flood::NeverReads ? 4096 : 0) ||
            !flooder.Join(kApplication, u"Flood"))
            break;
        ++joins;
        std::thread reader;
        if (flood == Flood::ReadsAnswers)
            reader = std::thread([&] {
                std::vector<std::uint8_t> chunk(1 << 16);
                while (!stop) {
                    const int got = flooder.ReadSome(chunk.data(), chunk.size(), 100);
                    if (got == 0 || (got < 0 && flooder.HungUp()))
                        return;
                }
            });
        while (!stop && sent < kMostFloodBytes && flooder.SendAll(burst.data(), burst.size(), 1000))
            sent += burst.size();
        if (reader.joinable())
            reader.join();
    }
    return joins;
}

void BM_RoundTripDuringPingFlood(benchmark::State& state)
{
    const Flood flood = static_cast<Flood>(state.range(0));
    const std::uint16_t port = dp8bench::BasePort();
    dp8bench::EchoHostProcess host;
    if (!host.Start(port)) {
        state.SkipWithError("the echo host did not start");
        return;
    }
    dp8bench::EchoClient steady;
    if (!steady.Connect(port)) {
        state.SkipWithError("could not join the echo host");
        return;
    }
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> flooded{0};
    int joins = 0;
    std::thread flooder;
    if (flood != Flood::None) {
        flooder = std::thread([&] { joins = RunFlooder(port, flood, stop, flooded); });
        // The measuring starts once the flood is under way.
        for (int waited = 0; waited < 1000 && flooded < (1u << 20); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (flooded < (1u << 20)) {
            stop = true;
            flooder.join();
            state.SkipWithError("the flood did not start");
            return;
        }
    }
    const std::uint64_t floodedBefore = flooded;

    char message[kMessage];
    std::memset(message, 0x5A, sizeof message);
    std::vector<double> trips;
    trips.reserve(static_cast<std::size_t>(state.max_iterations));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bench::Hide(message);
        const auto sent = std::chrono::steady_clock::now();
        if (!steady.RoundTrip(message, kMessage, kTripLimitMs)) {
            state.SkipWithError("an echo went missing");
            break;
        }
        trips.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t floodedDuring = flooded;
    stop = true;
    if (flooder.joinable())
        flooder.join();

    if (!trips.empty()) {
        std::sort(trips.begin(), trips.end());
        state.counters["median_ms"] = trips[trips.size() / 2];
        state.counters["p99_ms"] = trips[trips.size() * 99 / 100];
        state.counters["worst_ms"] = trips.back();
        state.counters["flood_MB_per_s"] = static_cast<double>(floodedDuring - floodedBefore) / (1 << 20) / seconds;
        state.counters["flooder_joins"] = joins;
    }
}
BENCHMARK(BM_RoundTripDuringPingFlood)
    ->ArgName("flood")
    ->Arg(static_cast<int>(Flood::None))
    ->Arg(static_cast<int>(Flood::NeverReads))
    ->Arg(static_cast<int>(Flood::ReadsAnswers))
    ->Iterations(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// A city's road network as a modder or a damaged disk may leave it, read and then searched for
// road lists between roads that the input's first bytes pick, and a steer source laying spheres
// along the lanes between them (a road kind it does not know ends in the fatal report). Malformed text ends in the
// intercepted fatal report; every index the searches follow must name a record of the network.
// Inputs up to 1 MiB: a city of a few thousand roads with their neighbour and rail lists.

#include "racing/vlai/routes/RouteSearch.h"
#include "racing/vlai/routes/SteerSource.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || size > (1u << 20))
        return 0;
    FuzzConsoleCapture console;
    FuzzMemoryStream  input(data + 4, size - 4);
    datAsciiTokenizer tokenizer("fuzz", input.Get());
    aiRailNetwork     network;
    if (CatchProcessExit([&] { network.Read(tokenizer); }).has_value() || network.RoadCount() == 0)
        return 0;
    constexpr int  kCapacity = 33;
    aiSteerSegment route[kCapacity], best[kCapacity], reverse[kCapacity];
    aiRouteSearch  search;
    search.Attach(&network, route, best, reverse, kCapacity);
    for (int pair = 0; pair < 2; ++pair) {
        const auto from = static_cast<std::uint16_t>(data[pair * 2] % network.RoadCount());
        const auto to = static_cast<std::uint16_t>(data[pair * 2 + 1] % network.RoadCount());
        const int  start = data[pair] % 8;
        route[start] = aiSteerSegment::ForRoad(network, from);
        const int last = search.CalcRoadList(from, to, 10.0f, 0, start, (data[3] & 1) != 0, false);
        if (last <= start || last >= kCapacity || route[last].Road() != to)
            __builtin_trap();
    }
    aiSteerSource source(network, nullptr);
    CatchProcessExit([&] {
        for (int i = 0; i < 4; ++i)
            source.AddIntersection(static_cast<std::uint16_t>(data[i] % network.RoadCount()), -1, 10.0f, 0);
        while (source.AdvanceSS())
            if (source.GetCurSS() == nullptr || source.SpheresAvailable() < 0)
                __builtin_trap();
    });
    return 0;
}

// An opponent's "Route" block as a modder or a damaged disk may leave it, read and loaded into a
// path graph over a network of up to 255 roads, then walked. The first byte gives the road count,
// the second the forced probability (255: drawn). Malformed text ends in the intercepted fatal
// report; the walk is cut after a bound because a looping route never ends by design.
// Inputs up to 256 KiB: a route of the reader's 4096 waypoints and 4096 edges in text.

#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > (256u << 10))
        return 0;
    FuzzConsoleCapture console;
    aiRailNetwork network;
    network.Roads().resize(data[0]);
    for (std::size_t i = 0; i < network.Roads().size(); ++i)
        network.Roads()[i].centreX = static_cast<float>(i) * 10.0f;
    // The option is read when the graph is made; the command line is freed again with every run.
    struct Options {
        ~Options() { argFreeAll(); }
    } options;
    argFreeAll();
    argParseString(data[1] == 255 ? "fuzz" : ("fuzz -pathProb=" + std::to_string(data[1] / 128.0)).c_str());
    coreSrand(data[0]);

    std::vector<vlRaceShortcut> shortcuts(2);
    shortcuts[0].nodes.resize(3);
    shortcuts[1].nodes.resize(1);
    FuzzMemoryStream  input(data + 2, size - 2);
    datAsciiTokenizer tokenizer("fuzz", input.Get());
    vlRaceRoute       route;
    if (CatchProcessExit([&] { vlReadRaceRoute(tokenizer, route); }).has_value())
        return 0;
    aiPathGraph graph;
    if (!graph.Load(route, network, shortcuts))
        return 0;
    graph.Rewind();
    for (int step = 0; step < 20000 && !graph.IsAtEnd(); ++step) {
        std::uint16_t shortcut = 0;
        graph.AdvanceCurrentIsect(&shortcut);
        if (shortcut != aiPathGraph::kNone && shortcut >= shortcuts.size())
            __builtin_trap();
        if (step % 97 == 96)
            graph.RewindToPoint(Vector3{static_cast<float>(step % 255) * 10.0f, 0.0f, 0.0f}, network);
    }
    graph.FirstTargetIntersection();
    graph.CurrentSpeed();
    return 0;
}

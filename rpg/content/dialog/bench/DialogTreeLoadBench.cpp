// Loading a dialogue tree of 200 nodes (each with a text and two replies, one going on to the next
// node) from its text, against a plain scan of the same text that splits every line at its first
// "=" and counts the nodes, the least any reader of the file must do. Both sides read the same
// bytes, hidden from the compiler, from a fresh memory buffer, and run in alternating order in
// each iteration. Reported as microseconds a load for each side (`tree_us`, `scan_us`) and their
// ratio. Run from a Release build.
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"

#include "platform/win32/Backend.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kNodes = 200;

std::string TreeText()
{
    std::string text = "CDialogTree\n{\nName=Benchmark\n";
    for (int node = 0; node < kNodes; ++node) {
        const std::string id = "Node" + std::to_string(node), next = "Node" + std::to_string((node + 1) % kNodes);
        text += std::string(60, '-') + "\nNode=CDialogNode\n{\nNode ID=" + id + "\nText=What do you want, %<Player Name>%? (" +
                id + ")\nReply=CDialogNodeReply\n{\nReply Text=Tell me more.\nGo to node ID=" + next +
                "\n}\nReply=CDialogNodeReply\n{\nReply Text=Goodbye.\n}\n}\n";
    }
    return text + "}\n";
}

// Every line split at its first "="; the node lines counted.
int ScanLines(const char* text, std::size_t size)
{
    int nodes = 0;
    std::string_view rest(text, size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        const std::size_t equals = line.find('=');
        const std::string_view name = line.substr(0, equals), value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        benchmark::DoNotOptimize(value.data());
        if (name == "Node") ++nodes;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return nodes;
}

template <typename Body>
double Seconds(Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DialogTreeLoad(benchmark::State& state)
{
    SelectBackend("headless");
    std::string text = TreeText();
    benchmark::DoNotOptimize(text.data());
    double treeSeconds = 0.0, scanSeconds = 0.0;
    bool   treeFirst = true;
    for (auto _ : state) {
        const auto load = [&] {
            CFileBuf bytes(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<int>(text.size()), false);
            std::unique_ptr<CObject> tree(LoadObjectFromBuffer(bytes, 0, nullptr));
            if (!tree || static_cast<CDialogTree*>(tree.get())->GetNodeCount() != kNodes) state.SkipWithError("the tree did not load");
            benchmark::DoNotOptimize(tree.get());
        };
        const auto scan = [&] {
            CFileBuf bytes(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<int>(text.size()), false);
            std::string copy(text.size(), '\0');
            bytes.Read(copy.data(), static_cast<int>(copy.size()));
            if (ScanLines(copy.data(), copy.size()) != kNodes) state.SkipWithError("the scan missed nodes");
        };
        if (treeFirst) {
            treeSeconds += Seconds(load);
            scanSeconds += Seconds(scan);
        } else {
            scanSeconds += Seconds(scan);
            treeSeconds += Seconds(load);
        }
        treeFirst = !treeFirst;
    }
    const double loads = static_cast<double>(state.iterations());
    state.counters["tree_us"] = treeSeconds * 1e6 / loads;
    state.counters["scan_us"] = scanSeconds * 1e6 / loads;
    state.counters["ratio"] = scanSeconds > 0.0 ? treeSeconds / scanSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_DialogTreeLoad)->Unit(benchmark::kMillisecond);

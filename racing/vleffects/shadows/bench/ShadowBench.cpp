// Shadows: the edge pairing of a 5,000-face mesh against pairing the same sides through a hash
// map, and the shadows of 19 cars for two lights each, drawn through the memory driver,
// against a 1/60 s frame.
//
// Counters: ours_ns and hash_ns per mesh, ours_over_hash their ratio; for the shadows, frame_share
// is the time of all 38 volumes over a 1/60 s frame (the CPU side only: the memory driver
// draws nothing).

#include <benchmark/benchmark.h>

#include "racing/vleffects/bench/MemoryPipeline.h"

#include "bench/PairTimer.h"
#include "racing/vleffects/shadows/Shadow.h"
#include "racing/vleffects/shadows/ShadowMesh.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include "platform/direct3d9/Control.h"

#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// A grid of 50 x 50 squares, two faces each.
void GridFaces(vlShadowMesh& mesh)
{
    constexpr int kSide = 50;
    mesh.vertexCount = (kSide + 1) * (kSide + 1);
    mesh.vertices = new Vector3[static_cast<std::size_t>(mesh.vertexCount)];
    for (int z = 0; z <= kSide; ++z)
        for (int x = 0; x <= kSide; ++x)
            mesh.vertices[z * (kSide + 1) + x] = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
    mesh.faceCount = 2 * kSide * kSide;
    mesh.faces = new vlShadowMesh::Face[static_cast<std::size_t>(mesh.faceCount)];
    int f = 0;
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) {
            const int a = z * (kSide + 1) + x, b = a + 1, c = a + kSide + 1, d = c + 1;
            mesh.faces[f++] = {{a, c, b}, {0, -1, 0}, 0};
            mesh.faces[f++] = {{b, c, d}, {0, -1, 0}, 0};
        }
}

// The reference: each side looked up by its two vertices in a hash map; a waiting side pairs.
BENCH_OUT_OF_LINE int HashPairing(const vlShadowMesh& mesh, std::vector<std::pair<int, int>>& pairs)
{
    std::unordered_map<std::uint64_t, int> waiting;
    waiting.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
    pairs.clear();
    for (int f = 0; f < mesh.faceCount; ++f)
        for (int s = 0; s < 3; ++s) {
            const std::uint64_t v0 = static_cast<std::uint32_t>(mesh.faces[f].vertex[s]);
            const std::uint64_t v1 = static_cast<std::uint32_t>(mesh.faces[f].vertex[(s + 1) % 3]);
            const std::uint64_t key = v0 < v1 ? v0 << 32 | v1 : v1 << 32 | v0;
            const auto [at, fresh] = waiting.try_emplace(key, 3 * f + s);
            if (!fresh) {
                pairs.emplace_back(at->second, 3 * f + s);
                waiting.erase(at);
            }
        }
    return static_cast<int>(pairs.size());
}

void BM_EdgePairing5000Faces(benchmark::State& state)
{
    vlShadowMesh mesh;
    GridFaces(mesh);
    std::vector<std::pair<int, int>> pairs;
    ComparePair(state, 1.0, [&] { mesh.PairEdges(); }, [&] { HashPairing(mesh, pairs); }, "hash");
    state.counters["edges"] = mesh.edgeCount;
    state.counters["hash_edges"] = static_cast<double>(pairs.size());
}
BENCHMARK(BM_EdgePairing5000Faces);

void BM_NineteenCarShadowsTwoLights(benchmark::State& state)
{
    StartMemoryPipeline();
    ShadowFiles files;
    files.Write("model/carshadow_x.em", Box{{-1, 0, -2}, {1, 1, 2}}.EdgeModelText());
    vlShadow::LoadModels();
    gfxViewport* viewport = gfxCreateViewport();
    viewport->SetPerspective(60.0f, 0.0f, 0.1f, 500.0f);
    gfxSetViewport(viewport);
    vlShadow shadows[19];
    Matrix34 worlds[19];
    for (int i = 0; i < 19; ++i) {
        worlds[i].Identity();
        worlds[i].d = {static_cast<float>(i % 5) * 4.0f, 0.0f, static_cast<float>(i / 5) * 6.0f + 5.0f};
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PIPE.BeginFrame();
        gfxSetViewport(viewport);
        for (int i = 0; i < 19; ++i)
            for (const Vector3& light : {Vector3{0, 10, 10}, Vector3{10, 10, 20}})
                shadows[i].DrawForLight(0, 0, 0, worlds[i], 0, light, 8.0f, 6.0f, false);
        PIPE.EndFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) * 60.0;
    viewport->Release();
    vlShadow::ReleaseModels();
}
BENCHMARK(BM_NineteenCarShadowsTwoLights);

} // namespace

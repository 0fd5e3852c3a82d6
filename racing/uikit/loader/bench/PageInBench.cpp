// A vehicle's page-in by the front end's loader against a raw read of the same bytes.
//
// The loader runs in its synchronous mode (the option rfs), where the reading happens on the
// calling thread, so the thread's CPU time holds all of a page-in: the resource file read into
// the least recently used cache buffer, checked, and its body and wheels models made. (In the
// asynchronous mode the pager reads the same sectors on a thread of its own.) Four cars take
// turns in the three buffers, so every request pages one in. The reference reads the same file
// into a buffer of the same size with stdio. Counters: ours_ns and raw_ns a page-in,
// ours_over_raw, and the file's size.

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "racing/uikit/bench/GridBodyText.h"
#include "racing/uikit/bench/MemoryRenderer.h"
#include "racing/uikit/loader/AsyncArchive.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/texture/Texture.h"

// The reference: the whole file into the buffer.
BENCH_OUT_OF_LINE std::size_t RawRead(const char* path, std::uint8_t* buffer, std::size_t size)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 0;
    const std::size_t read = std::fread(buffer, 1, size, file);
    std::fclose(file);
    return read;
}

namespace {

constexpr int kCars = 4;
constexpr int kSide = 32;   // the body is a grid of kSide x kSide vertices

// A body over a kSide x kSide grid of vertices (about the size of a front-end car).
std::string BodyText()
{
    return GridBodyText(kSide, [](int i, int j) {
        return std::array<float, 3>{i * 0.1f - 1.5f, j * 0.05f, (i * j % 7) * 0.01f};
    });
}

// The archive and the loose resource files of cars "a" to "d", each a body and no wheels.
void WriteCars(const PrivateScratchFolder& folder)
{
    const std::string body = BodyText();
    std::vector<vlUiArchiveResource> cars;
    for (int c = 0; c < kCars; ++c) {
        const std::string name(1, char('a' + c));
        cars.push_back({name, {{name + "_body_ui_h", kUiModelFile, body}}});
    }
    for (const auto& [name, bytes] : vlUiAsyncArchive(cars, {})) {
        std::filesystem::create_directories((folder.Path() / name).parent_path());
        folder.WriteFile(name, bytes.data(), bytes.size());
    }
}

void BM_VehiclePageInAgainstRawRead(benchmark::State& state)
{
    MemoryRenderer renderer;
    argFreeAll();
    argParseString("vl2 -window -rfs");
    PrivateScratchFolder folder{"uikit-pagein-bench"};
    WriteCars(folder);
    datAssetManagerTree assets;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    vlResourceLoader::Create();
    gfxInitTextureTable();
    gfxModelInitTable();
    {
        auto io = std::make_unique<vlUiAsyncIo>(std::vector<std::string>{"a", "b", "c", "d"}, true);
        std::vector<std::string> paths;
        for (int c = 0; c < kCars; ++c)
            paths.push_back((folder.Path() / "resource_x/vehicle" / ("frontend_" + std::string(1, char('a' + c)) + ".rsc")).string());
        const auto buffer = std::make_unique<std::uint8_t[]>(vlUiAsyncIo::kSlotSize);
        const std::size_t size = RawRead(paths[0].c_str(), buffer.get(), vlUiAsyncIo::kSlotSize);
        for (int c = 0; c < kCars; ++c)
            io->GetVehicle(c, 0);
        if (size == 0 || !io->IsVehicleLoaded(kCars - 1)) {
            state.SkipWithError("the cars were not written or do not load");
        } else {
            int          ourCar = 0, rawCar = 0;
            vlUiAsyncIo* loader = io.get();
            ComparePair(
                state, 1,
                [&] {
                    bench::Hide(loader);
                    loader->GetVehicle(ourCar, 0);   // read and decoded: the car not asked for longest
                    ourCar = (ourCar + 1) % kCars;
                    benchmark::ClobberMemory();
                },
                [&] {
                    const char* path = paths[std::size_t(rawCar)].c_str();
                    bench::Hide(path);
                    benchmark::DoNotOptimize(RawRead(path, buffer.get(), vlUiAsyncIo::kSlotSize));
                    rawCar = (rawCar + 1) % kCars;
                    benchmark::ClobberMemory();
                },
                "raw");
            state.counters["file_bytes"] = double(size);
        }
    }
    gfxReleaseAllTextures();
    gfxInitTextureTable();
    vlResourceLoader::Destroy();
    datAssetManager::SetBasePath("");
}
BENCHMARK(BM_VehiclePageInAgainstRawRead)->Unit(benchmark::kMicrosecond);

}  // namespace

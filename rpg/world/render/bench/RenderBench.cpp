// Drawing a map, against plain references:
//   - one headless 800 x 600 16-bit frame of a map holding 200 entities (150 figures that step
//     every frame, 50 still crates baked into the terrain's tiles), each frame the figures'
//     steps, the map's update and its drawing, against the 1/30 s a frame may take:
//     frame_over_mean and frame_over_p99 are 1/30 s over the mean and the 99th percentile of the
//     frame times (above 1: the frame fits). The models are compiled as the game's are, their
//     frames in the run-length form that loaded sprites take on a 16-bit screen;
//   - the sort of a 5,000-piece render list against std::sort over the same pointers with the
//     same order (key, then x): std_sort_over_ours;
//   - a 16-bit sprite in its loaded run-length form drawn as render-object slices through
//     clipped runs of cells ("Transparent Mask") against SDL_BlitSurface of the same image with
//     colour key 0 and its run-length acceleration, clipped to the same runs: sdl_time_over_ours,
//     and our own time per slice, ours_ns_per_slice, which moves with our side alone.
//   - the warp's PaintSpan16Blend at half strength over that sprite's run-length form against
//     SDL_BlitSurface of the same image, colour key 0, run-length accelerated, alpha 128, onto a
//     surface of its size: sdl_time_over_paint.
// Every ratio is the reference's time over ours: above 1.0 ours is faster.

#include "bench/PairTimer.h"
#include "platform/win32/Backend.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/render/EntityRenderObject.h"
#include "rpg/world/render/LineRenderObject.h"
#include "rpg/world/render/RenderList.h"
#include "rpg/world/render/WarpEffect.h"

#include <SDL.h>
#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kScreenHeight = 600;

// A 16-bit sprite of the size: an oval of random colours on transparent pixels (0), the hot spot
// at the middle of the bottom edge.
CFrame* MakeSprite(std::int32_t width, std::int32_t height, std::uint32_t seed)
{
    auto* frame = new CFrame;
    frame->Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 16);
    std::mt19937 random(seed);
    auto* pixels = reinterpret_cast<std::uint16_t*>(frame->GetPixels());
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const float dx = (x + 0.5f - width / 2.0f) / (width / 2.0f), dy = (y + 0.5f - height / 2.0f) / (height / 2.0f);
            pixels[y * width + x] = dx * dx + dy * dy <= 1.0f ? static_cast<std::uint16_t>(random() % 0xFFFF + 1) : 0;
        }
    frame->SetOffset(static_cast<std::int16_t>(-width / 2), static_cast<std::int16_t>(-height));
    return frame;
}

// A sprite of MakeSprite in the run-length form that loaded sprites take on a 16-bit screen;
// null when the run-length step leaves it unencoded.
CFrame* MakeRunLengthSprite(std::int32_t width, std::int32_t height, std::uint32_t seed)
{
    CFrame* frame = MakeSprite(width, height, seed);
    const RECT pixels{0, 0, width, height};
    const std::int32_t x = frame->GetXOffset(), y = frame->GetYOffset();
    frame->SetOffset(0, 0);
    const bool encoded = CRunLengthFrameFilter(CRunLengthFrameFilter::Alpha).Apply(frame, &pixels);
    frame->SetOffset(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    if (encoded)
        return frame;
    delete frame;
    return nullptr;
}

// The 64 x 96 sprite of seed 3 plain (for SDL) and in its run-length form (for ours); false,
// with the benchmark skipped, when the run-length step leaves it unencoded.
bool MakeSpritePair(benchmark::State& state, std::unique_ptr<CFrame>& plain, std::unique_ptr<CFrame>& sprite)
{
    plain.reset(MakeSprite(64, 96, 3));
    sprite.reset(MakeRunLengthSprite(64, 96, 3));
    if (!sprite) state.SkipWithError("the run-length step left the sprite unencoded");
    return sprite != nullptr;
}

// Writes a compiled model of one sequence (its frames made by MakeRunLengthSprite) into the data
// folder's cache.
void WriteModel(const char* name, std::int32_t width, std::int32_t height, std::uint32_t frames,
                std::uint32_t rotations)
{
    CModel model;
    model.ResetToDefaults();
    auto* sequence = new CRotationSequence;
    sequence->ResetToDefaults();
    for (std::uint32_t i = 0; i < frames; ++i)
        sequence->AppendFrame(MakeRunLengthSprite(width, height, i + 1));
    sequence->SetRotationCount(rotations);
    sequence->SetLoadFlags(0);
    model.AddSequence("Idle", sequence);
    model.SetCompiledName((std::string("-") + name).c_str());
    const std::string bytes =
        WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model.WriteBinary(stream); });
    std::filesystem::create_directories("Data/Cache/Models");
    std::ofstream(std::string("Data/Cache/Models/") + name + ".mdl16", std::ios::binary) << bytes;
}

// A folder of its own holding the models, made once; the screen is 16-bit.
void MakeModels()
{
    static bool made = [] {
        SelectBackend("headless");
        BuildBlitScaleTables();
        SetScreenBitsPerPixel(16);
        static const PrivateScratchFolder folder("rpg-render-bench");
        std::filesystem::current_path(folder.Path());
        WriteModel("Figure", 32, 48, 64, 8);
        WriteModel("Crate", 40, 40, 1, 1);
        UnmountAll();
        MountArchives("Data", true, true);
        GetModelList().SetFolder("Models", "Models", 0);
        return GetModelList().GetCount() == 2;
    }();
    (void)made;
}

void BM_MapFrameOf200Entities(benchmark::State& state)
{
    MakeModels();
    CFrame screen;
    screen.Create(kScreenWidth, kScreenHeight, 16);
    CLayer map(&screen);
    map.SetSize(2048, 2048);
    map.SetViewPosition(0.0f, 0.0f);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(20.0f, kScreenWidth - 20.0f), y(50.0f, kScreenHeight - 5.0f);
    std::vector<CEntityAnimated*> figures;
    for (int i = 0; i < 200; ++i) {
        auto* entity = static_cast<CEntityAnimated*>(
            CModel::CreateEntity(i < 150 ? 1u : 0u, CEntityAnimated::GetStaticClassInfo(), nullptr));
        entity->SetPosition(x(random), y(random));
        if (i < 150) {
            entity->RemoveFlags(LayerPartFlags::kStationary);
            figures.push_back(entity);
        }
        map.AddLayerPart(entity);
    }
    map.Draw();  // the first frame bakes the tiles

    using Clock = std::chrono::steady_clock;
    std::vector<double> seconds;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const Clock::time_point start = Clock::now();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            CEntityAnimated* figure = figures[i];
            const float step = (frame / 20 + static_cast<int>(i)) % 2 ? 1.0f : -1.0f;
            figure->SetPosition(figure->GetX() + step, figure->GetY());
            figure->SetMovingAngle(static_cast<float>(i % 8) * 0.785398f, false);
            figure->SetCurFrame(static_cast<float>(frame % 8));
        }
        map.UpdateSingleView(1.0f / 30);
        map.Draw();
        benchmark::ClobberMemory();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (seconds.empty())
        return;
    double total = 0;
    for (double s : seconds)
        total += s;
    const double mean = total / static_cast<double>(seconds.size());
    std::sort(seconds.begin(), seconds.end());
    const double p99 = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)];
    state.counters["mean_ms"] = mean * 1000.0;
    state.counters["p99_ms"] = p99 * 1000.0;
    state.counters["frame_over_mean"] = (1.0 / 30.0) / mean;
    state.counters["frame_over_p99"] = (1.0 / 30.0) / p99;
}
BENCHMARK(BM_MapFrameOf200Entities)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_SortRenderListAgainstStdSort(benchmark::State& state)
{
    constexpr std::size_t kPieces = 5000;
    std::vector<CLineRenderObject> pieces(kPieces);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> key(0, 600 * 8), x(0, 799);
    for (CLineRenderObject& piece : pieces) {
        piece.m_nSortKey = key(random);
        piece.m_nX = x(random);
    }
    std::vector<CRenderObjectBase*> shuffled;
    for (CLineRenderObject& piece : pieces)
        shuffled.push_back(&piece);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    CRenderList list;
    std::vector<CRenderObjectBase*> reference(kPieces);
    auto refill = [&](CRenderObjectBase** into) {
        CRenderObjectBase* const* from = shuffled.data();
        bench::Hide(from);
        std::copy(from, from + kPieces, into);
    };
    list.GrowTo(kPieces);
    for (CRenderObjectBase* piece : shuffled)
        list.Add(piece);
    ReportSpeedRatio(
        state, "std_sort_over_ours",
        [&] {
            refill(list.GetData());
            SortRenderList(list);
            benchmark::ClobberMemory();
        },
        [&] {
            refill(reference.data());
            std::sort(reference.begin(), reference.end(), [](const CRenderObjectBase* a, const CRenderObjectBase* b) {
                return a->m_nSortKey < b->m_nSortKey || (a->m_nSortKey == b->m_nSortKey && a->m_nX < b->m_nX);
            });
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_SortRenderListAgainstStdSort);

void BM_SpriteSlicesThroughRunsAgainstSdl(benchmark::State& state)
{
    BuildBlitScaleTables();
    SetScreenBitsPerPixel(16);
    std::unique_ptr<CFrame> plain, sprite;
    if (!MakeSpritePair(state, plain, sprite)) return;
    CFrame dest;
    dest.Create(kScreenWidth, kScreenHeight, 16);
    CTransparentMaskBlitType type;
    CEntityRenderObject piece;
    piece.m_pBlitType = &type;
    RECT whole;
    sprite->GetRect(&whole);
    piece.SetSlice(sprite.get(), whole);
    CClippedProxyFrame proxy;
    proxy.SetTargetFrame(&dest);

    // Sprites along a grid; each drawn in the run of three 64-pixel cells around its top.
    struct SPlacement {
        std::int32_t x, y;
        RECT         run;
    };
    std::vector<SPlacement> placements;
    for (std::int32_t y = 100; y < kScreenHeight; y += 97)
        for (std::int32_t x = 40; x < kScreenWidth - 40; x += 50) {
            const LONG cellTop = ((y - 96) / 64) * 64, cellLeft = ((x - 32) / 64) * 64;
            placements.push_back({x, y, RECT{cellLeft, cellTop, cellLeft + 192, cellTop + 64}});
        }

    SDL_Surface* sdlSprite = SurfaceOver(*plain, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sdlDest = SurfaceOver(dest, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(sdlSprite, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(sdlSprite, 1);
    SDL_BlitSurface(sdlSprite, nullptr, sdlDest, nullptr);  // SDL encodes its runs on the first blit

    const SPlacement* at = placements.data();
    const std::size_t count = placements.size();
    const double oursSeconds = ReportSpeedRatio(
        state, "sdl_time_over_ours",
        [&] {
            HiddenPixels(*sprite);
            HiddenPixels(dest);
            bench::Hide(at);
            for (std::size_t i = 0; i < count; ++i) {
                piece.m_nX = at[i].x;
                piece.m_nY = at[i].y;
                proxy.SetClipRect(&at[i].run);
                piece.Draw(&proxy);
            }
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(sdlSprite->map);
            HiddenPixels(dest);
            bench::Hide(at);
            for (std::size_t i = 0; i < count; ++i) {
                SDL_Rect clip{at[i].run.left, at[i].run.top, at[i].run.right - at[i].run.left,
                              at[i].run.bottom - at[i].run.top};
                SDL_SetClipRect(sdlDest, &clip);
                SDL_Rect place{at[i].x + whole.left, at[i].y + whole.top, 0, 0};
                SDL_BlitSurface(sdlSprite, nullptr, sdlDest, &place);
            }
            benchmark::ClobberMemory();
        });
    if (state.iterations() > 0)
        state.counters["ours_ns_per_slice"] =
            oursSeconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(count));
    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlDest);
}
BENCHMARK(BM_SpriteSlicesThroughRunsAgainstSdl);

void BM_PaintSpan16BlendAgainstSdl(benchmark::State& state)
{
    std::unique_ptr<CFrame> plain, sprite;
    if (!MakeSpritePair(state, plain, sprite)) return;
    // The texture: a 128 x 128 pattern; the saved copy of the sprite's runs is the source.
    CFrame texture, dest;
    texture.Create(128, 128, 16);
    for (std::uint32_t y = 0; y < 128; ++y)
        for (std::uint32_t x = 0; x < 128; ++x) StorePixel16(texture.GetPixels() + (y * 128 + x) * 2, x * 977 + y * 131);
    dest.Create(64, 96, 16);
    const std::vector<std::uint8_t> saved(sprite->GetPixels(), sprite->GetPixels() + RunLengthBlockSize(sprite->GetPixels()));
    std::uint32_t level = 128;
    bench::Hide(level);

    SDL_Surface* sdlSprite = SurfaceOver(*plain, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sdlDest = SurfaceOver(dest, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(sdlSprite, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(sdlSprite, 1);
    SDL_SetSurfaceAlphaMod(sdlSprite, 128);
    SDL_BlitSurface(sdlSprite, nullptr, sdlDest, nullptr);  // SDL encodes its runs on the first blit

    const CSimpleWarpEffect::SPaintSpan span{saved.data(), sprite->GetPixels(), sprite->GetRowOffsets(), 64, 96, 0, 0, texture};
    ReportSpeedRatio(
        state, "sdl_time_over_paint",
        [&] {
            HiddenPixels(*sprite);
            HiddenPixels(texture);
            CSimpleWarpEffect::PaintSpan16Blend(span, level);
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(sdlSprite->map);
            HiddenPixels(dest);
            SDL_BlitSurface(sdlSprite, nullptr, sdlDest, nullptr);
            benchmark::ClobberMemory();
        });
    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlDest);
}
BENCHMARK(BM_PaintSpan16BlendAgainstSdl)->Iterations(20000);

}  // namespace

// The point-and-click cursor's hit test among 2,000 parts on a 4096 x 4096 map: the part a click
// picks at each of 1,000 points, through the map's area index (ForEachPartUnderPoint), against a
// brute-force scan of every part's drawn rectangle and pixels with the same picking rule (the
// parts touching the 3 x 3 square, drawing order, a drawn pixel first, else a rectangle under
// 160 pixels). The parts are boxes of 8 to 240 pixels that draw every other pixel. Counters:
// nanoseconds a pick each way and our time over the reference's.

#include "rpg/ai/player/PointClickHitTest.h"
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "rpg/world/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kParts = 2000;
constexpr int kPoints = 1000;
constexpr int kMapSize = 4096;

class CBenchBoxPart : public CSimpleLayerPart {
public:
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = m_box;
        return true;
    }
    bool HitTest(std::int32_t x, std::int32_t y, int) const override
    {
        return x >= m_box.left && x < m_box.right && y >= m_box.top && y < m_box.bottom && ((x + y) & 1) == 0;
    }
    RECT m_box{};
};

struct SHitScene {
    SHitScene()
    {
        std::mt19937                       random(20261217);
        std::uniform_int_distribution<int> place(0, kMapSize - 260), size(8, 240);
        for (int i = 0; i < kParts; ++i) {
            auto* part = new CBenchBoxPart;
            part->ResetToDefaults();
            const int x = place(random), y = place(random);
            part->m_box = RECT{x, y, x + size(random), y + size(random)};
            part->SetPosition(static_cast<float>(x), static_cast<float>(part->m_box.bottom));
            map.AddLayerPart(part);
            parts.push_back(part);
        }
        std::uniform_int_distribution<int> point(0, kMapSize - 1);
        for (int i = 0; i < kPoints; ++i) points.push_back({point(random), point(random)});
    }

    CLayer                      map;
    std::vector<CBenchBoxPart*> parts;  // owned by the map
    std::vector<POINT>          points;
};

SHitScene& Scene()
{
    static SHitScene scene;
    return scene;
}

CLayerPart* OursPick(CLayer& map, POINT at)
{
    CLayerPart* picked = nullptr;
    ForEachPartUnderPoint(map, at.x, at.y, nullptr, [&picked](CLayerPart* part) {
        picked = part;
        return true;
    });
    return picked;
}

}  // namespace

// Every part's rectangle against the 3 x 3 square, the touching ones in drawing order (their
// sort y, then x), then the same two passes from the front.
BENCH_OUT_OF_LINE CLayerPart* BruteForcePick(const std::vector<CBenchBoxPart*>& parts, POINT at,
                                             std::vector<CBenchBoxPart*>& near)
{
    near.clear();
    using namespace LayerPartFlags;
    for (CBenchBoxPart* part : parts) {
        RECT box;
        if (!part->HasFlags(kVisible | kActive) || (part->GetFlags() & kMarkedForDeletion) ||
            !part->GetScreenRect(box, RectKind::kDrawn, nullptr))
            continue;
        if (box.left <= at.x + 1 && box.right > at.x - 1 && box.top <= at.y + 1 && box.bottom > at.y - 1)
            near.push_back(part);
    }
    std::stable_sort(near.begin(), near.end(), [](const CBenchBoxPart* a, const CBenchBoxPart* b) {
        return a->GetYInt() != b->GetYInt() ? a->GetYInt() < b->GetYInt() : a->GetXInt() < b->GetXInt();
    });
    for (auto it = near.rbegin(); it != near.rend(); ++it)
        if (IsPixelUnderPoint(**it, at.x, at.y)) return *it;
    for (auto it = near.rbegin(); it != near.rend(); ++it)
        if (IsSmallEnoughToPickByRectangle(**it)) return *it;
    return nullptr;
}

static void BM_CursorHitTestAmong2000Parts(benchmark::State& state)
{
    SHitScene&                  scene = Scene();
    std::vector<CBenchBoxPart*> near;
    std::vector<POINT>          points = scene.points;
    bench::Hide(points);
    int agreed = 0;
    for (const POINT& at : points) agreed += OursPick(scene.map, at) == BruteForcePick(scene.parts, at, near);
    if (agreed != kPoints) state.SkipWithError("the two picks disagree");
    ComparePair(
        state, kPoints,
        [&] {
            for (const POINT& at : points) benchmark::DoNotOptimize(OursPick(scene.map, at));
        },
        [&] {
            for (const POINT& at : points) benchmark::DoNotOptimize(BruteForcePick(scene.parts, at, near));
        },
        "scan");
}
BENCHMARK(BM_CursorHitTestAmong2000Parts)->Unit(benchmark::kMillisecond);

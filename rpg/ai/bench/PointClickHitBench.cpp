// The point-and-click cursor's two searches among 2,000 parts on a 4096 x 4096 map, at each of
// 1,000 points. The parts are boxes of 8 to 240 pixels that draw every other pixel and stand on a
// footprint, their bottom 16 pixels, that blocks movers.
//   - The hit test: the part a click picks, through the map's area index (ForEachPartUnderPoint),
//     against a brute-force scan of every part's drawn rectangle and pixels with the same picking
//     rule (the parts touching the 3 x 3 square, drawing order, a drawn pixel first, else a
//     rectangle under 160 pixels).
//   - The open point: where a 24 x 12 mover could stand within the cursor's 52 pixels, through
//     the map (FindOpenPositionNear), against the same rings of probes each tested by a scan of
//     every part's footprint rectangle and, where the rectangles meet, the polygons. The scan skips
//     the collision questions ours asks each candidate.
// Counters: our time over the reference's, the control beside it.

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "rpg/ai/player/PointClickHitTest.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <benchmark/benchmark.h>

#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/collision/LineCollisionQuery.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kParts = 2000;
constexpr int kPoints = 1000;
constexpr int kMapSize = 4096;
constexpr float kFootprint = 16.0f;
constexpr float kSearchRadius = 52.0f;

CPoly2D BoxPolygon(float left, float top, float right, float bottom)
{
    CPoly2D polygon;
    for (Poly2DPoint c : {Poly2DPoint{left, top}, Poly2DPoint{right, top}, Poly2DPoint{right, bottom}, Poly2DPoint{left, bottom}})
        polygon.AddPoint(c.x, c.y);
    polygon.Close();
    return polygon;
}

class CBenchBoxPart : public CSimpleLayerPart {
public:
    // Drawn as its box; its bounds are its footprint, placed at its position.
    bool GetScreenRect(RECT& out, int kind, const POINT*) const override
    {
        if (kind != RectKind::kBounds) {
            out = m_box;
            return true;
        }
        SFloatPoint at;
        GetPosition(at);
        m_polygon.GetBoundsAt({at.x, at.y}, &out);
        return true;
    }
    const CPoly2D* GetBoundsPolygon() const override { return &m_polygon; }
    bool HitTest(std::int32_t x, std::int32_t y, int) const override
    {
        return x >= m_box.left && x < m_box.right && y >= m_box.top && y < m_box.bottom && ((x + y) & 1) == 0;
    }
    RECT    m_box{};
    CPoly2D m_polygon;  // relative to the position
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
            const float width = static_cast<float>(part->m_box.right - x);
            const float foot = std::min(kFootprint, static_cast<float>(part->m_box.bottom - y));
            part->m_polygon = BoxPolygon(0.0f, -foot, width, 0.0f);
            part->AddFlags(LayerPartFlags::kCollideable);
            map.AddLayerPart(part);
            parts.push_back(part);
        }
        std::uniform_int_distribution<int> point(0, kMapSize - 1);
        for (int i = 0; i < kPoints; ++i) points.push_back({point(random), point(random)});
        mover.ResetToDefaults();
        mover.m_polygon = BoxPolygon(-12.0f, -6.0f, 12.0f, 6.0f);
        mover.SetPosition(100.0f, 100.0f);  // off the map's list, as a character's own part is skipped
    }

    CLayer                      map;
    std::vector<CBenchBoxPart*> parts;  // owned by the map
    std::vector<POINT>          points;
    CBenchBoxPart               mover;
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

namespace {

bool OursOpenPoint(CLayer& map, CBenchBoxPart& mover, SFloatPoint& point)
{
    CLineCollisionQuery query;
    query.SetThirdFlag();  // the path walker's rules, as the cursor asks
    return map.FindOpenPositionNear(mover, query, point, kSearchRadius, false);
}

}  // namespace

// The mover's footprint at the point against every part's footprint: rectangles first, then
// the polygons. The wanted point itself takes only the parts whose rectangle meets the mover's,
// its right and bottom edges included (the map's own test there); a probe takes every part whose
// rectangle comes within a pixel (the map's search gathers all parts near the whole search).
BENCH_OUT_OF_LINE bool BruteForceBlocked(const std::vector<CBenchBoxPart*>& parts, const CBenchBoxPart& mover,
                                         const SFloatPoint& at, bool probe)
{
    const LONG margin = probe ? 1 : 0;
    using namespace LayerPartFlags;
    RECT mine;
    mover.m_polygon.GetBoundsAt({at.x, at.y}, &mine);
    for (const CBenchBoxPart* part : parts) {
        RECT its;
        if (!part->HasFlags(kActive | kCollideable) || (part->GetFlags() & kTemporarilyExcluded) ||
            !part->GetScreenRect(its, RectKind::kBounds, nullptr))
            continue;
        if (its.left > mine.right + margin || its.right + margin <= mine.left || its.top > mine.bottom + margin ||
            its.bottom + margin <= mine.top)
            continue;
        if (part->OverlapsPolygon(mover.m_polygon, at)) return true;
    }
    return false;
}

// The same probes as the map's search (half-extent steps, rings alternating about the direction
// back to the mover), each probe scanned against every part.
BENCH_OUT_OF_LINE bool BruteForceOpenPoint(const std::vector<CBenchBoxPart*>& parts, const CBenchBoxPart& mover,
                                           SFloatPoint& point)
{
    if (!BruteForceBlocked(parts, mover, point, false)) return true;
    const float radius = mover.m_polygon.GetMeanHalfExtent();
    const float angleStep = 0.75f * radius / kSearchRadius, radialStep = 0.5f * radius;
    SFloatPoint map;
    mover.GetMapPosition(map);
    const float base = TruncateToBoundedInt(point.x) == TruncateToBoundedInt(map.x) &&
                               TruncateToBoundedInt(point.y) == TruncateToBoundedInt(map.y)
                           ? 0.0f
                           : std::atan2(map.x - point.x, map.y - point.y);
    for (float distance = radialStep; distance < kSearchRadius; distance += radialStep) {
        int ringProbes = 0;
        for (float a = 0.0f; a < kPi; a += angleStep, ++ringProbes) {
            const float       angle = ringProbes % 2 == 0 ? base + a : base - a;
            const SFloatPoint probe{point.x + std::sin(angle) * distance, point.y + std::cos(angle) * distance};
            if (!BruteForceBlocked(parts, mover, probe, true)) {
                point = probe;
                return true;
            }
        }
    }
    return false;
}

static void BM_CursorOpenPointAmong2000Parts(benchmark::State& state)
{
    BuildMathTables();
    SHitScene&         scene = Scene();
    std::vector<POINT> points = scene.points;
    bench::Hide(points);
    const auto at = [](const POINT& p) { return SFloatPoint{static_cast<float>(p.x), static_cast<float>(p.y)}; };
    int agreed = 0, open = 0, moved = 0;
    for (const POINT& p : points) {
        SFloatPoint ours = at(p), reference = at(p);
        const bool  found = OursOpenPoint(scene.map, scene.mover, ours);
        agreed += found == BruteForceOpenPoint(scene.parts, scene.mover, reference) && ours.x == reference.x &&
                  ours.y == reference.y;
        open += found;
        moved += found && (ours.x != at(p).x || ours.y != at(p).y);
    }
    if (agreed != kPoints) state.SkipWithError("the two searches disagree");
    ComparePair(
        state, kPoints,
        [&] {
            for (const POINT& p : points) {
                SFloatPoint point = at(p);
                benchmark::DoNotOptimize(OursOpenPoint(scene.map, scene.mover, point));
                benchmark::DoNotOptimize(point);
            }
        },
        [&] {
            for (const POINT& p : points) {
                SFloatPoint point = at(p);
                benchmark::DoNotOptimize(BruteForceOpenPoint(scene.parts, scene.mover, point));
                benchmark::DoNotOptimize(point);
            }
        },
        "scan");
    state.counters["open_points"] = open;
    state.counters["moved_points"] = moved;
}
BENCHMARK(BM_CursorOpenPointAmong2000Parts)->Unit(benchmark::kMillisecond);

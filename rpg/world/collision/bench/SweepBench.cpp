// The map's sweeps and placement against references:
//   - one frame of 200 walkers sliding among 2,000 solid boxes (the movable entities' own motion
//     pass and move) against Box2D's b2ShapeCast on the same boxes, found through Box2D's own
//     b2DynamicTree and slid along the hit the same way; also against the 1/30 s a frame may take;
//   - FindPlaceForPart in a crowd against brute force: the same probes, each tested against
//     every part of the map instead of the parts the sort grid found around the search.
// Each ratio counter is the reference's time over ours (above 1: ours is faster).
#include "bench/PairTimer.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace LayerPartFlags;

CPoly2D Box(float half)
{
    CPoly2D polygon;
    polygon.AddPoint(-half, -half);
    polygon.AddPoint(half, -half);
    polygon.AddPoint(half, half);
    polygon.AddPoint(-half, half);
    polygon.Close();
    return polygon;
}

// A solid square round its position.
class CBenchBlock : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CBenchBlock)

public:
    ~CBenchBlock() override { DestroyOwnFields(); }
    const CPoly2D* GetBoundsPolygon() const override { return &Shape(); }
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        Shape().GetBoundsAt({GetX(), GetY()}, &out);
        return true;
    }
    bool HitTest(std::int32_t, std::int32_t, int) const override { return false; }

    static constexpr float kHalf = 10.0f;
    static const CPoly2D& Shape()
    {
        static const CPoly2D box = Box(kHalf);
        return box;
    }
};

// A walker without a model on the same square.
class CBenchWalker : public CEntityWalking {
public:
    const CPoly2D* GetBoundsPolygon() const override { return &CBenchBlock::Shape(); }
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        CBenchBlock::Shape().GetBoundsAt({GetX(), GetY()}, &out);
        return true;
    }
};

}  // namespace

IMPLEMENT_CLASS_INFO(CBenchBlock, CSimpleLayerPart, 1.0f)
void CBenchBlock::RegisterProperties(CClassInfo&) {}

namespace {

constexpr int   kMapSize = 4096;
constexpr int   kBlocks = 2000;
constexpr int   kWalkers = 200;
constexpr float kStep = 1.0f / 30.0f;
constexpr float kSpeed = 60.0f;

// The blocks on a jittered grid; walkers start in the middle of free cells.
struct SWorld {
    std::vector<b2Vec2> blocks, walkers, velocities;
};

SWorld MakeWorld()
{
    SWorld world;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-20.0f, 20.0f), turn(0.0f, 2.0f * std::numbers::pi_v<float>);
    constexpr int cells = 45;  // 45 x 45 cells of 91 pixels
    constexpr float cell = static_cast<float>(kMapSize) / cells;
    for (int i = 0; i < cells * cells; ++i) {
        const float x = (static_cast<float>(i % cells) + 0.5f) * cell, y = (static_cast<float>(i / cells) + 0.5f) * cell;
        if (static_cast<int>(world.blocks.size()) < kBlocks)
            world.blocks.push_back({x + jitter(random), y + jitter(random)});
        else if (static_cast<int>(world.walkers.size()) < kWalkers)
            world.walkers.push_back({x, y});
    }
    for (int i = 0; static_cast<int>(world.walkers.size()) < kWalkers; i += 9)  // beside blocks
        world.walkers.push_back({world.blocks[i].x + 45.0f, world.blocks[i].y});
    for (int i = 0; i < kWalkers; ++i) {
        const float a = turn(random);
        world.velocities.push_back({kSpeed * std::cos(a), kSpeed * std::sin(a)});
    }
    return world;
}

// Ours: the map with its parts, the walkers moved by their own motion pass.
struct SOurs {
    CLayer                     map;
    std::vector<CBenchWalker*> walkers;

    explicit SOurs(const SWorld& world)
    {
        map.SetSize(kMapSize, kMapSize);
        for (const b2Vec2& at : world.blocks) {
            auto* block = new CBenchBlock;
            block->ResetToDefaults();
            block->SetFlags(kActive | kCollideable | kVisible);
            block->SetPosition(at.x, at.y);
            map.AddLayerPart(block);
        }
        for (const b2Vec2& at : world.walkers) {
            auto* walker = new CBenchWalker;
            walker->ResetToDefaults();
            walker->SetFlags(kActive | kCollideable | kTriesToCollide | kVisible);
            walker->SetPosition(at.x, at.y);
            map.AddLayerPart(walker);
            walkers.push_back(walker);
        }
    }
    void Frame(const std::vector<b2Vec2>& velocities)
    {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->SetVelocityXY(velocities[i].x, velocities[i].y);
            walkers[i]->RunAIPassOne(kStep);
            walkers[i]->UpdateAIs(kStep);
        }
    }
};

// The reference: Box2D's tree of every box, each walker's move cast against the boxes whose
// proxies meet the swept box, then the rest of the move slid along the hit's tangent, up to the
// same five rounds.
struct SBox2D {
    b2DynamicTree        tree;
    b2PolygonShape       box;
    std::vector<b2Vec2>  positions;  // blocks first, then walkers
    std::vector<int32>   proxies;
    std::vector<int32>   found;
    std::size_t          firstWalker = 0;

    explicit SBox2D(const SWorld& world)
    {
        box.SetAsBox(CBenchBlock::kHalf, CBenchBlock::kHalf);
        for (const auto* list : {&world.blocks, &world.walkers})
            for (const b2Vec2& at : *list) Add(at);
        firstWalker = world.blocks.size();
    }
    void Add(const b2Vec2& at)
    {
        positions.push_back(at);
        proxies.push_back(tree.CreateProxy(Bounds(at), reinterpret_cast<void*>(positions.size() - 1)));
    }
    static b2AABB Bounds(const b2Vec2& at)
    {
        return {{at.x - CBenchBlock::kHalf, at.y - CBenchBlock::kHalf}, {at.x + CBenchBlock::kHalf, at.y + CBenchBlock::kHalf}};
    }
    bool QueryCallback(int32 proxy)
    {
        found.push_back(proxy);
        return true;
    }
    // The earliest hit of the walker's move: its fraction and normal; false for none.
    bool Cast(std::size_t walker, const b2Vec2& move, float& fraction, b2Vec2& normal)
    {
        const b2Vec2& at = positions[walker];
        b2AABB swept = Bounds(at);
        swept.lowerBound = b2Min(swept.lowerBound, swept.lowerBound + move);
        swept.upperBound = b2Max(swept.upperBound, swept.upperBound + move);
        found.clear();
        tree.Query(this, swept);
        fraction = 1.0f;
        bool hit = false;
        for (const int32 proxy : found) {
            const auto other = reinterpret_cast<std::size_t>(tree.GetUserData(proxy));
            if (other == walker) continue;
            b2ShapeCastInput input;
            input.proxyA.Set(&box, 0);
            input.proxyB.Set(&box, 0);
            input.transformA.Set(at, 0.0f);
            input.transformB.Set(positions[other], 0.0f);
            input.translationB = -move;
            b2ShapeCastOutput output;
            // A box only touched while the move leaves or grazes it does not stop the move, as
            // in our sweep; Box2D's normal points from the other box towards the walker.
            if (b2ShapeCast(&output, &input) && output.lambda < fraction && b2Dot(output.normal, move) < 0.0f) {
                fraction = output.lambda;
                normal = output.normal;
                hit = true;
            }
        }
        return hit;
    }
    void Frame(const std::vector<b2Vec2>& velocities)
    {
        for (std::size_t i = 0; i < velocities.size(); ++i) {
            const std::size_t walker = firstWalker + i;
            b2Vec2 move = kStep * velocities[i];
            for (int round = 0; round < 5 && move.LengthSquared() > 0.0f; ++round) {
                float fraction = 1.0f;
                b2Vec2 normal;
                if (!Cast(walker, move, fraction, normal)) {
                    positions[walker] += move;
                    break;
                }
                positions[walker] += fraction * move;
                const b2Vec2 rest = (1.0f - fraction) * move;
                move = rest - b2Dot(rest, normal) * normal;
            }
            const b2AABB bounds = Bounds(positions[walker]);
            tree.MoveProxy(proxies[walker], bounds, b2Vec2_zero);
        }
    }
};

void BM_WalkersSlideAmongBlocks(benchmark::State& state)
{
    const SWorld world = MakeWorld();
    SOurs        ours(world);
    SBox2D       reference(world);
    std::vector<b2Vec2> velocities = world.velocities;
    const double seconds = ReportSpeedRatio(
        state, "b2ShapeCast_over_ours",
        [&] {
            benchmark::DoNotOptimize(velocities.data());
            ours.Frame(velocities);
            benchmark::ClobberMemory();
        },
        [&] {
            benchmark::DoNotOptimize(velocities.data());
            reference.Frame(velocities);
            benchmark::ClobberMemory();
        });
    // How far the walkers got on each side: both must walk, and about as far.
    double oursMoved = 0, referenceMoved = 0;
    for (std::size_t i = 0; i < world.walkers.size(); ++i) {
        oursMoved += std::hypot(ours.walkers[i]->GetX() - world.walkers[i].x, ours.walkers[i]->GetY() - world.walkers[i].y);
        referenceMoved += (reference.positions[reference.firstWalker + i] - world.walkers[i]).Length();
    }
    state.counters["ours_mean_px"] = oursMoved / kWalkers;
    state.counters["b2_mean_px"] = referenceMoved / kWalkers;
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["frames_in_budget"] = perFrame > 0 ? kStep / perFrame : 0;
    state.counters["ms_per_frame"] = perFrame * 1000.0;
}
BENCHMARK(BM_WalkersSlideAmongBlocks)->Iterations(300)->Unit(benchmark::kMillisecond);

// The probes FindPlaceForPart makes, each tested against every part: the first free one.
bool BruteForcePlace(CLayer& map, CLayerPart& part, const std::vector<CLayerPart*>& parts, SFloatPoint& point,
                     float maxDistance)
{
    const CPoly2D& polygon = *part.GetBoundsPolygon();
    const auto blocked = [&](const SFloatPoint& at) {
        for (CLayerPart* other : parts)
            if (other != &part && other->OverlapsPolygon(polygon, at)) return true;
        return false;
    };
    if (!blocked(point)) return true;
    (void)map;
    const float radius = polygon.GetMeanHalfExtent();
    const float angleStep = 0.75f * radius / maxDistance, radialStep = 0.5f * radius;
    const float pi = std::numbers::pi_v<float>;
    for (float distance = radialStep; distance < maxDistance; distance += radialStep)
        for (float a = 0.0f; a < pi;) {
            for (const float angle : {a, -a}) {
                const SFloatPoint probe{point.x + std::sin(angle) * distance,
                                        point.y + std::cos(angle) * distance * kMapVerticalScale};
                if (!blocked(probe)) {
                    point = probe;
                    return true;
                }
                a += angleStep;
                if (a >= pi) break;
            }
        }
    return false;
}

void BM_FindPlaceForPartInACrowd(benchmark::State& state)
{
    CLayer map;
    map.SetSize(kMapSize, kMapSize);
    std::vector<CLayerPart*> parts;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> anywhere(0.0f, static_cast<float>(kMapSize));
    // A packed crowd round the centre, the rest of the blocks spread over the map.
    for (int i = 0; i < kBlocks; ++i) {
        auto* block = new CBenchBlock;
        block->ResetToDefaults();
        block->SetFlags(kActive | kCollideable | kVisible);
        // The crowd comes last, so that the brute force does not meet it first.
        const bool crowd = i >= kBlocks - 144;
        const int c = i - (kBlocks - 144);
        block->SetPosition(crowd ? 2048.0f + static_cast<float>(c % 12 - 6) * 20.0f : anywhere(random),
                           crowd ? 2048.0f + static_cast<float>(c / 12 - 6) * 14.0f : anywhere(random));
        map.AddLayerPart(block);
        parts.push_back(block);
    }
    CBenchWalker walker;
    walker.ResetToDefaults();
    walker.SetFlags(kActive | kCollideable | kTriesToCollide);
    walker.SetPosition(2048.0f, 2048.0f);
    CLineCollisionQuery query;
    SFloatPoint ourPlace{}, referencePlace{};
    float target = 2048.0f;
    ReportSpeedRatio(
        state, "brute_force_over_ours",
        [&] {
            bench::Hide(target);
            ourPlace = {target, target};
            benchmark::DoNotOptimize(map.FindPlaceForPart(walker, query, ourPlace, 400.0f, kMapVerticalScale, false));
        },
        [&] {
            bench::Hide(target);
            referencePlace = {target, target};
            benchmark::DoNotOptimize(BruteForcePlace(map, walker, parts, referencePlace, 400.0f));
        });
    state.counters["same_place"] = ourPlace.x == referencePlace.x && ourPlace.y == referencePlace.y;
}
BENCHMARK(BM_FindPlaceForPartInACrowd)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

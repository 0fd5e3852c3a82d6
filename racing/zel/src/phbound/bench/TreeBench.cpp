// Probes and spheres over a generated city of 101,376 triangles (22 tiles of 48 x 48 planar
// quads, each tile's tree within the 32,768 index entries a tree can address) through each
// polygon-tree kind, against the brute-force loop over every polygon of every tile (the plain
// geometry bound). Both sides visit the tiles alike and keep the nearest hit; the answers are
// compared before timing and their disagreements reported as a counter.
//
// Boxes resting 0.05 into that floor meet it through the trees' and grid's pair tests against
// the plain geometry bound's pair test over every polygon of the tiles they stand on; the
// boxes whose deepest impact differs by more than 1 mm are counted as disagreements.

#include "racing/zel/src/file/Stream.h"
#include "bench/PairTimer.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolyGrid.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/culled/BoundTerrainOctree.h"
#include "racing/zel/src/phbound/tests/CitySupport.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A tile spans 48 x 2 = 96 units, and 11 x 2 tiles make a floor of 1,056 by 192.
constexpr int   kTileQuads = 48;
constexpr int   kTilesX = 11;
constexpr float kQuadSize = 2.0f;
constexpr int   kProbes = 2000;
constexpr int   kBoxes = 200;

using Tiles = std::vector<std::unique_ptr<phBound>>;

// Index i is the same ground in the five tile vectors; whole holds the plain geometry used as the
// reference.
struct City {
    Tiles whole, octree, quadtree, terrain, grid;
    std::vector<phProbe> probes;
    std::vector<Vector3> centres;
    std::vector<Matrix34> boxes;   // unit boxes 0.05 into the floor, turned about y

    City()
    {
        phMaterialMgr::GetCurrent();
        // The scratch of both tree kinds is set up before the first tree is read or queried.
        phBoundOctree::InitScratch(8000, 8000, 8000);
        phBoundQuadtree::InitScratch(8000, 8000, 8000);
        const float span = kTileQuads * kQuadSize;
        for (int tz = 0; tz < 2; ++tz)
            for (int tx = 0; tx < kTilesX; ++tx) {
                // Each tile gets its own seed, 1 to 22, and its place: tx = 3 and tz = 1 give seed
                // 15 at x = 288, z = 96.
                const CityTile tile = MakeCityTile(kTileQuads, span * static_cast<float>(tx),
                                                   span * static_cast<float>(tz), kQuadSize,
                                                   static_cast<unsigned>(tx + kTilesX * tz + 1));
                whole.emplace_back(Read("GEOMETRY", tile.geometry));
                octree.emplace_back(Read("OCTREE", tile.geometry + tile.octree));
                quadtree.emplace_back(Read("QUADTREE", tile.geometry + tile.quadtree));
                auto t = std::make_unique<phBoundTerrainOctree>();
                // The image and, further down, the grid are laid over polygons that are already
                // loaded, so Body comes first in both cases.
                Body(*t, tile.geometry);
                t->ReadImage(tile.terrainImage.data(), tile.terrainImage.size());
                terrain.push_back(std::move(t));
                auto g = std::make_unique<phBoundPolyGrid>();
                Body(*g, tile.geometry);
                g->BuildGrid(4.0f);
                grid.push_back(std::move(g));
            }
        std::mt19937 random(11);
        std::uniform_real_distribution<float> x(0.0f, kTilesX * span), z(0.0f, 2 * span), y(-2.0f, 22.0f),
            reach(-30.0f, 30.0f);
        for (int i = 0; i < kProbes; ++i) {
            const Vector3 start{x(random), y(random), z(random)};
            // The probe runs up to 30 either way in x and z, and from 14 down to 10 up in y, so
            // falling probes should outnumber rising ones.
            probes.push_back(phProbe{0, start, start + Vector3{reach(random), y(random) - 12.0f, reach(random)}});
            centres.push_back(Vector3{x(random), y(random) * 0.5f, z(random)});
        }
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
        // Places are drawn until kBoxes drops have landed, so the loop ends only if the tiles have
        // a floor to hit; a drop that meets nothing is drawn again.
        while (static_cast<int>(boxes.size()) < kBoxes) {
            const float   px = x(random), pz = z(random);
            phProbeHit    hit{};
            const phProbe down{0, {px, 30.0f, pz}, {px, -5.0f, pz}};
            bool          found = false;
            // The nearest fraction so far is handed to each tile as its limit, so a later tile can
            // only win with a hit at least as near, whatever the order of the tiles.
            float         best = 1.0f;
            for (const auto& tile : whole)
                if (tile->TestProbe(down, &hit, best)) {
                    best = hit.fraction;
                    found = true;
                }
            if (!found)
                continue;
            Matrix34 place;
            place.Identity();
            place.MakeRotateY(turn(random));
            // The drop runs from 30 to -5, 35 units, so a fraction of 0.8 means the floor is at 2.
            // The centre goes 0.45 above it, to 2.45, which puts the underside of a box of half
            // height 0.5 at 1.95.
            place.d = Vector3{px, 30.0f - 35.0f * best + 0.45f, pz};
            boxes.push_back(place);
        }
    }
    // Puts a header with the type in front of the body and leaves the rest to the file loader. The
    // caller takes ownership; in the constructor emplace_back wraps the pointer at once.
    static phBound* Read(const std::string& type, const std::string& body)
    {
        std::string text = "version: 1.10\ntype: " + type + "\n" + body;
        Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
        datAsciiTokenizer tokenizer("city", stream);
        phBound* bound = phBoundFile::Load(tokenizer);
        stream->Close();
        return bound;
    }
    // Fills a bound the caller has already made, with no header, since its type is settled. The
    // copy gives the stream bytes that are not const.
    static void Body(phBound& bound, const std::string& body)
    {
        std::string text = body;
        Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
        datAsciiTokenizer tokenizer("city", stream);
        bound.LoadText(tokenizer);
        stream->Close();
    }
};

// Built on the first call and shared from then on. Google Benchmark may call a benchmark function
// several times while it settles the iteration count, and without the static the city would be
// generated each time.
City& TheCity()
{
    static City city;
    return city;
}

// The nearest hit of the probe among the tiles: its fraction, 2 for none.
BENCH_OUT_OF_LINE float ProbeTiles(const Tiles& tiles, const phProbe& probe)
{
    phProbeHit hit{};
    // Fractions end at 1, so 1 is the first limit and the 2 returned for a miss cannot be mistaken
    // for a hit. The record is read only after a tile has reported one.
    float best = 1.0f;
    bool  any = false;
    for (const auto& tile : tiles)
        if (tile->TestProbe(probe, &hit, best)) {
            best = hit.fraction;
            any = true;
        }
    return any ? best : 2.0f;
}

// The greatest depth of a sphere of radius 1.5 among the tiles, 0 for none. There is no running
// limit as with probes: each tile is asked afresh, and the position and normal are dropped.
BENCH_OUT_OF_LINE float SphereTiles(const Tiles& tiles, const Vector3& centre)
{
    float deepest = 0.0f;
    for (const auto& tile : tiles) {
        Vector3 position, normal;
        float depth = 0.0f;
        if (tile->TestSphere(centre, 1.5f, position, normal, depth))
            deepest = std::max(deepest, depth);
    }
    return deepest;
}

void CompareProbes(benchmark::State& state, Tiles City::*kind)
{
    City& city = TheCity();
    const Tiles& ours = city.*kind;
    int disagreements = 0, hits = 0;
    for (const phProbe& probe : city.probes) {
        const float expected = ProbeTiles(city.whole, probe);
        hits += expected <= 1.0f;
        // A hit against a miss differs by at least 1 and is always counted. Between two hits the
        // tolerance is a share of the probe's length: at the longest, about 45 units, it comes to
        // 0.00045.
        disagreements += std::fabs(ProbeTiles(ours, probe) - expected) > 1e-5f;
    }
    ComparePair(
        state, kProbes,
        [&] {
            benchmark::DoNotOptimize(city.probes.data());
            benchmark::ClobberMemory();
            for (const phProbe& probe : city.probes)
                benchmark::DoNotOptimize(ProbeTiles(ours, probe));
        },
        [&] {
            benchmark::DoNotOptimize(city.probes.data());
            benchmark::ClobberMemory();
            for (const phProbe& probe : city.probes)
                benchmark::DoNotOptimize(ProbeTiles(city.whole, probe));
        });
    state.counters["hits"] = hits;
    state.counters["disagreements"] = disagreements;
}

void CompareSpheres(benchmark::State& state, Tiles City::*kind)
{
    City& city = TheCity();
    const Tiles& ours = city.*kind;
    int disagreements = 0;
    // Only depths are compared, so a miss and a touch of depth 0 count as equal.
    for (const Vector3& centre : city.centres)
        disagreements += std::fabs(SphereTiles(ours, centre) - SphereTiles(city.whole, centre)) > 1e-5f;
    ComparePair(
        state, kProbes,
        [&] {
            benchmark::DoNotOptimize(city.centres.data());
            benchmark::ClobberMemory();
            for (const Vector3& centre : city.centres)
                benchmark::DoNotOptimize(SphereTiles(ours, centre));
        },
        [&] {
            benchmark::DoNotOptimize(city.centres.data());
            benchmark::ClobberMemory();
            for (const Vector3& centre : city.centres)
                benchmark::DoNotOptimize(SphereTiles(city.whole, centre));
        });
    state.counters["disagreements"] = disagreements;
}

// The impacts of the box with the tiles under it (their box within 1 of its centre in x and z):
// their count, and the deepest through `deepest`.
BENCH_OUT_OF_LINE int BoxTiles(const Tiles& tiles, phBoundBox& box, const Matrix34& place, float& deepest)
{
    int      impacts = 0;
    // The tiles stand at the identity because their vertices are already in city coordinates.
    Matrix34 still;
    still.Identity();
    deepest = 0.0f;
    for (const auto& tile : tiles) {
        const Vector3 &lo = tile->GetBoxMin(), &hi = tile->GetBoxMax();
        // A unit box turned about y reaches at most 0.71 from its centre in x and z, so a margin
        // of 1 leaves out no tile it touches. Near a seam two tiles can pass, and the impacts of
        // both are added up.
        if (place.d.x < lo.x - 1.0f || place.d.x > hi.x + 1.0f || place.d.z < lo.z - 1.0f || place.d.z > hi.z + 1.0f)
            continue;
        phInst tileInst, boxInst;
        tileInst.OwnMatrix() = still;
        boxInst.OwnMatrix() = place;
        // A fresh list for each tile keeps its impacts from being counted again with the next. The
        // previous matrices equal the current ones, so the box has not moved.
        phImpactList list;
        list.SetInstanceA(&tileInst, tile.get());
        list.SetInstanceB(&boxInst, &box);
        list.SetPreviousMatrices(still, place);
        if (!tile->FindImpactsToGeometry(list))
            continue;
        impacts += list.Count();
        for (int i = 0; i < list.Count(); ++i)
            deepest = std::max(deepest, list.Impact(i).depth);
    }
    return impacts;
}

void CompareBoxes(benchmark::State& state, Tiles City::*kind)
{
    City& city = TheCity();
    const Tiles& ours = city.*kind;
    phBoundBox   box;
    int disagreements = 0, oursImpacts = 0, referenceImpacts = 0;
    for (const Matrix34& place : city.boxes) {
        float expected = 0.0f, got = 0.0f;
        referenceImpacts += BoxTiles(city.whole, box, place, expected);
        oursImpacts += BoxTiles(ours, box, place, got);
        // Only the deepest impact decides; the impact counts of the two sides are reported
        // separately instead of being compared.
        disagreements += std::fabs(got - expected) > 1e-3f;
    }
    float deepest = 0.0f;
    ComparePair(
        state, kBoxes,
        [&] {
            benchmark::DoNotOptimize(city.boxes.data());
            benchmark::ClobberMemory();
            for (const Matrix34& place : city.boxes)
                benchmark::DoNotOptimize(BoxTiles(ours, box, place, deepest));
        },
        [&] {
            benchmark::DoNotOptimize(city.boxes.data());
            benchmark::ClobberMemory();
            for (const Matrix34& place : city.boxes)
                benchmark::DoNotOptimize(BoxTiles(city.whole, box, place, deepest));
        });
    state.counters["impacts"] = oursImpacts;
    state.counters["referenceImpacts"] = referenceImpacts;
    state.counters["disagreements"] = disagreements;
}

void BM_CityProbesOctree(benchmark::State& state) { CompareProbes(state, &City::octree); }
void BM_CityProbesQuadtree(benchmark::State& state) { CompareProbes(state, &City::quadtree); }
void BM_CityProbesTerrainOctree(benchmark::State& state) { CompareProbes(state, &City::terrain); }
void BM_CityProbesGrid(benchmark::State& state) { CompareProbes(state, &City::grid); }
void BM_CitySpheresOctree(benchmark::State& state) { CompareSpheres(state, &City::octree); }
void BM_CitySpheresTerrainOctree(benchmark::State& state) { CompareSpheres(state, &City::terrain); }
void BM_CitySpheresGrid(benchmark::State& state) { CompareSpheres(state, &City::grid); }
void BM_CityBoxesOctree(benchmark::State& state) { CompareBoxes(state, &City::octree); }
void BM_CityBoxesQuadtree(benchmark::State& state) { CompareBoxes(state, &City::quadtree); }
void BM_CityBoxesGrid(benchmark::State& state) { CompareBoxes(state, &City::grid); }
// Shown in milliseconds, as one pass covers 2,000 probes or spheres, or 200 boxes.
BENCHMARK(BM_CityProbesOctree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityProbesQuadtree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityProbesTerrainOctree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityProbesGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CitySpheresOctree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CitySpheresTerrainOctree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CitySpheresGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityBoxesOctree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityBoxesQuadtree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityBoxesGrid)->Unit(benchmark::kMillisecond);

}   // namespace

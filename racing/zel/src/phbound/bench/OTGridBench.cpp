// Probes over a generated OT grid of 64 x 64 cells holding 98,304 triangles of rolling ground
// (4 x 3 quads split in two per cell), against Bullet's btBvhTriangleMeshShape over the same
// triangles and against the brute-force loop over every triangle (each cell as a plain geometry
// bound, all of them tested). The answers are compared before timing and their disagreements
// reported as a counter.

#include "racing/zel/src/file/Stream.h"
#include "bench/PairTimer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundOTGrid.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The grid text in TheGround spells out the 8-unit cell and the index range 0 to 63 as literals,
// so a change to kCells or kCellDim must be made there too.
constexpr int   kCells = 64;
constexpr int   kQuadsX = 4, kQuadsZ = 3;
constexpr float kCellDim = 8.0f;
constexpr int   kProbes = 256;

// Depends on world x and z alone, so vertices computed for two neighbouring cells agree along
// their common border.
float Height(float x, float z) { return 2.0f * std::sin(0.11f * x) * std::cos(0.07f * z) + 0.05f * x; }

// The Bullet shape keeps a pointer to mesh, so mesh is declared before bvh and would be destroyed
// after it.
struct Ground {
    std::unique_ptr<phBound>              grid;
    std::vector<std::unique_ptr<phBound>> cells;   // the same cells as plain geometry bounds
    btTriangleMesh                        mesh;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    std::vector<phProbe>                  probes;
};

// The copy provides a writable buffer and outlives the stream, which is closed before the return.
// The caller owns the bound.
phBound* LoadText(const std::string& text)
{
    std::string copy = text;
    Stream* stream = Stream::OpenMemory(copy.data(), static_cast<int>(copy.size()), false);
    phBound* bound = phBoundFile::LoadTextFile("bench.bnd", stream);
    stream->Close();
    return bound;
}

// Builds the ground on the first call and returns the same object afterwards. It is not deleted,
// so its destructors don't run at exit.
Ground& TheGround()
{
    static Ground* ground = [] {
        phBoundOctree::InitScratch(256, 256, 256);
        auto* g = new Ground;
        std::string grid = "version: 1.10\ntype: OTGRID\nCellDim: 8 MinX: 0 MaxX: 63 MinZ: 0 MaxZ: 63\n";
        // Cells are written with z in the outer loop and x in the inner one, giving 4,096 cells in
        // all.
        for (int cz = 0; cz < kCells; ++cz)
            for (int cx = 0; cx < kCells; ++cx) {
                std::vector<Vector3> vertices;
                // Both loops include their upper bound, giving 5 x 4 = 20 vertices a cell. For cx
                // = 1 and ix = 2, x is 8 * (1 + 0.5) = 12.
                for (int iz = 0; iz <= kQuadsZ; ++iz)
                    for (int ix = 0; ix <= kQuadsX; ++ix) {
                        const float x = kCellDim * (static_cast<float>(cx) + static_cast<float>(ix) / kQuadsX);
                        const float z = kCellDim * (static_cast<float>(cz) + static_cast<float>(iz) / kQuadsZ);
                        vertices.push_back(Vector3{x, Height(x, z), z});
                    }
                std::vector<std::vector<int>> triangles;
                for (int iz = 0; iz < kQuadsZ; ++iz)
                    for (int ix = 0; ix < kQuadsX; ++ix) {
                        // a is the quad's corner at (ix, iz) and b the one a row of 5 further on.
                        // For ix = 2 and iz = 1 they are 7 and 12, giving the triangles 7, 12, 13
                        // and 7, 13, 8.
                        const int a = iz * (kQuadsX + 1) + ix, b = a + kQuadsX + 1;
                        triangles.push_back({a, b, b + 1});
                        triangles.push_back({a, b + 1, a + 1});
                    }
                for (const auto& t : triangles) {
                    const Vector3& p0 = vertices[static_cast<std::size_t>(t[0])];
                    const Vector3& p1 = vertices[static_cast<std::size_t>(t[1])];
                    const Vector3& p2 = vertices[static_cast<std::size_t>(t[2])];
                    g->mesh.addTriangle(btVector3(p0.x, p0.y, p0.z), btVector3(p1.x, p1.y, p1.z),
                                        btVector3(p2.x, p2.y, p2.z));
                }
                const std::string geometry = MeshGeometryText(vertices, triangles);
                // Each cell's tree is a single leaf listing all 24 triangles, which is under the
                // limit of 32 per cell. The y range of -100 to 100 leaves ample room, as the
                // heights stay between -2 and 27.6.
                char tree[256];
                std::snprintf(tree, sizeof tree,
                              "otNumCells: 1 otNumPolys: %d otBoxMin: %f -100 %f otBoxMax: %f 100 %f otMaxHeight: 8 "
                              "otMaxPerCell: 32 otMaxDuplication: 3 otMinCellSize: 1\nt %d",
                              static_cast<int>(triangles.size()), kCellDim * static_cast<float>(cx),
                              kCellDim * static_cast<float>(cz), kCellDim * static_cast<float>(cx + 1),
                              kCellDim * static_cast<float>(cz + 1), static_cast<int>(triangles.size()));
                std::string leaf = tree;
                for (std::size_t i = 0; i < triangles.size(); ++i) {
                    leaf += ' ';
                    leaf += std::to_string(i);
                }
                // The same geometry text goes into the grid and into the plain bound, so the
                // brute-force loop tests the same triangles.
                grid += geometry + leaf + "\n";
                g->cells.emplace_back(LoadText("version: 1.10\ntype: GEOMETRY\n" + geometry));
            }
        g->grid.reset(LoadText(grid));
        // The constructor builds the tree from the mesh, so it has to follow the last addTriangle.
        g->bvh = std::make_unique<btBvhTriangleMeshShape>(&g->mesh, true);
        // The fixed seed repeats the same probes in each run, which keeps timings and the
        // disagreement counter comparable.
        std::mt19937 random(7);
        // Starts stay at least 1 unit inside the 512-unit square, but the lean of up to 6 can
        // carry an end point outside it.
        std::uniform_real_distribution<float> across(1.0f, kCellDim * kCells - 1.0f);
        std::uniform_real_distribution<float> lean(-6.0f, 6.0f);
        for (int i = 0; i < kProbes; ++i) {
            const float x = across(random), z = across(random);
            // Braced initialisers are evaluated left to right, so the lean in x is drawn before
            // the lean in z.
            g->probes.push_back(phProbe{0, {x, 20.0f, z}, {x + lean(random), -20.0f, z + lean(random)}});
        }
        return g;
    }();
    return *ground;
}

// The nearest hit's height along each probe (NaN for none), by each method.
BENCH_OUT_OF_LINE float GridProbe(const phBound& grid, const phProbe& probe)
{
    phProbeHit hit{};
    return grid.TestProbe(probe, &hit, 1.0f) ? hit.position.y : NAN;
}

// Hands each cell the nearest fraction so far and lowers it on a hit, so the result doesn't depend
// on finding the closest cell first. On a tie the later cell wins.
BENCH_OUT_OF_LINE float BruteProbe(const std::vector<std::unique_ptr<phBound>>& cells, const phProbe& probe)
{
    phProbeHit hit{};
    float      nearest = 1.0f, y = NAN;
    for (const auto& cell : cells)
        if (cell->TestProbe(probe, &hit, nearest) && hit.fraction <= nearest) {
            nearest = hit.fraction;
            y = hit.position.y;
        }
    return y;
}

struct NearestRay : btTriangleRaycastCallback {
    NearestRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    // The answer becomes the ray's fraction limit, so later triangles must be nearer.
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override { return fraction; }
};

BENCH_OUT_OF_LINE float BulletProbe(btBvhTriangleMeshShape& shape, const phProbe& probe)
{
    const btVector3 from(probe.start.x, probe.start.y, probe.start.z), to(probe.end.x, probe.end.y, probe.end.z);
    NearestRay      ray(from, to);
    shape.performRaycast(&ray, from, to);
    // The fraction starts at 1 and only a hit lowers it, so 1 means a miss. The height is
    // interpolated along the ray: a fraction of 0.25 between y = 20 and y = -20 gives 10.
    return ray.m_hitFraction < 1.0f ? from.y() + (to.y() - from.y()) * ray.m_hitFraction : NAN;
}

// Counts probes where just one method hit, or where both hit at heights more than 0.001 apart. Two
// misses agree; they need the isnan tests because NaN compares unequal even to itself. Both
// vectors must have the same length.
int Disagreements(const std::vector<float>& a, const std::vector<float>& b)
{
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::isnan(a[i]) != std::isnan(b[i]) || (!std::isnan(a[i]) && std::fabs(a[i] - b[i]) > 1e-3f))
            ++count;
    return count;
}

// Runs the probes in stored order, so the results of two methods can be compared by index. Both
// sides pay the same cost for growing the vector.
template <typename Probe>
std::vector<float> All(Probe probe)
{
    std::vector<float> out;
    for (const phProbe& p : TheGround().probes)
        out.push_back(probe(p));
    return out;
}

void OTGridProbesAgainstBulletBvh(benchmark::State& state)
{
    Ground& g = TheGround();
    const auto ours = [&] { return All([&](const phProbe& p) { return GridProbe(*g.grid, p); }); };
    const auto bullet = [&] { return All([&](const phProbe& p) { return BulletProbe(*g.bvh, p); }); };
    // Zero means that all 256 probes agreed; another value is reported but does not stop the
    // timing.
    state.counters["disagreements"] = Disagreements(ours(), bullet());
    ComparePair(state, kProbes, [&] { benchmark::DoNotOptimize(ours()); }, [&] { benchmark::DoNotOptimize(bullet()); },
                "bullet");
}
BENCHMARK(OTGridProbesAgainstBulletBvh)->Unit(benchmark::kMicrosecond);

void OTGridProbesAgainstBruteForce(benchmark::State& state)
{
    Ground& g = TheGround();
    const auto ours = [&] { return All([&](const phProbe& p) { return GridProbe(*g.grid, p); }); };
    const auto brute = [&] { return All([&](const phProbe& p) { return BruteProbe(g.cells, p); }); };
    state.counters["disagreements"] = Disagreements(ours(), brute());
    ComparePair(state, kProbes, [&] { benchmark::DoNotOptimize(ours()); }, [&] { benchmark::DoNotOptimize(brute()); },
                "brute");
}
// One brute-force pass makes 256 x 4,096 = 1,048,576 cell tests, so the iteration count is fixed
// at a small number.
BENCHMARK(OTGridProbesAgainstBruteForce)->Unit(benchmark::kMicrosecond)->Iterations(4);

}   // namespace

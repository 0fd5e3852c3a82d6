// Random probes and spheres over a generated city tile: every tree kind gives the answer of the
// plain geometry bound, which tests every polygon.

#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolyGrid.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/culled/BoundTerrainOctree.h"
#include "racing/zel/src/phbound/tests/CitySupport.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <memory>
#include <random>
#include <vector>

namespace {

// Holds the scratch storage that the octree and quadtree classes share through static calls, so a
// test here can load and query both kinds without setting it up itself.
class CityTest : public PhysicsFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the scratch exists only while the
        // base fixture does.
        PhysicsFixture::SetUp();
        phBoundOctree::InitScratch(4000, 4000, 4000);
        phBoundQuadtree::InitScratch(4000, 4000, 4000);
    }
    void TearDown() override
    {
        phBoundOctree::ShutdownScratch();
        phBoundQuadtree::ShutdownScratch();
        PhysicsFixture::TearDown();
    }
    // Puts the version and type header before the body, so one geometry text can be loaded as
    // several kinds. The caller owns the returned bound and must check it for null.
    phBound* Load(const std::string& type, const std::string& body)
    {
        return phBoundFile::Load(TextInput("version: 1.10\ntype: " + type + "\n" + body));
    }
};

TEST_F(CityTest, EveryTreeKindAnswersLikeTheWholeMesh)
{
    const CityTile tile = MakeCityTile(24, -24.0f, -24.0f, 2.0f, 5u);
    std::vector<std::unique_ptr<phBound>> kinds;
    const std::unique_ptr<phBound> whole(Load("GEOMETRY", tile.geometry));
    ASSERT_TRUE(whole);
    kinds.emplace_back(Load("OCTREE", tile.geometry + tile.octree));
    kinds.emplace_back(Load("QUADTREE", tile.geometry + tile.quadtree));
    // These two kinds skip the bound file loader: each reads the same geometry text, then gets its
    // cells in a second step, from an image or by building them.
    auto terrain = std::make_unique<phBoundTerrainOctree>();
    ASSERT_TRUE(terrain->LoadText(TextInput(tile.geometry)));
    ASSERT_TRUE(terrain->ReadImage(tile.terrainImage.data(), tile.terrainImage.size()));
    kinds.push_back(std::move(terrain));
    auto grid = std::make_unique<phBoundPolyGrid>();
    ASSERT_TRUE(grid->LoadText(TextInput(tile.geometry)));
    ASSERT_TRUE(grid->BuildGrid(3.0f));
    kinds.push_back(std::move(grid));
    // A failed load leaves a null entry, which the loop below would dereference.
    for (const auto& kind : kinds)
        ASSERT_TRUE(kind);

    // The fixed seed repeats the same draws on each run of a build, so the index in a failure
    // message identifies the case.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-30.0f, 30.0f), high(-2.0f, 22.0f), radius(0.1f, 4.0f);
    int hits = 0, touches = 0;
    for (int i = 0; i < 10000; ++i) {
        const phProbe probe{0, {across(random), high(random), across(random)},
                            {across(random), high(random), across(random)}};
        phProbeHit expected{};
        const bool hit = whole->TestProbe(probe, &expected, 1.0f);
        hits += hit;
        // Halving the height keeps centres between -1 and 11, while probe ends range from -2 to
        // 22.
        const Vector3 centre{across(random), high(random) * 0.5f, across(random)};
        const float   r = radius(random);
        Vector3 expectedPosition, expectedNormal, position, normal;
        float expectedDepth = 0.0f, depth = 0.0f;
        const bool touch = whole->TestSphere(centre, r, expectedPosition, expectedNormal, expectedDepth);
        touches += touch;
        for (const auto& kind : kinds) {
            // Cleared for each kind, so no kind can pass on the hit left by the one before.
            phProbeHit got{};
            ASSERT_EQ(kind->TestProbe(probe, &got, 1.0f), hit) << kind->GetKind() << " probe " << i;
            if (hit) {
                EXPECT_NEAR(got.fraction, expected.fraction, 1e-5f) << kind->GetKind() << " probe " << i;
                // A probe is at most sqrt(60² + 24² + 60²), about 88.2 long, so a fraction off by
                // 1e-5 moves the point under 0.0009, within this tolerance.
                EXPECT_NEAR((got.position - expected.position).Mag(), 0.0f, 1e-3f) << kind->GetKind() << " " << i;
            }
            ASSERT_EQ(kind->TestSphere(centre, r, position, normal, depth), touch) << kind->GetKind() << " sphere " << i;
            if (touch) {
                EXPECT_NEAR(depth, expectedDepth, 1e-5f) << kind->GetKind() << " sphere " << i;
            }
        }
    }
    // The draw must exercise both answers.
    EXPECT_GT(hits, 1000);
    // At most 8999 hits leaves at least 1001 misses among the 10000 probes.
    EXPECT_LT(hits, 9000);
    // Depths are compared only on a touch, so too few touches would leave that check nearly idle.
    EXPECT_GT(touches, 1000);
}

}   // namespace

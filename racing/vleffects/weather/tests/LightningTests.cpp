// Lightning: the bolt's points by depth and its branches, the same bolt from the same seed, the
// colour front, and the two crossed strips a bolt draws.

#include "racing/vleffects/tests/EffectsViewTest.h"

#include "racing/vleffects/weather/Lightning.h"

#include <cstring>
#include <vector>

namespace {

const Vector4 kFirst{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4 kSecond{0.0f, 0.0f, 1.0f, 0.0f};
const Vector3 kNoBend{0.0f, 0.0f, 0.0f};

class Lightning : public EffectsViewTest {
protected:
    void SetUp() override
    {
        StartView(50.0f);
        identity.Identity();
    }
    void Bolt(int depth, std::uint32_t seed, int branches, const Vector3& bend = kNoBend, float growth = 0.0f)
    {
        vlLightning::Draw({0.0f, 0.0f, 0.0f}, {0.0f, 40.0f, 0.0f}, identity, kFirst, kSecond, depth, seed, branches,
                          bend, growth, true, 2.0f);
    }
    // The points of each strip drawn while the bolt draws (two strips a bolt).
    std::vector<int> StripPoints(int depth, std::uint32_t seed, int branches)
    {
        d3dGetRecorder().Start();
        Bolt(depth, seed, branches);
        d3dGetRecorder().Stop();
        std::vector<int> points;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::strcmp(call.name, "DrawPrimitive") == 0 && call.args[0] == D3DPT_TRIANGLESTRIP)
                points.push_back(int(call.args[2]) / 2 + 1);
        return points;
    }
    std::vector<Vector3> Points() const
    {
        return {vlLightning::Points(), vlLightning::Points() + vlLightning::PointCount()};
    }
    Matrix34 identity;
};

TEST_F(Lightning, DepthGivesTwoToTheDepthPlusOnePoints)
{
    const struct {
        int depth, points;
    } cases[] = {{5, 33}, {4, 17}, {0, 2}, {9, 33}, {-3, 2}};
    for (const auto& c : cases) {
        Bolt(c.depth, 7, 0);
        ASSERT_EQ(vlLightning::PointCount(), c.points) << c.depth;
        EXPECT_FLOAT_EQ(vlLightning::Points()[0].y, 0.0f);
        EXPECT_FLOAT_EQ(vlLightning::Points()[c.points - 1].y, 40.0f);
    }
}

TEST_F(Lightning, BranchesBranchAgainAtLowerDepth)
{
    // The bolt, then each branch followed by its own branches: 33; 17, 9; 17, 9.
    const std::vector<int> expected = {33, 33, 17, 17, 9, 9, 17, 17, 9, 9};
    EXPECT_EQ(StripPoints(5, 11, 2), expected);
}

TEST_F(Lightning, SameSeedGivesTheSameBolt)
{
    Bolt(5, 1234, 0);
    const std::vector<Vector3> first = Points();
    Bolt(5, 1234, 3);   // the last bolt drawn is now a branch's
    Bolt(5, 1234, 0);
    const std::vector<Vector3> again = Points();
    Bolt(5, 1235, 0);
    const std::vector<Vector3> other = Points();
    ASSERT_EQ(first.size(), again.size());
    int differ = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, again[i].x) << i;
        EXPECT_EQ(first[i].z, again[i].z) << i;
        differ += first[i].x != other[i].x;
    }
    EXPECT_GT(differ, 0);

    // Branches included: the same seed gives the same sequence of strips and points.
    Bolt(5, 99, 3);
    const std::vector<Vector3> branchA = Points();
    Bolt(5, 99, 3);
    const std::vector<Vector3> branchB = Points();
    ASSERT_EQ(branchA.size(), branchB.size());
    for (std::size_t i = 0; i < branchA.size(); ++i)
        EXPECT_EQ(branchA[i].x, branchB[i].x) << i;
}

TEST_F(Lightning, BendMovesTheMidpointAndGrowthMovesTheColourFront)
{
    Bolt(1, 5, 0, {3.0f, 0.0f, 0.0f});
    ASSERT_EQ(vlLightning::PointCount(), 3);
    EXPECT_FLOAT_EQ(vlLightning::Points()[1].x, 3.0f);
    EXPECT_FLOAT_EQ(vlLightning::Points()[1].y, 20.0f);

    // Growth 0: the first colour at the start, the second from ~0.71 of the length on.
    Bolt(0, 5, 0);
    EXPECT_FLOAT_EQ(vlLightning::ColourAt(0).x, 1.0f);
    EXPECT_FLOAT_EQ(vlLightning::ColourAt(1).x, 0.0f);
    // Growth 0.1 carries the front to the end (0.1 x 10).
    Bolt(0, 5, 0, kNoBend, 0.1f);
    EXPECT_FLOAT_EQ(vlLightning::ColourAt(1).x, 1.0f);
    EXPECT_FLOAT_EQ(vlLightning::ColourAt(0).x, 0.0f);
}

}  // namespace

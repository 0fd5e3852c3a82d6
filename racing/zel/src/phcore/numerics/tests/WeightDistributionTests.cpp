#include "racing/zel/src/phcore/numerics/Lines2D.h"
#include "racing/zel/src/phcore/numerics/Reach.h"
#include "racing/zel/src/phcore/numerics/WeightDistribution.h"

#include "racing/zel/src/math/tests/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

TEST(WeightDistributionTest, SortsByDecreasingValueSkippingUnusable)
{
    const float values[] = {1, 3, 3, -FLT_MAX, 2, NAN};
    int order[6];
    phSortIndicesByValue(values, order, 6);
    EXPECT_EQ(std::vector<int>(order, order + 6), (std::vector<int>{1, 2, 4, 0, -1, -1}));
}

TEST(WeightDistributionTest, ZeroSumWeightsBalanceTheValues)
{
    // Points with their projections on the x axis as values, as the simulator passes them; the
    // weighted sum of the points must keep a part off that axis.
    const struct {
        std::vector<float> values;
    } cases[] = {{{-1, 0, 2}}, {{4, 1, 3, 2}}, {{0.5f, -2, 7, 7, 1}}, {{1, 1, 1, 2, 5, 8}}};
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.values.size());
        std::vector<Vector3> points;
        for (float v : c.values)
            points.emplace_back(v, v * v, 1.0f);
        std::vector<float> w(n);
        Vector3 sum{0, 0, 0};
        ASSERT_TRUE(phFindZeroSumWeights(c.values.data(), 0.0f, n, w.data(), points.data(), sum)) << n;
        float total = 0, moment = 0, magnitude = 0;
        Vector3 expected{0, 0, 0};
        for (int i = 0; i < n; ++i) {
            total += w[i];
            moment += w[i] * c.values[i];
            magnitude += std::fabs(w[i]);
            expected.AddScaled(points[i], w[i]);
        }
        EXPECT_NEAR(total, 0, 1e-4f) << n;
        EXPECT_NEAR(moment, 0, 1e-4f) << n;
        EXPECT_GT(magnitude, 0) << n;
        EXPECT_TRUE(Near3(sum, expected, 1e-5f));
    }
}

TEST(WeightDistributionTest, ZeroSumWeightsRefuseWhatCannotBeBalanced)
{
    const float equal[] = {2, 2, 2, 2};
    const float zeros[] = {0, 0, 0};
    const float unusable[] = {1, -FLT_MAX, 3};
    float w[4];
    Vector3 sum;
    EXPECT_FALSE(phFindZeroSumWeights(equal, 0, 4, w, nullptr, sum));
    EXPECT_FALSE(phFindZeroSumWeights(zeros, 0, 3, w, nullptr, sum));
    EXPECT_FALSE(phFindZeroSumWeights(unusable, 0, 3, w, nullptr, sum));
    EXPECT_FALSE(phFindZeroSumWeights(equal, 0, 1, w, nullptr, sum));
    // Two points can only balance with weights of 0.
    const float pair[] = {0, 1};
    const Vector3 pairPoints[] = {{0, 1, 0}, {1, 1, 0}};
    EXPECT_FALSE(phFindZeroSumWeights(pair, 0, 2, w, pairPoints, sum));
    std::vector<float> many(kZeroSumMaxValues + 1, 1.0f), weights(many.size());
    EXPECT_FALSE(phFindZeroSumWeights(many.data(), 0, static_cast<int>(many.size()), weights.data(), nullptr, sum));
    // Points that all lie at the origin give no usable sum with any pair.
    const float values[] = {1, 2, 3};
    const Vector3 origin[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_FALSE(phFindZeroSumWeights(values, 0, 3, w, origin, sum));
}

void ExpectMomentSplit(const std::vector<float>& a, float A, const std::vector<float>& b, float B,
                       const std::vector<float>& flags, float margin, const std::vector<float>& x)
{
    float total = 0, momentA = 0, momentB = 0;
    std::set<float> others;
    for (size_t i = 0; i < x.size(); ++i) {
        total += x[i];
        momentA += x[i] * a[i];
        momentB += x[i] * b[i];
        if (flags[i] < 0) {
            EXPECT_LT(x[i], -margin) << i;
        } else {
            EXPECT_GT(x[i], -margin) << i;
            others.insert(x[i]);
        }
    }
    EXPECT_NEAR(total, 0, 1e-4f);
    EXPECT_NEAR(momentA, A, 1e-4f);
    EXPECT_NEAR(momentB, B, 1e-4f);
    EXPECT_LE(others.size(), 2u);
}

TEST(WeightDistributionTest, MomentDistributionMeetsItsTargets)
{
    const struct {
        std::vector<float> a, b, flags;
        float A, B, margin;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, {-1, 1, 1}, 1, 1, 0.5f},        // three elements, solved directly
        {{0, 1, 0, 1}, {0, 0, 1, 1}, {-1, 1, 1, 1}, 1, 1, 0},  // four corners, one pressed down
        {{0, 1, 2, 0, 1, 2}, {0, 0, 0, 1, 1, 1}, {-1, -1, 1, 1, 1, 1}, 2, 1, 0.1f},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.a.size());
        std::vector<float> x(n);
        ASSERT_TRUE(phDistributeMoment(c.a.data(), c.A, c.b.data(), c.B, n, x.data(), c.margin, c.flags.data())) << n;
        ExpectMomentSplit(c.a, c.A, c.b, c.B, c.flags, c.margin, x);
    }
}

TEST(WeightDistributionTest, MomentDistributionFailsWithoutASplit)
{
    const float a[] = {0, 1, 0, 1}, b[] = {0, 0, 1, 1};
    const float allPositive[] = {1, 1, 1, 1}, allNegative[] = {-1, -1, -1, -1};
    float x[4];
    // Three elements whose solution falls on the wrong side of the margin.
    EXPECT_FALSE(phDistributeMoment(a, 1, b, 1, 3, x, 0.5f, allPositive));
    // No moment to carry: the common value of the pressed elements cannot fall below the margin.
    EXPECT_FALSE(phDistributeMoment(a, 0, b, 0, 4, x, 0, allPositive));
    EXPECT_FALSE(phDistributeMoment(a, 1, b, 1, 4, x, 0, allNegative));
}

TEST(LinesTest, MeetingPoints)
{
    float x = 9, y = 9;
    ASSERT_TRUE(phIntersectLines2D(1, -1, 0, 1, 1, -2, x, y));
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);
    // The same line twice gives a point on it.
    ASSERT_TRUE(phIntersectLines2D(1, -1, 0, 1, -1, 0, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(phIntersectLines2D(2, -2, 4, 1, -1, 2, x, y));
    EXPECT_FLOAT_EQ(2 * x - 2 * y + 4, 0);
    ASSERT_TRUE(phIntersectLines2D(1, 2, -3, 2, 4, -6, x, y));
    EXPECT_FLOAT_EQ(x + 2 * y - 3, 0);
    x = y = 9;
    EXPECT_FALSE(phIntersectLines2D(1, 1, 0, 1, 1, -2, x, y));
    EXPECT_FALSE(phIntersectLines2D(0, 0, 1, 0, 0, 1, x, y));
    EXPECT_EQ(x, 9);
}

TEST(ReachTest, LinearAccelerations)
{
    const struct {
        float T, x0, u0, x1, u1, want;
    } cases[] = {
        {2, 0, 0, 1, 0, 2},       // no mean speed: the distance in half the time
        {10, 0, 2, 4, 0, -0.5f},  // stops within the time at constant deceleration
        {1, 0, 2, 4, 0, 24},      // the stop would take too long: half the time from speed 2
        {10, 0, 2, -4, 0, -1.12f}, // the target lies behind
        {0, 0, 2, 4, 0, 0},        // no time: no acceleration rather than a division by 0
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(phAccelerationToReach(c.T, c.x0, c.u0, c.x1, c.u1), c.want) << c.T << " " << c.x1;
}

TEST(ReachTest, AngularAccelerationTurnsTowardTheTarget)
{
    Quaternion identity, quarter;
    identity.Identity();
    quarter.FromAxisAngle(Vector3(0, 0, 1), kPi / 2);
    Vector3 out;
    phAngularAccelerationToward(out, 2, 2, identity, Vector3(0, 0, 0), quarter);
    EXPECT_TRUE(Near3(out, Vector3(0, 0, kPi), 1e-5f));
    // A spin across the turning axis is damped.
    phAngularAccelerationToward(out, 2, 2, identity, Vector3(1, 0, 0), quarter);
    EXPECT_TRUE(Near3(out, Vector3(-2, 0, kPi), 1e-5f));
    // Already there: nothing to do.
    phAngularAccelerationToward(out, 2, 2, quarter, Vector3(0, 0, 0), quarter);
    EXPECT_TRUE(Near3(out, Vector3(0, 0, 0), 1e-5f));
    // The turn axis is expressed in world space: a body already turned about z turning about its
    // own x axis turns about world y.
    Quaternion target = quarter, aboutX;
    aboutX.FromAxisAngle(Vector3(1, 0, 0), kPi / 2);
    target.Multiply(aboutX);
    phAngularAccelerationToward(out, 2, 0, quarter, Vector3(0, 0, 0), target);
    EXPECT_NEAR(std::fabs(out.y), kPi, 1e-4f);
    EXPECT_NEAR(out.x, 0, 1e-4f);
    EXPECT_NEAR(out.z, 0, 1e-4f);
}

} // namespace

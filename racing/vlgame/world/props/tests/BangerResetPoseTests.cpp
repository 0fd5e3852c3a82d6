/*
 * Checks that a stored reset pose gives a prop's placement back to within the steps it is kept in.
 * Placements are built from angles and a position, stored, turned back into a matrix and compared
 * row by row. The second test takes the same pose through a prop, which is moved and marked broken
 * before Reset has to restore both its state and its matrix.
 */
#include "racing/vlgame/world/props/Banger.h"
#include "racing/vlgame/world/props/BangerResetPose.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

Matrix34 Placement(const Vector3& angles, const Vector3& position)
{
    Matrix34 matrix;
    matrix.FromEulers(angles, "zxy");
    matrix.d = position;
    return matrix;
}

void ExpectRowsNear(const Vector3& row, const Vector3& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(row.x, expected.x, tolerance) << what;
    EXPECT_NEAR(row.y, expected.y, tolerance) << what;
    EXPECT_NEAR(row.z, expected.z, tolerance) << what;
}

} // namespace

TEST(BangerResetPose, KeepsThePlacementToItsSteps)
{
    // A 2048th of a turn, about 0.00307 rad. A unit row turned by that angle moves by no more than
    // that in any component, so the angle serves directly as the tolerance on the rows.
    const float wide = 2.0f * kPi / 2048.0f;
    // The two height limits lie 655.35 apart, which is 65535 steps of 0.01.
    const struct {
        const char* what;
        Vector3     angles, position, expected;   // expected: where it stands again
        float       tolerance;                    // on the rotation's rows
    } cases[] = {
        {"upright at the origin", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.0f},
        {"turned about y", {0, 0.7f, 0}, {3.25f, 1.5f, -7.0f}, {3.25f, 1.5f, -7.0f}, wide},
        {"turned half round", {0, -kPi, 0}, {1, 2, 3}, {1, 2, 3}, wide},
        {"leaning every way", {0.3f, -1.2f, 0.4f}, {-40.0f, 12.345f, 8.0f}, {-40.0f, 12.34f, 8.0f}, 2.0f * wide},
        {"below the lowest height", {0, 0, 0}, {0, -250.0f, 0}, {0, -200.0f, 0}, 0.0f},
        {"above the highest height", {0, 0, 0}, {0, 600.0f, 0}, {0, 455.35f, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        const Matrix34 placed = Placement(c.angles, c.position);
        vlBangerResetPose pose;
        pose.Store(placed);
        Matrix34 back;
        pose.ToMatrix(back);
        EXPECT_FLOAT_EQ(back.d.x, c.expected.x) << c.what;
        EXPECT_NEAR(back.d.y, c.expected.y, 0.0101f) << c.what;   // y is kept to 0.01 m, truncated
        EXPECT_LE(back.d.y, c.expected.y + 1e-4f) << c.what;   // never raised
        EXPECT_FLOAT_EQ(back.d.z, c.expected.z) << c.what;
        ExpectRowsNear(back.a, placed.a, c.tolerance + 1e-5f, c.what);
        ExpectRowsNear(back.b, placed.b, c.tolerance + 1e-5f, c.what);
        ExpectRowsNear(back.c, placed.c, c.tolerance + 1e-5f, c.what);
    }
}

TEST(BangerResetPose, APropMovedAwayStandsAgainWhereItWasPlaced)
{
    vlBanger prop;
    prop.OwnMatrix() = Placement({0, 0.5f, 0}, {10.0f, 0.25f, -3.0f});
    // Copied by value before the prop is moved, because OwnMatrix is overwritten below.
    const Matrix34 placed = prop.OwnMatrix();
    prop.resetPose.Store(prop.OwnMatrix());   // as Init keeps it
    prop.OwnMatrix() = Placement({1.0f, 0, 0.2f}, {14.0f, 3.0f, 2.0f});
    prop.MarkBroken(1.0f);
    prop.Reset();
    EXPECT_EQ(prop.state, vlBanger::kIntact);
    ExpectRowsNear(prop.OwnMatrix().d, placed.d, 0.0101f, "position");
    ExpectRowsNear(prop.OwnMatrix().a, placed.a, 2.0f * kPi / 2048.0f, "rotation");
    ExpectRowsNear(prop.OwnMatrix().c, placed.c, 2.0f * kPi / 2048.0f, "rotation");
}

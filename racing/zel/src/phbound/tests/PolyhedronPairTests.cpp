// Pairs of polygon bounds: a box on a two-triangle ground and on another box.

#include "racing/zel/src/phbound/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"

#include <memory>

namespace {

// The tests here share one flat ground at y = 0, which each builds afresh because a bound takes
// part in the pair by reference.
class PolyhedronPairTest : public PhysicsFixture {
protected:
    // A 20 by 20 square cut along the diagonal from vertex 0 to vertex 2. Both triangles are wound
    // so that their normals point up: for 0 2 1 the cross product of (20, 0, 20) and (20, 0, 0) is
    // (0, 400, 0). The last three numbers of each triangle name its edges in winding order, and
    // edge 2, the diagonal, belongs to both.
    std::unique_ptr<phBound> Ground()
    {
        return std::unique_ptr<phBound>(phBoundFile::Load(
            TextInput("version: 1.10\ntype: geometry\nverts: 4\nmaterials: 0\nedges: 5\npolys: 2\n"
                      "v -10 0 -10\nv 10 0 -10\nv 10 0 10\nv -10 0 10\n"
                      "edge 0 1\nedge 1 2\nedge 2 0\nedge 2 3\nedge 3 0\n"
                      "tri 0 2 1 0 2 1 0\ntri 0 3 2 0 4 3 2\n")));
    }
};

// Bound A placed by one instance, B by another; the step's previous places are the same.
struct Pair {
    // The list is given the addresses of these two members, so a Pair has to stay where it was
    // built, and the bounds must outlive it.
    phInst       instanceA;
    phInst       instanceB;
    phImpactList list;

    Pair(phBound& a, const Matrix34& placeA, phBound& b, const Matrix34& placeB, bool motion)
    {
        instanceA.OwnMatrix() = placeA;
        instanceB.OwnMatrix() = placeB;
        list.SetInstanceA(&instanceA, &a);
        list.SetInstanceB(&instanceB, &b);
        // Equal previous and current places mean no movement; a test that wants a sweep sets the
        // previous matrices again afterwards.
        list.SetPreviousMatrices(placeA, placeB);
        list.fullTest = motion ? 1 : 0;
    }
};

Matrix34 At(const Vector3& position, float turnY = 0.0f)
{
    Matrix34 m;
    m.Identity();
    if (turnY != 0.0f)
        m.MakeRotateY(turnY);
    m.d = position;
    return m;
}

TEST_F(PolyhedronPairTest, ABoxSinkingIntoTheGroundGetsItsFourLowerCorners)
{
    // The box reaches 0.5 below its centre, so a centre at 0.49 puts the lower face at -0.01. It
    // lies across the diagonal of the ground, and the count of four shows that the shared edge
    // adds no contact of its own. A turn about the vertical must change neither count nor depth.
    const auto ground = Ground();
    ASSERT_TRUE(ground);
    for (const float turn : {0.0f, 0.3f}) {
        phBoundBox box;
        Pair pair(box, At({0.5f, 0.49f, 0.2f}, turn), *ground, At({0, 0, 0}), false);
        ASSERT_TRUE(box.FindImpactsToGeometry(pair.list)) << turn;
        ASSERT_EQ(pair.list.Count(), 4) << turn;
        for (int i = 0; i < 4; ++i) {
            const phImpact& impact = pair.list.Impact(i);
            EXPECT_EQ(impact.kind, 1);
            EXPECT_NEAR(impact.depth, 0.01f, 1e-5f);
            EXPECT_NEAR(impact.normal.y, 1.0f, 1e-5f);
            EXPECT_NEAR(impact.positionA.y, -0.01f, 1e-5f);
            // The two positions must differ by exactly the depth along the normal.
            const Vector3 gap = impact.positionB - impact.positionA - impact.normal * impact.depth;
            EXPECT_LT(gap.Mag(), 1e-5f);
        }
    }
}

TEST_F(PolyhedronPairTest, SeparatedBoundsGiveNothing)
{
    const auto ground = Ground();
    phBoundBox box;
    // The lower face is at 0.6 - 0.5 = 0.1, clear of the ground.
    Pair pair(box, At({0, 0.6f, 0}), *ground, At({0, 0, 0}), true);
    EXPECT_FALSE(box.FindImpactsToGeometry(pair.list));
    EXPECT_EQ(pair.list.Count(), 0);
}

TEST_F(PolyhedronPairTest, ACornerDippingIntoTheGroundGivesOneContact)
{
    // A box standing on a corner, 0.01 into the ground; found by the corner's sweep down through
    // the surface and by its three edges crossing it, without motion by the edges alone.
    const auto ground = Ground();
    phBoundBox box;
    Matrix34 now;
    now.Identity();
    // The angle is the one between a cube's body diagonal and its vertical edge, so this turn
    // stands the box on one corner.
    now.MakeRotateUnitAxis(Vector3{0.70710677f, 0, -0.70710677f}, 0.9553166f);
    Vector3 lowest{0, 1e9f, 0};
    for (int v = 0; v < 8; ++v) {
        Vector3 world;
        now.Transform(box.GetVertices()[v], world);
        if (world.y < lowest.y)
            lowest = world;
    }
    // The corner search ran with the box at the origin, so lifting by -lowest.y would just touch
    // the ground; 0.01 less sinks the corner to -0.01.
    now.d = Vector3{0, -lowest.y - 0.01f, 0};
    Matrix34 before = now;
    // The corner starts at +0.01 and ends at -0.01, so its path crosses the surface.
    before.d.y += 0.02f;
    for (const bool motion : {true, false}) {
        Pair pair(box, now, *ground, At({0, 0, 0}), motion);
        pair.list.SetPreviousMatrices(before, At({0, 0, 0}));
        ASSERT_TRUE(box.FindImpactsToGeometry(pair.list)) << motion;
        ASSERT_EQ(pair.list.Count(), 1) << motion;
        EXPECT_EQ(pair.list.Impact(0).kind, 1);
        EXPECT_NEAR(pair.list.Impact(0).depth, 0.01f, 1e-4f);
        EXPECT_NEAR(pair.list.Impact(0).positionA.y, -0.01f, 1e-4f);
    }
}

TEST_F(PolyhedronPairTest, CapsulesOnTheGround)
{
    const auto ground = Ground();
    phBoundHotdog capsule;
    capsule.SetRadiusAndLength(0.25f, 2.0f);
    Matrix34 lying;
    lying.MakeRotateZ(1.5707964f);   // the capsule's axis along x
    // The axis is 0.2 above the ground and the radius 0.25, hence a depth of 0.05 at both ends. At
    // z = -3 both capsules stay over one triangle, away from the diagonal x = z.
    lying.d = Vector3{0, 0.2f, -3};
    Matrix34 standing;
    standing.Identity();
    standing.d = Vector3{0.5f, 0.7f, -3};   // lower end 0.3 below the surface

    Pair flat(*ground, At({0, 0, 0}), capsule, lying, false);
    ASSERT_TRUE(static_cast<const phBoundGeometry&>(*ground).FindImpactsToHotdog(flat.list));
    ASSERT_EQ(flat.list.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const phImpact& impact = flat.list.Impact(i);
        EXPECT_EQ(impact.kind, 2);
        EXPECT_EQ(impact.partB, i);
        EXPECT_NEAR(impact.depth, 0.05f, 1e-5f);
        // The ground is bound A here, so the normal points down, opposite to the box tests.
        EXPECT_NEAR(impact.normal.y, -1.0f, 1e-5f);
    }

    Pair through(*ground, At({0, 0, 0}), capsule, standing, false);
    ASSERT_TRUE(static_cast<const phBoundGeometry&>(*ground).FindImpactsToHotdog(through.list));
    ASSERT_EQ(through.list.Count(), 1);
    EXPECT_EQ(through.list.Impact(0).kind, 2);
    // Part 2 is expected when the axis itself pierces the surface, where the resting ends gave 0
    // and 1. The axis ends at 0.7 - 1 = -0.3, and the radius takes the deepest point to -0.55.
    EXPECT_EQ(through.list.Impact(0).partB, 2);
    EXPECT_NEAR(through.list.Impact(0).depth, 0.3f + 0.25f, 1e-5f);
    EXPECT_NEAR(through.list.Impact(0).positionB.y, -0.55f, 1e-5f);
}

}   // namespace

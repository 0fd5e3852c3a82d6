// Pairs of polygon bounds: a box on a two-triangle ground and on another box.

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"

#include <cmath>
#include <memory>

namespace {

class PolyhedronPairTest : public PhysicsFixture {
protected:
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
    phInst       instanceA;
    phInst       instanceB;
    phImpactList list;

    Pair(phBound& a, const Matrix34& placeA, phBound& b, const Matrix34& placeB, bool motion)
    {
        instanceA.OwnMatrix() = placeA;
        instanceB.OwnMatrix() = placeB;
        list.SetInstanceA(&instanceA, &a);
        list.SetInstanceB(&instanceB, &b);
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
    // Within one of the ground's triangles, away from the edge they share.
    const auto ground = Ground();
    ASSERT_TRUE(ground);
    for (const float turn : {0.0f, 0.3f}) {
        phBoundBox box;
        Pair pair(box, At({3.0f, 0.49f, -3.0f}, turn), *ground, At({0, 0, 0}), false);
        ASSERT_TRUE(box.FindImpactsToGeometry(pair.list)) << turn;
        ASSERT_EQ(pair.list.Count(), 4) << turn;
        for (int i = 0; i < 4; ++i) {
            const phImpact& impact = pair.list.Impact(i);
            EXPECT_EQ(impact.kind, 1);
            EXPECT_NEAR(impact.depth, 0.01f, 1e-5f);
            EXPECT_NEAR(impact.normal.y, 1.0f, 1e-5f);
            EXPECT_NEAR(impact.positionA.y, -0.01f, 1e-5f);
            const Vector3 gap = impact.positionB - impact.positionA - impact.normal * impact.depth;
            EXPECT_LT(gap.Mag(), 1e-5f);
        }
    }
}

// Every impact's second position is its first moved along the normal by the depth.
void ExpectSpreadAlongNormals(const phImpactList& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        const phImpact& impact = list.Impact(i);
        const Vector3 gap = impact.positionB - impact.positionA - impact.normal * impact.depth;
        EXPECT_LT(gap.Mag(), 1e-5f) << i;
    }
}

// The height of a box's edge placed by the matrix (the mean of its two ends).
float EdgeHeight(const phBoundBox& box, const Matrix34& place, int edge)
{
    Vector3 ends[2];
    for (int k = 0; k < 2; ++k)
        place.Transform(box.GetVertices()[box.GetEdges()[edge].vertex[k]], ends[k]);
    return 0.5f * (ends[0].y + ends[1].y);
}

TEST_F(PolyhedronPairTest, ABoxAcrossTheGroundsInnerEdgeMeetsThatEdge)
{
    // The ground's diagonal (its edge 2, from vertex 0 to 2) runs under the box: the bottom edge
    // of the box's -x face (edge 10, vertices 2 and 6) lies behind the ground and crosses the
    // diagonal, which passes through the box. That edge pair gives the contact at the crossing
    // and covers the corners at the edge's ends; the two corners at +x stay.
    const auto ground = Ground();
    phBoundBox box;
    Pair pair(box, At({0.5f, 0.49f, 0.2f}), *ground, At({0, 0, 0}), false);
    ASSERT_TRUE(box.FindImpactsToGeometry(pair.list));
    ASSERT_EQ(pair.list.Count(), 3);
    int corners = 0;
    for (int i = 0; i < 3; ++i) {
        const phImpact& impact = pair.list.Impact(i);
        EXPECT_NEAR(impact.normal.y, 1.0f, 1e-5f);
        EXPECT_NEAR(impact.depth, 0.01f, 1e-5f);
        EXPECT_EQ(impact.partA, -1);
        if (impact.kind == 1) {
            ++corners;
            EXPECT_NEAR(impact.positionA.x, 1.0f, 1e-5f);
            continue;
        }
        EXPECT_EQ(impact.kind, 0);
        EXPECT_EQ(impact.elementA, 10);
        EXPECT_EQ(impact.elementB, 2);
        EXPECT_NEAR(impact.positionA.x, 0.0f, 1e-5f);
        EXPECT_NEAR(impact.positionA.z, 0.0f, 1e-5f);
    }
    EXPECT_EQ(corners, 2);
    ExpectSpreadAlongNormals(pair.list);
}

TEST_F(PolyhedronPairTest, ABoxRestingOnALargerBoxGetsItsCornersAndNoEdgeContacts)
{
    phBoundBox top, floor;
    floor.SetSize({4, 1, 4});
    Pair pair(top, At({0.3f, 0.99f, -0.2f}, 0.4f), floor, At({0, 0, 0}), false);
    ASSERT_TRUE(top.FindImpactsToGeometry(pair.list));
    ASSERT_EQ(pair.list.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pair.list.Impact(i).kind, 1);
        EXPECT_EQ(pair.list.Impact(i).elementB, 2) << "the floor's top face";
        EXPECT_NEAR(pair.list.Impact(i).depth, 0.01f, 1e-5f);
    }
    ExpectSpreadAlongNormals(pair.list);
}

TEST_F(PolyhedronPairTest, TwoBoxesCrossedEdgeToEdgeGiveOneEdgeContact)
{
    // A's top is an edge turned to run along x, B's bottom one turned to run along z, 0.01 into
    // A's; the contact joins their two edges.
    Matrix34 placeA, placeB;
    placeA.MakeRotateX(0.7853982f);
    placeA.d = Vector3{0, 0, 0};
    placeB.MakeRotateZ(0.7853982f);
    placeB.d = Vector3{0, std::sqrt(2.0f) - 0.01f, 0};
    phBoundBox a, b;
    Pair pair(a, placeA, b, placeB, true);
    ASSERT_TRUE(a.FindImpactsToGeometry(pair.list));
    ASSERT_EQ(pair.list.Count(), 1);
    const phImpact& impact = pair.list.Impact(0);
    EXPECT_EQ(impact.kind, 0);
    EXPECT_NEAR(impact.depth, 0.01f, 1e-4f);
    EXPECT_NEAR(impact.normal.y, -1.0f, 1e-4f) << "the cross product of the edges, from B towards A";
    EXPECT_NEAR(impact.positionA.y, 0.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(EdgeHeight(a, placeA, impact.elementA), 0.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(EdgeHeight(b, placeB, impact.elementB), 0.5f * std::sqrt(2.0f) - 0.01f, 1e-4f);
    ExpectSpreadAlongNormals(pair.list);
}

TEST_F(PolyhedronPairTest, ANearlyFullListTakesOnlyWhatFits)
{
    const auto ground = Ground();
    phBoundBox box;
    Pair pair(box, At({3.0f, 0.49f, -3.0f}), *ground, At({0, 0, 0}), false);
    for (int i = 0; i < 62; ++i)
        pair.list.AddImpact({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.0f, 0, 0, 0);
    pair.list.StartTest();
    EXPECT_TRUE(box.FindImpactsToGeometry(pair.list));
    EXPECT_EQ(pair.list.Count(), phImpactList::kCapacity);
}

TEST(EdgeClosestPointsTest, EdgesMeetWhereEachCrossesTheOthersPlane)
{
    const struct {
        Vector3 a0, a1, b0, b1;
        bool    found;
        Vector3 onA, onB;
    } cases[] = {
        {{-1, 1, 0}, {1, 1, 0}, {0, 0, -1}, {0, 0, 1}, true, {0, 1, 0}, {0, 0, 0}},     // crossed
        {{-1, -1, 0}, {1, -1, 0}, {0, 0, -1}, {0, 0, 1}, true, {0, -1, 0}, {0, 0, 0}},  // A below B
        {{0, 1, 0}, {1, 1, 0}, {0, 0, -1}, {0, 0, 1}, true, {0, 1, 0}, {0, 0, 0}},      // touching at A's end
        {{2, 1, 0}, {3, 1, 0}, {0, 0, -1}, {0, 0, 1}, false, {}, {}},                   // A wholly to one side
        {{-1, 1, 0}, {1, 1, 0}, {-1, 0, 0}, {1, 0, 0}, false, {}, {}},                  // parallel
    };
    for (const auto& c : cases) {
        phEdgePoints points;
        ASSERT_EQ(phBoundPolyhedron::ClosestEdgePoints(c.a0, c.a1, c.b0, c.b1, points), c.found) << c.a0.x << c.a0.y;
        if (!c.found)
            continue;
        EXPECT_LT((points.onA - c.onA).Mag(), 1e-6f);
        EXPECT_LT((points.onB - c.onB).Mag(), 1e-6f);
        EXPECT_NEAR(points.distance, (c.onA - c.onB).Mag(), 1e-6f);
        EXPECT_GT(points.normal.Dot(c.onA - c.onB), 0.0f) << "from B's edge towards A's";
    }
    EXPECT_TRUE(phBoundPolyhedron::ClearlySameSide(1.0f, 0.5f));
    EXPECT_TRUE(phBoundPolyhedron::ClearlySameSide(-1.0f, -0.5f));
    EXPECT_FALSE(phBoundPolyhedron::ClearlySameSide(1.0f, 0.005f));   // one end nearly on the plane
    EXPECT_FALSE(phBoundPolyhedron::ClearlySameSide(1.0f, -1.0f));
    EXPECT_FALSE(phBoundPolyhedron::ClearlySameSide(0.0f, 1.0f));
}

TEST_F(PolyhedronPairTest, SeparatedBoundsGiveNothing)
{
    const auto ground = Ground();
    phBoundBox box;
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
    now.MakeRotateUnitAxis(Vector3{0.70710677f, 0, -0.70710677f}, 0.9553166f);
    Vector3 lowest{0, 1e9f, 0};
    for (int v = 0; v < 8; ++v) {
        Vector3 world;
        now.Transform(box.GetVertices()[v], world);
        if (world.y < lowest.y)
            lowest = world;
    }
    now.d = Vector3{0, -lowest.y - 0.01f, 0};
    Matrix34 before = now;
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
        EXPECT_NEAR(impact.normal.y, -1.0f, 1e-5f);
    }

    Pair through(*ground, At({0, 0, 0}), capsule, standing, false);
    ASSERT_TRUE(static_cast<const phBoundGeometry&>(*ground).FindImpactsToHotdog(through.list));
    ASSERT_EQ(through.list.Count(), 1);
    EXPECT_EQ(through.list.Impact(0).kind, 2);
    EXPECT_EQ(through.list.Impact(0).partB, 2);
    EXPECT_NEAR(through.list.Impact(0).depth, 0.3f + 0.25f, 1e-5f);
    EXPECT_NEAR(through.list.Impact(0).positionB.y, -0.55f, 1e-5f);
}

}   // namespace

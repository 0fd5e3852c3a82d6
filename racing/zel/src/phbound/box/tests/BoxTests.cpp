// Boxes: their point, probe and crossing tests, their files and the box-box contacts.

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phbound/box/BoxTopology.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <cmath>
#include <memory>

namespace {

class BoxTest : public PhysicsFixture {};

TEST_F(BoxTest, PointsOnFacesAndTiesBetweenFaces)
{
    phBoundBox box;
    box.SetSize({2, 2, 2});
    phProbeHit hit{};
    // A point exactly on the surface counts as inside, at depth 0.
    ASSERT_TRUE(box.TestPoint({1, 0.5f, 0}, &hit));
    EXPECT_FLOAT_EQ(hit.depth, 0.0f);
    EXPECT_EQ(hit.element, 0);
    // Equally deep below +x and +y: the lower axis wins; a 0 coordinate takes the positive face.
    ASSERT_TRUE(box.TestPoint({0.5f, 0.5f, 0}, &hit));
    EXPECT_EQ(hit.element, 0);
    ASSERT_TRUE(box.TestPoint({0, 0, 0}, &hit));
    EXPECT_EQ(hit.element, 0);
    EXPECT_FALSE(box.TestPoint({0, 1.01f, 0}, &hit));
}

TEST_F(BoxTest, AProbeFromInsideReportsTheExit)
{
    phBoundBox box;
    // The box has its default size, 1 on each side. The probe runs from the middle to y = 2 and
    // leaves at y = 0.5, so the fraction is 0.5 / 2 = 0.25.
    const phProbe out{0, {0, 0, 0}, {0, 2, 0}};
    phProbeHit hit{}, second{};
    ASSERT_TRUE(box.TestProbe(out, &hit, 1.0f));
    EXPECT_FLOAT_EQ(hit.fraction, 0.25f);
    EXPECT_EQ(hit.element, 2);
    EXPECT_EQ(box.TestCrossing(out, &hit, &second), 1);
    EXPECT_EQ(hit.front, 1);
    // An entry exactly at the largest fraction still hits.
    EXPECT_TRUE(box.TestProbe(phProbe{0, {0, 1.5f, 0}, {0, -0.5f, 0}}, &hit, 0.5f));
    // The last member of a probe is its end point, not its axis: this one is 3 long, enters the
    // top at 1/3 and leaves through the bottom, face 3, at 2/3.
    EXPECT_EQ(box.TestCrossing(phProbe{0, {0, 1.5f, 0}, {0, -1.5f, 0}}, &hit, &second), 2);
    EXPECT_EQ(second.element, 3);
}

TEST_F(BoxTest, OffsetsMoveVerticesAndExtentsTogether)
{
    phBoundBox box;
    box.ShiftOffset({1, 0, 0});
    // Shifts add up: after two of them the middle is at x = 2, so the box spans 1.5 to 2.5.
    box.ShiftOffset({1, 0, 0});
    EXPECT_FLOAT_EQ(box.GetBoxMin().x, 1.5f);
    EXPECT_FLOAT_EQ(box.GetVertices()[0].x, 2.5f);
    // Setting the offset replaces the earlier shifts instead of adding to them, so x of vertex 0
    // returns to 0.5 while the top rises to 3 + 0.5.
    box.SetCentroidOffset({0, 3, 0});
    EXPECT_FLOAT_EQ(box.GetBoxMax().y, 3.5f);
    EXPECT_FLOAT_EQ(box.GetVertices()[0].x, 0.5f);
    // The extent is measured from the origin and not from the box's middle, so the offset is part
    // of it.
    EXPECT_FLOAT_EQ(box.GetExtentAlong({0, 1, 0}), 3.5f);
}

TEST_F(BoxTest, FilesReadBackTheBox)
{
    std::unique_ptr<phBound> text(phBoundFile::Load(TextInput("version: 1.10 type: box size: 1 2 3 centroid: 0 1 0")));
    ASSERT_TRUE(text);
    // The cast relies on the loader having built a box for "type: box".
    const auto& box = static_cast<const phBoundBox&>(*text);
    EXPECT_FLOAT_EQ(box.GetSize().z, 3.0f);
    EXPECT_TRUE(box.HasCGOffset());
    EXPECT_FLOAT_EQ(box.GetVolume(), 6.0f);
    const std::string bytes = Written<datBinTokenizer>([&](datAsciiTokenizer& out) { phBoundFile::SaveBinary(out, box); });
    std::unique_ptr<phBound> binary(phBoundFile::LoadBinary(BinaryInput(bytes), static_cast<int>(bytes.size())));
    ASSERT_TRUE(binary);
    // This one value covers both size and offset: half of 2 plus the offset of 1.
    EXPECT_FLOAT_EQ(binary->GetBoxMax().y, 2.0f);
    // The caller owns the clone. Its lowest z is half of the size 3, so the size was copied too.
    std::unique_ptr<phBound> clone(box.Clone());
    EXPECT_FLOAT_EQ(clone->GetBoxMin().z, -1.5f);
}

TEST_F(BoxTest, SpheresAgainstTheBoxFeatures)
{
    phBoundBox box;
    box.SetSize({2, 2, 2});
    // The half size is 1 and the radius 0.5. A centre 0.3 out on three axes is 0.52 from the
    // vertex and misses, while 0.3 out on two axes is only 0.42 from the edge and touches.
    const struct {
        Vector3 centre;
        bool    touches;
        Vector3 normal;
        float   depth;
    } cases[] = {
        {{1, 0.2f, 0.3f}, true, {1, 0, 0}, 0.5f},                       // on a face: beyond it, depth r
        {{0, 0.2f, 0.9f}, true, {0, 0, 1}, 0.6f},                       // inside: nearest face, h - |c| + r
        {{0, 0, 0}, true, {-1, 0, 0}, 1.5f},                            // on the symmetry planes: negative face
        {{1, 1, 1}, true, {0.57735026f, 0.57735026f, 0.57735026f}, 0.5f},   // on a vertex
        {{1.3f, 1.3f, 1.3f}, false, {}, 0},                             // diagonally out of reach
        {{1.3f, 1.3f, 0}, true, {0.70710677f, 0.70710677f, 0}, 0.5f - 0.42426407f},   // off an edge
    };
    for (const auto& c : cases) {
        Vector3 position, normal;
        float depth = 0;
        // A wrong return value ends the whole test, since the outputs below would mean nothing;
        // the later checks let the other cases run on.
        ASSERT_EQ(box.TestSphere(c.centre, 0.5f, position, normal, depth), c.touches) << c.centre.x;
        if (!c.touches)
            continue;
        EXPECT_NEAR((normal - c.normal).Mag(), 0.0f, 1e-5f) << c.centre.x;
        EXPECT_NEAR(depth, c.depth, 1e-5f) << c.centre.x;
    }
}

TEST_F(BoxTest, CapsulesAndMovingSpheresAgainstTheBox)
{
    phBoundBox box;
    box.SetSize({2, 2, 2});
    // Undirected rows are capsules at rest; directed rows are spheres moving along the axis, which
    // report only a touch that begins during the motion. A capsule wholly inside reaches no face
    // and misses, whereas TestSphere does report a centre inside the box.
    const struct {
        const char* what;
        Vector3     start, axis;
        float       radius;
        bool        directed;
        bool        touches;
        Vector3     position;
        float       depth;
    } cases[] = {
        {"parallel over the top face", {-0.5f, 1.2f, 0}, {1, 0, 0}, 0.3f, false, true, {-0.5f, 1, 0}, 0.1f},
        {"wholly inside", {-0.5f, 0, 0}, {1, 0, 0}, 0.3f, false, false, {}, 0},
        {"down through the top face", {0.2f, 2, 0.1f}, {0, -1.5f, 0}, 0.25f, false, true, {0.2f, 1, 0.1f}, 0.75f},
        {"by a corner", {1.3f, 1.3f, 1.3f}, {0.5f, 0.5f, 0.5f}, 0.6f, false, true, {1, 1, 1}, 0.6f - 0.51961524f},
        {"moving onto the top face", {0.2f, 2, 0.1f}, {0, -1.5f, 0}, 0.25f, true, true, {0.2f, 1, 0.1f}, 0.75f},
        {"touching the face at the start", {0.2f, 1.1f, 0.1f}, {0, -1.5f, 0}, 0.25f, true, false, {}, 0},
        {"moving away from a corner", {1.2f, 1.2f, 1.2f}, {0.5f, 0.5f, 0.5f}, 0.25f, true, false, {}, 0},
        {"sliding along the top face it touches", {-0.5f, 1.25f, 0}, {1, 0, 0}, 0.25f, true, false, {}, 0},
    };
    for (const auto& c : cases) {
        Vector3 position, normal;
        float depth = 0;
        // The length is passed beside the axis and has to match it.
        ASSERT_EQ(box.TestHotdog(c.start, c.axis, c.radius, c.axis.Mag(), position, normal, depth, c.directed),
                  c.touches)
            << c.what;
        if (!c.touches)
            continue;
        EXPECT_NEAR((position - c.position).Mag(), 0.0f, 1e-5f) << c.what;
        EXPECT_NEAR(depth, c.depth, 1e-5f) << c.what;
    }
}

TEST_F(BoxTest, ASphereOnABoxGivesOneFaceImpact)
{
    phBoundBox box;
    phBoundSphere sphere(0.5f);
    phInst boxInstance, sphereInstance;
    // The sphere's lowest point is at 0.9 - 0.5 = 0.4, which is 0.1 below the top of the unit box
    // at 0.5.
    sphereInstance.OwnMatrix().d = Vector3{0.1f, 0.9f, 0};
    phImpactList list;
    list.InitInstances(&boxInstance, &box, &sphereInstance, &sphere);
    ASSERT_TRUE(list.TestCollision());
    ASSERT_EQ(list.Count(), 1);
    const phImpact& impact = list.Impact(0);
    // The kind is the type of the box's feature, 2 for a face, and partA its index, 2 for +y.
    EXPECT_EQ(impact.kind, 2);
    EXPECT_EQ(impact.partA, 2);
    EXPECT_NEAR(impact.depth, 0.1f, 1e-5f);
    // The normal points from the sphere down to the box, the reverse of the one TestSphere
    // returns.
    EXPECT_NEAR(impact.normal.y, -1.0f, 1e-5f);
}

// Two boxes placed by instances, tested as a pair.
struct BoxPair {
    phBoundBox   a;
    phBoundBox   b;
    phInst       instanceA;
    phInst       instanceB;
    phImpactList list;

    BoxPair(const Vector3& partnerAt, float partnerTurn)
    {
        instanceB.OwnMatrix().MakeRotateZ(partnerTurn);
        instanceB.OwnMatrix().d = partnerAt;
        // The list is set up only after the instances have been placed.
        list.InitInstances(&instanceA, &a, &instanceB, &b);
    }
    BoxPair(const Matrix34& placeA, const Matrix34& placeB)
    {
        instanceA.OwnMatrix() = placeA;
        instanceB.OwnMatrix() = placeB;
        list.InitInstances(&instanceA, &a, &instanceB, &b);
    }
    // Every impact's second position is the first moved along the normal by the depth.
    void ExpectSpreadAlongNormals() const
    {
        for (int i = 0; i < list.Count(); ++i) {
            const phImpact& impact = list.Impact(i);
            // Since the normal points from B to A, B's point lies inside A: with A's top at 0.5, a
            // depth of 0.01 and a normal of -y, it is at y = 0.49.
            const Vector3 gap = impact.positionB - impact.positionA - impact.normal * impact.depth;
            EXPECT_LT(gap.Mag(), 1e-5f) << i;
        }
    }
};

// With both turns left at 0 this is a plain shift. The product covers only the 3x3 part, so the
// position is set separately.
Matrix34 Placed(const Vector3& at, float turnX = 0.0f, float turnZ = 0.0f)
{
    Matrix34 x, z, m;
    x.MakeRotateX(turnX);
    z.MakeRotateZ(turnZ);
    m.Product3x3(x, z);
    m.d = at;
    return m;
}

TEST_F(BoxTest, BoxPairs)
{
    const float kDegree = 0.017453292f;
    // Unit boxes touch at a centre distance of 1, so 0.99 gives 0.01. A degree of tilt raises one
    // side and lowers the other by about 0.0087, which leaves the mean near 0.01. At 45 degrees
    // the lowest edge is 0.7071 below the centre, at 1.2 - 0.7071 = 0.4929, so 0.0071 deep.
    const struct {
        Vector3 at;
        float   turn;
        int     impacts;
        float   meanDepth;
    } cases[] = {
        {{0, 0.99f, 0}, 0, 4, 0.01f},              // resting face on face
        {{0, 0.99f, 0}, kDegree, 4, 0.01f},        // tilted by a degree
        {{0.3f, 1.5f, 0.2f}, 0, 0, 0},             // apart along y
        {{0.1f, 1.2f, 0}, 45 * kDegree, 2, 0.0071f},   // an edge across the top face: its two ends
    };
    for (const auto& c : cases) {
        BoxPair pair(c.at, c.turn);
        EXPECT_EQ(pair.list.TestCollision(), c.impacts > 0) << c.at.y << " " << c.turn;
        ASSERT_EQ(pair.list.Count(), c.impacts) << c.at.y << " " << c.turn;
        float total = 0.0f;
        for (int i = 0; i < pair.list.Count(); ++i) {
            const phImpact& impact = pair.list.Impact(i);
            const Vector3 gap = impact.positionB - impact.positionA - impact.normal * impact.depth;
            EXPECT_LT(gap.Mag(), 1e-5f);
            // The direction is left open here, and the limit leaves room for the tilted row, where
            // the cosine of one degree is 0.9998.
            EXPECT_GT(std::fabs(impact.normal.y), 0.99f);
            total += impact.depth;
        }
        // The row without impacts would divide by zero.
        if (c.impacts > 0) {
            EXPECT_NEAR(total / c.impacts, c.meanDepth, 1e-3f);
        }
    }
}

TEST_F(BoxTest, ACornerDippingIntoAFaceGivesOneVertexImpact)
{
    // B stands on a corner (no axis of B parallel to one of A), its lowest vertex 0.02 below
    // A's top face, near its middle.
    Matrix34 placeB = Placed({0, 0, 0}, 0.7853982f, 0.6154797f);
    // The start value is above every vertex, so the first one replaces it.
    Vector3  lowest{0, 1e9f, 0};
    for (const Vector3& signs : kBoxVertexSigns) {
        Vector3 vertex;
        // Half of the signs gives the vertices of the unit box.
        placeB.Transform(signs * 0.5f, vertex);
        if (vertex.y < lowest.y)
            lowest = vertex;
    }
    // The vertex has to come down well within A's top face, which reaches 0.5 from the middle;
    // near a side an edge could be the contact instead.
    ASSERT_LT(std::fabs(lowest.x) + std::fabs(lowest.z), 0.3f);
    // Only y moves, so the vertex keeps its x and z for the check below. A lowest y of -0.85 would
    // give a shift of 1.33 and put the vertex at 0.48.
    placeB.d = Vector3{0, 0.48f - lowest.y, 0};
    BoxPair pair(Placed({0, 0, 0}), placeB);
    ASSERT_TRUE(pair.list.TestCollision());
    ASSERT_EQ(pair.list.Count(), 1);
    const phImpact& impact = pair.list.Impact(0);
    EXPECT_EQ(impact.kind, 2);
    EXPECT_EQ(impact.partA, 2);   // A's top face
    EXPECT_NEAR(impact.depth, 0.02f, 1e-4f);
    EXPECT_NEAR(impact.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(impact.positionB.x, lowest.x, 1e-4f);
    EXPECT_NEAR(impact.positionB.y, 0.48f, 1e-4f);
    pair.ExpectSpreadAlongNormals();
}

TEST_F(BoxTest, TwoBoxesCrossedEdgeToEdgeMeetAtTheirEdges)
{
    // A's top is an edge along x, B's bottom an edge along z, 0.01 into it.
    const float root2 = std::sqrt(2.0f);
    // A unit box turned by 45 degrees reaches half of root 2 above and below its centre, so two of
    // them touch at a distance of root 2, and 0.01 less is the depth.
    BoxPair     pair(Placed({0, 0, 0}, 0.7853982f), Placed({0, root2 - 0.01f, 0}, 0, 0.7853982f));
    ASSERT_TRUE(pair.list.TestCollision());
    ASSERT_EQ(pair.list.Count(), 1);
    const phImpact& impact = pair.list.Impact(0);
    // Between two boxes, kind 0 is an edge of one against an edge of the other, with no vertex in
    // a face.
    EXPECT_EQ(impact.kind, 0);
    EXPECT_NEAR(impact.depth, 0.01f, 1e-4f);
    EXPECT_NEAR(impact.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(impact.positionA.y, 0.5f * root2, 1e-4f);
    pair.ExpectSpreadAlongNormals();
}

TEST_F(BoxTest, FaceOnFaceImpactsNameTheFeaturesAtEachCorner)
{
    // B's bottom face overlaps a corner quarter of A's top face: B's vertex inside A's face,
    // A's vertex inside B's face and two crossings of the two faces' sides.
    BoxPair pair({0.5f, 0.99f, 0.5f}, 0);
    ASSERT_TRUE(pair.list.TestCollision());
    // The overlap spans 0 to 0.5 on x and z. Its corners are A's vertex at (0.5, 0.5), B's vertex
    // at (0, 0) and the crossings at (0.5, 0) and (0, 0.5).
    ASSERT_EQ(pair.list.Count(), 4);
    // Counts the impacts by kind, as the order in which the four arrive is not part of the test.
    int kinds[3] = {};
    for (int i = 0; i < 4; ++i) {
        const phImpact& impact = pair.list.Impact(i);
        ++kinds[impact.kind];
        EXPECT_NEAR(impact.depth, 0.01f, 1e-5f);
        EXPECT_NEAR(impact.normal.y, -1.0f, 1e-5f);
        if (impact.kind == 1) {
            EXPECT_EQ(impact.partA, 0) << "A's vertex at +x +y +z";
            EXPECT_EQ(impact.partB, 3) << "B's bottom face";
        }
        if (impact.kind == 2) {
            EXPECT_EQ(impact.partA, 2) << "A's top face";
            EXPECT_EQ(impact.partB, 6) << "B's vertex at -x -y -z";
        }
    }
    EXPECT_EQ(kinds[0], 2);
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds[2], 1);
    pair.ExpectSpreadAlongNormals();
}

TEST_F(BoxTest, TheFacesAndConfigurationFollowTheMotionOfTheStep)
{
    // B overlaps A by 0.05 along x and 0.04 along y. Resting, the shallower y contact is kept;
    // arriving fast from +x, the x contact closes within the step and wins.
    const struct {
        float previousX;
        float normalX, normalY, depth;
    } cases[] = {{0.95f, 0, -1, 0.04f}, {1.95f, -1, 0, 0.05f}};
    for (const auto& c : cases) {
        BoxPair pair(Placed({0, 0, 0}), Placed({0.95f, 0.96f, 0}));
        // A stays still and only B's earlier x differs. From 1.95 the boxes start 0.95 apart along
        // x but already overlap along y, so x is the axis that closes during the step.
        pair.list.SetPreviousMatrices(Placed({0, 0, 0}), Placed({c.previousX, 0.96f, 0}));
        ASSERT_TRUE(pair.a.FindImpactsToBox(pair.list)) << c.previousX;
        // Either way two faces overlap in a rectangle, so there is one impact for each of its four
        // corners.
        ASSERT_EQ(pair.list.Count(), 4) << c.previousX;
        for (int i = 0; i < 4; ++i) {
            const phImpact& impact = pair.list.Impact(i);
            EXPECT_NEAR(impact.normal.x, c.normalX, 1e-5f) << c.previousX;
            EXPECT_NEAR(impact.normal.y, c.normalY, 1e-5f) << c.previousX;
            EXPECT_NEAR(impact.depth, c.depth, 1e-5f) << c.previousX;
        }
        pair.ExpectSpreadAlongNormals();
    }
}

TEST_F(BoxTest, AxesWithinTheToleranceOfPerpendicularCountAsParallel)
{
    // Turned 1.5 degrees about z and 1.5 degrees about x: every cosine of a crossed axis pair is
    // within 0.035 of 0, so B still rests face on face, with the four corners of its bottom
    // (each 0.04 deep give or take the tilt).
    const float turn = 1.5f * 0.017453292f;
    BoxPair     pair(Placed({0, 0, 0}), Placed({0, 0.96f, 0}, turn, turn));
    ASSERT_TRUE(pair.list.TestCollision());
    EXPECT_EQ(pair.list.Count(), 4);
    for (int i = 0; i < pair.list.Count(); ++i) {
        EXPECT_NEAR(pair.list.Impact(i).normal.y, -1.0f, 1e-3f);
        // Each turn moves a corner by up to 0.5 * sin(1.5 degrees), about 0.013, so the two
        // together stay within 0.03 and every corner remains below A's top.
        EXPECT_NEAR(pair.list.Impact(i).depth, 0.04f, 0.03f);
    }
    pair.ExpectSpreadAlongNormals();
}

TEST_F(BoxTest, ASeparatedPairKeepsTheImpactsOfEarlierPairs)
{
    // The boxes are 0.2 apart along z, and a turn about z cannot close that gap.
    BoxPair pair({0.3f, 0.2f, 1.2f}, 0.3f);
    // This stands for the impact of an earlier pair; only the count is checked, so its values do
    // not matter.
    pair.list.AddImpact({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.0f, 0, 0, 0);
    pair.list.StartTest();
    EXPECT_FALSE(pair.a.FindImpactsToBox(pair.list));
    // A pair that finds nothing must leave the list as it was, without removing what came before.
    EXPECT_EQ(pair.list.Count(), 1);
}

TEST_F(BoxTest, AFullListTakesNoBoxPair)
{
    // This is the resting pair that gives four impacts when the list has room.
    BoxPair pair({0, 0.99f, 0}, 0);
    for (int i = 0; i < 57; ++i)
        pair.list.AddImpact({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.0f, 0, 0, 0);
    // The second call runs only once the first has returned false, so a pass means that both were
    // refused.
    EXPECT_FALSE(pair.b.FindImpactsToBox(pair.list) || pair.a.FindImpactsToBox(pair.list));
    // The pair is refused as a whole: not even some of its impacts are added.
    EXPECT_EQ(pair.list.Count(), 57);
    EXPECT_NE(console.find("exceeded MAX_NUM_IMPACTS"), std::string::npos);
}

}   // namespace

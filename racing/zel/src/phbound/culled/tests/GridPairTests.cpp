// The grid bounds' pair tests with spheres and capsules over the four-quad floor: corner, face and
// swept contacts, a capsule's ends, sides and piercing axis, and the movable grid's reversed
// normals.

#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/culled/BoundPolyGrid.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"

#include <memory>

namespace {

Matrix34 At(const Vector3& position, bool lying = false)
{
    Matrix34 m;
    m.Identity();
    if (lying)
        m.MakeRotateZ(1.5707964f);   // the capsule's axis along -x
    m.d = position;
    return m;
}

struct Pair {
    phInst       gridInst, partnerInst;
    phImpactList list;

    Pair(phBound& grid, phBound& partner, const Matrix34& now, const Matrix34& before)
    {
        gridInst.OwnMatrix() = At({0, 0, 0});
        partnerInst.OwnMatrix() = now;
        list.SetInstanceA(&gridInst, &grid);
        list.SetInstanceB(&partnerInst, &partner);
        list.SetPreviousMatrices(gridInst.OwnMatrix(), before);
    }
};

void ExpectNear(const Vector3& got, const Vector3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class GridPairTest : public PhysicsFixture {
protected:
    std::unique_ptr<phBound> Grid(int kind)
    {
        std::unique_ptr<phBound> bound(phBoundFile::CreateOfKind(kind));
        auto* grid = static_cast<phBoundPolyGrid*>(bound.get());
        EXPECT_TRUE(grid->LoadText(TextInput(FloorGeometryText())));
        EXPECT_TRUE(grid->BuildGrid(5.0f));
        return bound;
    }
};

TEST_F(GridPairTest, SpheresTouchCornersAndFacesTheyPassedThrough)
{
    const auto    grid = Grid(phBound::kPolytreeA);
    const Vector3 corner{10, 0, 10};   // vertex 8, the far corner of the +x+z quad
    struct Case {
        const char* name;
        Vector3     now, before;
        int         kind, element;
        Vector3     normal;
        float       depth;
    } cases[] = {
        // Beside the floor, 0.469 from its corner.
        {"corner", {10.3f, 0.2f, 10.3f}, {10.3f, 0.2f, 10.3f}, 1, 8,
         (corner - Vector3{10.3f, 0.2f, 10.3f}) * (1.0f / std::sqrt(0.22f)), 0.5f - std::sqrt(0.22f)},
        // From 0.6 above to 0.8 below within the step: pushed back by more than its radius.
        {"swept", {5, -0.8f, 5}, {5, 0.6f, 5}, 2, FloorQuadAt(5, 5), {0, -1, 0}, 1.3f},
        {"resting", {-5, 0.4f, -5}, {-5, 0.4f, -5}, 2, FloorQuadAt(-5, -5), {0, -1, 0}, 0.1f},
    };
    for (const Case& c : cases) {
        phBoundSphere sphere;
        sphere.SetRadius(0.5f);
        Pair pair(*grid, sphere, At(c.now), At(c.before));
        ASSERT_TRUE(grid->FindImpactsToSphere(pair.list)) << c.name;
        ASSERT_EQ(pair.list.Count(), 1) << c.name;
        const phImpact& impact = pair.list.Impact(0);
        EXPECT_EQ(impact.kind, c.kind) << c.name;
        EXPECT_EQ(impact.partA, c.element) << c.name;
        EXPECT_NEAR(impact.depth, c.depth, 1e-4f) << c.name;
        ExpectNear(impact.normal, c.normal, c.name);
        // Halfway between the sphere's deepest point and the polygon.
        const Vector3 point = c.now + c.normal * (0.5f - 0.5f * c.depth);
        ExpectNear(impact.positionA, point, c.name);
        ExpectNear(impact.positionB, point, c.name);
    }
    // Over the floor but away from it.
    phBoundSphere sphere;
    sphere.SetRadius(0.5f);
    Pair above(*grid, sphere, At({5, 2, 5}), At({5, 2, 5}));
    EXPECT_FALSE(grid->FindImpactsToSphere(above.list));
}

TEST_F(GridPairTest, GridsAwayFromTheirOriginStillMeetSpheres)
{
    // A floor placed at x, z in [990, 1010]: the sphere's reach is measured from its middle.
    std::unique_ptr<phBound> bound(phBoundFile::CreateOfKind(phBound::kPolytreeA));
    auto*                    grid = static_cast<phBoundPolyGrid*>(bound.get());
    ASSERT_TRUE(grid->LoadText(TextInput(MeshGeometryText(
        {{990, 0, 990}, {990, 0, 1010}, {1010, 0, 1010}, {1010, 0, 990}}, {{0, 1, 2, 3}}))));
    ASSERT_TRUE(grid->BuildGrid(5.0f));
    phBoundSphere sphere;
    sphere.SetRadius(0.5f);
    Pair pair(*bound, sphere, At({1000, 0.4f, 1000}), At({1000, 0.4f, 1000}));
    ASSERT_TRUE(bound->FindImpactsToSphere(pair.list));
    EXPECT_NEAR(pair.list.Impact(0).depth, 0.1f, 1e-5f);
}

TEST_F(GridPairTest, CapsulesMeetTheFloorWithTheirEndsAndAxis)
{
    const auto grid = Grid(phBound::kPolytreeA);
    const auto movable = Grid(phBound::kPolytreeB);
    struct Contact {
        Vector3 point, normal;
        float   depth;
        int     kind, partB;
    };
    struct Case {
        const char*          name;
        Matrix34             now, before;
        std::vector<Contact> contacts;
    } cases[] = {
        // Upright, its lower end 0.1 into the face: the contact on the polygon.
        {"end on face", At({5, 1.2f, 5}), At({5, 1.2f, 5}), {{{5, 0, 5}, {0, -1, 0}, 0.1f, 2, 0}}},
        // Lying along x, dropped through the floor within the step: each end pushed back,
        // halfway between its deepest point and the floor.
        {"ends swept",
         At({5, -0.5f, 5}, true),
         At({5, 0.5f, 5}, true),
         {{{6, -0.4f, 5}, {0, -1, 0}, 0.8f, 2, 0}, {{4, -0.4f, 5}, {0, -1, 0}, 0.8f, 2, 1}}},
        // Upright through the floor 1 from the quad's side at x = 10: out past that side.
        {"axis through", At({9, 0, 5}), At({9, 0, 5}), {{{10 - 0.65f, 0, 5}, {-1, 0, 0}, 1.3f, 0, 2}}},
    };
    for (const Case& c : cases) {
        for (const bool isMovable : {false, true}) {
            phBoundHotdog capsule;
            capsule.SetRadiusAndLength(0.3f, 2.0f);
            const phBound& floor = isMovable ? *movable : *grid;
            Pair pair(const_cast<phBound&>(floor), capsule, c.now, c.before);
            ASSERT_TRUE(floor.FindImpactsToHotdog(pair.list)) << c.name << isMovable;
            ASSERT_EQ(pair.list.Count(), static_cast<int>(c.contacts.size())) << c.name << isMovable;
            for (std::size_t i = 0; i < c.contacts.size(); ++i) {
                const phImpact& impact = pair.list.Impact(static_cast<int>(i));
                const Contact&  want = c.contacts[i];
                ExpectNear(impact.positionA, want.point, c.name);
                ExpectNear(impact.positionB, want.point, c.name);
                // The movable grid stores each normal the other way round.
                ExpectNear(impact.normal, isMovable ? -want.normal : want.normal, c.name);
                EXPECT_NEAR(impact.depth, want.depth, 1e-4f) << c.name;
                EXPECT_EQ(impact.kind, want.kind) << c.name;
                EXPECT_EQ(impact.partB, want.partB) << c.name;
            }
        }
    }
    // The movable grid meets no sphere.
    phBoundSphere sphere;
    sphere.SetRadius(0.5f);
    Pair pair(*movable, sphere, At({5, 0.4f, 5}), At({5, 0.4f, 5}));
    EXPECT_FALSE(movable->FindImpactsToSphere(pair.list));
}

}   // namespace

// Boxes dropped through the simulator onto a fixed box and onto a two-triangle mesh come to rest
// flat on them and go to sleep; stacks of boxes stand.

#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

#include <algorithm>
#include <vector>

namespace {

class DropTest : public SimulatorFixture {
protected:
    static phBound* Box(const Vector3& size)
    {
        auto* box = new phBoundBox;
        box->SetSize(size);
        return box;
    }
    // Drops a unit box from 1.5 m onto the fixed partner whose top is at y = 0.5; answers the
    // step at which it went to sleep (-1 when it did not within 400 steps).
    int DropOnto(phInst* ground, phInst*& box)
    {
        level->AddFixedObject(ground);
        box = Place(Box({1, 1, 1}), {0.2f, 1.5f, -0.3f});
        const std::uint16_t index = level->AddActiveObject(box, false);
        for (int step = 1; step <= 400; ++step) {
            simulator->Step();
            if (level->GetState(index) == phLevel::STATE_INACTIVE)
                return step;
        }
        return -1;
    }
    void ExpectRestingFlat(phInst& box, float x = 0.2f)
    {
        const Matrix34& m = *box.GetMatrix();
        EXPECT_NEAR(m.d.x, x, 0.05f);
        EXPECT_NEAR(m.d.y, 1.0f, 0.035f);
        EXPECT_NEAR(m.b.y, 1.0f, 1e-3f) << "not flat";
    }
};

TEST_F(DropTest, ABoxRestsOnAFixedBox)
{
    phInst* box = nullptr;
    EXPECT_GT(DropOnto(Place(Box({20, 1, 20}), {0, 0, 0}), box), 0);
    ExpectRestingFlat(*box);
}

TEST_F(DropTest, ABoxRestsOnATwoTriangleMesh)
{
    phBound* mesh = phBoundFile::Load(TextInput("version: 1.10\ntype: geometry\nverts: 4\nmaterials: 0\nedges: 5\n"
                                                "polys: 2\nv -10 0.5 -10\nv 10 0.5 -10\nv 10 0.5 10\nv -10 0.5 10\n"
                                                "edge 0 1\nedge 1 2\nedge 2 0\nedge 2 3\nedge 3 0\n"
                                                "tri 0 2 1 0 2 1 0\ntri 0 3 2 0 4 3 2\n"));
    ASSERT_TRUE(mesh);
    phInst* box = nullptr;
    EXPECT_GT(DropOnto(Place(mesh, {0, 0, 0}), box), 0);
    ExpectRestingFlat(*box);
}

// A collider without a sleep tracker never rests: every step solves its contacts again. Across
// the seam between two floor pieces each piece holds one side of the box: two fixed boxes meeting
// at x = -50, and a mesh of four quads whose seam runs along x = 50 (the box clear of the other
// seam, along z = 0).
TEST_F(DropTest, ABoxAcrossAFloorSeamStaysAtRestWithoutSinking)
{
    level->AddFixedObject(Place(Box({10, 1, 10}), {-55, 0, 0}));
    level->AddFixedObject(Place(Box({10, 1, 10}), {-45, 0, 0}));
    phBound* mesh = phBoundFile::Load(TextInput("version: 1.10\ntype: geometry\n" + FloorGeometryText()));
    ASSERT_TRUE(mesh);
    level->AddFixedObject(Place(mesh, {50, 0.5f, 0}));
    for (const float x : {-50.0f, 50.0f}) {
        SCOPED_TRACE(x);
        phInst* box = Place(Box({1, 1, 1}), {x, 1.0f, 3.0f});
        const std::uint16_t index = level->AddActiveObject(box, false);
        level->GetCollider(index)->SetSleepTracker(nullptr);
        float slowest = 0.0f;
        for (int step = 0; step < 300; ++step) {
            simulator->Step();
            slowest = std::min(slowest, level->GetCollider(index)->GetRigidBody()->GetVelocity().y);
        }
        EXPECT_GT(slowest, -0.5f);
        ExpectRestingFlat(*box, x);
    }
}

// Each box overhangs the one below, so that box pairs meet on two contacts as often as four.
TEST_F(DropTest, AStackOfThreeBoxesStands)
{
    level->AddFixedObject(Place(Box({20, 1, 20}), {0, 0, 0}));
    const float offsets[3] = {0.0f, 0.3f, -0.2f};
    phInst*       boxes[3];
    std::uint16_t indices[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = Place(Box({1, 1, 1}), {offsets[i], 1.0f + static_cast<float>(i), 0.0f});
        indices[i] = level->AddActiveObject(boxes[i], false);
    }
    for (int step = 0; step < 600; ++step)
        simulator->Step();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Matrix34& m = *boxes[i]->GetMatrix();
        EXPECT_NEAR(m.d.x, offsets[i], 0.05f);
        EXPECT_NEAR(m.d.z, 0.0f, 0.05f);
        EXPECT_NEAR(m.d.y, 1.0f + static_cast<float>(i), 0.05f);
        EXPECT_NEAR(m.b.y, 1.0f, 1e-3f) << "tipped";
        EXPECT_EQ(level->GetState(indices[i]), phLevel::STATE_INACTIVE) << "still moving";
    }
}

// Stacks that stand by themselves for 900 steps: a staircase of four whose boxes overhang to
// either side, a staircase of five overhanging one way and a straight stack of five, side by side
// on one floor. Each comes to rest where it was put, without sinking into itself.
TEST_F(DropTest, StacksOfFourAndFiveBoxesStand)
{
    level->AddFixedObject(Place(Box({20, 1, 20}), {0, 0, 0}));
    struct Stack {
        float                      x;
        std::vector<float>         offsets;
        std::vector<phInst*>       boxes;
        std::vector<std::uint16_t> indices;
    };
    Stack stacks[] = {{-6.0f, {0.0f, 0.3f, -0.05f, 0.3f}, {}, {}},
                      {0.0f, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}, {}, {}},
                      {6.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {}, {}}};
    for (Stack& stack : stacks)
        for (std::size_t i = 0; i < stack.offsets.size(); ++i) {
            stack.boxes.push_back(
                Place(Box({1, 1, 1}), {stack.x + stack.offsets[i], 1.0f + static_cast<float>(i), 0.0f}));
            stack.indices.push_back(level->AddActiveObject(stack.boxes.back(), false));
        }
    for (int step = 0; step < 900; ++step)
        simulator->Step();
    for (const Stack& stack : stacks)
        for (std::size_t i = 0; i < stack.boxes.size(); ++i) {
            SCOPED_TRACE(stack.x);
            SCOPED_TRACE(i);
            const Matrix34& m = *stack.boxes[i]->GetMatrix();
            EXPECT_NEAR(m.d.x, stack.x + stack.offsets[i], 0.05f);
            EXPECT_NEAR(m.d.z, 0.0f, 0.05f);
            EXPECT_NEAR(m.d.y, 1.0f + static_cast<float>(i), 0.02f);
            EXPECT_NEAR(m.b.y, 1.0f, 1e-3f) << "tipped";
            EXPECT_EQ(level->GetState(stack.indices[i]), phLevel::STATE_INACTIVE) << "still moving";
        }
}

}   // namespace

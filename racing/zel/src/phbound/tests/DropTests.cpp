// Boxes dropped through the simulator onto a fixed box and onto a two-triangle mesh come to rest
// flat on them and go to sleep.

#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"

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
    void ExpectRestingFlat(phInst& box)
    {
        const Matrix34& m = *box.GetMatrix();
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

}   // namespace

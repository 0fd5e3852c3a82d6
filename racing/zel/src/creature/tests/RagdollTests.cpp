/*
 * Runs ragdolls from their tune and bound files through a simulated fall and back into the pool.
 * The fixture writes a skeleton, a two-part composite bound and a tune file, then creates the
 * manager that loads types by name. Types come first, then InitRagdolls sizes the pool, and
 * GetRagdoll hands out free entries, which Activate ties to a skeleton. The current level, the
 * archetype manager and the ragdoll manager are process-wide, so TearDown clears them for the next
 * test.
 */
#include "racing/zel/src/creature/Ragdoll.h"
#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/creature/RagdollType.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/creature/tests/CreatureTestSupport.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include <string>

namespace {

// One bound description serves every part; the files repeat it once per numbered bound.
const char* kCapsule = "version: 1.10\ntype: hotdog\nlength: 0.8\nradius: 0.2\n";

// Part 0 (the body, no joint) carries the spine; part 1 hangs from the spine by a ball joint
// and carries both arms.
std::string PedRag(const std::string& mass = "60", const std::string& anchor = "spine",
                   const std::string& link = "0", const std::string& joint = "ball")
{
    // The defaults give a valid file, and each argument replaces one field so that a test can
    // damage that field alone. There are two bounds but one link, since the body has no joint.
    return "flex: 0.5\ndamping: 0.5\nmass: " + mass + "\nicsBone: root\nnumLinks: 1\n"
           "bound: 0\nnumBones: 1 bones: spine\ntype: none\noffset: 0 0 0\ninitOrient: 0 0 0\n"
           "bound: 1\ntype: " + joint + "\nlink: " + link + "\nanchorBone: " + anchor +
           "\nnumBones: 2 bones: arm_l arm_r\nparent: -1\nangleLimit: 1.0 inertia: 1.0\n"
           "initOrient: 0 0 0\ncentOrient: 0 0 0\n";
}

class RagdollTest : public SimulatorFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the level made current on the next line comes from
        // it.
        SimulatorFixture::SetUp();
        phLevel::SetCurrent(level.get());
        WriteFile("anim/walk.skel", kWalkSkel);
        WriteFile("bound/ped_ragdoll.bnd", std::string("version: 1.10\ntype: COMPOSITE\nnumBounds: 2\nbound: 0\n") +
                                               kCapsule + "bound: 1\n" + kCapsule);
        WriteFile("tune/creature/ped.rag", PedRag());
        // The skeleton file must be on disk before this call, and the bound and tune files before
        // a test asks for the type.
        data = crSkeletonData::Create("walk");
        manager = crRagdollMgr::Create();
        manager->InitTypes(5);
    }
    void TearDown() override
    {
        // The manager goes before the skeleton data its types were loaded with, and the current
        // level is unset before the base fixture is taken down.
        crRagdollMgr::Destroy();
        data->Release();
        delete phArchetypeMgr::Instance;
        phArchetypeMgr::Instance = nullptr;
        phLevel::SetCurrent(nullptr);
        SimulatorFixture::TearDown();
    }

    crSkeletonData* data = nullptr;
    crRagdollMgr*   manager = nullptr;
};

} // namespace

TEST_F(RagdollTest, FallsOverTheFloorWithItsBonesAndGivesAllBackOnDeactivate)
{
    phBoundBox* floor = new phBoundBox;
    floor->SetSize({40, 1, 40});
    level->AddFixedObject(Place(floor, {0, -0.5f, 0}, 1000.0f));
    crRagdollType* type = manager->GetType("ped", data);
    ASSERT_NE(type, nullptr) << console;
    // Once loaded, a type is found by its name alone, so no skeleton data is needed here. The call
    // still takes a reference, hence the count of 2 and the two Release calls at the end.
    EXPECT_EQ(manager->GetType("ped", nullptr), type);
    EXPECT_EQ(type->refCount, 2);
    // Bone names in the tune file have become skeleton indices: root is 0 and spine is 1.
    EXPECT_EQ(type->icsBone, 0);
    EXPECT_EQ(type->links[0].anchor, 1);
    EXPECT_EQ(type->links[0].bones.count, 2);
    ASSERT_TRUE(manager->InitRagdolls(12, true, nullptr, nullptr, 10, 9));

    Matrix34 world;
    world.Identity();
    world.d = {0, 3, 0};
    crSkeleton skeleton(33, false);
    ASSERT_TRUE(skeleton.Init(data, &world));
    type->InitFromSkeleton(skeleton);

    crRagdoll* ragdoll = manager->GetRagdoll(type);
    ASSERT_NE(ragdoll, nullptr);
    ragdoll->Activate(skeleton, nullptr, false);
    // From here on the skeleton hangs from the ragdoll's instance matrix instead of `world`, so
    // the simulation carries it.
    EXPECT_EQ(skeleton.GetParentMatrix(), &ragdoll->InstanceMatrix());
    ASSERT_NE(ragdoll->instance->levelIndex, phInst::kNoIndex);
    for (int i = 1; i < 12; ++i) {
        crRagdoll* other = manager->GetRagdoll(type);
        ASSERT_NE(other, nullptr) << i;
        // GetRagdoll does not mark the entry as taken, so the flag is set by hand. Eleven of these
        // and the activated one use up the pool of 12, and the next request gets null.
        other->active = 1;
    }
    EXPECT_EQ(manager->GetRagdoll(type), nullptr);

    // Refreshes the bone matrices under their new parent, so that the starting heights are
    // measured the same way as the final ones.
    skeleton.Update();
    const float partBefore = ragdoll->current[0].d.y + ragdoll->InstanceMatrix().d.y;
    const float spineBefore = skeleton.GetCurrent(1).d.y;
    for (int step = 0; step < 30; ++step) {
        simulator->Step();
        // The skeleton follows the parts only when updated, so this comes after each simulation
        // step.
        skeleton.Update();
    }
    EXPECT_LT(ragdoll->current[0].d.y + ragdoll->InstanceMatrix().d.y, partBefore - 0.1f);
    EXPECT_LT(skeleton.GetCurrent(1).d.y, spineBefore - 0.1f);
    EXPECT_GT(ragdoll->InstanceMatrix().d.y, -0.5f);   // held by the floor

    // The checks come after one more step: the entry is free, its instance has left the level and
    // the composite holds no part bounds.
    ragdoll->Deactivate(skeleton, true);
    simulator->Step();
    EXPECT_EQ(ragdoll->active, 0);
    EXPECT_EQ(ragdoll->instance->levelIndex, phInst::kNoIndex);
    EXPECT_EQ(ragdoll->Composite()->GetBound(0), nullptr);
    EXPECT_EQ(ragdoll->Composite()->GetBound(1), nullptr);
    type->Release();
    type->Release();
    // The last Release empties the name, while the type object itself can still be read.
    EXPECT_EQ(type->name[0], 0);
}

TEST_F(RagdollTest, DamagedTuneFilesAreRefused)
{
    // In turn: no mass, an anchor bone the skeleton lacks, link 3 where one link exists, and a
    // joint kind that is not accepted.
    const std::string cases[] = {
        PedRag("0"), PedRag("60", "tail"), PedRag("60", "spine", "3"), PedRag("60", "spine", "0", "hinge"),
    };
    for (const std::string& text : cases) {
        WriteFile("tune/creature/ped.rag", text);
        EXPECT_EQ(manager->AddType("ped", data), nullptr) << text;
    }
    // The bound file is present, so the tuning file is the one thing missing.
    WriteFile("bound/ghost_ragdoll.bnd", std::string("version: 1.10\ntype: COMPOSITE\nnumBounds: 1\nbound: 0\n") + kCapsule);
    EXPECT_EQ(manager->AddType("ghost", data), nullptr);
    EXPECT_NE(console.find("Can't find the ragdoll tuning file ghost.rag"), std::string::npos);
    // Without a type the pool cannot be sized.
    EXPECT_FALSE(manager->InitRagdolls(12, true, nullptr, nullptr, 0, 0));
}

TEST_F(RagdollTest, PoolSizedFromTheTypesRefusesLargerTypesLater)
{
    ASSERT_NE(manager->AddType("ped", data), nullptr);
    // With zeros for the last two arguments the sizes come from the types loaded so far, here one
    // type with two parts.
    ASSERT_TRUE(manager->InitRagdolls(2, false, nullptr, nullptr, 0, 0));
    WriteFile("bound/big_ragdoll.bnd", std::string("version: 1.10\ntype: COMPOSITE\nnumBounds: 3\nbound: 0\n") +
                                           kCapsule + "bound: 1\n" + kCapsule + "bound: 2\n" + kCapsule);
    // The third part fits the three-part bound written above, so the refusal comes from the pool's
    // size and not from the files.
    WriteFile("tune/creature/big.rag", PedRag() + "bound: 2\ntype: none\noffset: 0 0 0\ninitOrient: 0 0 0\n");
    EXPECT_EQ(manager->AddType("big", data), nullptr);
    EXPECT_NE(console.find("crRagdollMgr::AddType failed to add big because InitRagdolls was called too early"),
              std::string::npos);
}

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/paths/StraightMove.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/tests/PathTestMap.h"
#include "rpg/ai/paths/tests/WalkerModel.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/behaviors/EntityBehaviorStack.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/animated/EntityProjectile.h"
#include "rpg/world/entities/characters/EntityFlying.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/parts/FreeRangePoly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// An AI that owns the walk of its part and saves it, as the movement AIs do.
class CWalkHolderAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CWalkHolderAI)

public:
    ~CWalkHolderAI() override { DestroyOwnFields(); }
    CEntityBehaviorMoveToPos m_Move;
};
IMPLEMENT_CLASS_INFO(CWalkHolderAI, CLayerPartAI, 1.0f)
void CWalkHolderAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CEmbeddedObjectProperty("Moving", MemberOffset(&CWalkHolderAI::m_Move),
                                                 sizeof(CEntityBehaviorMoveToPos), 1,
                                                 CEntityBehaviorMoveToPos::GetStaticClassInfo()));
}

// A scene with the walker model (WalkerModel.h) in its data folder.
struct WalkScene : DataFolderTest {
    void SetUp() override
    {
        DataFolderTest::SetUp();
        Put("Data/Cache/Models/Walker.mdl16", CompiledWalkerModel());
        InstallWalkerModel();
    }
    void TearDown() override
    {
        GetModelList().SetFolder("Models", "", 0);
        DataFolderTest::TearDown();
    }

    CEntityWalking* AddWalker(float x, float y)
    {
        auto* walker = new CEntityWalking;
        walker->ResetToDefaults();
        walker->SetModel(GetModelList().FindIndexByName("Walker", kNoIndex));
        walker->SetPosition(x, y);
        scene.map.AddLayerPart(walker);
        return walker;
    }
    // One frame step of the walker: its motion pass, the behaviour, then its move.
    bool Step(CEntityMovable& walker, CEntityBehaviorMoveToPos& move)
    {
        constexpr float kStep = 1.0f / 30.0f;
        walker.RunAIPassOne(kStep);
        const bool going = move.Update(kStep, &walker);
        walker.UpdateAIs(kStep);
        return going;
    }

    ScopedScreenDepth m_depth{16};
    CPathTestMap      scene;
};

float Distance(const CLayerPart& part, float x, float y)
{
    SFloatPoint p;
    part.GetMapPosition(p);
    return std::hypot(p.x - x, p.y - y);
}

}  // namespace

TEST_F(WalkScene, WalksBehindTheLWallWithoutTouchingIt)
{
    scene.AddLWall();
    scene.Build();
    CEntityWalking* walker = AddWalker(200.0f, 250.0f);
    CEntityBehaviorMoveToPos move;
    move.ResetToDefaults();
    ASSERT_TRUE(move.Begin(walker));
    ASSERT_TRUE(move.MoveTo(walker, {420.0f, 250.0f}, 1.0f, false, 0.0f, 1.0f));
    EXPECT_FALSE(move.IsFinished());

    int updates = 0;
    while (Step(*walker, move) && updates < 300) {
        ++updates;
        SFloatPoint p;
        walker->GetMapPosition(p);
        // The walker's 6 x 6 box never overlaps the wall's column.
        EXPECT_FALSE(p.x > 297.0f && p.x < 323.0f && p.y > 97.0f && p.y < 403.0f) << p.x << "," << p.y;
    }
    EXPECT_LT(updates, 300);
    EXPECT_TRUE(move.IsFinished());
    EXPECT_FALSE(move.HasFailedLastPath());
    EXPECT_LE(Distance(*walker, 420.0f, 250.0f), 4.0f);

    // The same destination again, unforced: nothing to do.
    EXPECT_TRUE(move.MoveTo(walker, {420.0f, 250.0f}, 1.0f, false, 0.0f, 1.0f));
}

TEST_F(WalkScene, UnreachableDestinationsFailUnlessAlreadyThere)
{
    scene.AddWall(0.0f, 200.0f, 640.0f, 230.0f);  // cuts the map in two
    scene.Build();
    CEntityWalking* walker = AddWalker(200.0f, 100.0f);
    CEntityBehaviorMoveToPos move;
    move.ResetToDefaults();
    EXPECT_FALSE(move.MoveTo(walker, {200.0f, 400.0f}, 1.0f, true, 0.0f, 1.0f));
    EXPECT_TRUE(move.IsFinished());
    EXPECT_TRUE(move.HasFailedLastPath());
    EXPECT_TRUE(move.MoveTo(walker, {202.0f, 102.0f}, 1.0f, true, 0.0f, 1.0f));  // a free straight line
    EXPECT_FALSE(move.IsFinished());

    // A point list that is not one of the map's (as a save may name) is dropped, not walked.
    CPathPointListListCache elsewhere;
    elsewhere.ResetToDefaults();
    CWayPointPath foreign;
    elsewhere.AcquireList(foreign);
    CEntityBehaviorMoveToPos loaded;
    loaded.ResetToDefaults();
    ASSERT_TRUE(loaded.MoveTo(walker, {202.0f, 102.0f}, 1.0f, true, 0.0f, 1.0f));
    const_cast<CWayPointPath&>(loaded.GetPath()).SetList(foreign.GetList());
    loaded.Update(1.0f / 30.0f, walker);
    EXPECT_FALSE(loaded.GetPath().HasPath());

    // The walker leaving the map gives its point list back.
    const CPointList* list = move.GetPath().GetList();
    ASSERT_NE(list, nullptr);
    move.Notify(walker, "Leaving Scope");
    EXPECT_FALSE(move.GetPath().HasPath());
    EXPECT_TRUE(list->m_bAvailable);
}

TEST_F(WalkScene, WithoutPathFindingTheWalkerHeadsStraightForItsGoal)
{
    scene.Build();
    CEntityWalking* walker = AddWalker(100.0f, 100.0f);
    CEntityBehaviorMoveToPos move;
    move.ResetToDefaults();
    move.SetPathFinding(false);
    ASSERT_TRUE(move.Begin(walker));
    ASSERT_TRUE(move.MoveTo(walker, {200.0f, 160.0f}, 1.0f, false, 0.0f, 1.0f));
    int updates = 0;
    while (Step(*walker, move) && updates < 300) ++updates;
    EXPECT_TRUE(move.IsFinished());
    EXPECT_LE(Distance(*walker, 200.0f, 160.0f), 6.0f);
}

// Flyers and projectiles have no walk to carry them: they fly at their model's speed along the
// way they face (a flyer at its play ratio's share of it) and turn towards the goal as they go.
TEST_F(WalkScene, FlyersAndProjectilesGetAVelocityAlongTheirFacing)
{
    scene.Build();
    GetModelList().GetAt(GetModelList().FindIndexByName("Walker", kNoIndex))->SetPropertyFromText("Max Velocity", "90",
                                                                                                  nullptr);
    auto* flyer = new CEntityFlying;
    auto* projectile = new CEntityProjectile;
    float x = 100.0f;  // side by side, so that neither stands in the other's way
    for (CEntityMovable* mover : {static_cast<CEntityMovable*>(flyer), static_cast<CEntityMovable*>(projectile)}) {
        mover->ResetToDefaults();
        mover->SetModel(GetModelList().FindIndexByName("Walker", kNoIndex));
        mover->SetPosition(x, 100.0f);
        scene.map.AddLayerPart(mover);
        x += 100.0f;
    }
    projectile->SetShotDuration(0.0f);  // flies until it arrives
    const struct {
        CEntityMovable* mover;
        float           x;
        float           ratio;
        float           speed;
    } cases[] = {{flyer, 100.0f, 0.5f, 45.0f}, {projectile, 200.0f, 0.5f, 90.0f}};
    for (const auto& c : cases) {
        CEntityBehaviorMoveToPos move;
        move.ResetToDefaults();
        move.SetPathFinding(false);
        move.Begin(c.mover);
        ASSERT_TRUE(move.MoveTo(c.mover, {c.x, 300.0f}, c.ratio, true, 0.0f, 1.0f));
        const SVector3& v = c.mover->GetVelocity();
        EXPECT_NEAR(std::hypot(v.x, v.y), c.speed, 0.01f);
        EXPECT_NEAR(v.y, 0.0f, 0.01f);  // still facing angle 0
        int updates = 0;
        float slowest = 1e9f, fastest = 0.0f;
        while (Step(*c.mover, move) && updates < 400) {
            ++updates;
            const float speed = std::hypot(v.x, v.y);
            slowest = std::min(slowest, speed), fastest = std::max(fastest, speed);
        }
        EXPECT_TRUE(move.IsFinished());
        EXPECT_LE(Distance(*c.mover, c.x, 300.0f), 6.0f);
        EXPECT_NEAR(slowest, c.speed, 0.01f);
        EXPECT_NEAR(fastest, c.speed, 0.01f);
    }
    EXPECT_EQ(flyer->GetVelocity().x, 0.0f);  // a flyer stops where it arrives
    EXPECT_EQ(flyer->GetVelocity().y, 0.0f);
}

// A walk's point list belongs to the map's path cache: a map destroyed while its walkers are
// under way takes the walkers (and the AIs that hold their walks) before the cache.
TEST_F(WalkScene, AMapDestroyedMidWalkTakesItsWalkersBeforeTheirPaths)
{
    auto other = std::make_unique<CPathTestMap>();
    other->AddLWall();
    other->Build();
    auto* walker = new CEntityWalking;
    walker->ResetToDefaults();
    walker->SetModel(GetModelList().FindIndexByName("Walker", kNoIndex));
    walker->SetPosition(100.0f, 200.0f);
    other->map.AddLayerPart(walker);
    auto* holder = new CWalkHolderAI;
    holder->ResetToDefaults();
    holder->m_Move.ResetToDefaults();
    walker->AddAI(holder);
    holder->m_Move.Begin(walker);
    ASSERT_TRUE(holder->m_Move.MoveTo(walker, {500.0f, 200.0f}, 1.0f, false, 0.0f, 1.0f));
    for (int i = 0; i < 10; ++i) Step(*walker, holder->m_Move);
    ASSERT_TRUE(holder->m_Move.GetPath().HasPath());
    other.reset();  // under the sanitizers, a path given back to a freed cache shows here
}

// A save may name another map's point list as a walker's path: once the maps' references
// resolve the walker holds none, so that the other map may go first.
TEST_F(WalkScene, AWalkReadFromASaveKeepsOnlyItsOwnMapsPointList)
{
    scene.AddLWall();
    scene.Build();
    CPathTestMap other;
    other.AddLWall();
    other.Build();
    CEntityWalking* walker = AddWalker(100.0f, 200.0f);
    auto* holder = new CWalkHolderAI;
    holder->ResetToDefaults();
    holder->m_Move.ResetToDefaults();
    walker->AddAI(holder);
    holder->m_Move.Begin(walker);
    ASSERT_TRUE(holder->m_Move.MoveTo(walker, {500.0f, 200.0f}, 1.0f, false, 0.0f, 1.0f));
    CWayPointPath foreign;
    other.map.GetSaveData().GetActivePaths()->AcquireList(foreign);
    const_cast<CWayPointPath&>(holder->m_Move.GetPath()).SetList(foreign.GetList());
    const std::string saved = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        scene.map.GetSaveData().WriteText(stream, true);
        other.map.GetSaveData().WriteText(stream, true);
    });
    foreign.Release();
    const_cast<CWayPointPath&>(holder->m_Move.GetPath()).Forget();

    auto first = std::make_unique<CLayer>(), second = std::make_unique<CLayer>();
    ASSERT_TRUE(ReadFromMemory(saved, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        return first->GetSaveData().LoadFromStream(stream) && second->GetSaveData().LoadFromStream(stream);
    }));
    CObjectList found;
    first->GetSortList().ClassQuery(found, CEntityWalking::GetStaticClassInfo(), 0, 0, 0);
    ASSERT_EQ(found.GetCount(), 1u);
    auto* read = static_cast<CLayerPart*>(found[0])->FindAI(CWalkHolderAI::GetStaticClassInfo(), false);
    found.Clear();
    ASSERT_NE(read, nullptr);
    const CWayPointPath& path = static_cast<CWalkHolderAI*>(read)->m_Move.GetPath();
    ASSERT_TRUE(path.HasPath()) << "the save names the other map's list";
    first->GetSaveData().ResolveReferences();
    second->GetSaveData().ResolveReferences();
    EXPECT_FALSE(path.HasPath());
    second.reset();
    first.reset();  // under the sanitizers, a write into the other map's freed list shows here
}

// Through the program: the session loads the map (building its graph and writing the cache, then
// reading the cache on the next load), and its frame steps walk the walker behind the wall.
TEST_F(WalkScene, TheSessionLoadsTheGraphAndItsFrameStepsWalkTheWalker)
{
    auto session = std::make_unique<CTestLayerHolder>(800, 600);
    {
        CLayer source(session->GetBackBuffer());
        source.SetSize(640, 480);
        source.SetName("Walk");
        for (const RECT& wall : {RECT{300, 100, 320, 400}, RECT{100, 380, 300, 400}}) {
            auto* part = new CFreeRangePoly;
            part->ResetToDefaults();
            CPoly2D box;
            for (Poly2DPoint corner :
                 {Poly2DPoint{static_cast<float>(wall.left), static_cast<float>(wall.top)},
                  Poly2DPoint{static_cast<float>(wall.right), static_cast<float>(wall.top)},
                  Poly2DPoint{static_cast<float>(wall.right), static_cast<float>(wall.bottom)},
                  Poly2DPoint{static_cast<float>(wall.left), static_cast<float>(wall.bottom)}})
                box.AddPoint(corner.x, corner.y);
            box.Close();
            part->SetBoundsPolygon(&box);
            part->SetFlags(LayerPartFlags::kActive | LayerPartFlags::kCollideable | LayerPartFlags::kStationary);
            source.AddLayerPart(part);
        }
        ASSERT_TRUE(source.SaveToFile("Levels/Walk.kiv", true));
    }
    const auto graphBytes = [](CLayer& map) {
        return WriteToMemory(StreamMode::File,
                             [&](CObjectFileStream& stream) { map.GetSaveData().GetPathData()->WriteBinary(stream); });
    };
    std::unique_ptr<CLayer> first(session->LoadMap("Walk", 0));
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->GetSaveData().GetPathData()->GetWayPointCount(), 100u);
    const std::string cached = Get(m_root / "Data/Cache/Levels/Walk.way");
    EXPECT_FALSE(cached.empty());
    CLayer* map = session->LoadMap("Walk", 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(graphBytes(*map), graphBytes(*first));  // read from the cache: the jittered grid is the same
    first.reset();

    auto* walker = new CEntityWalking;
    walker->ResetToDefaults();
    walker->SetModel(GetModelList().FindIndexByName("Walker", kNoIndex));
    walker->SetPosition(200.0f, 250.0f);
    map->AddLayerPart(walker);
    session->SetPlayerLayer(map, 0);
    auto* move = new CEntityBehaviorMoveToPos;
    move->ResetToDefaults();
    ASSERT_TRUE(move->MoveTo(walker, {420.0f, 250.0f}, 1.0f, false, 0.0f, 1.0f));
    walker->GetBehaviorStack().Push(*walker, move, BlockingPriority::kInterruptable);

    int updates = 0;
    while (walker->GetBehaviorStack().GetCount() > 0 && updates < 300) {
        session->Update(1.0f / 30.0f);
        ++updates;
    }
    session->Draw();
    EXPECT_LT(updates, 300);
    EXPECT_LE(Distance(*walker, 420.0f, 250.0f), 4.0f);
}

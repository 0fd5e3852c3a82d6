// The race's force fields in the running game: the game's start makes the pool, the city
// layer's level files the fields, the race frame runs them down and out of the level, and the
// ambients layer's unload ends any left.

#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/level/Level.h"

namespace {

class ForceFieldsInGame : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        phSetRefCounting(true);
        vlResourceLoader::Destroy();   // the game's start makes its own
        vlGame::GetInstance()->Init();
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        phSetRefCounting(false);
    }
};

TEST_F(ForceFieldsInGame, FieldsWithoutRadiiReachTwentyMetresAndTheRaceFrameEndsThem)
{
    EnterGame();
    vlForceFieldManager* fields = vlForceFieldManager::GetInstance();
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(vlPhysWorld::level, nullptr);
    // The city level keeps room for ten fixed objects besides its props and ground, so it
    // refuses fields before the pool of twelve runs out.
    int taken = 0;
    while (taken <= vlForceFieldManager::kFields) {
        const vlForceField* field = fields->GetActiveForceField({float(taken), 1.0f, 20.0f}, 1, 100.0f, 0.0f, 0.0f, 0.0f);
        if (!field)
            break;
        EXPECT_FLOAT_EQ(field->Bound().GetMinForceRadius(), 1.0f);
        EXPECT_FLOAT_EQ(field->Bound().GetStopRadius(), 20.0f);
        EXPECT_EQ(vlPhysWorld::level->GetState(field->levelIndex), phLevel::STATE_FIXED);
        ++taken;
    }
    EXPECT_GT(taken, 0);
    EXPECT_LE(taken, vlForceFieldManager::kFields);
    EXPECT_EQ(fields->LiveCount(), taken);
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_EQ(fields->LiveCount(), 0);
    EXPECT_EQ(fields->Field(0).levelIndex, phInst::kNoIndex);
    EXPECT_NE(fields->GetActiveForceField({0.0f, 1.0f, 20.0f}, 1, 100.0f, 0.0f, 0.0f, 0.0f), nullptr)
        << "back in the pool and out of the level";
    Manager().UnloadAll();
    EXPECT_EQ(fields->LiveCount(), 0) << "the ambients layer's unload ends them";
}

}   // namespace

// The small classes that data names beside the game object: the camera tracker that keeps a
// player's view on its part, the fire behaviours that only leave the stack, and the restart
// behaviour that makes the game object's next update restart.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/behaviors/CameraTrakerAI.h"
#include "rpg/session/behaviors/EntityBehaviorFireWeapon.h"
#include "rpg/session/behaviors/EntityBehaviorRestartMap.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/behaviors/EntityBehaviorStack.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Runs the camera tracker, the fire behaviours and the restart behaviour against a game whose
// OnRestart only counts. The fixture makes the game, then a map in it, then a part on the map. The
// camera test updates its trackers by hand and reads the result through View, while the restart
// shows only once the game itself is updated.
class CRestartCountingGame : public CPlainCharacterGame {
public:
    void OnRestart() override { ++m_nRestarts; }
    int  m_nRestarts = 0;
};

class SessionBehaviorsTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_game = std::make_unique<CRestartCountingGame>();
        // The map is built on the game's back buffer, so the game has to exist first.
        m_map = new CLayer(m_game->GetBackBuffer());
        m_map->SetSize(4000, 4000);
        m_game->SetPlayerLayer(m_map, -1);
        m_part = new CTestBoxPart;
        m_part->ResetToDefaults();
        m_part->SetPosition(2000.0f, 2000.0f);
        m_map->AddLayerPart(m_part);
        // The view starts 1000 pixels left of the part at the same height, so tracking moves it
        // along x only.
        m_game->MoveViewTo(1000.0f, 2000.0f, 0, 0);
    }
    void TearDown() override
    {
        // The game goes first, and the map and part with it, in the reverse order of SetUp.
        m_game.reset();
        DataFolderTest::TearDown();
    }
    SFloatPoint View() const
    {
        SFloatPoint centre{};
        m_game->GetPlayerViewCentre(centre, 0);
        return centre;
    }

    std::unique_ptr<CRestartCountingGame> m_game;
    CLayer*                               m_map = nullptr;   // the game's
    CTestBoxPart*                         m_part = nullptr;  // the map's
};

TEST_F(SessionBehaviorsTest, TheCameraTrackerStepsTowardItsPartOrJumpsThereAtSpeedZero)
{
    CCameraTrakerAI tracker;
    ASSERT_TRUE(LoadText(tracker, "CCameraTrakerAI\n{\nCamera Speed=100\nGot Cought Up=0\nCamera Tracking Mode=Exact\n}\n"));
    EXPECT_FALSE(tracker.HasCaughtUp()) << "the old name of the flag is read";
    tracker.Update(m_part, 1.0f);
    EXPECT_NEAR(View().x, 1100.0f, 0.01f) << "100 pixels in a second";
    EXPECT_NEAR(View().y, 2000.0f, 0.01f);
    EXPECT_FALSE(tracker.HasCaughtUp());
    // 900 pixels remain, and 20 seconds at 100 would cover 2000, so the step is cut to the
    // distance left.
    tracker.Update(m_part, 20.0f);
    EXPECT_NEAR(View().x, 2000.0f, 0.01f) << "a step past the part ends on it";
    EXPECT_TRUE(tracker.HasCaughtUp());

    CCameraTrakerAI immediate;
    ASSERT_TRUE(LoadText(immediate, "CCameraTrakerAI\n{\nCamera Speed=Immediately\nCamera Tracking Mode=Exact\n}\n"));
    m_game->MoveViewTo(1000.0f, 1000.0f, 0, 0);
    m_part->SetPosition(1500.0f, 1700.0f);
    // The time step is tiny, so only a jump that ignores elapsed time can cover 500 by 700 pixels.
    immediate.Update(m_part, 0.001f);
    EXPECT_NEAR(View().x, 1500.0f, 0.01f);
    EXPECT_NEAR(View().y, 1700.0f, 0.01f);
    // The speed is written back as the word it was read from, not as a number.
    EXPECT_NE(WriteText(immediate).find("Camera Speed=Immediately"), std::string::npos);

    immediate.SetActive(false);
    m_part->SetPosition(3000.0f, 3000.0f);
    immediate.Update(m_part, 1.0f);
    EXPECT_NEAR(View().x, 1500.0f, 0.01f) << "an inactive tracker leaves the view";
}

TEST_F(SessionBehaviorsTest, FireBehavioursLeaveTheStackAndTheRestartBehaviourRestartsAtTheNextUpdate)
{
    auto* entity = new CEntityAnimated;
    entity->ResetToDefaults();
    m_map->AddLayerPart(entity);

    CEntityBehaviorFireSecondary secondary;
    EXPECT_FALSE(secondary.Begin(entity)) << "only a character's secondary fire begins";

    auto* primary = new CEntityBehaviorFirePrimary;
    primary->ResetToDefaults();
    // The behaviour is handed over to the stack and is not deleted here; it must not be used after
    // this call, since it has already left the stack.
    CEntityBehaviorStack::Replace(entity, primary, BlockingPriority::kInterruptable);
    EXPECT_EQ(entity->GetBehaviorStack().GetCount(), 0u);

    CEntityBehaviorFireWeapon angle;
    ASSERT_TRUE(LoadText(angle, "CEntityBehaviorFireWeapon\n{\nAngle To Fire=1.25\n}\n"));
    CEntityBehaviorFireWeapon copy;
    ASSERT_TRUE(LoadText(copy, WriteText(angle)));
    // 1.25 has an exact binary form, so the trip through text can be compared for equality.
    EXPECT_EQ(copy.GetAngleToFire(), 1.25f);

    CEntityBehaviorRestartMap restart;
    EXPECT_TRUE(restart.Begin(entity));
    // Begin only records the request, so nothing has restarted yet.
    EXPECT_EQ(m_game->m_nRestarts, 0);
    m_game->Update(1.0f / 30.0f);
    // The second update shows that the request is used up by the first and does not restart again.
    m_game->Update(1.0f / 30.0f);
    EXPECT_EQ(m_game->m_nRestarts, 1);
}

}  // namespace

// The role-playing session's controls in a paused step: the local player's default controls
// still open the inventory, and nothing else acts until the game resumes. While the chat line is
// open, what is typed fires no action.
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/ingame/ChatWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr float         kStep = 1.0f / 30.0f;
constexpr std::uint32_t kI = 0x17, kT = 0x14;

class CQurnGame : public CQURNLayerHolder {
public:
    CQurnGame() : CQURNLayerHolder(800u, 600u) {}
    CFrame* GetLoadingImage(const char*) override { return nullptr; }
};

class QurnPausedControlsTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        SetConfigFileName(".\\Config.INI");
        Keys().ClearAll(true);
    }
    void TearDown() override
    {
        Keys().ClearAll(true);
        DataFolderTest::TearDown();
    }
    static CKeyboardState& Keys() { return CKeyboardState::GetInstance(); }
};

TEST_F(QurnPausedControlsTest, WhilePausedTheInventoryKeyStillActsAndChatWaitsForTheGame)
{
    CQurnGame game;
    game.OpenNetSession();  // the player records, made again with the game's own controls, as start-up does
    auto* controls = dynamic_cast<CControlConfiguration*>(game.GetLocalPlayerControls());
    ASSERT_NE(controls, nullptr);
    game.Pause(false);
    Keys().KeyDown(kI);
    Keys().KeyDown(kT);
    game.Update(kStep);
    EXPECT_TRUE(controls->IsActionActive(kControlDisplayInventory));
    EXPECT_FALSE(controls->IsActionActive(kControlChat));

    game.Resume(false);
    Keys().ClearAll(true);
    Keys().KeyDown(kT);
    game.Update(kStep);
    EXPECT_TRUE(controls->IsActionActive(kControlChat));
    EXPECT_FALSE(controls->IsActionActive(kControlDisplayInventory));
}

TEST_F(QurnPausedControlsTest, TheChatLineTakesTheKeysFromTheControlsUntilItCloses)
{
    CQurnGame game;
    game.OpenNetSession();
    auto* controls = dynamic_cast<CControlConfiguration*>(game.GetLocalPlayerControls());
    ASSERT_NE(controls, nullptr);
    auto* chat = new CChatWindow;
    Keys().KeyDown(kI);  // a letter of the line
    game.Update(kStep);
    EXPECT_FALSE(controls->IsActionActive(kControlDisplayInventory));
    chat->Destroy();
    ASSERT_FALSE(CChatWindow::IsOpen());
    EXPECT_FALSE(Keys().IsKeyDown(kI)) << "the line's keys are forgotten";
    Keys().KeyDown(kI);
    game.Update(kStep);
    EXPECT_TRUE(controls->IsActionActive(kControlDisplayInventory));
}

}  // namespace

// What a game client at 127.0.0.3, a process of its own, sends from its screens to a host at
// 127.0.0.2: the automap's camera call moves the client's view on the host, and a key the client
// bound anew fires its action in the host's evaluation of the client's controls. Every step
// waits for an event; time limits are only safety nets.
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/screens/maps/AutoMapWindow.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <unistd.h>

namespace {

constexpr char          kHost[] = "127.0.0.2";
constexpr std::uint32_t kK = 0x25;
constexpr POINT         kLookAt{1500, 700};

// A game whose players have the role-playing game's controls: the seven default actions, the
// local player's read from its own settings file.
class CControlsGame : public CTestGame {
public:
    CPlayerControls* CreatePlayerControls(bool local) override { return MakeDefaultControlConfiguration(local).release(); }
};

// The client's half; answers 0, or the number of the step that failed.
int PlayTheClient(int look, int press, int done)
{
    CGameClient client("client", "127.0.0.3", [] { return std::make_unique<CControlsGame>(); });
    if (!client.Join(kHost, "Ann")) return 31;
    CTestGame& game = client.Game();
    if (!RunFrames(game, [&] { return HasByte(look); })) return 32;
    CAutoMapWindow::SendCameraMove(kLookAt);

    // Once the host has seen the view move: Display Inventory goes from I to K, and K is pressed.
    if (!RunFrames(game, [&] { return HasByte(press); })) return 33;
    auto* controls = dynamic_cast<CControlConfiguration*>(game.GetLocalPlayerControls());
    if (!controls) return 34;
    controls->SetBinding(kControlDisplayInventory, kK, 0, 0, 0);
    CKeyboardState::GetInstance().KeyDown(kK);
    if (!RunFrames(game, [&] { return HasByte(done); })) return 35;
    game.GetNetSession()->Close();
    return 0;
}

class ClientInputNetworkTest : public DataFolderTest {};

TEST_F(ClientInputNetworkTest, TheAutoMapsCameraCallAndAReboundKeyActThroughTheHost)
{
    int go[2], look[2], press[2], done[2];
    for (int* fds : {go, look, press, done}) ASSERT_EQ(pipe(fds), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] { return PlayTheClient(look[0], press[0], done[0]); }));

    CControlsGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    map->SetSize(2048, 1280);  // room for the view to move: the hall itself is smaller than a screen
    ASSERT_TRUE(HostGame(game, kHost, "Hall", map, MakeCharacter(0)));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));

    const auto viewIsAtTheCall = [&] {
        SFloatPoint centre;
        game.GetPlayerViewCentre(centre, 1);
        return std::fabs(centre.x - static_cast<float>(kLookAt.x)) < 1.0f &&
               std::fabs(centre.y - static_cast<float>(kLookAt.y)) < 1.0f;
    };
    EXPECT_FALSE(viewIsAtTheCall()) << "the view starts elsewhere";
    ASSERT_EQ(write(look[1], "l", 1), 1);
    EXPECT_TRUE(RunFrames(game, viewIsAtTheCall)) << "the client's automap call centres its view";

    ASSERT_EQ(write(press[1], "p", 1), 1);
    const auto inventory = [&] {
        const CPlayerControls* controls = game.GetPlayerControls(1);
        return controls && controls->IsActionActive(kControlDisplayInventory);
    };
    EXPECT_TRUE(RunFrames(game, inventory)) << "K, bound on the client, fires Display Inventory here";

    EXPECT_EQ(FinishClientChild(client, game, go, done), 0);
    for (int* fds : {look, press}) close(fds[0]), close(fds[1]);
}

}  // namespace

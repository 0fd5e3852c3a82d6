// An event for every player on a host at 127.0.0.2 and a game client at 127.0.0.3 in a process of
// its own: the host's player 0 keeps the line, the client receives it once. Every step waits for
// an event; time limits are only safety nets.
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <unistd.h>

namespace {

constexpr char  kHost[] = "127.0.0.2";
constexpr float kStep = kTestFrameSeconds;

// Gives 0 while there is no local log, as on a host whose player 0 has no profile, so it can be
// polled from the first frame on.
std::uint32_t CombatLines()
{
    const CGameCharacterEventLog* log = GetLocalEventLog();
    return log ? log->GetCount(CGameCharacterEventLog::kCombat) : 0;
}

class GameEventLogNetworkTest : public RolePlayingDataTest {};

TEST_F(GameEventLogNetworkTest, AnEventForEveryPlayerIsKeptByPlayerZeroAndArrivesOnceOnTheClient)
{
    // Index 0 of each pipe is the read end and index 1 the write end. "go" tells the child that
    // the game is hosted, "sent" that the host has run its frames after the event.
    int go[2], sent[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(sent), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        // The exit codes name the step that failed: 31 the join, 32 the line never came, 33 the
        // host's byte never came, 34 a count other than one.
        CGameClient client("client", "127.0.0.3");
        if (!client.Join(kHost, "Ann")) return 31;
        CLayerHolder& game = client.Game();
        if (!RunFrames(game, [] { return CombatLines() > 0; })) return 32;
        if (!RunFrames(game, [&] { return HasByte(sent[0]); })) return 33;
        // The first wait ends at the first line, so a second copy could still be on its way. These
        // 30 frames give it time to arrive before the count is taken.
        for (int frame = 0; frame < 30; ++frame) {
            game.Update(kStep);
            game.Draw();
        }
        const std::uint32_t lines = CombatLines();
        game.GetNetSession()->Close();
        return lines == 1 ? 0 : 34;
    }));

    BuildMathTables();
    CTestGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    CLayerPart* leader = MakeCharacter(0);
    // The host's log lives in this profile. Without it GetLocalEventLog returns null and the last
    // check would count 0 lines.
    leader->AddAI(new CAICharacterProfile);  // the leader's from now on
    ASSERT_TRUE(HostGame(game, kHost, "Hall", map, leader));
    CNetSession& session = *game.GetNetSession();

    ASSERT_EQ(write(go[1], "g", 1), 1);
    // The event must wait for player 1's character, or there would be no remote player to send it
    // to.
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));
    const CMessageBlock& toClient = *game.GetSessionCallbacks().GetServerToClientBlock(1);
    // No frame runs between here and the second size check, so any growth of the block comes from
    // the AddEvent calls alone.
    const std::uint32_t before = toClient.GetSize();
    CGameEventLog::GetInstance().AddEvent(kEventTypeCriticalHitVerbose, "Critical", nullptr, -1);
    EXPECT_EQ(toClient.GetSize(), before) << "type 9 is sent to nobody";
    CGameEventLog::GetInstance().AddEvent(kEventTypeEvent, "The gate opens", nullptr, -1);
    EXPECT_GT(toClient.GetSize(), before);
    const auto frame = [&] {
        game.Update(kStep);
        game.Draw();
    };
    // These frames let the session carry the block out before the child is told that the sending
    // is done.
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_EQ(write(sent[1], "s", 1), 1);
    // The host goes on running frames while it waits, so the child still has a live session during
    // its own 30 frames.
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), frame), 0);
    EXPECT_EQ(CombatLines(), 1u) << "player 0 keeps the line here";

    session.Close();
    for (int* fds : {go, sent}) {
        close(fds[0]);
        close(fds[1]);
    }
}

}  // namespace

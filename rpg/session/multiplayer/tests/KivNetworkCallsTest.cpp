// The game object's calls between a host at 127.0.0.2 and a game client at 127.0.0.3 in a process
// of its own: joining empties the client's quick item bar (its item ids were another server's),
// the host's save shows the client "Game Saving..." for its 1.5 s, the host's map
// change moves the client to the new map with its event log and quick item bar kept (the rest of
// its saved-game data starts afresh), and the host's loading of the
// saved game brings the client back to the saved map with its log cleared. Every step waits for an event; time limits are only
// safety nets.
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.2";

bool OnMap(CLayerHolder& game, const char* name)
{
    const CLayer* map = game.GetCurrentActiveLayer();
    return map && std::strcmp(map->GetName(), name) == 0;
}

std::uint32_t ChatLines()
{
    const CGameCharacterEventLog* log = GetLocalEventLog();
    return log ? log->GetCount(CGameCharacterEventLog::kChat) : 0;
}

class KivNetworkCallsTest : public DataFolderTest {};

TEST_F(KivNetworkCallsTest, TheHostsMapChangeCaptionAndLoadedGameReachTheClient)
{
    int go[2], ready[2], moved[2];
    for (int* fds : {go, ready, moved}) ASSERT_EQ(pipe(fds), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CGameClient client("client", "127.0.0.3");
        // An item id of another server in the bar: joining this one empties the bar.
        if (CQuickItemBarConfiguration* bar = GetQuickItemBarConfiguration()) bar->SetSlot(4, 7, 0);
        if (!client.Join(kHost, "Ann")) return 31;
        CTestGame& game = client.Game();
        if (!RunFrames(game, [&] { return OnMap(game, "Hall"); })) return 32;
        if (!GetQuickItemBarConfiguration()->GetSlot(4).IsEmpty()) return 44;
        GetLocalEventLog()->AddEventLocal(kEventTypeChat, "Hello", 0, false);
        const std::uint32_t logged = ChatLines();  // with the server's notices
        GetQuickItemBarConfiguration()->SetSlot(2, 42, 0);
        GetQuestStatusManager()->AddQuestStatus(0);
        if (write(ready[1], "r", 1) != 1) return 33;
        // The host's save shows its caption here.
        if (!RunFrames(game, [&] { return !game.GetOverlayText().IsEmpty(); })) return 37;
        if (std::strcmp(game.GetOverlayText().GetCString(), "Game Saving...") != 0) return 38;
        if (game.GetOverlayTime() > 1.5f || game.GetOverlayTime() < 1.0f || game.IsOverlayNoShade()) return 39;
        // A map change keeps the log.
        if (!RunFrames(game, [&] { return OnMap(game, "Yard"); })) return 34;
        if (logged == 0 || ChatLines() < logged) return 35;
        if (GetQuickItemBarConfiguration()->GetSlot(2).m_nItem != 42) return 42;
        if (GetQuestStatusManager()->GetCount() != 0) return 43;
        if (write(moved[1], "m", 1) != 1) return 36;
        // The host's loaded saved game brings its map back and clears the log.
        if (!RunFrames(game, [&] { return OnMap(game, "Hall"); })) return 40;
        const std::uint32_t lines = ChatLines();
        game.GetNetSession()->Close();
        return lines == 0 ? 0 : 41;
    }));

    CTestGame game;
    {
        std::unique_ptr<CLayer> yard(new CLayer(game.GetBackBuffer()));
        yard->SetSize(512, 512);
        yard->SetName("Yard");
        ASSERT_TRUE(yard->SaveToFile("Levels/Yard.kiv", true));
    }
    ASSERT_TRUE(HostNewGameOnHall(game, kHost));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [&] { return HasByte(ready[0]); }));
    CGameConnection* ann = game.GetSessionCallbacks().GetConnection(1);
    ASSERT_NE(ann, nullptr);
    ASSERT_TRUE(game.SaveGame("SaveGames/hall.sav"));

    // Carried out here rather than by an update, which would also read the client's answer.
    EXPECT_TRUE(game.ChangeMap(CKivLayerHolder::SMapChangeRequest{SFloatPair{}, CStr("Yard"), CStr(""), false, 1}));
    EXPECT_TRUE(OnMap(game, "Yard"));
    EXPECT_TRUE(ann->m_bMapLoading) << "told to load, not yet answered";
    if (!RunFrames(game, [&] { return HasByte(moved[0]); })) {
        ADD_FAILURE() << "the client did not follow; it ended with " << client.Wait(std::chrono::seconds(5));
        return;
    }
    EXPECT_TRUE(RunFrames(game, [&] { return !ann->m_bMapLoading; })) << "the client answers once it has loaded";

    EXPECT_TRUE(game.LoadGame("SaveGames/hall.sav"));
    EXPECT_TRUE(OnMap(game, "Hall"));
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), [&] {
        game.Update(kTestFrameSeconds);
        game.Draw();
    }), 0);

    game.GetNetSession()->Close();
    for (int* fds : {go, ready, moved}) close(fds[0]), close(fds[1]);
}

}  // namespace

// World-map travel and the scoreboard between the game hosted at 127.0.0.14 and a game client at
// 127.0.0.15 in a process of its own: a script opens the client's world map in travel mode, the
// client's pick moves the host's party to the point's spawn, and a scoreboard the host sends is
// ordered on the client. Every step waits for an event; time limits are only safety nets.

#include "rpg/script/maps/PointOfInterestActions.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/holder/SessionNetworkReaders.h"
#include "rpg/world/holder/tests/MapChangeFixture.h"
#include "rpg/world/replication/ScoreboardData.h"
#include "rpg/world/tests/ScoreboardBlocks.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.14";

// What the client saw, written to the host's pipe once the scoreboard arrived.
struct SClientReport {
    std::uint8_t                 travelMode;  // the world map was opened for choosing a destination
    std::array<std::uint32_t, 3> order;       // the scoreboard's row order
};

// The client's side: joins the host from its own folder, picks point C on the travel map the host
// opens, and reports the scoreboard's order.
int RunClient(int reportFd)
{
    CGameClient client("client", "127.0.0.15");
    if (!client.Join(kHost, "Ann")) return 31;
    CLayerHolder& game = client.Game();
    CPointOfInterestManager& manager = CPointOfInterestManager::Get();
    if (!RunFrames(game, [&] { return manager.GetWorldMapRequest().m_bOpen; })) return 32;
    SClientReport report{};
    report.travelMode = manager.GetWorldMapRequest().m_bTravelMode;
    manager.SendSelection(kPointC);
    const CScoreboardData& scoreboard = GetScoreboardData();
    if (!RunFrames(game, [&] { return scoreboard.GetOrder().size() == report.order.size(); })) return 33;
    std::copy(scoreboard.GetOrder().begin(), scoreboard.GetOrder().end(), report.order.begin());
    const bool written = write(reportFd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    game.GetNetSession()->Close();
    return written ? 0 : 34;
}

class WorldMapLoopbackTest : public MapChangeTest {
protected:
    void TearDown() override
    {
        m_session->GetNetSession()->Close();
        MapChangeTest::TearDown();
    }
};

}  // namespace

TEST_F(WorldMapLoopbackTest, TheClientsPickOnItsTravelMapMovesThePartyAndItsScoreboardIsOrdered)
{
    int go[2], report[2];
    for (int* fds : {go, report}) ASSERT_EQ(pipe(fds), 0);
    // Before the host has any threads; the client leaves the host's game to the host.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        m_session.reset();
        return RunClient(report[1]);
    }));
    close(report[1]);
    CLayer* demo1 = Current();
    ASSERT_TRUE(HostGame(*m_session, kHost, "Demo"));
    ASSERT_EQ(Current(), demo1) << "hosting keeps the running game's map";
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(*m_session, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));
    CLayerPart* guest = CLayerHolder::GetPlayerCharacter(1);
    ASSERT_EQ(guest->GetMap(), demo1);

    // The guest's character sees the map: the host waits for the pick.
    CGotoPointOfInterestOnWorldMapAction travel;
    travel.ResetToDefaults();
    travel.m_nPoint = kPointC;
    ASSERT_TRUE(travel.Execute(demo1, nullptr, nullptr, guest));
    EXPECT_TRUE(m_session->IsPaused());
    EXPECT_FALSE(CPointOfInterestManager::Get().GetWorldMapRequest().m_bOpen) << "opened on the client only";
    ASSERT_TRUE(RunFrames(*m_session, [&] { return CurrentName() == "Demo2"; }));
    EXPECT_FALSE(m_session->IsPaused());
    for (CLayerPart* member : {m_player, guest}) EXPECT_EQ(member->GetMap(), Current());
    EXPECT_FLOAT_EQ(At(*m_player).x, 700.0f);
    EXPECT_FLOAT_EQ(At(*m_player).y, 500.0f);

    // First values 5, 20 and 10.
    CMessageBlock* toGuest = CServerToClientScoreboardUpdateBlockReader::Get().BeginBlockToClient(1);
    ASSERT_NE(toGuest, nullptr);
    WriteScoreboardUpdate(*toGuest, {{"Ann", true, 100, 5, -3}, {"Bo", false, 0, 20, 7}, {"Cy", true, 37, 10, 0}});
    ASSERT_TRUE(RunFrames(*m_session, [&] { return HasByte(report[0]); }));
    SClientReport seen{};
    ASSERT_EQ(read(report[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), [&] { m_session->Update(kMapChangeStep); }), 0);
    EXPECT_EQ(seen.travelMode, 1u);
    EXPECT_EQ(seen.order, (std::array<std::uint32_t, 3>{1, 2, 0}));
    for (int* fds : {go, report}) close(fds[0]);
    close(go[1]);
}

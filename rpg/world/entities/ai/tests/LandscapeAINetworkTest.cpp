// The landscape AI between a host at 127.0.0.2 and a game client at 127.0.0.5 in a process of its
// own: on the host's running game, an AI at rate 40 raises the ground about 40 units a second to
// its target, and the client's terrain ends equal to the host's. Every step waits for an event;
// time limits are only safety nets.

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/entities/ai/LandscapeAI.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/parts/SimpleLayerPart.h"
#include "rpg/world/tests/EntityTestModels.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kHost[] = "127.0.0.2";

std::vector<std::uint8_t> LocalElevations()
{
    const CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain();
    return terrain ? terrain->GetElevationMap() : std::vector<std::uint8_t>{};
}

class LandscapeAINetworkTest : public EntityModels {};

TEST_F(LandscapeAINetworkTest, TheClientsTerrainFollowsTheHostsRamp)
{
    int go[2], ready[2], sent[2];
    for (int* fds : {go, ready, sent}) ASSERT_EQ(pipe(fds), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CGameClient client("client", "127.0.0.5");
        if (!client.Join(kHost, "Ann")) return 31;
        CLayerHolder& game = client.Game();
        if (!RunFrames(game, [] { return CPlasmaTileMap::GetLocalPlayerTerrain() != nullptr; })) return 32;
        if (write(ready[1], "r", 1) != 1) return 33;
        if (!RunFrames(game, [&] { return HasByte(sent[0]); })) return 34;
        std::vector<std::uint8_t> host(LocalElevations().size());
        if (read(sent[0], host.data(), host.size()) != static_cast<ssize_t>(host.size())) return 35;
        const bool equal = RunFrames(game, [&] { return LocalElevations() == host; });
        game.GetNetSession()->Close();
        return equal ? 0 : 36;
    }));

    CTestGame game;
    ASSERT_TRUE(HostNewGameOnHall(game, kHost));
    CLayer* map = game.GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [&] { return HasByte(ready[0]); }));

    // A 100 x 100 rectangle around point (4, 4) of the 9 x 9 points, raised to 40.
    auto* part = new CSimpleLayerPart;
    part->ResetToDefaults();
    part->SetPosition(256.0f, 256.0f);
    map->AddLayerPart(part);
    auto* ai = new CLandscapeAI;
    ASSERT_TRUE(LoadText(*ai, "CLandscapeAI\r\n{\r\n\tWidth=100\r\n\tHeight=100\r\n\tTarget Elevation=40\r\n}\r\n"));
    part->AddAI(ai);
    int frames = 0;
    ASSERT_TRUE(RunFrames(game, [&] {
        if (ai->GetChangeRate() > 0.0f) ++frames;
        return ai->GetChangeRate() == 0.0f;
    }));
    EXPECT_NEAR(frames, 31, 1) << "40 units at 40 a second, then the step that finds the target";
    const std::vector<std::uint8_t> host = LocalElevations();
    ASSERT_EQ(host.size(), 81u);
    EXPECT_EQ(host[4 * 9 + 4], 40u);
    EXPECT_EQ(host[0], 0u) << "outside the rectangle";
    ASSERT_EQ(write(sent[1], host.data(), host.size()), static_cast<ssize_t>(host.size()));
    EXPECT_EQ(client.Wait(std::chrono::seconds(120),
                          [&] {
                              game.Update(kTestFrameSeconds);
                              game.Draw();
                          }),
              0);

    game.GetNetSession()->Close();
    for (int* fds : {go, ready, sent}) close(fds[0]), close(fds[1]);
}

}  // namespace

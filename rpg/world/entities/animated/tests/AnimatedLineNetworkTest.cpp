// An animated line between a host at 127.0.0.2 and a game client at 127.0.0.6 in a process of its
// own: the line (0,100) to (50,100), 4 wide, on the host's running game reaches the client's view
// with the host's bands and bounds. Every step waits for an event; time limits are only safety
// nets.

#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/entities/animated/EntityAnimatedLine.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/replication/LayerNetworkView.h"
#include "rpg/world/tests/EntityTestModels.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kHost[] = "127.0.0.2";

// Left, top, right and bottom of the bounds, then each band's top and bottom.
std::vector<LONG> Shape(const CEntityAnimatedLine& line)
{
    const RECT bounds = line.GetBounds();
    std::vector<LONG> shape{bounds.left, bounds.top, bounds.right, bounds.bottom};
    for (std::uint32_t i = 0; i < line.GetSegmentCount(); ++i) {
        shape.push_back(line.GetSegmentBand(i).top);
        shape.push_back(line.GetSegmentBand(i).bottom);
    }
    return shape;
}

const std::vector<LONG> kExpected{0, 96, 50, 128, 96, 112, 112, 128};

const CEntityAnimatedLine* LineInView()
{
    for (std::uint32_t i = 0; i < GetViewPartCount(); ++i)
        if (CLayerPart* part = GetViewPart(i); part && part->IsKindOf(CEntityAnimatedLine::GetStaticClassInfo()))
            return static_cast<const CEntityAnimatedLine*>(part);
    return nullptr;
}

class AnimatedLineNetworkTest : public EntityModels {};

TEST_F(AnimatedLineNetworkTest, TheClientsLineHasTheHostsBandsAndBounds)
{
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CGameClient ann("client", "127.0.0.6");
        if (!ann.Join(kHost, "Ann")) return 31;
        CLayerHolder& game = ann.Game();
        std::vector<LONG> seen;
        const bool arrived = RunFrames(game, [&] {
            const CEntityAnimatedLine* line = LineInView();
            if (line) seen = Shape(*line);
            return line != nullptr;
        });
        game.GetNetSession()->Close();
        return !arrived ? 32 : seen == kExpected ? 0 : 33;
    }));

    CTestGame game;
    ASSERT_TRUE(HostNewGameOnHall(game, kHost));
    CLayer* map = game.GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);

    auto* line = new CEntityAnimatedLine;
    line->ResetToDefaults();
    map->AddLayerPart(line);
    line->SetLine(0, 100, 50, 100);
    EXPECT_EQ(Shape(*line), kExpected);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    EXPECT_EQ(client.Wait(std::chrono::seconds(120),
                          [&] {
                              game.Update(kTestFrameSeconds);
                              game.Draw();
                          }),
              0);

    game.GetNetSession()->Close();
    close(go[0]), close(go[1]);
}

}  // namespace

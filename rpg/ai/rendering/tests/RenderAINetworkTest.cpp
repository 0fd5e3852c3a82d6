// The rendering AIs' calls between a host at 127.0.0.2 and a game client at 127.0.0.3 in a process
// of its own: a floating line printed over the host's leader, a ground ripple and a screen fade
// reach the client, and the client's entry of the leader's moving fog pusher follows it, within 60
// of the client's frames after the last of the host's frames that made them has reached it. The
// client draws one frame per host frame, so it never runs ahead of the traffic, and it notes each
// thing on the frame it shows it: the line and the fade pass again on their own. Every step waits
// for an event; time limits are only safety nets.
#include "rpg/ai/rendering/PushFogOfWar.h"
#include "rpg/ai/rendering/fading/FadeScreenActions.h"
#include "rpg/ai/rendering/markers/RippleGroundAction.h"
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/ai/rendering/text/AIFloatingTextClient.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/tests/EntityTestModels.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr char  kHost[] = "127.0.0.2";
constexpr float kStep = kTestFrameSeconds;
constexpr int   kClientFrames = 60;

// The client's stack of the floating text over a part, or null before one arrived.
CAIFloatingText* ClientStack()
{
    for (const auto& package : CSyncedToClientDataPackage::GetClientPackageMap())
        for (CObject* item : package->GetDataArray())
            if (item && item->IsKindOf(CAIFloatingTextClient::GetStaticClassInfo()))
                return &static_cast<CAIFloatingTextClient*>(item)->GetStack();
    return nullptr;
}

bool StackHolds(const char* text)
{
    const CAIFloatingText* stack = ClientStack();
    for (std::uint32_t i = 0; stack && i < stack->GetLineCount(); ++i)
        if (stack->GetLine(i) && std::string(stack->GetLine(i)->m_Text.GetCString()) == text) return true;
    return false;
}

// What the host's script left behind, which the client's copy must match.
struct SHostResult {
    std::uint64_t elevations;  // hash of the terrain's elevation bytes
    std::int32_t  pusherX, pusherY;
    std::uint32_t pusher;  // the fog push entry
};

// The host sends its result on the client's stream once its script's frames are done, so the
// client has had everything those frames sent by the frame that reads it.
std::optional<SHostResult>& ReceivedHostResult()
{
    static std::optional<SHostResult> result;
    return result;
}

void HandleHostResult(CMessageBlock& block)
{
    SHostResult   result{};
    std::uint32_t x = 0, y = 0;
    if (block.ReadU64(result.elevations) && block.ReadU32(x) && block.ReadU32(y) && block.ReadU32(result.pusher)) {
        result.pusherX = static_cast<std::int32_t>(x);
        result.pusherY = static_cast<std::int32_t>(y);
        ReceivedHostResult() = result;
    }
}

const CFunctionBlockReader g_HostResult("CRenderAINetworkTest::Client_HostResult", &HandleHostResult);

bool SendHostResult(const SHostResult& result, std::uint32_t player)
{
    CMessageBlock* block = g_HostResult.BeginBlockToClient(player);
    if (!block) return false;
    block->WriteU64(static_cast<std::uint32_t>(result.elevations), static_cast<std::uint32_t>(result.elevations >> 32));
    block->WriteU32(static_cast<std::uint32_t>(result.pusherX));
    block->WriteU32(static_cast<std::uint32_t>(result.pusherY));
    block->WriteU32(result.pusher);
    return true;
}

// What the client has shown so far; the exit code names what it has not (40 + the bits).
struct SClientSeen {
    bool line = false, fade = false, ground = false, pusher = false;

    bool All() const { return line && fade && ground && pusher; }
    int  MissingCode() const { return 40 + (line ? 0 : 1) + (fade ? 0 : 2) + (ground ? 0 : 4) + (pusher ? 0 : 8); }
};

std::uint64_t HashOfElevations()
{
    const CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain();
    if (!terrain) return 0;
    const std::vector<std::uint8_t>& bytes = terrain->GetElevationMap();
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The host writes a byte after each of its frames; the client draws one of its own frames per
// host frame, so a client scheduled ahead of the traffic cannot use up its frames early.
void MarkHostFrame(int fd)
{
    const char tick = 't';
    (void)!write(fd, &tick, 1);  // non-blocking: once the client stops reading, ticks are dropped
}

bool AwaitHostFrame(int fd)
{
    pollfd wait{fd, POLLIN, 0};
    char   tick;
    return poll(&wait, 1, 30000) == 1 && read(fd, &tick, 1) == 1;  // the time-out is a safety net
}

bool PusherAt(std::uint32_t index, std::int32_t x, std::int32_t y)
{
    CPlasmaTileMap*   terrain = CPlasmaTileMap::GetLocalPlayerTerrain();
    const SFogPusher* entry = terrain ? terrain->GetFogPusher(index) : nullptr;
    return entry && entry->x == x && entry->y == y;
}

// The leader shows a model: the map updates and sends only parts that have a screen rectangle.
class RenderAINetworkTest : public EntityModels {};

TEST_F(RenderAINetworkTest, FloatingLineRippleFadeAndFogPushReachTheClientWithinSixtyFrames)
{
    AddModel("Figure", {{"Stand", 1, 1}});
    AddModel("Position Marker", {{"Stand", 1, 1}});  // the ripple's entity
    int go[2], ready[2], ticks[2];
    for (int* fds : {go, ready, ticks}) ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(ticks[1], F_SETFL, O_NONBLOCK), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CGameClient client("client", "127.0.0.3");
        if (!client.Join(kHost, "Ann")) return 31;
        CLayerHolder& game = client.Game();
        // Ready once the screen is lit again after joining, so that only the host's fade dims it.
        if (!RunFrames(game, [] { return ClientStack() != nullptr && CScreenFrame::GetInstance().GetFadeLevel() >= 1.0f; }))
            return 32;
        if (write(ready[1], "r", 1) != 1) return 33;
        SClientSeen seen;
        for (int frames = 0; frames < kClientFrames && !seen.All();) {
            if (!AwaitHostFrame(ticks[0])) return 34;
            game.Update(kStep);
            game.Draw();
            seen.line = seen.line || StackHolds("Hello");
            seen.fade = seen.fade || CScreenFrame::GetInstance().GetFadeLevel() < 1.0f;
            if (const std::optional<SHostResult>& host = ReceivedHostResult()) {
                seen.ground = seen.ground || HashOfElevations() == host->elevations;
                seen.pusher = seen.pusher || PusherAt(host->pusher, host->pusherX, host->pusherY);
                ++frames;
            }
        }
        game.GetNetSession()->Close();
        return seen.All() ? 0 : seen.MissingCode();
    }));

    BuildMathTables();
    CTestGame game;
    ASSERT_TRUE(HostNewGameOnHall(game, kHost));
    EXPECT_TRUE(IsNetworkGame()) << "hosting starts a network game";
    CNetSession& session = *game.GetNetSession();
    CLayer* map = game.GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    auto* leader = static_cast<CEntityBase*>(MakeCharacter(0));
    leader->SetModel(FindModel("Figure"));
    leader->SetPosition(256.0f, 256.0f);
    auto* pusher = new CAIPushFogOfWar;
    pusher->ResetToDefaults();
    leader->AddAI(pusher);  // the leader's
    game.GetPlayerCharacters().Add(leader);
    game.AddPartToLayer(leader, map);

    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));
    // Gives the leader its client stack everywhere; the network frame sends it.
    CAIFloatingText::AddLine(leader, "Ready");
    ASSERT_TRUE(RunFrames(game, [&] { return HasByte(ready[0]); }));

    // What the host's script does; then the leader walks off, its fog pusher with it.
    const std::uint64_t flat = HashOfElevations();
    CAIFloatingText::AddLine(leader, "Hello");
    CRippleGroundAction ripple;
    ripple.ResetToDefaults();
    ripple.m_Ripple.targetElevation = 200;
    ASSERT_TRUE(ripple.Execute(map, leader, nullptr, nullptr));
    CFadeScreenDownAction fade;
    fade.ResetToDefaults();
    ASSERT_TRUE(fade.Execute(map, nullptr, nullptr, nullptr));
    const auto frame = [&] {
        game.Update(kStep);
        game.Draw();
        MarkHostFrame(ticks[1]);
    };
    for (int step = 0; step < 10; ++step) {
        leader->SetPosition(leader->GetX() + 3.0f, leader->GetY() - 2.0f);
        frame();
    }
    // The host's own ripple runs for the settings' second, through the map's update.
    for (int step = 0; step < 40; ++step) frame();
    const SHostResult result{HashOfElevations(), 286, 236, static_cast<std::uint32_t>(pusher->GetEntryIndex())};
    EXPECT_NE(result.elevations, flat) << "the ripple moved the ground";
    EXPECT_TRUE(PusherAt(result.pusher, result.pusherX, result.pusherY));
    ASSERT_TRUE(SendHostResult(result, 1));
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), frame), 0);

    session.Close();
    EXPECT_FALSE(IsNetworkGame()) << "the network game ends with the session";
    for (int* fds : {go, ready, ticks}) close(fds[0]), close(fds[1]);
}

}  // namespace

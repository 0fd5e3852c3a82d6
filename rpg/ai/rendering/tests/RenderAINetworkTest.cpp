// The rendering AIs' calls between a host at 127.0.0.2 and a game client at 127.0.0.3 in a process
// of its own: a floating line printed over the host's leader and a screen fade reach the client
// within 60 of its frames. Every step waits for an event; time limits are only safety nets.
#include "rpg/ai/rendering/AIFloatingText.h"
#include "rpg/ai/rendering/AIFloatingTextClient.h"
#include "rpg/ai/rendering/FadeScreenActions.h"
#include "rpg/core/files/VirtualFileSystem.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/session/GameNetwork.h"
#include "rpg/session/SessionPlayers.h"
#include "rpg/session/SyncedDataPackage.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/GameSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/Layer.h"
#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <sys/stat.h>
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

class RenderAINetworkTest : public DataFolderTest {};

TEST_F(RenderAINetworkTest, FloatingLineAndScreenFadeReachTheClientWithinSixtyFrames)
{
    int go[2], ready[2], sent[2];
    for (int* fds : {go, ready, sent}) ASSERT_EQ(pipe(fds), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        char here[4096];
        const std::string data = std::string(getcwd(here, sizeof here)) + "/Data";
        mkdir("client", 0755);
        if (chdir("client") != 0) return 30;
        UnmountAll();
        MountArchives(data.c_str(), true, true);
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.3", 1);
        CTestGame game;
        CNetSession* session = game.GetNetSession();
        if (!session->PrepareObjects(false, nullptr) || !session->Connect(kHost, nullptr, Player("Ann"))) return 31;
        if (!RunFrames(game, [] { return ClientStack() != nullptr; })) return 32;
        if (write(ready[1], "r", 1) != 1) return 33;
        if (!RunFrames(game, [&] { return HasByte(sent[0]); })) return 34;
        const auto arrived = [&] {
            return StackHolds("Hello") && CScreenFrame::GetInstance().GetFadeLevel() < 1.0f;
        };
        for (int frames = 0; frames < kClientFrames && !arrived(); ++frames) {
            game.Update(kStep);
            game.Draw();
        }
        const bool done = arrived();
        session->Close();
        return done ? 0 : 35;
    }));

    BuildMathTables();
    CTestGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    SetNetworkCharacterMaker(&MakeCharacter);
    CLayerPart* leader = MakeCharacter(0);
    leader->SetPosition(256.0f, 256.0f);
    ASSERT_TRUE(HostGame(game, kHost, "Hall", map, leader));
    CNetSession& session = *game.GetNetSession();
    game.SetInGame(true);
    // Hosting does not mark the game as a network game yet; the menus that start one will.
    SetGameNetworkState(true, true);

    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));
    CAIFloatingText::AddLine(leader, "Ready");  // gives the leader its client stack everywhere
    // The network frame does not send synced-data packages yet: the host sends the leader's here.
    const auto sendLeaderData = [&] {
        leader->PrepareSyncedData();
        leader->GetSyncedToClientDataPackage()->SendChanges(1);
    };
    ASSERT_TRUE(RunFrames(game, [&] {
        sendLeaderData();
        return HasByte(ready[0]);
    }));

    // What the host's script does.
    CAIFloatingText::AddLine(leader, "Hello");
    CFadeScreenDownAction fade;
    fade.ResetToDefaults();
    ASSERT_TRUE(fade.Execute(map, nullptr, nullptr, nullptr));
    const auto frame = [&] {
        game.Update(kStep);
        game.Draw();
    };
    frame();
    ASSERT_EQ(write(sent[1], "s", 1), 1);
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), frame), 0);

    SetNetworkCharacterMaker(nullptr);
    SetGameNetworkState(false, true);
    session.Close();
    for (int* fds : {go, ready, sent}) close(fds[0]), close(fds[1]);
}

}  // namespace

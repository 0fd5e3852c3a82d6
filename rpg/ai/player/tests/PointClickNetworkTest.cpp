// A client's mouse driving its character on the host: a host at 127.0.0.2 whose joining players
// get a walker with a point-and-click controller, as the program's heroes do, and a game client at
// 127.0.0.3 in a process of its own that sends its pointer and buttons through
// SendMouseDataToServer. The host names the spots to click one after another over a pipe; the
// client clicks each until the host names the next. Every step waits for an event; time limits
// are only safety nets.
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/tests/WalkerModel.h"
#include "rpg/ai/player/MouseDataBlock.h"
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/ModelList.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.2";

// A spot to click, or the end of the clicks.
struct SSpot {
    std::int32_t x = 0, y = 0;
    bool         done = false;
};

// Joining players get what the program's heroes have: a walker with a profile and a
// point-and-click controller whose dummy target walks there.
class CPointClickGame : public CTestGame {
public:
    CLayerPart* CreatePlayerCharacter(std::uint32_t) override
    {
        auto* walker = new CEntityWalking;
        walker->ResetToDefaults();
        walker->SetModel(GetModelList().FindIndexByName("Walker", kNoIndex));
        walker->AddAI(new CAICharacterProfile);
        auto* controller = new CPointClickAI;
        controller->ResetToDefaults();
        LoadText(*controller, "CPointClickAI\n{\nDummy Target=CEntityBase\n{\nActivity=Array\n{\n"
                              "Activity=CAIInteractionSpecifier\n{\nInteraction Type=WalkHere\nX Radius=4\n}\n}\n}\n}\n");
        walker->AddAI(controller);
        return walker;
    }
};

class PointClickNetworkTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        Put("Data/Cache/Models/Walker.mdl16", CompiledWalkerModel());
        InstallWalkerModel();
        // The walk's type, and the one a specifier has by default.
        for (const char* type : {"WalkHere", "GetCloseThenTrigger"})
            Put(std::string("Data/Resources/Interaction Types/") + type + ".InteractionType",
                "CAIInteractionSpecifierType\n{\nPlayer Interaction/Never Try Secondary Interact=1\n}\n");
        SetUpInteractionSpecifierTypeList();
        PutCharacterDerivedAttributes();
    }
    void TearDown() override
    {
        GetModelList().SetFolder("Models", "", 0);
        DataFolderTest::TearDown();
        SetUpInteractionSpecifierTypeList();  // forgets this test's type
        PutCharacterDerivedAttributes();      // and its derived attributes
    }

    ScopedScreenDepth m_depth{16};
};

// The client's frames while it clicks a spot: the pointer rests on it past the controller's path
// test, the button goes down for a frame and up again; then it rests there until the next spot.
SMouseData ClickFrame(const SSpot& spot, int frame)
{
    const int phase = frame % 40;
    return {spot.x, spot.y, phase == 12 ? CPointClickAI::kPrimaryButton : 0u, true};
}

float DistanceTo(const CLayerPart& part, const SSpot& spot)
{
    SFloatPoint at;
    part.GetMapPosition(at);
    return std::hypot(at.x - static_cast<float>(spot.x), at.y - static_cast<float>(spot.y));
}

TEST_F(PointClickNetworkTest, AClientsClicksWalkItsCharacterOnTheHostToTheClickedSpots)
{
    int spots[2];
    ASSERT_EQ(pipe(spots), 0);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CGameClient client("client", "127.0.0.3");
        if (!client.Join(kHost, "Ann")) return 31;
        CLayerHolder& game = client.Game();
        SSpot spot;
        int   frame = 0;
        const auto clicked = [&] {
            if (HasByte(spots[0])) {
                if (read(spots[0], &spot, sizeof spot) != sizeof spot) return true;
                frame = 0;
            }
            if (spot.done) return true;
            if (spot.x || spot.y) SendMouseDataToServer(ClickFrame(spot, frame++));
            return false;
        };
        if (!RunFrames(game, clicked)) return 32;
        game.GetNetSession()->Close();
        return 0;
    }));

    BuildMathTables();
    CPointClickGame game;
    ASSERT_TRUE(HostNewGameOnHall(game, kHost));
    CLayer* map = game.GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    CLineCollisionQuery build;
    build.SetPathTest();
    map->GetSaveData().GetPathData()->Build(*map, 20.0f, 39.8f, build);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));
    CLayerPart* ann = CLayerHolder::GetPlayerCharacter(1);
    ASSERT_NE(ann->FindAI(CPointClickAI::GetStaticClassInfo(), false), nullptr);
    SFloatPoint start;
    ann->GetMapPosition(start);

    // Two spots in turn on the map, below and right of where the character stands.
    const SSpot first{static_cast<std::int32_t>(start.x) + 60, static_cast<std::int32_t>(start.y) + 40};
    const SSpot second{static_cast<std::int32_t>(start.x) + 20, static_cast<std::int32_t>(start.y) + 100};
    for (const SSpot& spot : {first, second}) {
        ASSERT_EQ(write(spots[1], &spot, sizeof spot), static_cast<ssize_t>(sizeof spot));
        EXPECT_TRUE(RunFrames(game, [&] { return CLayerHolder::GetPlayerCharacter(1) == ann && DistanceTo(*ann, spot) <= 4.0f; }))
            << "walking to " << spot.x << ", " << spot.y;
    }
    const SSpot done{0, 0, true};
    ASSERT_EQ(write(spots[1], &done, sizeof done), static_cast<ssize_t>(sizeof done));
    const auto frame = [&] {
        game.Update(kTestFrameSeconds);
        game.Draw();
    };
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), frame), 0);
    game.GetNetSession()->Close();
    for (int* fds : {spots, go}) close(fds[0]), close(fds[1]);
}

}  // namespace

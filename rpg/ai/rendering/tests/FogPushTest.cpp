// Fog pushes and colour overlay removal: what the AIs send to each player and when, what the
// handlers write into the local player's terrain, and the bodies they refuse; a single-player
// game's fog pusher through the game's frames.
#include "rpg/ai/rendering/PushFogOfWar.h"
#include "rpg/ai/rendering/fading/RemoveColorOverlay.h"
#include "rpg/ai/rendering/tests/LocalMapTest.h"
#include "rpg/ai/rendering/tests/LoopbackCalls.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/rules/character/Race.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the fog pusher and the overlay remover against a loopback session, where sending and
// applying are separate steps. Update and Begin queue calls in m_calls; Deliver then runs the
// handlers for player 0, which write into Terrain(). A test must therefore deliver before it reads
// the terrain, and each delivery empties the queue, so the next one shows just what was sent
// since. The refusal tests skip the session and hand built blocks straight to the handlers. The
// single-player tests further down use no loopback: a whole game runs, and its frames carry the
// calls.
class FogPushTest : public LocalMapTest {
protected:
    void SetUp() override
    {
        LocalMapTest::SetUp();
        SetRemoteCallSession(&m_calls);
        m_part = new CTestAnimatedEntity;
        m_part->ResetToDefaults();
        // The fractions make the whole-pixel conversion visible: 300.7 must arrive as 300, where
        // rounding would give 301.
        m_part->SetPosition(300.7f, 200.2f);
        m_map->AddLayerPart(m_part);
        m_ai.ResetToDefaults();
    }
    void TearDown() override
    {
        // The session is set globally while m_calls dies with the fixture, so it is taken back
        // before anything else is torn down.
        SetRemoteCallSession(nullptr);
        LocalMapTest::TearDown();
    }

    CLoopbackCalls       m_calls;
    CTestAnimatedEntity* m_part = nullptr;  // owned by the map
    CAIPushFogOfWar      m_ai;
};

const std::string kXY = "CAIPushFogOfWar::Client_UpdateXY";
const std::string kDistance = "CAIPushFogOfWar::Client_UpdateDistanceInfo";

TEST_F(FogPushTest, StillPartSendsOnceThenOnlyWhatChanges)
{
    m_ai.Update(m_part, 0.1f);
    // Two players times two calls, grouped by player; Deliver runs the handlers for player 0
    // alone.
    EXPECT_EQ(m_calls.Deliver(), (std::vector<std::string>{kXY + "@0", kDistance + "@0", kXY + "@1", kDistance + "@1"}));
    const SFogPusher& entry = *Terrain().GetFogPusher(0);
    EXPECT_EQ(entry.x, 300);
    EXPECT_EQ(entry.y, 200);
    EXPECT_EQ(entry.radius, 320.0f);
    EXPECT_EQ(entry.ratio, CAIPushFogOfWar::kDefaultRatio);

    m_ai.Update(m_part, 0.1f);
    EXPECT_TRUE(m_calls.Deliver().empty()) << "nothing changed";

    m_part->SetPosition(-40.9f, 500.0f);
    m_ai.Update(m_part, 0.1f);
    // Radius and ratio are as before, so each player gets the position alone.
    EXPECT_EQ(m_calls.Deliver(), (std::vector<std::string>{kXY + "@0", kXY + "@1"}));
    EXPECT_EQ(Terrain().GetFogPusher(0)->x, -40) << "truncated toward zero";

    // Nothing moved, yet the count is 3 x 2 = 6: a new player makes both calls go to everyone
    // again, not just to the newcomer.
    m_calls.players = 3;
    m_ai.Update(m_part, 0.1f);
    EXPECT_EQ(m_calls.Deliver().size(), 6u) << "a new player gets both at once";

    m_calls.players = 0;
    m_ai.Update(m_part, 0.1f);
    EXPECT_TRUE(m_calls.Deliver().empty());
    EXPECT_EQ(Terrain().GetFogPusher(0)->y, 500) << "with no player the entries stay";
}

TEST_F(FogPushTest, ReleaseFreesTheEntryLocallyAndTheNextUpdateTakesOne)
{
    m_ai.Update(m_part, 0.1f);
    // Delivered before the second pusher runs, so that entry 0 already stands in the terrain by
    // then.
    m_calls.Deliver();
    CAIPushFogOfWar other;
    other.ResetToDefaults();
    other.Update(m_part, 0.1f);
    m_calls.Deliver();
    EXPECT_EQ(other.GetEntryIndex(), 1) << "entry 0 is in use";

    CAIBeingDeactivatedMessage deactivated;
    EXPECT_FALSE(m_ai.HandleMessage(m_part, &deactivated));
    EXPECT_EQ(m_ai.GetEntryIndex(), -1);
    // Read with no delivery in between: the release acts straight on this machine's terrain.
    EXPECT_EQ(Terrain().FindFreeFogPusher(), 0u);
    m_ai.Update(m_part, 0.1f);
    EXPECT_EQ(m_ai.GetEntryIndex(), 0) << "the first free entry";
    // Two calls for each of two players; the count also shows that the release itself queued none.
    EXPECT_EQ(m_calls.Deliver().size(), 4u) << "both calls again after a release";
}

TEST_F(FogPushTest, LegacyRadiusBecomesAConstant)
{
    // The property arrives as text and must replace the 320 that the defaults give.
    m_ai.ReadCustomProperties("Radius To Push", "150", nullptr);
    m_ai.Update(m_part, 0.1f);
    m_calls.Deliver();
    EXPECT_EQ(Terrain().GetFogPusher(0)->radius, 150.0f);
}

TEST_F(FogPushTest, HandlersDropShortAndUnsoundBodies)
{
    // Entry 0 gets values that no case carries, so an accepted body for it would show in x or in
    // the radius.
    Terrain().SetFogPusherPosition(0, 7, 8);
    Terrain().SetFogPusherRange(0, 50.0f, 1.0f);
    using Handler = void (*)(CMessageBlock&);
    const Handler xy = &CAIPushFogOfWar::HandleUpdateXY, distance = &CAIPushFogOfWar::HandleUpdateDistanceInfo;
    // Floats are kept as their 32-bit patterns, so one table of integers serves both handlers and
    // can hold NaN and infinity.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    const struct {
        const char*   name;
        Handler       handler;
        std::uint32_t index, first, second;
        std::uint32_t bytes;  // of the 12 the fields take
    } cases[] = {
        {"short position", xy, 0, 1, 2, 11},
        {"short distance", distance, 0, bits(9.0f), bits(1.0f), 8},
        {"NaN radius", distance, 0, bits(std::numeric_limits<float>::quiet_NaN()), bits(1.0f), 12},
        {"infinite radius", distance, 0, bits(std::numeric_limits<float>::infinity()), bits(1.0f), 12},
        {"huge radius", distance, 0, bits(1e38f), bits(1.0f), 12},
        {"zero ratio", distance, 0, bits(9.0f), 0, 12},
        {"index past the bound", xy, CPlasmaTileMap::kMaxFogPushers, 1, 2, 12},
        {"largest index", distance, 0xFFFFFFFFu, bits(9.0f), bits(1.0f), 12},
    };
    // The cases share one terrain and nothing is restored between them, which works because each
    // body must be refused.
    for (const auto& c : cases) {
        CMessageBlock full;
        full.WriteU32(c.index);
        full.WriteU32(c.first);
        full.WriteU32(c.second);
        CMessageBlock block;
        // Copying a prefix cuts the message: 11 bytes leave the last field one byte short, 8 leave
        // the ratio out.
        block.WriteBytes(full.ReadBytes(c.bytes), c.bytes);
        c.handler(block);
        EXPECT_EQ(Terrain().GetFogPusher(0)->x, 7) << c.name;
        EXPECT_EQ(Terrain().GetFogPusher(0)->radius, 50.0f) << c.name;
        // This is the check that catches the bad indices, since the table must not grow for them.
        // 0xFFFFFFFF plus one wraps to 0, so a size computed as index + 1 would look small.
        EXPECT_EQ(Terrain().GetFogPusherCount(), 1u) << c.name;
    }
}

TEST_F(FogPushTest, OverlayRemovalClearsTheEllipseAndFadesTheRing)
{
    for (std::uint32_t c = 0; c < 6; ++c) Terrain().SetLight(c, 1, 0xE4E4E4);  // 228 in every channel
    CAIRemoveColorOverlay ai;
    ai.ResetToDefaults();
    ai.m_fRadius = 64.0f;
    ai.m_fRatio = 1.0f;
    m_part->SetPosition(64.0f, 64.0f);
    ai.Begin(m_part);
    // The delivery inside this check is what changes the terrain; one call goes to each of the two
    // players.
    EXPECT_EQ(m_calls.Deliver().size(), 2u);
    // Columns are 64 pixels apart and the centre is on column 1. Columns 0 to 2 lie within the
    // radius and drop to 128. Column 3 is 128 pixels out, 64 into the 91-pixel ring: 128 + 100 x
    // 64 / 91 = 198, or 0xC6. Column 4, 192 pixels out, is past the ring and keeps 228.
    const std::uint32_t expected[] = {0x808080, 0x808080, 0x808080, 0xC6C6C6, 0xE4E4E4};  // 198 at 128 px; 91 px on
    for (std::uint32_t c = 0; c < 5; ++c) EXPECT_EQ(Terrain().GetLight(c, 1), expected[c]) << "column " << c;
}

TEST_F(FogPushTest, AnOverlayRemovalFarOffTheMapSendsTheNearestWholePosition)
{
    CAIRemoveColorOverlay ai;
    ai.ResetToDefaults();
    // Both values are far outside the 32-bit range, where a plain float-to-integer conversion is
    // undefined behaviour, so they have to be limited first.
    m_part->SetPosition(3e38f, -3e38f);
    ai.Begin(m_part);  // UBSan: the position is taken to whole pixels
    EXPECT_EQ(m_calls.Deliver().size(), 2u);
}

TEST_F(FogPushTest, OverlayHandlerRefusesShortAndOutOfRangeBodies)
{
    // The bodies aim at 64, 64, which is this cell, so an accepted one would darken it to
    // 0x808080.
    Terrain().SetLight(1, 1, 0xE4E4E4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float         radius, ratio;  // the sender's properties: 64 to 384 and 0.3 to 2
        // A full body is 16 bytes: two position words and the float pair. Ordered comparisons with
        // NaN are false, so a test for "too small" or "too large" alone would let it pass.
        std::uint32_t bytes;
    } cases[] = {{64.0f, 1.0f, 15}, {nan, 1.0f, 16}, {64.0f, 0.0f, 16}, {1e30f, 1.0f, 16}, {64.0f, 1e30f, 16}};
    for (const auto& c : cases) {
        CMessageBlock full;
        full.WriteU32(64);
        full.WriteU32(64);
        full.WriteFloatPair(c.radius, c.ratio);
        CMessageBlock block;
        block.WriteBytes(full.ReadBytes(c.bytes), c.bytes);
        CAIRemoveColorOverlay::HandleBeginMessage(block);
        EXPECT_EQ(Terrain().GetLight(1, 1), 0xE4E4E4u) << c.radius << " " << c.ratio << " " << c.bytes;
    }
}

}  // namespace

// A single-player game of the game's own session: the walker it spawns gets the listed fog
// pusher, whose calls to the host's own index go through the game's frames into the terrain. The
// walker shows its race's model: the map updates only parts that have a screen rectangle.
class SinglePlayerFogTest : public EntityModels {
protected:
    // Both lists are reached through global getters and outlive the fixture, so the folders a test
    // gave them are undone before the base tears down.
    void TearDown() override
    {
        GetGeneralObjectList().SetFolder("General Object and Rules", "", 0);
        GetRaceList().SetFolder("Races", "", 0);
        EntityModels::TearDown();
    }
};

class CQurnTestGame : public CQURNLayerHolder {
public:
    CQurnTestGame() : CQURNLayerHolder(800u, 600u) {}
    CFrame* GetLoadingImage(const char*) override { return nullptr; }
};

TEST_F(SinglePlayerFogTest, TheWalkersFogPusherOpensTheGroundAroundItThroughTheGamesFrames)
{
    BuildMathTables();
    AddModel("Walker", {{"Stand", 1, 1}});
    // Both sexes name the same model, so the walker has one whichever is used.
    Put("Data/Resources/Human.Race",
        "CRace\n{\nCharacter Model=Array\n{\nItem Count=2\nMale=Walker\nFemale=Walker\n}\n}\n");
    GetRaceList().SetFolder("Races", "Resources", 0);
    // The empty braces leave the pusher at its defaults, hence the radius of 320 checked below.
    Put("Data/Resources/AI List To Add To Player.txt",
        "CAIListToAddToPlayer\n{\nAI's To Add To Player=Array\n{\nAI To Add To Player=CAIPushFogOfWar\n{\n}\n}\n}\n");
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    CQurnTestGame game;
    ASSERT_TRUE(WriteEmptyHall(game));
    ASSERT_TRUE(game.StartNewGame(1, "Hall", nullptr, 0));
    EXPECT_EQ(GetSessionPlayerCount(), 1u) << "a single-player game has its local player";
    CLayerPart* walker = game.GetFirstPlayerCharacter();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->FindAI(CAIPushFogOfWar::GetStaticClassInfo(), false), nullptr);
    CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain();
    ASSERT_NE(terrain, nullptr);
    ASSERT_TRUE(terrain->IsFogOfWarEnabled());
    // The calls travel through the game's session here, so the terrain is checked only after whole
    // frames, each an update and a draw.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            game.Update(1.0f / 30.0f);
            game.Draw();
        }
    };

    walker->SetPosition(128.0f, 128.0f);
    frames(2);
    // The pointer is read again after the second move, so the entry must stay in place over those
    // frames.
    const SFogPusher* entry = terrain->GetFogPusher(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->x, 128);
    EXPECT_EQ(entry->y, 128);
    EXPECT_EQ(entry->radius, 320.0f);
    EXPECT_GT(terrain->GetFog(2, 2), 0u) << "seen around the walker";
    // With the 64-pixel cells of the overlay test, cell 8, 8 is at 512, 512: about 543 pixels from
    // 128, 128 and beyond the radius, but only about 129 from 448, 400.
    EXPECT_EQ(terrain->GetFog(8, 8), 0u) << "never seen far away";

    walker->SetPosition(448.0f, 400.0f);
    frames(2);
    EXPECT_EQ(entry->x, 448);
    EXPECT_EQ(entry->y, 400);
    EXPECT_GT(terrain->GetFog(8, 8), 0u) << "seen where the walker went";
    game.EndGame();
}

// A part that no player owns stays on its map until the map goes with the game; its fog pusher
// asks for the local player's terrain as it is deleted, which the game must still answer then.
TEST_F(SinglePlayerFogTest, AGameDestroyedWhileRunningStillAnswersTheMapsFogPushers)
{
    BuildMathTables();
    AddModel("Walker", {{"Stand", 1, 1}});
    Put("Data/Resources/Human.Race",
        "CRace\n{\nCharacter Model=Array\n{\nItem Count=2\nMale=Walker\nFemale=Walker\n}\n}\n");
    GetRaceList().SetFolder("Races", "Resources", 0);
    // Held by pointer so that the destructor runs at a chosen point, with no EndGame before it.
    auto game = std::make_unique<CQurnTestGame>();
    ASSERT_TRUE(WriteEmptyHall(*game));
    ASSERT_TRUE(game->StartNewGame(1, "Hall", nullptr, 0));
    CLayer* map = game->GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    auto* smith = new CTestAnimatedEntity;
    smith->ResetToDefaults();
    smith->SetPosition(128.0f, 128.0f);
    map->AddLayerPart(smith);  // owned by the map
    auto* pusher = new CAIPushFogOfWar;
    pusher->ResetToDefaults();
    smith->AddAI(pusher);
    // One frame lets the pusher take an entry, so that its deletion has something to release. This
    // test writes no list of player AIs, and the smith's pusher gets entry 0.
    game->Update(1.0f / 30.0f);
    ASSERT_EQ(pusher->GetEntryIndex(), 0) << "the smith pushes the fog back";

    // The map, the smith and the pusher go with the game, so their pointers must not be used after
    // this.
    game.reset();  // aborts with a pure virtual call if the maps outlive the game's callbacks
    EXPECT_EQ(CLayerHolder::GetSession(), nullptr);
}

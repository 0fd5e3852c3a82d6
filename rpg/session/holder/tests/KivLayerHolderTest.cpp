// The game object's middle layer on a single-player session: the players' names, the game type's
// bit, the player pause, the overlay caption's time, a new game's fresh saved-game data, a map
// change without a map and the pictures shown while maps load; the custom rules class that data
// files name.
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/screens/hud/AutoMapRecord.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/screens/maps/AutoMapOptions.h"
#include "rpg/session/gametypes/KivCustomRules.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/tests/StartupDataFiles.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/rules/Rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

// Each test gets a game of its own, and nothing a test does to m_game reaches the next one. State
// reached through the global lists is not renewed here, so a test that changes it cleans up
// itself.
class KivLayerHolderTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the game is constructed with the data folder already in
        // place.
        DataFolderTest::SetUp();
        m_game = std::make_unique<CPlainCharacterGame>();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the game goes while its data folder is still there.
        // Resetting an already empty pointer does nothing, so a test may drop the game early.
        m_game.reset();
        DataFolderTest::TearDown();
    }

    std::unique_ptr<CPlainCharacterGame> m_game;
};

// A player's name is "Player" and its index plus 1. Removing index 1 of three moves the last
// player from index 2 to 1, so "Player3" has to become "Player2".
TEST_F(KivLayerHolderTest, RemovingAPlayerNamesTheLaterPlayersAfterTheirNewIndexes)
{
    auto* map = new CLayer(m_game->GetBackBuffer());
    map->SetSize(1024, 1024);
    m_game->AddLayer(map);
    m_game->CreatePlayers(map, 3, nullptr, 0);
    ASSERT_EQ(m_game->GetNumPlayerCharacters(), 3u);
    // Kept to show below that the same part moves down and is renamed, not replaced by a new one.
    CLayerPart* third = m_game->GetPlayerCharacters().GetAt(2);
    EXPECT_STREQ(third->GetName(), "Player3");

    m_game->RemovePlayer(1);
    ASSERT_EQ(m_game->GetNumPlayerCharacters(), 2u);
    EXPECT_STREQ(m_game->GetPlayerCharacters().GetAt(0)->GetName(), "Player1");
    EXPECT_EQ(m_game->GetPlayerCharacters().GetAt(1), third);
    EXPECT_STREQ(third->GetName(), "Player2");
    m_game->RemovePlayer(7);  // past the players: nothing
    EXPECT_EQ(m_game->GetNumPlayerCharacters(), 2u);
}

TEST_F(KivLayerHolderTest, AnEndedGameLeavesTheAutoMapRecordZero)
{
    auto* map = new CLayer(m_game->GetBackBuffer());
    map->SetSize(512, 512);
    m_game->SetPlayerLayer(map, -1);
    m_game->BeginGame();
    ASSERT_TRUE(m_game->IsInGame());
    // Filled with a value other than 0 first; a record that was zero all along would pass without
    // EndGame having done anything.
    for (std::uint32_t& word : m_game->GetAutoMapRecord().m_Words) word = 7;
    m_game->EndGame();
    for (std::uint32_t word : m_game->GetAutoMapRecord().m_Words) EXPECT_EQ(word, 0u);
}

// The zoom divides the map's size, and the result is fitted into the automap and centred. With 4,
// 1024 / 4 = 256 is wider than 200, so the map becomes 200 wide and, keeping its 2:1 shape, 100
// high; its top is then (200 - 100) / 2 = 50. With 2048 the width is half a pixel, which leaves an
// empty rectangle at the centre, (100, 100).
TEST_F(KivLayerHolderTest, TheAutoMapValuesComeFromTheListedOptionsAndPlaceTheMap)
{
    const struct {
        const char* zoom;
        float       scale;
        RECT        placed;  // a 1024 x 512 map without clipping in the 200 x 200 automap
    } cases[] = {{"4", 4.0f, {0, 50, 200, 150}},
                 {"0", CAutoMapOptions::kMinZoom, {0, 50, 200, 150}},  // a divisor: never 0
                 {"nan", CAutoMapOptions::kMinZoom, {0, 50, 200, 150}},
                 {"2048", 2048.0f, {100, 100, 100, 100}}};  // the map shrinks to nothing, centred
    for (const auto& c : cases) {
        Put("Data/Resources/AutoMap Options.txt",
            std::string("CAutoMapOptions\n{\nAutoMap Origin=3,4\nAutoMap Size=200,200\nMax Zoom Factor=") + c.zoom +
                "\nAuto-Map Background Color=10,20,30,40\n}\n");
        // Repeated in each round, because the list has to take up the options file just written.
        GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
        ASSERT_TRUE(m_game->UsesAutoMap());
        std::int32_t width = 0, height = 0;
        m_game->GetAutoMapSize(width, height);
        EXPECT_EQ(width, 200);
        EXPECT_EQ(height, 200);
        // A float comparison with NaN fails, so this also shows that the "nan" text never gets
        // through as the scale.
        EXPECT_FLOAT_EQ(m_game->GetAutoMapScale(), c.scale) << c.zoom;
        POINT origin{};
        m_game->GetAutoMapOrigin(origin);
        EXPECT_EQ(origin.x, 3);
        EXPECT_EQ(origin.y, 4);
        CColor fog;
        m_game->GetAutoMapColour(fog);
        EXPECT_EQ(fog.GetRed(), 10);
        EXPECT_EQ(fog.GetAlpha(), 40);

        // This map is on the stack and is not added to the game, so its placement cannot depend on
        // its being the current map.
        CLayer map(m_game->GetBackBuffer());
        map.SetSize(1024, 512);
        RECT placed{};
        map.GetAutoMapPlacement(placed);
        EXPECT_EQ(placed.left, c.placed.left) << c.zoom;
        EXPECT_EQ(placed.top, c.placed.top) << c.zoom;
        EXPECT_EQ(placed.right, c.placed.right) << c.zoom;
        EXPECT_EQ(placed.bottom, c.placed.bottom) << c.zoom;
    }
    GetGeneralObjectList().SetFolder("General Object and Rules", "", 0);
}

// The index wraps by its low five bits: 33 gives bit 1, which is 2, and -1 gives bit 31. The plain
// C++ remainder would not do for the latter, since -1 % 32 is -1 and no valid shift.
TEST_F(KivLayerHolderTest, TheGameTypeMaskIsTheBitOfTheIndexModulo32)
{
    const struct {
        std::int32_t  index;
        std::uint32_t mask;
    } cases[] = {{-1, 0x80000000u}, {0, 1u}, {5, 0x20u}, {33, 2u}};
    for (const auto& c : cases) {
        m_game->SetGameType(c.index);
        EXPECT_EQ(m_game->GetGameTypeMask(), c.mask) << c.index;
        EXPECT_EQ(m_game->GetGameType(), nullptr) << "no game types are listed";
    }
    m_game->SetGameType(-1);
}

// The player pause is a state and not a count: two calls that set it need one that removes it.
TEST_F(KivLayerHolderTest, ThePlayerPauseHoldsOnePauseWhateverTheRepeats)
{
    m_game->SetPlayerPaused(true);
    m_game->SetPlayerPaused(true);
    EXPECT_TRUE(m_game->IsPaused());
    m_game->SetPlayerPaused(false);
    EXPECT_FALSE(m_game->IsPaused()) << "one removal undoes both calls";
    // Removing a pause that is not set has to leave the game running.
    m_game->SetPlayerPaused(false);
    EXPECT_FALSE(m_game->IsPaused());
}

TEST_F(KivLayerHolderTest, TheOverlayCaptionShowsUntilItsTimeRunsOut)
{
    // NaN and infinity would never run out by subtraction: NaN compares false with 0, and infinity
    // less a step is still infinity. Both are expected to act like 0 seconds. The steps 0.25 and
    // 0.5 are exact in binary, so the cases that end at 0 do so without rounding.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float seconds;
        float firstStep;
        bool  shownAfterFirst;
    } cases[] = {
        {0.5f, 0.25f, true},   // then the second 0.25 s brings it to exactly 0: cleared
        {0.5f, 0.5f, false},   // reaching exactly 0 clears it
        {0.0f, 0.01f, false},  // 0 s is cleared by the next update
        {-3.0f, 0.01f, false},
        {nan, 0.01f, false},
        {std::numeric_limits<float>::infinity(), 0.01f, false},
    };
    for (const auto& c : cases) {
        m_game->ShowOverlayText(true, "Game Saving...", c.seconds, false);
        EXPECT_STREQ(m_game->GetOverlayText().GetCString(), "Game Saving...");
        // Checked before the first update: the time is already made valid when the caption is set,
        // not only when it is counted down.
        EXPECT_FALSE(std::isnan(m_game->GetOverlayTime())) << c.seconds;
        EXPECT_GE(m_game->GetOverlayTime(), 0.0f) << c.seconds;
        m_game->Update(c.firstStep);
        EXPECT_EQ(!m_game->GetOverlayText().IsEmpty(), c.shownAfterFirst) << c.seconds;
        m_game->Update(c.firstStep);
        EXPECT_TRUE(m_game->GetOverlayText().IsEmpty()) << c.seconds;
        // Exactly 0 and not below it, even where the first step had already cleared the caption
        // and the second had nothing left to count.
        EXPECT_EQ(m_game->GetOverlayTime(), 0.0f) << c.seconds;
    }
}

// Neighbouring floats near 1e30 lie about 7.6e22 apart, so taking 0.25 from it would change
// nothing and the caption would stay for good. The time kept must therefore be far smaller than
// the time asked for.
TEST_F(KivLayerHolderTest, AnOverlayCaptionOfAgesStillCountsDown)
{
    m_game->ShowOverlayText(true, "Game Saving...", 1e30f, false);
    const float shown = m_game->GetOverlayTime();
    ASSERT_GT(shown, 0.0f);
    m_game->Update(0.25f);
    EXPECT_LT(m_game->GetOverlayTime(), shown) << "a frame's time counts against it";
    EXPECT_FALSE(m_game->GetOverlayText().IsEmpty());
}

TEST_F(KivLayerHolderTest, ANewGameOnThisMachineStartsWithFreshSavedGameData)
{
    // The fixture's game goes first, so that it and the test's own game do not exist side by side.
    m_game.reset();
    CTestGame game;  // loads maps without pictures
    // Both stores are filled after the game is made and before it starts, so finding them empty
    // afterwards is the work of StartNewGame.
    GetQuickItemBarConfiguration()->SetSlot(2, 42, 0);
    GetQuestStatusManager()->AddQuestStatus(0);
    ASSERT_TRUE(WriteEmptyHall(game));
    ASSERT_TRUE(game.StartNewGame(1, "Hall", nullptr, 0));
    EXPECT_EQ(GetQuestStatusManager()->GetCount(), 0u);
    EXPECT_TRUE(GetQuickItemBarConfiguration()->GetSlot(2).IsEmpty()) << "only a network client keeps its bar";
}

TEST_F(KivLayerHolderTest, AMapChangeWithoutACurrentMapDoesNothing)
{
    // The level file is written so that a missing file cannot be the reason why nothing loads.
    Put("Data/Levels/Far.kiv", "");
    m_game->SetPendingMapChange("Far", "Start", SFloatPair{}, true, 3);
    EXPECT_TRUE(m_game->HasPendingMapChange());
    m_game->Update(1.0f / 30.0f);
    // The request is used up although it could not be carried out; it does not wait for a later
    // map.
    EXPECT_FALSE(m_game->HasPendingMapChange());
    EXPECT_TRUE(m_game->GetMaps().empty()) << "nothing was loaded";
    EXPECT_EQ(m_game->GetCurrentActiveLayer(), nullptr);
}

}  // namespace

namespace {

// Needs neither a data folder nor a game: the list is read from text in memory.
TEST(KivCustomRules, ADataFileNamesItWhereCustomRulesAreExpected)
{
    CCustomRulesList list;
    ASSERT_TRUE(LoadText(list, "CCustomRulesList\r\n{\r\n\tCustom Rules List=Array\r\n\t{\r\n\t\tItem Count=1\r\n"
                               "\t\tCustom Rules=CKivCustomRules\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n"));
    ASSERT_EQ(list.GetCount(), 1u);
    // The list is declared for custom rules in general; the class name in the text decides which
    // class is made.
    EXPECT_TRUE(list.GetAt(0)->IsKindOf(CKivCustomRules::GetStaticClassInfo()));
}

// The folder and a ".kiv" ending are taken off to get the map's own name, so "Mines/Deep.kiv"
// finds "Deep". "Shallow" has no picture and falls back to its folder's, "Caves", or to the
// default under "Mines". Another ending stays part of the name: "Deep.old" does not match "Deep".
TEST_F(KivLayerHolderTest, AMapsLoadingPictureIsItsOwnElseItsFoldersElseTheDefault)
{
    // The pictures differ in width only.
    for (const auto& [name, width] : {std::pair{"Deep", 2u}, std::pair{"Caves", 3u}, std::pair{"Loading Default", 4u}}) {
        CFrame picture;
        picture.Create(width, 1, GetScreenBitsPerPixel());
        WriteFrameFile((std::string("Cache/Resources/") + name + "." + GetFrameFileExtension()).c_str(), picture);
    }
    // The pictures were written behind the list's back; it finds them by name only after this.
    GetFrameList().Refresh();
    const struct {
        const char*   map;
        std::uint32_t width;
    } cases[] = {{"Caves/Deep.kiv", 2}, {"Caves/Deep", 2}, {"Mines/Deep.kiv", 2}, {"Caves/Shallow.kiv", 3},
                 {"Mines/Shallow.kiv", 4}, {"Deep.old", 4}, {nullptr, 4}};
    for (const auto& c : cases) {
        CFrame* picture = m_game->GetLoadingImage(c.map);
        ASSERT_NE(picture, nullptr) << (c.map ? c.map : "(none)");
        EXPECT_EQ(picture->GetWidth(), c.width) << (c.map ? c.map : "(none)");
    }
    // The pictures are unloaded before their files are removed, and the list is refreshed after
    // the removal, so it no longer names them.
    GetFrameList().UnloadAll();
    std::filesystem::remove_all("Data/Cache");  // later tests see no pictures
    GetFrameList().Refresh();
}

}  // namespace

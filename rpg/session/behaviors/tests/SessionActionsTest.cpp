// The script actions that reach into the session: autosaves at the start of the next update (two
// in one frame save twice), the game-type and team tests, a colour copied between entities, and
// points for a player's connection in a game hosted on 127.0.0.2.
#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/rules/character/GameType.h"
#include "rpg/session/behaviors/SessionActions.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/gametypes/ScoreActions.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds a game for each test, reads the actions from data text with LoadText and calls Execute
// directly, so that the property names are checked together with the behaviour. The map, trigger
// part and instigator are passed by hand, and a null one is the case where a target is not found.
// Entities come from AddEntity and live on the game's map. The game-type list and the chosen game
// type are reached through free functions, not through the game, so what a test changes there is
// put back.
class SessionActionsTest : public DataFolderTest {
protected:
    void TearDown() override
    {
        // This runs after the test's own game is destroyed, and also when an ASSERT ended the test
        // early, so a chosen type does not reach the next test.
        SetChosenGameType(-1);
        DataFolderTest::TearDown();
    }
    // An entity on the map with a name and a team.
    CTestEntity* AddEntity(CLayer& map, const char* name, std::int32_t team)
    {
        auto* entity = new CTestEntity;
        // Defaults come first, so that the name and team set next are the values that stay.
        entity->ResetToDefaults();
        entity->SetName(name);
        entity->SetTeamNumber(team);
        // The map takes the entity here; the pointer returned to the test is only borrowed.
        map.AddLayerPart(entity);
        return entity;
    }
};

TEST_F(SessionActionsTest, TwoAutosavesInOneFrameBothSaveAtTheStartOfTheNextUpdate)
{
    CTestGame game;
    CLayer* hall = LoadEmptyHall(game);
    ASSERT_NE(hall, nullptr);
    game.SetPlayerLayer(hall, -1);
    // The action's path is relative to the data folder, hence the added "Data".
    const std::filesystem::path file = std::filesystem::path("Data") / CAutoSaveAction::kSavePath;

    CAutoSaveAction save;
    ASSERT_TRUE(LoadText(save, "CAutoSaveAction\n{\nDisplay Name for Save Game=Chapter Two\n}\n"));
    EXPECT_TRUE(save.Execute(hall, nullptr, nullptr, nullptr));
    // Between the two saves: the first has written the file, which this call takes away again.
    static int s_seenBetween = 0;
    // The counter is static so that the lambda needs no capture; a repeated run in the same
    // process would otherwise start from the old count.
    s_seenBetween = 0;
    // Posted between the two Execute calls, so the queue holds save, remove, save. The remove
    // answers true only if the file was there, which proves the first save; the file found after
    // the update can then come only from the second.
    game.PostDeferredCall(new CFunctionCallback([] {
        if (std::filesystem::remove(std::filesystem::path("Data") / CAutoSaveAction::kSavePath)) ++s_seenBetween;
    }));
    EXPECT_TRUE(save.Execute(hall, nullptr, nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is saved inside the frame that runs the action";

    game.Update(kTestFrameSeconds);
    EXPECT_EQ(s_seenBetween, 1) << "the first save ran first";
    EXPECT_TRUE(std::filesystem::exists(file)) << "the second save ran after it";
}

TEST_F(SessionActionsTest, GameTypeTestsFollowTheSessionsGameType)
{
    CTestGame game;
    // Four game types whose files are never read: the actions use only their indexes.
    const std::filesystem::path folder = std::filesystem::path("Data") / "Resources" / "Game Types";
    std::filesystem::create_directories(folder);
    // Each temporary stream creates an empty file and closes it at the end of the statement.
    for (const char* name : {"Type0", "Type1", "Type2", "Type3"}) std::ofstream(folder / (std::string(name) + ".KGT"));
    GetGameTypeList().SetFolder("Game Types", "Resources/Game Types", 0);
    GetGameTypeList().Refresh();
    // The cases below use indexes 0 to 3 for Type0 to Type3, so they mean nothing unless exactly
    // these four were found.
    ASSERT_EQ(GetGameTypeList().GetCount(), 4u);

    CIsGameTypeAction none, zeroAndTwo;
    ASSERT_TRUE(LoadText(none, "CIsGameTypeAction\n{\n}\n"));
    ASSERT_TRUE(LoadText(zeroAndTwo, "CIsGameTypeAction\n{\nType To Check for=Type0,Type2\n}\n"));
    // Entry 0 answers true, entry 1 is empty; there is none for game types 2 and 3.
    CGameTypeSpecificAction specific;
    // The entry for Type0 is itself a test for Type0, so a true answer shows that the entry ran
    // and that its result was passed on.
    ASSERT_TRUE(LoadText(specific, "CGameTypeSpecificAction\n{\nActions=Array\n{\nType0=CIsGameTypeAction\n{\n"
                                   "Type To Check for=Type0\n}\n}\n}\n"));

    const struct {
        std::int32_t type;
        bool         noneChecked, zeroOrTwo, specificRuns;
    } cases[] = {
        {-1, false, false, false}, {0, false, true, true},   {1, false, false, false},
        {2, false, true, false},   {3, false, false, false},
    };
    // Type 2 tells the two actions apart: it is in the list "Type0,Type2", so that test answers
    // true, but the specific action has no entry at index 2 and answers false.
    for (const auto& c : cases) {
        SetChosenGameType(c.type);
        EXPECT_EQ(none.Execute(nullptr, nullptr, nullptr, nullptr), c.noneChecked) << "game type " << c.type;
        EXPECT_EQ(zeroAndTwo.Execute(nullptr, nullptr, nullptr, nullptr), c.zeroOrTwo) << "game type " << c.type;
        EXPECT_EQ(specific.Execute(nullptr, nullptr, nullptr, nullptr), c.specificRuns) << "game type " << c.type;
    }
    // The files go before the refresh, so that the list is rebuilt without these four types.
    std::filesystem::remove_all(folder);
    GetGameTypeList().Refresh();
}

TEST_F(SessionActionsTest, TeamTestsCompareTheTargetsTeamNumbers)
{
    CTestGame game;
    CLayer* hall = LoadEmptyHall(game);
    ASSERT_NE(hall, nullptr);
    CTestEntity* neutral = AddEntity(*hall, "Neutral", -1);
    CTestEntity* blue = AddEntity(*hall, "Blue", 1);
    // The pointer is not kept because this entity is reached only by its name.
    AddEntity(*hall, "AlsoBlue", 1);

    CIsOnTeamAction onNeutral, onBlue, onNamedBlue;
    ASSERT_TRUE(LoadText(onNeutral, "CIsOnTeamAction\n{\n}\n"));
    ASSERT_TRUE(LoadText(onBlue, "CIsOnTeamAction\n{\nTeam Number=1\n}\n"));
    ASSERT_TRUE(LoadText(onNamedBlue, "CIsOnTeamAction\n{\nTeam Number=1\nEntity To Check=AlsoBlue\n}\n"));
    CIsOnSameTeamAction same;
    ASSERT_TRUE(LoadText(same, "CIsOnSameTeamAction\n{\n}\n"));

    EXPECT_TRUE(onNeutral.Execute(hall, nullptr, nullptr, neutral)) << "the default team is \"Nutral\", -1";
    EXPECT_FALSE(onNeutral.Execute(hall, nullptr, nullptr, blue));
    EXPECT_TRUE(onBlue.Execute(hall, nullptr, nullptr, blue));
    EXPECT_FALSE(onBlue.Execute(hall, nullptr, nullptr, nullptr)) << "no instigator: not found";
    // A named entity is looked up on the map, so the missing instigator does not matter here.
    EXPECT_TRUE(onNamedBlue.Execute(hall, nullptr, nullptr, nullptr));
    // The trigger part is compared with the instigator, and two times -1 counts as the same team.
    EXPECT_TRUE(same.Execute(hall, neutral, nullptr, neutral));
    EXPECT_FALSE(same.Execute(hall, neutral, nullptr, blue));
    EXPECT_FALSE(same.Execute(hall, nullptr, nullptr, blue)) << "no trigger part: not found";
}

TEST_F(SessionActionsTest, CopyColorCopiesDestinationHuesOrMakesTheDestinationsRemapAndReportsFailure)
{
    CTestGame game;
    CLayer* hall = LoadEmptyHall(game);
    ASSERT_NE(hall, nullptr);
    CTestEntity* source = AddEntity(*hall, "Source", -1);
    CTestEntity* plain = AddEntity(*hall, "Plain", -1);
    CTestEntity* tinted = AddEntity(*hall, "Tinted", -1);
    auto* remap = new CHueRemapHolder;
    remap->ResetToDefaults();
    // The values differ from the defaults, so that a copied field can be told from one left alone.
    remap->m_settings.first = {10.0f, 3.0f, 0.5f, 0.1f, 120.0f, 2.0f, 2.0f};
    remap->m_settings.second = {20.0f, 4.0f, 0.5f, 0.1f, 240.0f, 2.0f, 2.0f};
    SetEntityHueRemap(*source, remap);
    auto* old = new CHueRemapHolder;
    old->ResetToDefaults();
    // The pointer is kept to show that a copy edits the existing holder in place.
    SetEntityHueRemap(*tinted, old);

    // The destination is found by name on the map; the source is the instigator.
    const auto copy = [&](const char* to, CLayerPart* from) {
        CCopyColorAction action;
        EXPECT_TRUE(LoadText(action, "CCopyColorAction\n{\nEntity To Change=" + std::string(to) + "\n}\n"));
        return action.Execute(hall, nullptr, nullptr, from);
    };
    EXPECT_FALSE(copy("Tinted", plain)) << "a source without a remap";
    EXPECT_EQ(old->m_settings.first.destHue, 0.0f);

    EXPECT_TRUE(copy("Tinted", source));
    EXPECT_EQ(old->m_settings.first.destHue, 120.0f);
    EXPECT_EQ(old->m_settings.second.destHue, 240.0f);
    EXPECT_EQ(old->m_settings.first.sourceHue, 0.0f) << "only the destination hues";

    // The answer is false although the entity was changed, so the result alone does not tell
    // whether a remap was made; the checks below look at the entity itself.
    EXPECT_FALSE(copy("Plain", source)) << "a new remap is reported as failure";
    const auto* made = dynamic_cast<CHueRemapHolder*>(GetEntityHueRemap(*plain));
    ASSERT_NE(made, nullptr);
    // A new remap also gets the source hue and its error, which a copy into an existing remap
    // leaves alone.
    EXPECT_EQ(made->m_settings.first.sourceHue, 10.0f);
    EXPECT_EQ(made->m_settings.first.sourceHueError, 3.0f);
    EXPECT_EQ(made->m_settings.second.destHue, 240.0f);
    EXPECT_EQ(made->m_settings.first.sourceSaturation, 1.0f) << "the rest keeps its defaults";
    EXPECT_FALSE(copy("Nobody", source));
}

TEST_F(SessionActionsTest, PointsGoToThePlayersConnectionStopAtTheStatisticsRangeAndNotToMonsters)
{
    CTestGame game;
    CLayer* hall = LoadEmptyHall(game);
    ASSERT_NE(hall, nullptr);
    CLayerPart* leader = MakeCharacter(0);
    // The points are kept on the connection and not on the character, so the game is hosted before
    // the connection is looked up.
    ASSERT_TRUE(HostGame(game, "127.0.0.2", "Points", hall, leader));
    auto* host = dynamic_cast<CKivConnection*>(GetConnectionOfCharacter(leader));
    ASSERT_NE(host, nullptr);
    CTestEntity* monster = AddEntity(*hall, "Monster", -1);

    CGiveMeSomePointsAction give;
    ASSERT_TRUE(LoadText(give, "CGiveMeSomePointsAction\n{\nPoints To Give=5\n}\n"));
    const struct {
        // 32765 + 5 is 32770, past the 16-bit maximum, so the sum stops at 32767 and does not wrap
        // to a negative number; -7 + 5 is a plain -2.
        std::int16_t before, after;
    } sums[] = {{0, 5}, {-7, -2}, {32765, 32767}, {32767, 32767}};
    for (const auto& s : sums) {
        host->SetStatistic6(s.before);
        EXPECT_TRUE(give.Execute(hall, nullptr, nullptr, leader));
        EXPECT_EQ(host->GetStatistic(6), s.after) << "from " << s.before;
    }
    // Starting from 3, a wrongly given 5 would show as 8 and a reset as 0.
    host->SetStatistic6(3);
    EXPECT_TRUE(give.Execute(hall, nullptr, nullptr, monster)) << "a monster gets nothing, and the action succeeds";
    EXPECT_EQ(host->GetStatistic(6), 3);
    // The session is closed while the game that holds it still exists.
    game.GetNetSession()->Close();
}

}  // namespace

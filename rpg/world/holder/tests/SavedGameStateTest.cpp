/*
 * Saves the state of a session to memory and reads it back, as text and as binary, to show that a
 * game goes on from a save as if it had not stopped. The fixture builds a small game with
 * MakeMaps, turns it into bytes with Save and feeds bytes to Read, which tells whether the save
 * was accepted. Two tests work as a pair: one writes a save to disk and starts this program again,
 * and the other reads it in that child process. The rest cover damaged saves, which must leave the
 * running game as it was, and the counting of play time.
 */
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/script/maps/PointOfInterestActions.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/holder/SessionRecord.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/travel/PointOfInterest.h"
#include "rpg/world/travel/PointsOfInterestStates.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The helpers work on m_session and on global lists. Read must be given the same binary flag the
// bytes were saved with.
class SavedGameTest : public SessionTest {
protected:
    // The session holds [A, null, B] with player 0 on B, and a character on A.
    void MakeMaps()
    {
        // The two maps differ in size, so a width of 512 after reading tells that the third entry
        // really is B.
        CLayer* a = NewMap("A", 256, 256);
        CLayer* gap = NewMap("gap");
        CLayer* b = NewMap("B", 512, 128);
        AddBox(*b, "Rock", 20, 20);
        for (CLayer* map : {a, gap, b}) m_session->AddLayer(map);
        // Leaves a null between the two maps, so B sits at index 2. A save that skipped the gap
        // would move it to 1 and break the stored current index.
        m_session->RemoveLayer(gap);
        m_session->SetPlayerLayer(b, 0);
        // The character stands on A while B is the current map, so a save has to record which map
        // each character is on.
        m_session->GetPlayerCharacters().Add(AddBox(*a, "Hero", 10, 10));
    }

    std::string Save(bool binary)
    {
        return WriteToMemory(StreamMode::SavedGame,
                             [&](CObjectFileStream& stream) { m_session->WriteSessionState(stream, binary); });
    }

    bool Read(const std::string& bytes, bool binary)
    {
        return ReadFromMemory(bytes, StreamMode::SavedGame,
                              [&](CObjectFileStream& stream) { return m_session->ReadSaveGame(stream, binary); });
    }

    // The map "Cave" and three points of interest: None, Pier and Quay.
    void PutCaveAndPoints()
    {
        // An empty file is enough, as the map is listed by its file name and not loaded here. The
        // points get the indexes 0, 1 and 2 in the order given. Both lists are global and see the
        // new files only once they are filled again.
        Put("Data/Levels/Cave.kiv", "");
        for (const char* point : {"None", "Pier", "Quay"})
            Put(std::string("Data/Resources/Interface/World Map/") + point + ".PointOfInterest.txt",
                "CPointOfInterest\r\n{\r\n}\r\n");
        GetMapFileList().Fill();
        GetPointsOfInterest().Refresh();
    }
    // Gives the lists their empty folders back, as the other tests expect them.
    void ForgetCaveAndPoints()
    {
        CNonInteractiveSequence::SetActive(nullptr);
        m_session->DeleteAllLayers();
        m_session->GetOtherMapList().RemoveAll();
        // The order matters: the base TearDown takes the data folder away, the lists are filled
        // while nothing is there, and SetUp makes a new folder for the fixture's own TearDown to
        // remove.
        DataFolderTest::TearDown();
        GetMapFileList().Fill();
        GetPointsOfInterest().Refresh();
        DataFolderTest::SetUp();
    }

    // Thirty updates of the game: the cut scene ends at the 10th, the player enters the cave at
    // the 20th (its waiting action flags Quay as found); a line per update, then the game saved.
    std::string RunOn()
    {
        std::ostringstream log;
        for (int update = 1; update <= 30; ++update) {
            m_session->Update(1.0f / 30.0f);
            if (update == 10) {
                CEndNonInteractiveSequenceAction end;
                end.ResetToDefaults();
                end.Execute(nullptr, nullptr, nullptr, nullptr);
            }
            // No map is changed: the actions waiting for "Cave" are run as if the player had
            // entered it, and they leave the list, so the waiting count drops from 1 to 0.
            if (update == 20) m_session->GetOtherMapList().RunActionsForMap(m_session->GetCurrentActiveLayer(), "Cave");
            // Can be null when no states are stored, in which case both flags are logged as 0.
            const CPointsOfInterestStates* found = CPointsOfInterestStates::GetSaved();
            // The flags are written in pairs without a space. "9 scene 11 found 10 waiting 1"
            // means the scene plays and pauses the characters, Pier is found, Quay is not, and one
            // action waits.
            log << update << " scene " << CNonInteractiveSequence::IsPlaying() << CNonInteractiveSequence::AreCharactersPaused()
                << " found " << (found && found->HasBeenFound(1)) << (found && found->HasBeenFound(2)) << " waiting "
                << m_session->GetOtherMapList().CountActionsForMap("Cave") << " played " << m_session->GetTotalPlayingTime()
                << "\n";
        }
        // The whole save ends the log, so a difference in any saved state shows, not just in the
        // values logged line by line.
        log << Save(false);
        return log.str();
    }
};

// Names of the environment variables that carry the two file paths to the child process. Whether
// they are set also tells the second test that it is that child.
const char* const kContinueSave = "SAVED_GAME_CONTINUE_SAVE";
const char* const kContinueOut = "SAVED_GAME_CONTINUE_OUT";

// Binary mode keeps the line ends as they are, which a byte comparison needs. A file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(SavedGameTest, MapsWithAGapAndTheCurrentMapRoundTrip)
{
    for (bool binary : {false, true}) {
        MakeMaps();
        const std::string saved = Save(binary);
        // The text form can be searched: the current map is stored as its index, and the gap as a
        // layer entry without a class.
        if (!binary) {
            EXPECT_NE(saved.find("Current Active Layer=2"), std::string::npos);
            EXPECT_NE(saved.find("Layer=\r\n"), std::string::npos);
        }
        ASSERT_TRUE(Read(saved, binary)) << binary;
        const auto& maps = m_session->GetMaps();
        ASSERT_EQ(maps.size(), 3u);
        ASSERT_NE(maps[0], nullptr);
        EXPECT_EQ(maps[1], nullptr);
        EXPECT_STREQ(maps[2]->GetName(), "B");
        EXPECT_EQ(maps[2]->GetSaveData().GetWidth(), 512);
        EXPECT_NE(FindPart(*maps[2], "Rock"), nullptr);
        EXPECT_EQ(m_session->GetCurrentActiveLayer(), maps[2]);
        EXPECT_TRUE(m_session->IsMapLoaded());
        ASSERT_EQ(m_session->GetNumPlayerCharacters(), 1u);
        // The character list must point at the part on the newly read map A and not at a second
        // copy of it.
        EXPECT_EQ(m_session->GetFirstPlayerCharacter(), FindPart(*maps[0], "Hero"));
        // Read again, the state writes the same (the maps now carry their way-point graphs).
        const std::string again = Save(binary);
        ASSERT_TRUE(Read(again, binary));
        EXPECT_EQ(Save(binary), again);
        EXPECT_EQ(m_session->GetPlayerCharacters().GetCount(), 1u);
        // Deleting the part through its map also takes it off the character list, which leaves no
        // dangling pointer behind.
        m_session->GetMaps()[0]->DeleteLayerPart(m_session->GetFirstPlayerCharacter());  // the list lets go
        EXPECT_EQ(m_session->GetPlayerCharacters().GetCount(), 0u);
        // Empties the map list for the next round, where MakeMaps counts on B landing at index 2.
        m_session->DeleteAllLayers();
    }
}

TEST_F(SavedGameTest, ACutSceneFoundPointsAndActionsWaitingForOtherMapsComeBackInAFreshSession)
{
    Put("Data/Levels/Cave.kiv", "");
    for (const char* point : {"None", "Pier"})
        Put(std::string("Data/Resources/Interface/World Map/") + point + ".PointOfInterest.txt",
            "CPointOfInterest\r\n{\r\n}\r\n");
    GetMapFileList().Fill();
    GetPointsOfInterest().Refresh();
    for (bool binary : {false, true}) {
        MakeMaps();
        auto* scene = new CNonInteractiveSequence;
        scene->ResetToDefaults();
        // Switched off by hand, so the check after reading shows that the scene's own setting came
        // from the save.
        scene->m_bDisablePlayerControls = 0;
        CNonInteractiveSequence::SetActive(scene);
        CPointsOfInterestStates::FlagFound(1);
        auto* entry = new COtherMapAction;
        entry->ResetToDefaults();
        entry->SetOtherMap(GetMapFileList().FindIndexByName("Cave", kNoIndex));
        auto* held = new COtherMapAction;  // an action of the list's own family, as it is at hand
        held->ResetToDefaults();
        held->SetOtherMap(entry->GetOtherMap());
        // The inner action has to come back with its own class and its own map, which the
        // dynamic_cast below checks.
        entry->SetAction(held);
        m_session->GetOtherMapList().Append(entry);
        const std::string saved = Save(binary);
        m_session->DeleteAllLayers();
        // The first session is destroyed before the second is made. No cut scene plays in the new
        // one until the save is read, so what is found later cannot be left over from the old
        // session.
        m_session.reset();
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        EXPECT_FALSE(CNonInteractiveSequence::IsPlaying());
        ASSERT_TRUE(Read(saved, binary)) << binary;
        EXPECT_TRUE(CNonInteractiveSequence::IsPlaying());
        EXPECT_FALSE(CNonInteractiveSequence::ArePlayerControlsDisabled());
        ASSERT_NE(CPointsOfInterestStates::GetSaved(), nullptr);
        EXPECT_TRUE(CPointsOfInterestStates::GetSaved()->HasBeenFound(1));
        EXPECT_FALSE(CPointsOfInterestStates::GetSaved()->HasBeenFound(0));
        ASSERT_EQ(m_session->GetOtherMapList().CountActionsForMap("Cave"), 1u);
        const auto* read = dynamic_cast<const COtherMapAction*>(m_session->GetOtherMapList().GetAt(0)->GetAction());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetOtherMap(), GetMapFileList().FindIndexByName("Cave", kNoIndex));
        m_session->DeleteAllLayers();
        m_session->GetOtherMapList().RemoveAll();
        m_session.reset();
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
    }
    // The same order as in ForgetCaveAndPoints: the lists are filled again while the folder is
    // gone, then the folder is made anew for the fixture.
    DataFolderTest::TearDown();
    GetMapFileList().Fill();
    GetPointsOfInterest().Refresh();
    DataFolderTest::SetUp();
}

// A game saved while a cut scene plays, with a point found and an action waiting for another map,
// read in a fresh process (the clock and the time zone fixed) goes on as the game that ran on.
TEST_F(SavedGameTest, AGameSavedDuringACutSceneContinuesIdenticallyInAFreshProcess)
{
    // Fixed here and passed to the child as well, so that nothing depending on local time differs
    // between the two logs.
    const CScopedEnvironment zone("TZ", "UTC");
    PutCaveAndPoints();
    MakeMaps();
    auto* scene = new CNonInteractiveSequence;
    scene->ResetToDefaults();
    CNonInteractiveSequence::SetActive(scene);
    CPointsOfInterestStates::FlagFound(1);
    auto* waiting = new COtherMapAction;
    waiting->ResetToDefaults();
    // The entry waits for "Cave" and wraps the action to run there, which flags point 2, Quay.
    waiting->SetOtherMap(GetMapFileList().FindIndexByName("Cave", kNoIndex));
    auto* flagQuay = new CEnablePointOfInterestOnWorldMapAction;
    flagQuay->ResetToDefaults();
    flagQuay->m_nPoint = 2;
    waiting->SetAction(flagQuay);
    m_session->GetOtherMapList().Append(waiting);
    // Maps made by hand get their way-point graphs when read, as every map the game plays has.
    ASSERT_TRUE(Read(Save(false), false));
    const std::filesystem::path save = m_root / "continue.sav";
    const std::filesystem::path out = m_root / "continued.txt";
    // Taken before RunOn, which changes the session. The stream closes with the statement, so the
    // file is complete when the child opens it.
    std::ofstream(save, std::ios::binary) << Save(false);

    const std::string ranOn = RunOn();
    // Two runs in which nothing happened would match as well. These checks make sure the scene was
    // still on after update 9, and that the cut scene, the found point and the waiting action had
    // all changed by update 20.
    EXPECT_NE(ranOn.find("9 scene 11 found 10 waiting 1"), std::string::npos) << ranOn;
    EXPECT_NE(ranOn.find("20 scene 00 found 11 waiting 0"), std::string::npos) << ranOn;
    // Runs the one named test in a new process and waits for its exit code. The logs are compared
    // only if that is 0.
    ASSERT_EQ(RunThisTestBinary("SavedGameTest.ContinuedFromASave",
                                {"TZ=UTC", std::string(kContinueSave) + "=" + save.string(),
                                 std::string(kContinueOut) + "=" + out.string()}),
              0);
    EXPECT_EQ(ReadFile(out), ranOn);
    ForgetCaveAndPoints();
}

// The second half, in the child process: a fresh program reads the save and runs on.
TEST_F(SavedGameTest, ContinuedFromASave)
{
    const char* save = std::getenv(kContinueSave);
    const char* out = std::getenv(kContinueOut);
    // In an ordinary run of all tests the variables are missing and the test skips itself.
    if (!save || !out) GTEST_SKIP() << "runs as the child process of the continuing test";
    // The child has an empty data folder of its own, so the same map and points must be there
    // before the save that refers to them is read.
    PutCaveAndPoints();
    ASSERT_TRUE(Read(ReadFile(save), false));
    std::ofstream(out, std::ios::binary) << RunOn();
    ForgetCaveAndPoints();
}

TEST_F(SavedGameTest, ACurrentIndexWithoutAMapLeavesNoCurrentMap)
{
    MakeMaps();
    const std::string saved = Save(false);
    // The three cases are the gap in the list, an index past its end and one before its start. The
    // save is still accepted with its three entries, but no map is current.
    for (const char* index : {"1", "7", "-1"}) {
        std::string edited = saved;
        // 22 is the length of "Current Active Layer=2", so the old index goes and the line end
        // stays.
        edited.replace(edited.find("Current Active Layer=2"), 22, std::string("Current Active Layer=") + index);
        ASSERT_TRUE(Read(edited, false));
        EXPECT_EQ(m_session->GetMaps().size(), 3u);
        EXPECT_EQ(m_session->GetCurrentActiveLayer(), nullptr) << index;
    }
}

// The record read on its own, as the game's own files are, ends the program on a layer of
// another class; a saved game refuses it (below).
TEST_F(SavedGameTest, ALayerOfAnotherClassEndsTheProgram)
{
    MakeMaps();
    std::string saved = Save(false);
    const std::size_t at = saved.find("Layer=CLayerSaveData");
    saved.replace(at, std::strlen("Layer=CLayerSaveData"), "Layer=CFoo");
    CSessionRecord record;
    // Turns the end of the program into a value, so the test can go on and look at the exit code
    // and the message.
    const auto exit = CatchProcessExit([&] {
        ReadFromMemory(saved, StreamMode::SavedGame, [&](CObjectFileStream& stream) { return record.LoadFromStream(stream); });
    });
    // The record does not free the maps it had read when it was stopped, so the test does.
    // Deleting a null entry does nothing.
    for (CLayer* map : record.m_Maps) delete map;
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, static_cast<UINT>(-1));
    EXPECT_EQ(LastMessageBox().caption.find("Invalid class type") != std::string::npos ||
                  LastMessageBox().text.find("Invalid class type") != std::string::npos,
              true);
    EXPECT_NE(LastMessageBox().text.find("Tried to use a CFoo for a Layer"), std::string::npos);
}

TEST_F(SavedGameTest, DamagedBinaryRecordsFailToRead)
{
    MakeMaps();
    const std::string saved = Save(true);
    // A map count far beyond the data, then a cut inside the last map.
    std::string huge = saved;
    // The number of maps, 3, stored with the low byte first. The length is given because a plain C
    // string would end at the first zero byte.
    const std::size_t count = huge.find(std::string("\x03\x00\x00\x00", 4));
    ASSERT_NE(count, std::string::npos);
    // With the low byte first this is 0x7FFFFFFF, or 2147483647 maps. The reader has to fail when
    // the data runs out and not trust the count.
    huge.replace(count, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    const std::vector<CLayer*> running = m_session->GetMaps();
    EXPECT_FALSE(Read(huge, true));
    EXPECT_FALSE(Read(saved.substr(0, saved.size() * 2 / 3), true));
    // Compares pointers, so the maps must be the very same objects and not equal copies.
    EXPECT_EQ(m_session->GetMaps(), running);  // nothing half-read replaces the running game
}

// A save that does not read whole is refused before the running game is touched: its maps,
// current map, characters and the map heard stay, and nothing ends the program.
TEST_F(SavedGameTest, ADamagedSaveIsRefusedAndTheRunningGameGoesOn)
{
    MakeMaps();
    const std::string text = Save(false);
    // Text that is not found comes back unchanged, and so does the brace helper's. The loop below
    // stops on such a case, so a pattern that no longer matches cannot pass for a refused save.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string edited = text;
        const std::size_t at = edited.find(from);
        if (at != std::string::npos) edited.replace(at, from.size(), to);
        return edited;
    };
    const auto withoutBraceAfter = [&](const std::string& from) {
        std::string edited = text;
        const std::size_t brace = edited.find('{', edited.find(from));
        if (brace != std::string::npos) edited.erase(brace, 1);
        return edited;
    };
    // The damage sits at different depths: the class of a layer, the class of a part, the
    // structure of a part, and an end in the middle of the last map, after the entries before it
    // have been read.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a layer of another class", replaced("Layer=CLayerSaveData", "Layer=CFoo")},
        {"a part of no class", replaced("CTestBoxPart", "CNoSuchPart")},
        {"a part without its opening brace", withoutBraceAfter("Level Part=")},
        {"cut in a map", text.substr(0, text.find("Rock"))},
    };
    const std::vector<CLayer*> running = m_session->GetMaps();
    CLayer* const             current = m_session->GetCurrentActiveLayer();
    CLayerPart* const         hero = m_session->GetFirstPlayerCharacter();
    ASSERT_NE(hero, nullptr);
    for (const auto& c : cases) {
        ASSERT_NE(c.bytes, text) << c.name;
        // Starts as true, so the false checked below must come from a Read that returned and not
        // from one that was broken off by a program exit.
        bool read = true;
        EXPECT_FALSE(CatchProcessExit([&] { read = Read(c.bytes, false); }).has_value()) << c.name;
        EXPECT_FALSE(read) << c.name;
        EXPECT_EQ(m_session->GetMaps(), running) << c.name;
        EXPECT_EQ(m_session->GetCurrentActiveLayer(), current) << c.name;
        EXPECT_EQ(CLayer::GetActiveMap(), current) << c.name;
        EXPECT_EQ(m_session->GetFirstPlayerCharacter(), hero) << c.name;
    }
    ASSERT_TRUE(Read(text, false));  // the save itself still reads
    // A good save replaces the maps with newly read ones, which shows that the refusals before it
    // did not leave the session unable to load.
    EXPECT_NE(m_session->GetMaps(), running);
}

TEST_F(SavedGameTest, UniqueIdAndPlayTime)
{
    // The id is never 0 and stays the same when it is asked for again.
    const std::uint32_t id = m_session->GetUniqueID();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(m_session->GetUniqueID(), id);

    m_session->Pause(false);
    // Of 600 paused seconds 299 are counted, after which the pause is taken for idle time. Whole
    // seconds add up exactly in floating point, so equality can be tested.
    for (int second = 0; second < 600; ++second) m_session->UpdateSession(1.0f);
    EXPECT_EQ(m_session->GetPlayTimeSinceSave(), 299.0);  // a long pause stops counting
    EXPECT_EQ(m_session->GetSimulationRunningTime(), 0.0);
    // One second of play brings the count to 300, and one second of a new pause to 301. That last
    // second counts only because each pause is timed from its own start.
    m_session->Resume(false);
    m_session->UpdateSession(1.0f);
    m_session->Pause(false);
    m_session->UpdateSession(1.0f);  // the pause timer started again
    EXPECT_EQ(m_session->GetPlayTimeSinceSave(), 301.0);
    m_session->Resume(false);
    // No earlier play time was loaded, so the total equals the time since the last save.
    EXPECT_EQ(m_session->GetTotalPlayingTime(), 301.0);
}

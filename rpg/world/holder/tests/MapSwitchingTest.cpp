/*
 * Drives the maps of one session through their life: written to and read from files, listed by
 * index, put on for a player, updated, and drawn on the automap. Most tests work on the fixture's
 * m_session and its temporary m_root, where map paths such as "Levels/Two.kiv" land under "Data".
 * A map from NewMap or LoadMap belongs to the test until it is handed to the session with AddLayer
 * or SetPlayerLayer. Test AIs write "label:Event" lines into a log the test owns, so the log must
 * outlive the parts that write to it.
 */
#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::size_t CountOf(const std::vector<std::string>& log, const std::string& entry)
{
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
}

// A character (no model: filed at its position) that notes the maps it is told it enters.
class CEnteringCharacter : public CEntityCharacter {
public:
    // Notes the pointer and does not call the base, so the vector gives the maps in the order of
    // the notices and owns none of them.
    void OnEnteredMap(CLayer* map) override { m_Entered.push_back(map); }
    std::vector<CLayer*> m_Entered;
};

// The name serves both as the part's name and as the AI's label, so log lines read "Hero:LeftMap".
// The AI is attached after the character is on the map, so it hears nothing of that first placing.
// It keeps a pointer to the log.
CEnteringCharacter* AddCharacter(CLayer& map, const char* name, float x, float y, std::vector<std::string>& log)
{
    auto* character = new CEnteringCharacter;
    character->ResetToDefaults();
    character->SetName(name);
    character->SetPosition(x, y);
    map.AddLayerPart(character);
    auto* ai = new CTestAI;
    ai->m_pLog = &log;
    ai->m_label = name;
    character->AddAI(ai);
    return character;
}

}  // namespace

TEST_F(SessionTest, AMapFileLoadsRoundTripsAndUpdatesOnlyAroundTheView)
{
    {
        // This map is not given to the session, so the unique_ptr frees it at the end of the
        // block, and the load below works from the file alone.
        std::unique_ptr<CLayer> source(NewMap("Two", 4000, 1000));
        AddBox(*source, "near", 100, 300);
        AddBox(*source, "far", 3500, 300);
        ASSERT_TRUE(source->SaveToFile("Levels/Two.kiv", true));
    }
    // The file keeps the width asked for, 4000. The loaded map is wider: 4000 / 64 is 62.5, which
    // rounds up to 63, and 63 * 64 is 4032. The sort list then has 64 cells across, one more than
    // those 63.
    ASSERT_NE(Get(m_root / "Data/Levels/Two.kiv").find("Width=4000"), std::string::npos);

    CLayer* map = m_session->LoadMap("Two", 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetSaveData().GetWidth(), 4032);
    EXPECT_EQ(map->GetSortList().GetCellsAcross(), 64);
    EXPECT_STREQ(map->GetName(), "Two");

    // Save (the old file goes to "Backup"), reload, write: the same bytes.
    ASSERT_TRUE(m_session->SaveLayerToMapFile(map, 0));
    const std::string saved = Get(m_root / "Data/Levels/Two.kiv");
    bool backedUp = false;
    // Searches the whole tree, so the check holds wherever under the root the backup folder lies.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
        backedUp |= entry.path().filename() == "Two.kiv.BAK";
    EXPECT_TRUE(backedUp);
    EXPECT_FALSE(std::filesystem::exists(m_root / "Data/Levels/Two.kiv.tmp"));
    // Loading the same name again gives a second, separate map. It is not put on for a player, so
    // the test deletes it itself further down.
    CLayer* reloaded = m_session->LoadMap("Two", 0);
    ASSERT_NE(reloaded, nullptr);
    // Written under a second name so that both files exist for the comparison. Equal bytes show
    // that loading and saving again neither loses nor reorders anything.
    ASSERT_TRUE(m_session->SaveLayer(reloaded, "Levels/Again.kiv", true));
    EXPECT_EQ(Get(m_root / "Data/Levels/Again.kiv"), saved);
    delete reloaded;

    m_session->SetPlayerLayer(map, 0);
    std::vector<std::string> log;
    for (const char* name : {"near", "far"}) {
        auto* ai = new CTestAI;
        ai->m_pLog = &log;
        ai->m_label = name;
        FindPart(*map, name)->AddAI(ai);
    }
    log.clear();  // what attaching logged
    // Thirty steps of 1/30 s make one second of game time. The box at x 100 gets each of them, the
    // one at x 3500 none, since it lies too far from the view.
    for (int step = 0; step < 30; ++step) m_session->Update(1.0f / 30.0f);
    EXPECT_EQ(CountOf(log, "near:Update"), 30u);
    EXPECT_EQ(CountOf(log, "far:Update"), 0u);
    // The first update began every part once, near or far.
    EXPECT_EQ(CountOf(log, "near:Begin"), 1u);
    EXPECT_EQ(CountOf(log, "far:Begin"), 1u);
    // Clears the mark that a part has begun, so the next update sends Begin again, even to the far
    // part that gets no updates. That is the 31st step, hence 31/30 s below, with a tolerance for
    // the float sum.
    map->ResetBegin();  // a restart begins them again
    m_session->Update(1.0f / 30.0f);
    EXPECT_EQ(CountOf(log, "far:Begin"), 2u);
    EXPECT_NEAR(CLayerHolder::GetGameTime(), 31.0 / 30.0, 1e-4);
}

TEST_F(SessionTest, MapFilePathsStayInTheLevelsFolder)
{
    // An extension is replaced by the map's own and a subfolder is kept. A name that climbs out of
    // the folder, is absolute or is empty gives false and leaves the path empty.
    struct {
        const char* name;
        bool        formed;
        const char* path;
    } const cases[] = {
        {"Two", true, "Levels/Two.kiv"},           {"Two.txt", true, "Levels/Two.kiv"},
        {"Area/Two", true, "Levels/Area/Two.kiv"}, {"../Saves/Two", false, ""},
        {"/etc/passwd", false, ""},                {"", false, ""},
    };
    for (const auto& c : cases) {
        CStr path;
        EXPECT_EQ(m_session->GetMapFilePath(c.name, 0, path), c.formed) << c.name;
        EXPECT_STREQ(path.GetCString(), c.path) << c.name;
    }
    // A malformed name and a well-formed one without a file give the same result, null, so a
    // caller of LoadMap has one case to check.
    EXPECT_EQ(m_session->LoadMap("../../Elsewhere", 0), nullptr);
    EXPECT_EQ(m_session->LoadMap("Missing", 0), nullptr);
    // NewMap takes any name; the refusal comes when the map is to be written. From "Data/Levels"
    // this name would lead to "Escaped.kiv" in the root, and so would the path given to
    // SaveToFile, which starts from "Data". One check at the end therefore covers both.
    std::unique_ptr<CLayer> escaping(NewMap("../../Escaped"));
    EXPECT_FALSE(m_session->SaveLayerToMapFile(escaping.get(), 0));
    EXPECT_FALSE(escaping->SaveToFile("../Escaped.kiv", true));
    EXPECT_FALSE(std::filesystem::exists(m_root / "Escaped.kiv"));
}

TEST_F(SessionTest, AMapSavedOverAPlantedLinkReplacesTheLinkAndLeavesWhatItPointedToAlone)
{
    const auto victim = m_root / "outside.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // link is made.
    std::ofstream(victim) << "outside";
    std::filesystem::create_directories(m_root / "Data/Levels");
    std::filesystem::create_symlink(victim, m_root / "Data/Levels/Linked.kiv");
    std::unique_ptr<CLayer> map(NewMap("Linked", 1000, 1000));
    // The save has to swap the directory entry and not write through it: afterwards the name is a
    // plain file holding the map, and the link's target still reads "outside".
    ASSERT_TRUE(map->SaveToFile("Levels/Linked.kiv", true));
    EXPECT_EQ(Get(victim), "outside");
    EXPECT_FALSE(std::filesystem::is_symlink(m_root / "Data/Levels/Linked.kiv"));
    EXPECT_NE(Get(m_root / "Data/Levels/Linked.kiv").find("Width=1000"), std::string::npos);
}

TEST_F(SessionTest, TheMapListReusesEmptyEntries)
{
    CLayer* a = NewMap("A");
    CLayer* gap = NewMap("gap");
    CLayer* b = NewMap("B");
    for (CLayer* map : {a, gap, b}) m_session->AddLayer(map);
    // Removing from the middle leaves a null entry, so B keeps index 2. Players refer to their map
    // by index, and closing the gap would move them to another map.
    m_session->RemoveLayer(gap);
    ASSERT_EQ(m_session->GetMaps(), (std::vector<CLayer*>{a, nullptr, b}));
    CLayer* c = NewMap("C");
    // The new map fills the gap and the list stays three long. Adding it a second time changes
    // nothing, so a map is listed once.
    m_session->AddLayer(c);
    m_session->AddLayer(c);  // listed already
    EXPECT_EQ(m_session->GetMaps(), (std::vector<CLayer*>{a, c, b}));
    // At the end no index has to be preserved, so the list shrinks from [A, C, B] to [A, C].
    // Removing A afterwards leaves [null, C], since C must stay at 1.
    m_session->RemoveLayer(b);
    EXPECT_EQ(m_session->GetMaps(), (std::vector<CLayer*>{a, c}));
    m_session->RemoveLayer(a);
    EXPECT_EQ(m_session->GetMaps(), (std::vector<CLayer*>{nullptr, c}));
    CLayer stranger;
    m_session->RemoveLayer(&stranger);  // not listed: nothing
    EXPECT_EQ(m_session->GetMaps().size(), 2u);
}

TEST_F(SessionTest, PlayersAndCharactersAreCheckedByIndex)
{
    CLayer* map = NewMap("A");
    // An index without a player is refused before the map is listed, which is why the list is
    // still empty. The index -1 further down is accepted and makes the map the current one.
    m_session->SetPlayerLayer(map, 5);  // no such player
    EXPECT_TRUE(m_session->GetMaps().empty());
    m_session->SetPlayerLayer(nullptr, 0);
    m_session->SetPlayerLayer(map, -1);
    EXPECT_EQ(m_session->GetCurrentActiveLayer(), map);
    EXPECT_EQ(CLayer::GetActiveMap(), map);
    EXPECT_EQ(m_session->GetPlayer(1), nullptr);
    EXPECT_EQ(m_session->GetPlayerCharacter(0), nullptr);
    // The current map is looked up through player 0's index each time. With one map listed, index
    // 3 is past the end and gives null instead of a read outside the list.
    m_session->GetPlayer(0)->m_nCurrentMap = 3;
    EXPECT_EQ(m_session->GetCurrentActiveLayer(), nullptr);
    m_session->RequestFullState(9);  // nothing
}

TEST_F(SessionTest, SavingAMapLeavesThePlayerCharactersOutAndOnTheMap)
{
    CLayer* map = NewMap("Home");
    CLayer* elsewhere = NewMap("Elsewhere");
    m_session->SetPlayerLayer(map, 0);
    m_session->AddLayer(elsewhere);
    std::vector<std::string> log;
    CEnteringCharacter* hero = AddCharacter(*map, "Hero", 50, 50, log);
    CEnteringCharacter* friendOf = AddCharacter(*map, "Sidekick", 60, 60, log);
    CEnteringCharacter* away = AddCharacter(*elsewhere, "Scout", 60, 60, log);
    AddBox(*map, "Tree", 70, 70);
    // The character list becomes Hero, Scout, Sidekick, with the one on the other map in the
    // middle. A save of "Home" has to skip index 1 and still leave Sidekick at index 2.
    for (CLayerPart* character : {static_cast<CLayerPart*>(hero), static_cast<CLayerPart*>(away),
                                  static_cast<CLayerPart*>(friendOf)})
        m_session->GetPlayerCharacters().Add(character);
    // Drops the lines that attaching the AIs wrote, so what follows comes from the save alone.
    log.clear();
    ASSERT_TRUE(m_session->SaveLayerToMapFile(map, 0));
    const std::string text = Get(m_root / "Data/Levels/Home.kiv");
    EXPECT_EQ(text.find("Hero"), std::string::npos);
    EXPECT_EQ(text.find("Sidekick"), std::string::npos);
    EXPECT_NE(text.find("Tree"), std::string::npos);
    // Those on the map were told they leave it and are back on it, not told they enter it again.
    EXPECT_EQ(log, (std::vector<std::string>{"Hero:LeftMap", "Sidekick:LeftMap"}));
    EXPECT_EQ(hero->GetMap(), map);
    EXPECT_EQ(friendOf->GetMap(), map);
    EXPECT_EQ(away->GetMap(), elsewhere);
    EXPECT_TRUE(hero->m_Entered.empty());
    EXPECT_EQ(m_session->GetPlayerCharacter(2), friendOf);

    // Put back with notice, only characters are taken, each told it enters.
    std::vector<CLayerPart*> list;
    // Takes the player characters of this one map off it and collects them in list order; Scout is
    // on another map and is passed over.
    m_session->DetachPlayerCharacters(map, list);
    EXPECT_EQ(list, (std::vector<CLayerPart*>{hero, friendOf}));
    // A part that is not a character is skipped when the list is put back. It ends up on no map,
    // so the test still owns it and deletes it.
    auto* stone = new CTestBoxPart;
    list.push_back(stone);
    m_session->ReattachPlayerCharacters(map, list, true);
    EXPECT_EQ(hero->m_Entered, std::vector<CLayer*>{map});
    EXPECT_EQ(friendOf->m_Entered, std::vector<CLayer*>{map});
    EXPECT_EQ(hero->GetMap(), map);
    EXPECT_EQ(stone->GetMap(), nullptr);
    delete stone;
    log.clear();
    // The log is a local and would be gone before the fixture ends the session, while the AIs
    // still write to it. The order follows the maps, not the character list: both characters on
    // "Home" come before Scout.
    m_session.reset();  // while the log lives: the characters leave their maps once more
    EXPECT_EQ(log, (std::vector<std::string>{"Hero:LeftMap", "Sidekick:LeftMap", "Scout:LeftMap"}));
}

TEST_F(SessionTest, AMapsMusicMixGivesTheMixerItsSongsWhenAPlayerIsPutOnIt)
{
    // Empty files will do, as the scan lists them without needing any sound data. The song numbers
    // used below are positions in that list, 0 to 2.
    for (const char* song : {"Calm.wav", "Chase.wav", "Fight.wav"}) Put(std::string("Data/Music/") + song, "");
    CMusicList& songs = GetMusicList();
    ASSERT_EQ(songs.ScanMusicFolder(), 3);
    {
        std::unique_ptr<CLayer> source(NewMap("Tuned"));
        ASSERT_TRUE(source->SaveToFile("Levels/Tuned.kiv", true));
    }
    // The map file with a music mix: full, medium and ambient mix in that order.
    std::string text = Get(m_root / "Data/Levels/Tuned.kiv");
    // A map without a mix writes this empty entry. It is replaced by a block that names the songs
    // in the reverse of their list order, so full, medium and ambient must come out as 2, 1 and 0.
    const std::string none = "\tMusic Mix=\r\n";
    const std::size_t at = text.find(none);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, none.size(),
                 std::string("\tMusic Mix=CMusicMixerData\r\n\t{\r\n\t\tFull Mix Song=") + songs.GetName(2) +
                     "\r\n\t\tMed Mix Song=" + songs.GetName(1) + "\r\n\t\tAmbiant Song=" + songs.GetName(0) +
                     "\r\n\t}\r\n");
    Put("Data/Levels/Tuned.kiv", text);
    CLayer* tuned = m_session->LoadMap("Tuned", 0);
    ASSERT_NE(tuned, nullptr);
    ASSERT_NE(tuned->GetSaveData().GetMusicMix(), nullptr);

    CMusicMixer& music = *CMusicMixer::GetInstance();
    // The mixer is shared by the whole program, so the tracks start from a known song. The 2 and 1
    // read later can then come from nothing but the map's mix.
    for (std::uint32_t track = 0; track < CMusicMixerData::kTrackCount; ++track) music.SetTrackSong(track, 0);
    CLayer* silent = NewMap("Silent");
    m_session->SetPlayerLayer(silent, 0);  // no mix: the songs stay
    EXPECT_EQ(music.GetTrackSong(CMusicMixerData::kFullMix), 0u);
    m_session->SetPlayerLayer(tuned, 0);
    EXPECT_EQ(music.GetTrackSong(CMusicMixerData::kFullMix), 2u);
    EXPECT_EQ(music.GetTrackSong(CMusicMixerData::kMediumMix), 1u);
    EXPECT_EQ(music.GetTrackSong(CMusicMixerData::kAmbient), 0u);

    for (std::uint32_t track = 0; track < CMusicMixerData::kTrackCount; ++track) music.SetTrackSong(track, 0);
    // The song list is global too. Scanning again with the folder gone empties it for the tests
    // that follow.
    std::filesystem::remove_all(m_root / "Data/Music");
    songs.ScanMusicFolder();
}

// The maker adds a second AI from inside its own update. The new one is told it is attached at
// once but has to wait a step for its first update, so the part's round of AIs does not grow while
// it runs. The counts go from 0 after the first step to 1 after the second.
TEST_F(SessionTest, AnAIAddedWhileItsPartUpdatesIsFirstUpdatedOnTheNextStep)
{
    CLayer* map = NewMap("Busy");
    m_session->SetPlayerLayer(map, 0);
    CTestBoxPart* box = AddBox(*map, "Box", 100, 100);
    std::vector<std::string> log;
    auto* maker = new CTestAI;
    maker->m_pLog = &log;
    maker->m_label = "maker";
    maker->m_onUpdate = [&log](CLayerPart& part, CTestAI& self) {
        self.m_onUpdate = nullptr;
        auto* late = new CTestAI;
        late->m_pLog = &log;
        late->m_label = "late";
        part.AddAI(late);
    };
    box->AddAI(maker);
    m_session->Update(1.0f / 30.0f);
    EXPECT_EQ(CountOf(log, "maker:Update"), 1u);
    EXPECT_EQ(CountOf(log, "late:Attached"), 1u);
    EXPECT_EQ(CountOf(log, "late:Update"), 0u);
    m_session->Update(1.0f / 30.0f);
    EXPECT_EQ(CountOf(log, "late:Update"), 1u);
}

TEST_F(SessionTest, TheCharacterListDropsDeletedCharactersOnly)
{
    CCharacterListHolder& list = m_session->GetPlayerCharacters();
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    auto* first = new CTestBoxPart;
    auto* second = new CTestBoxPart;
    auto* third = new CTestBoxPart;
    list.Add(first);
    list.Add(nullptr);
    list.Add(second);
    list.Add(third);
    // The list listens to the events its parts publish and lets go on "Delete" alone; a dying
    // character keeps its place.
    second->Publish("Dying");
    EXPECT_EQ(list.GetCount(), 4u);
    delete second;  // publishes "Delete"
    // From [first, null, second, third] the list closes up to [first, null, third]. The null entry
    // is kept, and third moves from index 3 to 2, so an index held across a deletion can go stale.
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(2), third);
    EXPECT_EQ(list.GetAt(1), nullptr);
    // Empties the list without deleting its parts, which the test made and still has to free.
    list.RemoveAll();
    delete first;
    delete third;
}

namespace {

// A session whose automap area is 200 x 200 pixels at 4 map pixels per automap pixel.
class CAutoMapSession : public CTestLayerHolder {
public:
    CAutoMapSession() : CTestLayerHolder(800, 600) {}
    void  GetAutoMapSize(std::int32_t& width, std::int32_t& height) const override { width = height = 200; }
    float GetAutoMapScale() const override { return 4.0f; }
};

}  // namespace

TEST(AutoMap, TheMapIsFittedIntoTheAreaAndMappedBothWays)
{
    // The map is not given this session, yet takes the area and scale from it, so the session must
    // exist before the placement is asked for.
    CAutoMapSession session;
    CLayer map;
    ASSERT_TRUE(map.SetSize(1024, 512));
    RECT place;
    // At 4 to 1 the map would be 256 x 128, too wide for 200. It is shrunk to 200 x 100 and
    // centred: (200 - 100) / 2 gives a top of 50 and a bottom of 150.
    map.GetAutoMapPlacement(place);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 50);
    EXPECT_EQ(place.right, 200);
    EXPECT_EQ(place.bottom, 150);

    RECT mapped;
    // The factor is 200 / 1024, so 512 becomes 100. The top is 256 * 200 / 1024 = 50 plus the
    // placement's 50. The way back takes the same 50 off first, and (100, 100) returns to (512,
    // 256).
    map.MapRectToAutoMap(mapped, RECT{512, 256, 1024, 512});
    EXPECT_EQ(mapped.left, 100);
    EXPECT_EQ(mapped.top, 100);
    EXPECT_EQ(mapped.right, 200);
    POINT back;
    map.AutoMapPointToMap(back, POINT{100, 100});
    EXPECT_EQ(back.x, 512);
    EXPECT_EQ(back.y, 256);

    // With clipping the clipped area fills the width.
    map.GetSaveData().m_AutoMapClip[0] = 512;
    // A scale of 0 stands for a transform not worked out yet, so the next placement takes the new
    // clip into account. The 512 map pixels left at 4 to 1 make 128, which fits in 200 and needs
    // no shrinking.
    map.GetSaveData().Begin();  // a map start forgets the transform
    EXPECT_EQ(map.GetSaveData().m_fAutoMapXScale, 0.0f);
    map.GetAutoMapPlacement(place);
    EXPECT_EQ(place.right - place.left, 128);
}

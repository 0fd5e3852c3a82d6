// Saved games of the game object: a save holds the summary, the level-swap table with the maps
// swapped out to temporary files, and the compressed session; a fresh game object loads it
// whole, and a map swapped out comes back from its file. A damaged save is refused and a save
// that cannot be written keeps the old file.
#include "rpg/core/files/devices/CompressionHelper.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/saves/SavedGameChecksum.h"
#include "rpg/session/swap/CompressedObjectBlock.h"
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays a small game on two levels written at set-up, saves it, and checks both the bytes of the
// save and what a game object makes of them. The fixture owns the running game. Its helpers derive
// other forms of a save from a good one, and LoadFresh writes such bytes to disk and replaces the
// running game by a new one that loads them, so pointers into a game end there. The offsets used
// rest on two layouts: a compressed block is a 4-byte tag, two 4-byte sizes and the data, and the
// check line is the last 26 bytes.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The data has no loading pictures: new games start without one.
class CNoPictureGame : public CPlainCharacterGame {
public:
    CFrame* GetLoadingImage(const char*) override { return nullptr; }
};

class SavedGameFileTest : public DataFolderTest {
protected:
    // A failed ASSERT_TRUE in WriteLevel ends just WriteLevel, but gtest does not run the test
    // body after a fatal failure during SetUp.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        WriteLevel("Demo/A", "door");
        WriteLevel("Demo/B", "Player1");
        m_game = std::make_unique<CNoPictureGame>();
    }
    void TearDown() override
    {
        // The game goes before the base class takes down the data folder, in the reverse order of
        // SetUp.
        m_game.reset();
        DataFolderTest::TearDown();
    }
    // For "Demo/A" the file is Levels/Demo/A.kiv with a single box on it. The box is stored with
    // its default width, so a changed width later tells a map that was played on from one read
    // afresh from its level file.
    void WriteLevel(const char* name, const char* partName)
    {
        CLayer map(nullptr);
        map.SetSize(512, 512);
        map.SetName(name);
        auto* part = new CTestBoxPart;
        part->ResetToDefaults();
        part->SetName(partName);
        part->SetPosition(100.0f, 100.0f);
        map.AddLayerPart(part);
        ASSERT_TRUE(map.SaveToFile((std::string("Levels/") + name + ".kiv").c_str(), true));
    }
    // Gives the first part of that name, or nullptr when there is none or it is not a test box.
    // The part stays with the map, so the pointer is good for no longer than the map is.
    static CTestBoxPart* FindBox(CLayer& map, const char* name)
    {
        CObjectList found;
        map.GetSortList().NameQuery(found, name, 0, 0, 0);
        auto* part = found.GetCount() ? dynamic_cast<CTestBoxPart*>(found[0]) : nullptr;
        found.Clear();
        return part;
    }
    // A on the list with its door opened (wider), swapped out to its file; B current.
    void PlayAToB()
    {
        CLayer* a = m_game->LoadMap("Demo/A", 2);
        ASSERT_NE(a, nullptr);
        m_game->AddLayer(a);
        // Changed before the flush, so that the new width goes into the swapped-out state and not
        // into the level file.
        FindBox(*a, "door")->m_nWidth = 77;
        CLayer* b = m_game->LoadMap("Demo/B", 2);
        ASSERT_NE(b, nullptr);
        m_game->SetPlayerLayer(b, -1);
        // The pointer a must not be used after these two calls, since the map object is unloaded
        // by them.
        m_game->FlushMap("Demo/A");
        m_game->GetLayerSwapTable().ProcessPendingMaps();
    }
    // The same file that the game calls "SaveGames/t.sav": the names given to SaveGame and
    // LoadGame are relative to the Data folder.
    std::filesystem::path SavePath() const { return m_root / "Data/SaveGames/t.sav"; }
    // The running game in the plain form: the body's objects straight after the head, in
    // saved-game mode, without a check line.
    std::string PlainSave()
    {
        CObjectFileStream stream;
        auto* buffer = new CFileBuf;  // the stream's
        EXPECT_TRUE(stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, false));
        EXPECT_TRUE(m_game->WriteSavedGame(stream, false, false));
        // References are finished before the bytes are copied, and the copy is made while the
        // stream, which owns the buffer, still lives.
        stream.FinishReferences();
        return std::string(reinterpret_cast<const char*>(buffer->GetData()), static_cast<std::size_t>(buffer->GetSize()));
    }
    // The bytes with the check line this program's saves end in.
    static std::string WithCheckLine(const std::string& bytes)
    {
        CFileBuf buffer;
        EXPECT_EQ(buffer.Write(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
        EXPECT_TRUE(AppendSavedGameChecksum(buffer));
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<std::size_t>(buffer.GetSize()));
    }
    // The save (without its check line) with the current map index of its compressed body
    // replaced, and a check line that matches again.
    static std::string WithCurrentMap(const std::string& save, const std::string& from, const std::string& to)
    {
        // The tag a compressed block starts with. A map swapped out to a file is a block too, so a
        // search from the start of a save could stop at an embedded map. The search therefore
        // begins at the last end marker, or at 0 when the save carries no temporary file.
        const std::string tag("\xE9\x03\x00\x00", 4);
        const std::size_t head = save.rfind("#### END TEMPORARY FILE ####");
        const std::size_t at = save.find(tag, head == std::string::npos ? 0 : head);
        EXPECT_NE(at, std::string::npos);
        // sizes[0] is the number of compressed bytes and sizes[1] the number they inflate to. They
        // are copied with memcpy because the block may start at any offset, aligned or not.
        std::uint32_t sizes[2] = {};
        std::memcpy(sizes, save.data() + at + 4, sizeof sizes);
        // UncompressBuffer allocates the output; it is released with operator delete once body
        // holds a copy.
        std::uint8_t* bytes = nullptr;
        EXPECT_TRUE(UncompressBuffer(bytes, sizes[1], save.data() + at + 12, sizes[0]));
        std::string body(reinterpret_cast<const char*>(bytes), sizes[1]);
        ::operator delete(bytes);
        EXPECT_NE(body.find(from), std::string::npos);
        body.replace(body.find(from), from.size(), to);
        // The block is built anew because the sizes change with the text: "=-1" is one byte longer
        // than "=0". Whatever followed the old block is dropped.
        const std::vector<std::uint8_t> block =
            ToCompressedObjectBlock(reinterpret_cast<const std::uint8_t*>(body.data()), static_cast<std::uint32_t>(body.size()));
        return WithCheckLine(save.substr(0, at) + std::string(block.begin(), block.end()));
    }
    // A fresh game object loads the bytes as a saved game.
    bool LoadFresh(const std::string& bytes)
    {
        std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << bytes;
        m_game.reset();
        m_game = std::make_unique<CNoPictureGame>();
        return m_game->LoadGame("SaveGames/t.sav");
    }

    std::unique_ptr<CPlainCharacterGame> m_game;
};

TEST_F(SavedGameFileTest, AFreshGameLoadsTheSaveAndTheSwappedOutMapComesBack)
{
    PlayAToB();
    const std::vector<CLayer*>& maps = m_game->GetMaps();
    // The list may hold null entries, so the maps are counted and the size of the list is not
    // used. The one left is B.
    EXPECT_EQ(std::count_if(maps.begin(), maps.end(), [](const CLayer* map) { return map != nullptr; }), 1)
        << "A is unloaded to its file";
    const CSwappedLayerFilenameMapping* swapped = m_game->GetLayerSwapTable().FindMapping("Demo/A");
    ASSERT_NE(swapped, nullptr);
    ASSERT_TRUE(swapped->HasCurrentFile());
    std::ifstream temporary(swapped->m_pszCurrentTempFile, std::ios::binary);
    char head[4] = {};
    temporary.read(head, 4);
    // The swapped-out map is itself a compressed block.
    EXPECT_EQ(std::string(head, 4), std::string("\xE9\x03\x00\x00", 4));

    ASSERT_TRUE(m_game->SaveGame("SaveGames/t.sav"));
    const std::string file = Contents(SavePath());
    // rfind with position 0 can match just at the start, so this asks whether the file begins with
    // the name.
    EXPECT_EQ(file.rfind("CSaveGameStats", 0), 0u);
    EXPECT_NE(file.find("Map File Name="), std::string::npos);
    EXPECT_NE(file.find("CSwappedLayerFilenameMappingTable"), std::string::npos);
    EXPECT_NE(file.find("#### BEGIN TEMPORARY FILE ####"), std::string::npos);
    // Looks for the session block behind the embedded map, which starts with the same tag. If the
    // end marker is missing, the inner find gives npos, the outer one finds nothing from there,
    // and the check fails as well.
    EXPECT_NE(file.find(std::string("\xE9\x03\x00\x00", 4), file.find("#### END TEMPORARY FILE ####")),
              std::string::npos);

    // swapped belongs to the old game and must not be used from here on.
    m_game.reset();
    m_game = std::make_unique<CNoPictureGame>();
    ASSERT_TRUE(m_game->LoadGame("SaveGames/t.sav"));
    ASSERT_NE(m_game->GetCurrentActiveLayer(), nullptr);
    EXPECT_STREQ(m_game->GetCurrentActiveLayer()->GetName(), "Demo/B");
    // The level file still has the door at its default width, so 77 can come from nowhere but the
    // state carried in the save. The loaded map is not put on the game's list, which is why the
    // test deletes it.
    CLayer* a = m_game->LoadMap("Demo/A", 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(FindBox(*a, "door"), nullptr);
    EXPECT_EQ(FindBox(*a, "door")->m_nWidth, 77) << "opened before the save";
    delete a;
}

TEST_F(SavedGameFileTest, BothFormsOfTheBodyLoadWithOrWithoutTheCheckLine)
{
    ASSERT_TRUE(m_game->StartNewGame(1, "Demo/B", nullptr, 0));
    ASSERT_TRUE(m_game->SaveGame("SaveGames/t.sav"));
    const std::string compressed = Contents(SavePath());
    const std::string checkLine = "\n#### CRC32 ";
    ASSERT_EQ(compressed.rfind(checkLine), compressed.size() - 26) << "this program's saves end in their check line";
    // Taken before the loop, because LoadFresh destroys the game that is written here.
    const std::string plain = PlainSave();
    ASSERT_NE(plain.find("Current Active Layer="), std::string::npos) << "the session in plain text";
    const struct {
        const char* form;
        std::string bytes;
    } cases[] = {
        {"compressed", compressed},
        {"compressed without its check line", compressed.substr(0, compressed.size() - 26)},
        {"plain", plain},
        {"plain with a check line", WithCheckLine(plain)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadFresh(c.bytes)) << c.form;
        ASSERT_NE(m_game->GetCurrentActiveLayer(), nullptr) << c.form;
        EXPECT_STREQ(m_game->GetCurrentActiveLayer()->GetName(), "Demo/B") << c.form;
        // The player list refers to the character on its map: a reference the plain body keeps.
        const CLayerPart* hero = m_game->GetFirstPlayerCharacter();
        ASSERT_NE(hero, nullptr) << c.form;
        EXPECT_EQ(hero->GetMap(), m_game->GetCurrentActiveLayer()) << c.form;
    }
    // A save without a check line loads, but one with a wrong line does not. Flipping the lowest
    // bit turns a digit such as 4 into 5 and leaves the rest of the save as it was.
    std::string damagedLine = compressed;
    damagedLine[damagedLine.size() - 10] ^= 0x01;  // a digit of the check line
    EXPECT_FALSE(LoadFresh(damagedLine)) << "a check line that does not match is refused";
}

TEST_F(SavedGameFileTest, ASaveWhoseCurrentMapIsNoneOfItsMapsIsRefused)
{
    ASSERT_TRUE(m_game->StartNewGame(1, "Demo/B", nullptr, 0));
    ASSERT_TRUE(m_game->SaveGame("SaveGames/t.sav"));
    std::string save = Contents(SavePath());
    // Cuts off the check line; WithCurrentMap adds one that fits the changed bytes, so a refusal
    // below is due to the index and not to the checksum.
    save.resize(save.size() - 26);
    const std::string current = "Current Active Layer=0";
    // The index is replaced by itself: unpacking and repacking the body must not be a reason for
    // refusal.
    ASSERT_TRUE(LoadFresh(WithCurrentMap(save, current, current))) << "the save as it was written";
    for (const char* index : {"7", "-1"}) {
        EXPECT_FALSE(LoadFresh(WithCurrentMap(save, current, std::string("Current Active Layer=") + index))) << index;
        EXPECT_EQ(m_game->GetCurrentActiveLayer(), nullptr) << index << ": nothing of the save replaced the game";
    }
}

TEST_F(SavedGameFileTest, ANewGameTakesItsMissionSnapshotInItsFirstUpdate)
{
    ASSERT_TRUE(m_game->StartNewGame(1, "Demo/B", nullptr, 0));
    // The snapshot is looked for after one update, not straight after StartNewGame.
    m_game->Update(1.0f / 30.0f);
    const CSwappedLayerFilenameMappingTable& table = m_game->GetLayerSwapTable();
    ASSERT_NE(table.GetMissionMarkerFile(), nullptr) << "\"Restart Map\" has a mission to go back to";
    // A temporary file starts out empty, so having a name is not enough to show that the snapshot
    // was written.
    EXPECT_GT(std::filesystem::file_size(table.GetMissionMarkerFile()), 0u);
}

TEST_F(SavedGameFileTest, ADamagedSaveIsRefusedAndTheGameGoesOn)
{
    PlayAToB();
    ASSERT_TRUE(m_game->SaveGame("SaveGames/t.sav"));
    std::string file = Contents(SavePath());
    // The last tag in the file, that of the session; the one before it belongs to the embedded
    // map.
    const std::size_t block = file.rfind(std::string("\xE9\x03\x00\x00", 4));
    ASSERT_NE(block, std::string::npos);
    // Skips the 12 bytes of tag and sizes and changes the eleventh byte of the compressed data.
    // The check line stays as written and no longer matches.
    file[block + 12 + 10] = static_cast<char>(file[block + 12 + 10] ^ 0x55);
    std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << file;

    // Compared by address: a refused load must leave the very same map object current, not an
    // equal one.
    CLayer* running = m_game->GetCurrentActiveLayer();
    EXPECT_FALSE(m_game->LoadGame("SaveGames/t.sav"));
    EXPECT_EQ(m_game->GetCurrentActiveLayer(), running);
    // A damaged head is refused too, never the end of the program.
    std::ofstream(m_root / "Data/SaveGames/head.sav", std::ios::binary) << "CSaveGameStats\r\n{\r\n}\r\n}\r\n}\r\n";
    // This head closes three braces after opening one.
    EXPECT_FALSE(m_game->LoadGame("SaveGames/head.sav"));
    EXPECT_FALSE(m_game->LoadGame("SaveGames/missing.sav"));
    EXPECT_FALSE(m_game->LoadGame("../outside.sav"));
    EXPECT_EQ(m_game->GetCurrentActiveLayer(), running);
    // A refused load has to give up the busy state, since a busy game refuses later saves and
    // loads.
    EXPECT_FALSE(m_game->IsBusy());
}

TEST_F(SavedGameFileTest, ASaveThatCannotBeWrittenKeepsTheOldFile)
{
    PlayAToB();
    ASSERT_TRUE(m_game->SaveGame("SaveGames/t.sav"));
    const std::string old = Contents(SavePath());
    // A disk that takes no more than a few bytes of a new file.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    rlimit full = was;
    // With SIGXFSZ ignored, a write past the limit fails instead of ending the process. The soft
    // limit alone is lowered, so the process may raise it again afterwards.
    full.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    // The result is kept and checked once the limit is back, because the limit holds for the whole
    // process and would also cut what gtest writes to a file.
    const bool saved = m_game->SaveGame("SaveGames/t.sav");
    setrlimit(RLIMIT_FSIZE, &was);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Contents(SavePath()), old);

    // A save while another runs is refused.
    m_game->SetBusy(true);
    EXPECT_FALSE(m_game->SaveGame("SaveGames/t.sav"));
    EXPECT_FALSE(m_game->LoadGame("SaveGames/t.sav"));
    m_game->SetBusy(false);
}

TEST_F(SavedGameFileTest, AMissionSnapshotAskedForBeforeASaveIsWrittenAndARevertBringsItBack)
{
    PlayAToB();
    CSwappedLayerFilenameMappingTable& table = m_game->GetLayerSwapTable();
    // No update runs between this request and the save, so the save itself has to write the
    // snapshot.
    table.RequestSnapshot();
    ASSERT_TRUE(m_game->SaveGame("SaveGames/t.sav"));
    ASSERT_NE(table.GetMissionMarkerFile(), nullptr);
    EXPECT_GT(std::filesystem::file_size(table.GetMissionMarkerFile()), 0u) << "written inside the save, not refused";

    CTestBoxPart* box = FindBox(*m_game->GetCurrentActiveLayer(), "Player1");
    ASSERT_NE(box, nullptr);
    const auto width = box->m_nWidth;
    // Differs from the snapshot, so that the revert has something to undo.
    box->m_nWidth = width + 5;
    m_game->RequestRevertToMissionStart();
    // The revert is carried out in the update. It replaces the maps, so the box is looked up again
    // and the old pointer is not used.
    m_game->Update(1.0f / 30.0f);
    ASSERT_NE(m_game->GetCurrentActiveLayer(), nullptr);
    box = FindBox(*m_game->GetCurrentActiveLayer(), "Player1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_nWidth, width) << "the game of the snapshot";
}

TEST_F(SavedGameFileTest, MapNamesAreBoundedAndStayInsideTheLevels)
{
    CStr path;
    // The folder is put in front and the extension replaced by that of a level.
    EXPECT_TRUE(m_game->GetMapFilePath("Forest.old", 0, path));
    EXPECT_STREQ(path.GetCString(), "Levels/Forest.kiv");
    // The bound is inclusive: a name of exactly kMaxMapNameLength characters passes, and one more
    // is refused below.
    const std::string longest(CKivLayerHolder::kMaxMapNameLength, 'a');
    EXPECT_TRUE(m_game->GetMapFilePath(longest.c_str(), 0, path));
    // Too long, climbing out of the folder, absolute, and empty. path still holds the last good
    // result when the loop starts, so the first refusal also shows that the output is cleared.
    for (const std::string& name : {longest + "a", std::string("../x"), std::string("/etc/passwd"), std::string()}) {
        EXPECT_FALSE(m_game->GetMapFilePath(name.c_str(), 0, path)) << name;
        EXPECT_TRUE(path.IsEmpty()) << name;
    }
}

}  // namespace

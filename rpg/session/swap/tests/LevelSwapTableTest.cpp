// The level-swap table: keys, the paths it gives for reading and writing maps, expiring,
// flushing the least recently used maps, the mission snapshot and its revert, and what it keeps
// of a table read from a saved game.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/session/swap/TempFile.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Binds a table to a test session whose save and load callbacks record the path they are given and
// report success. Tests can thus check which session files the table asks for without a real game
// being written or read.
class LevelSwapTableTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        m_table.SetSession(
            m_session.get(),
            [this](const char* path) {
                m_Saved.emplace_back(path);
                return true;
            },
            [this](const char* path) {
                m_Loaded.emplace_back(path);
                return true;
            });
    }
    void TearDown() override
    {
        // The table was given a raw pointer to the session, so its files are deleted while the
        // session still exists.
        m_table.DeleteAllTempFiles();
        m_session.reset();
        DataFolderTest::TearDown();
    }
    // Lists a map of the name; the first one made is the current map.
    CLayer* AddMap(const char* name)
    {
        auto* map = new CLayer(m_session->GetBackBuffer());
        map->SetSize(256, 256);
        map->SetName(name);
        m_session->AddLayer(map);
        if (!m_session->GetCurrentActiveLayer()) m_session->SetPlayerLayer(map, -1);
        return map;
    }
    bool IsListed(const char* name) const
    {
        // Null entries are skipped, and case is ignored as it is for the table's keys.
        for (const CLayer* map : m_session->GetMaps())
            if (map && CStr(map->GetName()).CompareNoCase(name) == 0) return true;
        return false;
    }
    std::string LoadPath(const char* key)
    {
        // Returned as a std::string, so expectations compare the text rather than pointers and the
        // result outlives the local CStr.
        CStr path;
        m_table.GetMapLoadPath(key, path);
        return path.GetCString();
    }

    std::unique_ptr<CLayerHolder>     m_session;
    CSwappedLayerFilenameMappingTable m_table;
    std::vector<std::string>          m_Saved, m_Loaded;
};

TEST_F(LevelSwapTableTest, KeysIgnoreCaseAndExtension)
{
    // Whatever extension is asked for gives way to .kiv, while a subfolder such as "Demo/" is
    // kept.
    CStr level;
    EXPECT_TRUE(CSwappedLayerFilenameMappingTable::GetLevelFilePath("Forest.old", level));
    EXPECT_STREQ(level.GetCString(), "Levels/Forest.kiv");
    CSwappedLayerFilenameMappingTable::GetLevelFilePath("Demo/A", level);
    EXPECT_STREQ(level.GetCString(), "Levels/Demo/A.kiv");

    // Expiring is a short way to get a mapping without loading a map. Its key keeps the caller's
    // case but takes the .kiv extension.
    m_table.ExpireMap("Forest.old");
    ASSERT_EQ(m_table.GetMappingCount(), 1u);
    EXPECT_STREQ(m_table.GetMapping(0)->GetKey(), "Forest.kiv");
    for (const char* name : {"FOREST", "forest.kiv", "Forest.xyz"}) EXPECT_TRUE(m_table.IsMapExpired(name)) << name;
    // A longer name that merely starts with the key must not match.
    EXPECT_FALSE(m_table.IsMapExpired("Forest2"));
}

TEST_F(LevelSwapTableTest, LoadAndSavePathsFollowTheMapping)
{
    // No mapping: the level file.
    EXPECT_EQ(LoadPath("Town.kiv"), "Levels/Town.kiv");

    // A first save makes the current file, which a load then reads.
    CStr saved;
    EXPECT_FALSE(m_table.GetMapSavePath("Town.kiv", saved));
    ASSERT_TRUE(IsTempFilePath(saved.GetCString()));
    EXPECT_EQ(LoadPath("town.kiv"), saved.GetCString());
    // A second save with no snapshot in between reuses the current file, so the path stays the
    // same.
    CStr again;
    m_table.GetMapSavePath("Town.kiv", again);
    EXPECT_STREQ(again.GetCString(), saved.GetCString());

    // After a snapshot the file is the mission file; a save makes a new current file and leaves
    // the mission file; dropping the changes goes back to the mission file.
    m_table.RequestSnapshot();
    m_table.ProcessPendingMaps();
    // The pointer is used to the end of the test, so the mapping must stay the same object while
    // paths are requested, changes dropped and the map expired.
    const CSwappedLayerFilenameMapping* town = m_table.FindMapping("Town.kiv");
    ASSERT_NE(town, nullptr);
    // The file changes role without being copied: the path that was current is now the mission
    // path, and the current one is empty.
    EXPECT_FALSE(town->HasCurrentFile());
    EXPECT_STREQ(town->m_pszMissionTempFile, saved.GetCString());
    EXPECT_EQ(LoadPath("Town.kiv"), saved.GetCString());
    CStr current;
    m_table.GetMapSavePath("Town.kiv", current);
    EXPECT_STRNE(current.GetCString(), saved.GetCString());
    EXPECT_STREQ(town->m_pszMissionTempFile, saved.GetCString());
    // The mapping outlives the drop because its mission file remains; compare the next test, where
    // nothing remains.
    m_table.DropMapChanges("Town");
    EXPECT_EQ(LoadPath("Town.kiv"), saved.GetCString());

    // Expired: the level file of "Expired Error".
    m_table.ExpireMap("Town");
    EXPECT_EQ(LoadPath("Town.kiv"), "Levels/Expired Error.kiv");
    EXPECT_TRUE(town->HasMissionFile()) << "a restart can bring the map back";
}

TEST_F(LevelSwapTableTest, ExpiringAndDroppingAMapThatWasNeverSaved)
{
    // The map is neither loaded nor saved, so the mapping records the expiry alone and has no
    // file.
    m_table.ExpireMap("Cave");
    const CSwappedLayerFilenameMapping* cave = m_table.FindMapping("Cave");
    ASSERT_NE(cave, nullptr);
    EXPECT_TRUE(cave->HasExpired());
    EXPECT_TRUE(cave->m_bExpiredThisMission);
    EXPECT_FALSE(cave->HasCurrentFile() || cave->HasMissionFile());
    // Dropping undoes an expiry made since the last snapshot. With no file either, the mapping has
    // nothing left to record and goes away.
    m_table.DropMapChanges("Cave");
    EXPECT_EQ(m_table.GetMappingCount(), 0u);

    // A map expired before the last snapshot stays expired.
    m_table.ExpireMap("Cave");
    // The snapshot now falls between the expiry and the drop, which makes the expiry part of the
    // state that the drop returns to.
    m_table.RequestSnapshot();
    m_table.ProcessPendingMaps();
    m_table.DropMapChanges("Cave");
    EXPECT_TRUE(m_table.IsMapExpired("Cave"));
}

TEST_F(LevelSwapTableTest, FiveFlushableMapsFlushTheTwoOldestInTwoCalls)
{
    // Added first, so it becomes the current map and stays out of the flushable ones.
    AddMap("Current");
    for (const char* name : {"One", "Two", "Three", "Four", "Five"}) {
        AddMap(name);
        m_table.AddFlushableMap(name);
    }
    // The order from oldest to newest is now Two, Three, Four, Five, One, which makes Two and
    // Three the ones to go.
    m_table.AddFlushableMap("One");  // used again: now the most recent
    m_table.ProcessPendingMaps();
    EXPECT_FALSE(IsListed("Two"));
    // Still listed after the first call, which shows that one call flushes a single map even when
    // two are over the limit.
    EXPECT_TRUE(IsListed("Three"));
    m_table.ProcessPendingMaps();
    EXPECT_FALSE(IsListed("Three"));
    // A third call must flush nothing: five maps less two leaves three, which is the limit.
    m_table.ProcessPendingMaps();
    EXPECT_EQ(m_table.GetFlushableMaps().size(), CSwappedLayerFilenameMappingTable::kMostFlushableMaps);
    for (const char* name : {"Current", "One", "Four", "Five"}) EXPECT_TRUE(IsListed(name)) << name;
}

TEST_F(LevelSwapTableTest, TheCurrentMapIsNeitherFlushedNorExpired)
{
    AddMap("Here");
    AddMap("There");
    // Tries the current map by direct request, as a flushable map and through the flush of all
    // flushable maps; none of these may queue it.
    m_table.FlushMap("Here");
    m_table.AddFlushableMap("Here");
    m_table.FlushAllFlushableMaps();
    m_table.ExpireMap("Nowhere");  // not loaded: only the mapping
    m_table.FlushMap("Elsewhere");  // not loaded: ignored
    // Checked before "There" is expired, so it covers just the requests above.
    EXPECT_TRUE(m_table.GetMapsToFlush().empty());
    // "There" is loaded and not current, so expiring it does unload it once pending maps are
    // processed. This shows that "Here" stays because it is current, not because processing does
    // nothing.
    m_table.ExpireMap("There");
    m_table.ProcessPendingMaps();
    EXPECT_TRUE(IsListed("Here"));
    EXPECT_FALSE(IsListed("There"));
}

TEST_F(LevelSwapTableTest, TheSnapshotIsWrittenAndARevertLoadsIt)
{
    // Without a snapshot there is no marker file to load, so the load callback must not run.
    m_table.RevertToMissionStart();  // no snapshot yet
    EXPECT_TRUE(m_Loaded.empty());

    m_table.RequestSnapshot();
    m_table.ProcessPendingMaps();
    // One snapshot calls the save callback once, with the marker file's path. The same path must
    // reach the load callback on the revert below.
    ASSERT_EQ(m_Saved.size(), 1u);
    ASSERT_NE(m_table.GetMissionMarkerFile(), nullptr);
    EXPECT_EQ(m_Saved[0], m_table.GetMissionMarkerFile());
    EXPECT_FALSE(m_table.IsReverting());

    CStr path;
    // "Later" gets a current file and "Gone" an expiry, both newer than the snapshot. The revert
    // must undo both, which leaves no mapping at all.
    m_table.GetMapSavePath("Later", path);  // a map first saved after the snapshot
    m_table.ExpireMap("Gone");
    m_table.RevertToMissionStart();
    ASSERT_EQ(m_Loaded.size(), 1u);
    EXPECT_EQ(m_Loaded[0], m_table.GetMissionMarkerFile());
    EXPECT_EQ(m_table.GetMappingCount(), 0u);
}

TEST_F(LevelSwapTableTest, AReadTableKeepsOnlyUsableMappings)
{
    // Of the four mappings, the first is usable because it records an expiry. The second climbs
    // out of the levels folder, the third has neither a file nor an expiry, and the fourth has an
    // absolute path.
    const char* const text =
        "CSwappedLayerFilenameMappingTable\r\n{\r\nLayer Mapping Array=Array\r\n{\r\nItem Count=4\r\n"
        "Layer Mapping=CSwappedLayerFilenameMapping\r\n{\r\nPartial Layer Name=Good.kiv\r\nHas Expired=1\r\n}\r\n"
        "Layer Mapping=CSwappedLayerFilenameMapping\r\n{\r\nPartial Layer Name=../../outside.kiv\r\nHas Expired=1\r\n}\r\n"
        "Layer Mapping=CSwappedLayerFilenameMapping\r\n{\r\nPartial Layer Name=Empty.kiv\r\n}\r\n"
        "Layer Mapping=CSwappedLayerFilenameMapping\r\n{\r\nPartial Layer Name=/etc/passwd\r\nHas Expired=1\r\n}\r\n"
        "}\r\n}\r\n";
    CSwappedLayerFilenameMappingTable read;
    ASSERT_TRUE(LoadText(read, text));
    // Reading filters nothing: the four mappings are present until DropUnusableMappings runs, so a
    // loader has to call it.
    EXPECT_EQ(read.GetMappingCount(), 4u);
    read.DropUnusableMappings();
    ASSERT_EQ(read.GetMappingCount(), 1u);
    EXPECT_STREQ(read.GetMapping(0)->GetKey(), "Good.kiv");

    // Written and read again, the mapping and its files come back.
    CStr path;
    // This table was never given a session; making a save path works without one.
    read.GetMapSavePath("Saved", path);
    ASSERT_TRUE(WriteTempFile(path.GetCString(), "state", 5));
    CSwappedLayerFilenameMappingTable copy;
    ASSERT_TRUE(LoadText(copy, WriteText(read)));
    // The mappings are "Good" from the text above and "Saved" from the save path just requested.
    ASSERT_EQ(copy.GetMappingCount(), 2u);
    const CSwappedLayerFilenameMapping* saved = copy.FindMapping("saved.kiv");
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->HasCurrentFile());
    // A different path proves that the copy made its own file, so either table can delete its
    // files without taking the other's.
    EXPECT_STRNE(saved->m_pszCurrentTempFile, path.GetCString());
    // TearDown clears m_table alone, so these local tables must delete their files here.
    read.DeleteAllTempFiles();
    copy.DeleteAllTempFiles();
}

}  // namespace

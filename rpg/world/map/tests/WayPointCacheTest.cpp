#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/WayPointCache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr std::uint64_t kHour = 36000000000ull;
constexpr std::uint64_t kProgramTime = 1000 * kHour;

std::map<std::string, std::uint64_t>& Times()
{
    static std::map<std::string, std::uint64_t> s_Times;
    return s_Times;
}

std::uint64_t InjectedTime(const char* path)
{
    const auto found = Times().find(path);
    return found == Times().end() ? 0 : found->second;
}

class WayPointCacheTest : public DataFolderTest {
protected:
    static constexpr const char* kCache = "Cache/Levels/Two.way";

    void SetUp() override
    {
        DataFolderTest::SetUp();
        Times().clear();
        SetWayPointFileTimeSource(&InjectedTime);
        SetWayPointProgramFileTime(kProgramTime);
    }
    void TearDown() override
    {
        SetWayPointFileTimeSource(nullptr);
        SetWayPointProgramFileTime(0);
        DataFolderTest::TearDown();
    }

    // Way points of the cache PutCache writes, and of the graph built for the 64 x 64 map.
    static constexpr std::size_t kCached = 1;
    static constexpr std::size_t kBuilt = 9;

    // Loads the 64 x 64 map "Two" and answers how many way points it ended with.
    static std::size_t LoadTwo(const char* name = "Two") { return LoadMap(name, 64); }

    // Loads a map of that name and size, given as few bytes as its text takes.
    static std::size_t LoadMap(const char* name, int size)
    {
        CLayer map;
        const std::string text = "CLayerSaveData\r\n{\r\nWidth=" + std::to_string(size) + "\r\nHeight=" +
                                 std::to_string(size) + "\r\nPartial File Name=" + name + "\r\n}\r\n";
        ReadFromMemory(text, StreamMode::File, [&](CObjectFileStream& stream) { return map.LoadFromStream(stream); });
        return map.GetSaveData().GetPathData()->GetWayPointCount();
    }

    // A cache holding one way point (or, damaged, one whose segment list names a segment that
    // does not exist).
    static void PutCache(bool damaged)
    {
        CWayPointMap graph;
        graph.ResetToDefaults();
        graph.AddWayPoint({5, 6});
        if (damaged) graph.GetWayPoint(0)->AddSegment(7);
        CObjectFileStream stream;
        ASSERT_TRUE(stream.Open(kCache, kOpenCreate | kOpenWrite | kOpenMakeFolders, true));
        graph.WriteBinary(stream);
        stream.Close();
    }
};

}  // namespace

TEST_F(WayPointCacheTest, FirstLoadWritesTheCacheAndLaterLoadsReadIt)
{
    EXPECT_EQ(LoadTwo(), kBuilt);
    EXPECT_FALSE(Get(m_root / "Data" / kCache).empty());
    PutCache(false);
    Times()[kCache] = kProgramTime;
    EXPECT_EQ(LoadTwo(), kCached);  // read, not built
}

TEST_F(WayPointCacheTest, StaleOrDamagedCachesAreRebuilt)
{
    struct {
        const char*   what;
        std::uint64_t cacheTime;
        std::uint64_t versionTime;
        bool          damaged;
        std::size_t   points;  // kCached: the cache was used, kBuilt: it was rebuilt
    } const cases[] = {
        {"newer than the program", kProgramTime + kHour, 0, false, kCached},
        {"24 h 59 min older than the program", kProgramTime - 25 * kHour + kHour / 60, 0, false, kCached},
        {"25 h older than the program", kProgramTime - 25 * kHour, 0, false, kBuilt},
        {"older than the version file", kProgramTime, kProgramTime + 1, false, kBuilt},
        {"as old as the version file", kProgramTime, kProgramTime, false, kCached},
        {"naming a missing segment", kProgramTime, 0, true, kBuilt},
    };
    for (const auto& c : cases) {
        PutCache(c.damaged);
        Times().clear();
        Times()[kCache] = c.cacheTime;
        if (c.versionTime) Times()["Levels/WayPointVersion.txt"] = c.versionTime;
        EXPECT_EQ(LoadTwo(), c.points) << c.what;
    }
}

TEST_F(WayPointCacheTest, MapNamesDoNotLeadTheCacheOutOfItsFolder)
{
    EXPECT_EQ(LoadTwo("../../Escaped"), kBuilt);
    EXPECT_TRUE(Get(m_root / "Data" / "Escaped.way").empty());
    EXPECT_TRUE(Get(m_root / "Escaped.way").empty());
}

TEST_F(WayPointCacheTest, AWrittenCacheReplacesTheOldOneWhole)
{
    PutCache(false);
    const std::filesystem::path cache = m_root / "Data" / kCache;
    const std::string old = Get(cache);
    // A reader that still holds the old cache (a second name for it) sees it unchanged.
    std::filesystem::create_hard_link(cache, m_root / "Data" / "Cache/Levels/Reader.way");
    EXPECT_EQ(LoadTwo(), kBuilt);  // stale: built and written again
    EXPECT_EQ(Get(m_root / "Data" / "Cache/Levels/Reader.way"), old);
    EXPECT_NE(Get(cache), old);
}

TEST_F(WayPointCacheTest, AMapLaysNoMoreGridThanItsStoredFormHoldsAndAMapThatFailsNone)
{
    // 32704 x 32704 declared in some sixty bytes: the grid would take over a million places.
    EXPECT_EQ(LoadMap("Huge", 32704), 0u);

    // Nothing that reads as a map: refused, with no way points built.
    CLayer map;
    EXPECT_FALSE(ReadFromMemory("", StreamMode::File, [&](CObjectFileStream& stream) { return map.LoadFromStream(stream); }));
    EXPECT_EQ(map.GetSaveData().GetPathData()->GetWayPointCount(), 0u);
    CLayer saved;
    EXPECT_FALSE(ReadFromMemory(std::string(40, '\0'), StreamMode::SavedGame,
                                [&](CObjectFileStream& stream) { return saved.LoadBinary(stream); }));
    EXPECT_EQ(saved.GetSaveData().GetPathData()->GetWayPointCount(), 0u);
}

/*
 * Exercises what happens to a map when it is loaded for the first time: old data is brought up to
 * date, a one-time action runs, and an automap picture is looked up. The tests compose map files
 * as text, load them through a session or straight from memory, and inspect the resulting layer.
 * The fix-up tests set a fresh load against a map that was saved afterwards or read as kept state,
 * since only the fresh one may be altered. The helper action and sessions record what was done to
 * them, so the tests can check calls as well as results.
 */
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/script/Action.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/parts/WayPointsPolygon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts its runs and remembers the map it ran on.
class CFirstLoadTestAction : public CAction {
    // The map text names the action by its class, so the class has to be registered for the stream
    // to create it.
    DECLARE_CLASS_INFO(CFirstLoadTestAction)

public:
    ~CFirstLoadTestAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns;
        s_pMap = map;
        return true;
    }

    // Static, because the action object is dropped after its run and the test has to read the
    // results afterwards.
    static inline int   s_nRuns = 0;
    static inline CMap* s_pMap = nullptr;
};

IMPLEMENT_CLASS_INFO(CFirstLoadTestAction, CAction, 1.0f)
void CFirstLoadTestAction::RegisterProperties(CClassInfo&) {}

// A session whose maps load their automap pictures into a 200 x 200 area.
class CAutoMapSession : public CTestLayerHolder {
public:
    CAutoMapSession() : CTestLayerHolder(800, 600) {}
    bool  UsesAutoMap() const override { return true; }
    // The same 200 by 200 is what the last test expects of the empty frame a map without a picture
    // hands out.
    void  GetAutoMapSize(std::int32_t& width, std::int32_t& height) const override { width = height = 200; }
    float GetAutoMapScale() const override { return 4.0f; }
};

// The closing brace follows the body directly, so a body has to end with its own line break.
std::string MapBody(const std::string& body) { return "CLayerSaveData\r\n{\r\n" + body + "}\r\n"; }

// One entry of a map's tree list. BoxPart("kept", 70, false) gives a box at (70, 10) with "Is
// Marked For Deletion=0".
std::string BoxPart(const char* name, int x, bool markedForDeletion)
{
    return std::string("Level Part=CTestBoxPart\r\n{\r\nName=") + name + "\r\nX=" + std::to_string(x) +
           "\r\nY=10\r\nIs Marked For Deletion=" + (markedForDeletion ? "1" : "0") + "\r\n}\r\n";
}

// A session that keeps what it reports.
class CReportingSession : public CTestLayerHolder {
public:
    CReportingSession() : CTestLayerHolder(800, 600) {}
    // Copies the text into a string, so a report stays readable whatever becomes of the caller's
    // buffer.
    void ReportInfo(const char* text) override { m_Reports.emplace_back(text); }
    std::vector<std::string> m_Reports;
};

}  // namespace

class MapFirstLoad : public SessionTest {};

TEST_F(MapFirstLoad, AFreshMapReportsItsDeletedPartsAndOnceSavedLoadsWithNothingMoreToFix)
{
    m_session.reset();  // one session at a time: it is the program's
    // m_session owns the session; the plain pointer is kept to reach m_Reports.
    auto* session = new CReportingSession;
    m_session.reset(session);
    const std::string parts = BoxPart("gone 1", 10, true) + BoxPart("gone 2", 30, true) +
                              BoxPart("gone 3", 50, true) + BoxPart("kept", 70, false);
    Put("Data/Levels/Fresh.kiv",
        MapBody("Width=512\r\nHeight=512\r\nTree List=CSortList2D\r\n{\r\n" + parts + "}\r\n"));
    std::unique_ptr<CLayer> fresh(session->LoadMap("Fresh", 0));
    ASSERT_NE(fresh, nullptr);
    // Comparing the whole list also checks that the three deletions give one summary, not a report
    // each.
    EXPECT_EQ(session->m_Reports, std::vector<std::string>{"Deleted 3 LayerParts that were marked for deletion"});
    // The parts as a saved file lists them.
    const auto savedParts = [&](CLayer& map) {
        // Overwrites the file the map came from, so the next LoadMap("Fresh") reads the map as
        // already fixed.
        EXPECT_TRUE(map.SaveToFile("Levels/Fresh.kiv", true));
        const std::string text = Get(m_root / "Data/Levels/Fresh.kiv");
        const std::size_t from = text.find("Tree List="), to = text.find("Plasma Ground=");
        return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
    };
    const std::string saved = savedParts(*fresh);
    // savedParts returns an empty string when a marker is missing, and two empty strings would
    // compare equal below. This makes sure there is real text to compare.
    ASSERT_NE(saved.find("Name=kept"), std::string::npos);

    // Without this the first load's report would still be in the list.
    session->m_Reports.clear();
    std::unique_ptr<CLayer> again(session->LoadMap("Fresh", 0));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(session->m_Reports.empty());
    EXPECT_EQ(savedParts(*again), saved) << "a second fresh load changed the parts";
}

TEST_F(MapFirstLoad, AFreshMapLosesDeletedPartsAndIsBroughtUpToDate)
{
    const std::string parts = BoxPart("gone 1", 10, true) + BoxPart("UnNamed", 20, false) +
                              BoxPart("gone 2", 30, true) + BoxPart("gone 3", 300, true) +
                              "Level Part=CFreeRangePoly\r\n{\r\nName=add to way points\r\nActive=1\r\n}\r\n"
                              "Level Part=CWayPointsPolygon\r\n{\r\n}\r\n";
    const std::string text = MapBody("Width=512\r\nHeight=512\r\nTree List=CSortList2D\r\n{\r\n" + parts + "}\r\n");
    Put("Data/Levels/Fresh.kiv", text);
    // The same text under a second name: Fresh goes through LoadMap, Kept through
    // LoadLayerFromFile, so any difference comes from the way of loading.
    Put("Data/Levels/Kept.kiv", text);

    std::unique_ptr<CLayer> fresh(m_session->LoadMap("Fresh", 0));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(FindPart(*fresh, "gone 1"), nullptr);
    EXPECT_EQ(FindPart(*fresh, "UnNamed"), nullptr);  // the placeholder name is dropped
    CObjectList boxes;
    fresh->GetSortList().ClassQuery(boxes, CTestBoxPart::GetStaticClassInfo(), 0, 0, 0);
    // Four boxes were written and three were marked, which leaves the unnamed one.
    ASSERT_EQ(boxes.GetCount(), 1u);
    const auto* unnamed = static_cast<CLayerPart*>(boxes[0]);
    EXPECT_STREQ(unnamed->GetName(), "");
    EXPECT_TRUE(unnamed->HasFlags(LayerPartFlags::kStationary));
    boxes.Clear();
    CLayerPart* named = FindPart(*fresh, "add to way points");
    ASSERT_NE(named, nullptr);
    // Written as a CFreeRangePoly: a part with this name is turned into a way points polygon and
    // keeps its name.
    EXPECT_EQ(named->GetClassInfo(), CWayPointsPolygon::GetStaticClassInfo());
    CObjectList polygons;
    fresh->GetSortList().ClassQuery(polygons, CWayPointsPolygon::GetStaticClassInfo(), 0, 0, 0);
    // The converted part and the one that was a CWayPointsPolygon from the start.
    EXPECT_EQ(polygons.GetCount(), 2u);
    for (std::uint32_t i = 0; i < polygons.GetCount(); ++i)
        EXPECT_EQ(static_cast<CLayerPart*>(polygons[i])->GetFlags() & CWayPointsPolygon::kIgnoredFlags, 0u) << i;
    polygons.Clear();

    // A second pass finds nothing more to delete.
    EXPECT_EQ(m_session->FixLegacyData(fresh.get()), 0u);

    // A saved map state is not fixed again.
    std::unique_ptr<CLayer> kept(new CLayer(m_session->GetBackBuffer()));
    ASSERT_TRUE(m_session->LoadLayerFromFile(kept.get(), "Levels/Kept.kiv", "Kept", false));
    EXPECT_NE(FindPart(*kept, "gone 1"), nullptr);
    // The result counts deleted parts only: 3 for the marked boxes, with the dropped name and the
    // converted polygon left out.
    EXPECT_EQ(m_session->FixLegacyData(kept.get()), 3u);
}

TEST_F(MapFirstLoad, TheFirstLoadActionRunsOnceAndIsDropped)
{
    // The counter outlives each test, so it starts from zero here.
    CFirstLoadTestAction::s_nRuns = 0;
    Put("Data/Levels/Start.kiv", MapBody("First Load Action=CFirstLoadTestAction\r\n{\r\n}\r\n"));
    std::unique_ptr<CLayer> map(m_session->LoadMap("Start", 0));
    ASSERT_NE(map, nullptr);
    // Loading only reads the action; it waits in the save data until RunFirstLoadAction is called.
    ASSERT_NE(map->GetSaveData().GetFirstLoadAction(), nullptr);
    m_session->RunFirstLoadAction(map.get());
    // The first call has removed the action, so this one finds none and the count stays at 1.
    m_session->RunFirstLoadAction(map.get());
    EXPECT_EQ(CFirstLoadTestAction::s_nRuns, 1);
    EXPECT_EQ(CFirstLoadTestAction::s_pMap, map.get());
    EXPECT_EQ(map->GetSaveData().GetFirstLoadAction(), nullptr);
}

class MapAutoMapPicture : public DataFolderTest {
protected:
    // Loads a map of the name (from its text, not its file) with the given extra lines.
    std::unique_ptr<CLayer> Load(const char* name, const std::string& lines = "")
    {
        auto map = std::make_unique<CLayer>();
        const std::string text = MapBody(std::string("Partial File Name=") + name + "\r\n" + lines);
        ReadFromMemory(text, StreamMode::File, [&](CObjectFileStream& stream) { return map->LoadFromStream(stream); });
        return map;
    }

    // Load passes no session to the layer, yet the automap settings come from this one. As a
    // fixture member it also outlives the maps, which are locals of the test body.
    CAutoMapSession m_session;
};

TEST_F(MapAutoMapPicture, ThePictureIsLoadedUnlessDisabledMissingOrOutsideTheFolder)
{
    CFrame picture;
    picture.Create(24, 12, 24);
    ASSERT_TRUE(picture.SaveTga("IntermediateData/Levels/Two.tga", kOpenCreate | kOpenWrite | kOpenMakeFolders));
    // "../../Two" climbs out of IntermediateData/Levels, so that name must not yield a picture.
    Put("Data/Two.tga", "not inside the automap folder");

    const auto two = Load("Two");
    ASSERT_NE(two->GetSaveData().FindAutoMapFrame(), nullptr);
    EXPECT_EQ(two->GetSaveData().GetAutoMapFrame()->GetWidth(), 24u);  // not trimmed

    // The first case has a picture on disk but switches it off, the second has no file, and the
    // third names a path outside the folder.
    for (const auto& [name, lines] : std::initializer_list<std::pair<const char*, std::string>>{
             {"Two", "Disable AutoMap=1\r\n"}, {"Missing", ""}, {"../../Two", ""}}) {
        const auto map = Load(name, lines);
        // FindAutoMapFrame answers null when there is no picture, while GetAutoMapFrame still
        // gives a frame to work with.
        EXPECT_EQ(map->GetSaveData().FindAutoMapFrame(), nullptr) << name;
        const CFrame* empty = map->GetSaveData().GetAutoMapFrame();  // an empty one of the area's size
        EXPECT_EQ(empty->GetWidth(), 200u) << name;
        EXPECT_EQ(empty->GetHeight(), 200u) << name;
    }
}

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/flow/MultipleActions.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MapUpdate : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_map.SetSize(8192, 2048)); }

    CTestBoxPart* Add(const char* name, float x, float y)
    {
        auto* part = new CTestBoxPart;
        part->ResetToDefaults();
        part->SetPosition(x, y);
        m_map.AddLayerPart(part);
        auto* ai = new CTestAI;
        ai->m_pLog = &m_log;
        ai->m_label = name;
        part->AddAI(ai);
        return part;
    }

    std::size_t Updates(const std::string& name) const
    {
        return static_cast<std::size_t>(std::count(m_log.begin(), m_log.end(), name + ":Update"));
    }

    CLayer                   m_map;
    std::vector<std::string> m_log;
};

}  // namespace

TEST_F(MapUpdate, OnlyPartsAroundTheViewsAndTheMonitorsMove)
{
    Add("view", 1000, 500);
    Add("edge", 800 + 800 + 600 - 20, 500);  // just inside the active area of a view at (0, 0)
    Add("beyond", 800 + 800 + 600 + 10, 500);
    CTestBoxPart* watcher = Add("watcher", 6000, 1500);
    Add("neighbour", 6030, 1500);
    CTestBoxPart* loner = Add("loner", 7000, 1500);
    Add("lonersNeighbour", 7005, 1500);
    EXPECT_EQ(m_map.GetSaveData().AddMonitor(watcher, 50, 50), 1u);
    EXPECT_EQ(m_map.GetSaveData().AddMonitor(watcher, 9, 9), 0u);  // monitored already
    m_map.GetSaveData().AddMonitor(loner);                          // no half size: itself only

    // Two views that overlap: every part is updated once per step all the same.
    m_log.clear();  // what attaching logged
    m_map.Update({POINT{0, 0}, POINT{0, 100}}, 0.1f);
    EXPECT_EQ(Updates("view"), 1u);
    EXPECT_EQ(Updates("edge"), 1u);
    EXPECT_EQ(Updates("beyond"), 0u);
    EXPECT_EQ(Updates("watcher"), 1u);
    EXPECT_EQ(Updates("neighbour"), 1u);
    EXPECT_EQ(Updates("loner"), 1u);
    EXPECT_EQ(Updates("lonersNeighbour"), 0u);

    // A deleted part leaves the monitors; no view: only the monitors' parts move.
    m_map.DeleteLayerPart(watcher);
    EXPECT_EQ(m_map.GetSaveData().GetMonitors().GetCount(), 1u);
    m_map.Update({}, 0.1f);
    EXPECT_EQ(Updates("view"), 1u);
    EXPECT_EQ(Updates("neighbour"), 1u);
    EXPECT_EQ(Updates("loner"), 2u);
    EXPECT_TRUE(m_map.WasUpdatedOnce());
}

TEST_F(MapUpdate, AMonitoredPartMovedToAnotherMapIsUpdatedOnlyThere)
{
    CLayer other;
    ASSERT_TRUE(other.SetSize(8192, 2048));
    CTestBoxPart* traveller = Add("traveller", 6000, 1500);
    m_map.GetSaveData().AddMonitor(traveller);
    other.AddLayerPart(traveller);
    EXPECT_EQ(m_map.GetSaveData().GetMonitors().GetCount(), 0u);
    m_log.clear();
    m_map.Update({}, 0.1f);
    other.Update({POINT{5600, 1200}}, 0.1f);
    EXPECT_EQ(Updates("traveller"), 1u);

    // An entry naming a part on another map wakes nothing on this one.
    m_map.GetSaveData().AddMonitor(traveller);
    m_map.Update({}, 0.1f);
    EXPECT_EQ(Updates("traveller"), 1u);
    other.DeleteLayerPart(traveller);
    EXPECT_EQ(m_map.GetSaveData().GetMonitors().GetCount(), 0u);
}

// A temporary list comes back as its last user left it (the map's drawing hands its list back
// full): the parts it still holds are not updated with the map.
TEST_F(MapUpdate, PartsLeftInATemporaryListAreNotUpdated)
{
    CTestBoxPart* beyond = Add("beyond", 6000, 1500);
    // Every list the update may take holds the part.
    std::vector<CObjectList*> lists(4);
    for (CObjectList*& list : lists) {
        list = AcquireTempObjectList();
        list->Clear();
        list->Append(beyond);
    }
    for (CObjectList* list : lists) ReleaseTempObjectList(list);
    m_log.clear();
    m_map.Update({POINT{0, 0}}, 0.1f);
    EXPECT_EQ(Updates("beyond"), 0u);
}

TEST_F(MapUpdate, RoamersAreCountedUpToTheMaximum)
{
    CLayerSaveData& data = m_map.GetSaveData();
    EXPECT_TRUE(data.TryAddRoamer());
    EXPECT_FALSE(data.TryAddRoamer());  // the default maximum is 1
    data.RemoveRoamer();
    EXPECT_TRUE(data.TryAddRoamer());
}

TEST_F(MapUpdate, TheActionQueueTravelsWithTheMapAndRunsInItsUpdate)
{
    auto* action = new CMultipleActionsAction;
    action->ResetToDefaults();
    m_map.GetActionQueue().AddAction(2.0f, nullptr, nullptr, nullptr, nullptr, action);
    const std::string text = WriteToMemory(StreamMode::File, [&](CObjectFileStream& s) { m_map.WriteText(s); });
    EXPECT_NE(text.find("Action Queue="), std::string::npos);

    CLayer copy;
    ASSERT_TRUE(ReadFromMemory(text, StreamMode::File, [&](CObjectFileStream& s) { return copy.LoadFromStream(s); }));
    ASSERT_EQ(copy.GetActionQueue().GetCount(), 1u);
    EXPECT_EQ(copy.GetActionQueue().GetMap(), &copy);
    copy.Update({}, 1.0f);
    EXPECT_EQ(copy.GetActionQueue().GetCount(), 1u);
    copy.Update({}, 1.5f);  // due: run and removed
    EXPECT_EQ(copy.GetActionQueue().GetCount(), 0u);
}

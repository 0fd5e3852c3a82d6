/*
 * Checks how actions stored for other maps are run, copied and discarded, using a real session and
 * a map file list filled from files made for the test. Store goes through
 * COtherMapAction::Execute, so the tests cover the cloning as well as the list. What ran, and in
 * which order, is read from the static log of CTestLogAction.
 */
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/MapFileList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A session whose map file list names Cave and Town.
class OtherMapTest : public DataFolderTest {
protected:
    // The order matters: the map files must exist before Fill lists them, and Store needs both the
    // list and a session. The log is static, so it is cleared of what earlier tests wrote.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        Put("Data/Levels/Cave.kiv", "");
        Put("Data/Levels/Town.kiv", "");
        GetMapFileList().Fill();
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        CTestLogAction::Log().clear();
    }
    // The map file list is global and outlives the fixture, so it is filled again once the base
    // class has torn down its part.
    void TearDown() override
    {
        m_session.reset();
        DataFolderTest::TearDown();
        GetMapFileList().Fill();
    }

    // Runs an other-map action for the map that holds the held action (none for null).
    static void Store(const char* mapName, CAction* held)
    {
        // This action and the one it holds die at the end of the function; only the clone in the
        // session's list remains.
        COtherMapAction action;
        action.ResetToDefaults();
        action.SetOtherMap(GetMapFileList().FindIndexByName(mapName, kNoIndex));
        action.SetAction(held);
        EXPECT_TRUE(action.Execute(nullptr, nullptr, nullptr, nullptr));
    }

    COtherMapList& List() { return m_session->GetOtherMapList(); }

    std::unique_ptr<CLayerHolder> m_session;
};

}  // namespace

TEST_F(OtherMapTest, EnteringAMapRunsItsStoredActionsInOrderAndKeepsTheOthers)
{
    Store("Cave", NewLogAction("first"));
    Store("Town", NewLogAction("town"));
    Store("Cave", NewLogAction("failing", false));
    Store("Cave", nullptr);
    Store("Cave", NewLogAction("last"));
    // The entry without an action is counted too, and the lookup ignores case.
    EXPECT_EQ(List().CountActionsForMap("cave"), 4u);

    List().RunActionsForMap(nullptr, "CAVE");
    // The failing action does not keep the last one from running.
    EXPECT_EQ(CTestLogAction::Log(), (std::vector<std::string>{"0 first -", "0 failing -", "0 last -"}));
    ASSERT_EQ(List().GetCount(), 1u);  // the failed and the empty entry went too
    EXPECT_EQ(List().CountActionsForMap("Town"), 1u);

    // A map with nothing waiting, and a name that is no map, change nothing.
    List().RunActionsForMap(nullptr, "Cave");
    // An unknown name gives kNoIndex, which must not match the entry for Town.
    List().RunActionsForMap(nullptr, "Nowhere");
    EXPECT_EQ(List().GetCount(), 1u);
    EXPECT_EQ(CTestLogAction::Log().size(), 3u);
}

TEST_F(OtherMapTest, EachRunStoresItsOwnCopy)
{
    COtherMapAction action;
    action.ResetToDefaults();
    action.SetOtherMap(GetMapFileList().FindIndexByName("Town", kNoIndex));
    action.SetAction(NewLogAction("twice"));
    action.Execute(nullptr, nullptr, nullptr, nullptr);
    action.Execute(nullptr, nullptr, nullptr, nullptr);
    // Deletes the original before the run, so a stored entry that shared its pointer would now
    // hold a deleted action.
    action.SetAction(nullptr);  // the stored copies hold actions of their own
    List().RunActionsForMap(nullptr, "Town");
    EXPECT_EQ(CTestLogAction::Log(), (std::vector<std::string>{"0 twice -", "0 twice -"}));
}

TEST_F(OtherMapTest, DiscardingAMapDropsItsActionsUnrun)
{
    Store("Cave", NewLogAction("dropped"));
    Store("Town", NewLogAction("kept"));
    List().RemoveActionsForMap("Cave");
    EXPECT_EQ(List().CountActionsForMap("Cave"), 0u);
    // Running Cave after the discard must add nothing to the log.
    List().RunActionsForMap(nullptr, "Cave");
    List().RunActionsForMap(nullptr, "Town");
    EXPECT_EQ(CTestLogAction::Log(), (std::vector<std::string>{"0 kept -"}));
}

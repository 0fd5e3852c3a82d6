/*
 * Checks that the subject actions pass on, or act upon, the right parts. The fixture puts five
 * named parts on a map, where a name can be looked up, and the tests address them by index in
 * m_parts, with Lever as trigger part and Hero as instigator. Players come from the table in
 * CLayerHolder, which each test fills as it needs.
 */
#include "rpg/script/flow/SubjectActions.h"
#include "rpg/script/tests/RecordingAction.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class SubjectActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log and the game time are shared by all tests in the program, so they are reset
        // before each one.
        CTestLogAction::Log().clear();
        CLayerHolder::SetGameTime(0.0);
        ASSERT_TRUE(m_map.SetSize(500, 500));
        for (const char* name : {"Hero", "Lever", "Ann", "Bob", "Cid"}) {
            auto* part = new CTestScriptPart;
            part->ResetToDefaults();
            part->SetName(name);
            m_map.AddLayerPart(part);
            m_parts.push_back(part);
        }
    }
    // The player table outlives the fixture; without this it would keep pointers to parts of a
    // finished test.
    void TearDown() override { CLayerHolder::SetPlayers(0, {}); }

    Names TakeLog()
    {
        Names log;
        for (const std::string& entry : CTestLogAction::Log()) log.push_back(entry.substr(entry.find(' ') + 1));
        CTestLogAction::Log().clear();
        return log;
    }

    CLayer                   m_map;
    std::vector<CLayerPart*> m_parts;  // Hero, Lever, Ann, Bob, Cid
};

TEST_F(SubjectActionsTest, ForEachPlayerRunsWithEachPlayerAsInstigator)
{
    CForEachPlayerAction each;
    each.ResetToDefaults();
    // No action is set yet, so the answer is false.
    EXPECT_FALSE(each.Execute(&m_map, m_parts[1], nullptr, m_parts[0]));
    each.m_pAction = NewLogAction("-greet", false);
    EXPECT_FALSE(each.Execute(&m_map, m_parts[1], nullptr, m_parts[0]));  // no players
    EXPECT_TRUE(TakeLog().empty());

    // Three players, the second without a character: that slot is skipped and the third still gets
    // its turn. Hero, passed as instigator, is not used.
    CLayerHolder::SetPlayers(3, {m_parts[2], nullptr, m_parts[4]});
    EXPECT_FALSE(each.Execute(&m_map, m_parts[1], nullptr, m_parts[0]));
    EXPECT_EQ(TakeLog(), (Names{"-greet Ann", "-greet Cid"}));
    // The count sets the limit, not the characters given: with one player, Bob is not greeted.
    CLayerHolder::SetPlayers(1, {m_parts[2], m_parts[3]});
    static_cast<CTestLogAction*>(each.m_pAction)->m_bSucceeds = 1;
    EXPECT_TRUE(each.Execute(&m_map, m_parts[1], nullptr, m_parts[0]));
    EXPECT_EQ(TakeLog(), Names{"-greet Ann"});
}

TEST_F(SubjectActionsTest, ImpersonateRunsWithTheNamedSubjects)
{
    CImpersonateAction impersonate;
    impersonate.ResetToDefaults();
    // Without an action to run, the answer is true.
    EXPECT_TRUE(impersonate.Execute(&m_map, m_parts[1], nullptr, m_parts[0]));
    // The recorder stores its subjects in the static s_LastRun, which each run overwrites, so it
    // is read right after each Execute.
    auto* recorder = new CTestRecordingAction;
    recorder->m_bSucceeds = true;
    impersonate.m_pAction = recorder;

    // The second row swaps the two subjects, which works only if both names are resolved against
    // the original ones. "Nobody" matches no part, so the action runs with a null instigator.
    const struct {
        const char* trigger;
        const char* instigator;
        CLayerPart* newTrigger;
        CLayerPart* newInstigator;
    } cases[] = {
        {"$Trigger", "$Instigator", m_parts[1], m_parts[0]},
        {"$Instigator", "$Trigger", m_parts[0], m_parts[1]},
        {"Bob", "Nobody", m_parts[3], nullptr},
    };
    for (const auto& c : cases) {
        impersonate.m_TriggerName = c.trigger;
        impersonate.m_InstigatorName = c.instigator;
        EXPECT_TRUE(impersonate.Execute(&m_map, m_parts[1], nullptr, m_parts[0]));
        EXPECT_EQ(CTestRecordingAction::s_LastRun.triggerPart, c.newTrigger);
        EXPECT_EQ(CTestRecordingAction::s_LastRun.instigator, c.newInstigator);
        EXPECT_EQ(CTestRecordingAction::s_LastRun.map, &m_map);
    }
}

TEST_F(SubjectActionsTest, RemoveVelocityStopsMovingEntitiesAndGroundsThem)
{
    // The entity is not on the map; the action reaches it only as the instigator argument.
    CEntityMovable flyer;
    flyer.ResetToDefaults();
    flyer.SetVelocity3({1, 2, 3});
    flyer.SetAcceleration3({4, 5, 6});
    flyer.SetRenderingHeight(40);
    CRemoveVelocityAction stop;
    stop.ResetToDefaults();
    // A null instigator is skipped and the answer is still true.
    EXPECT_TRUE(stop.Execute(&m_map, m_parts[1], nullptr, nullptr));
    EXPECT_TRUE(stop.Execute(&m_map, m_parts[1], nullptr, &flyer));
    EXPECT_EQ(flyer.GetVelocity(), SVector3{});
    EXPECT_EQ(flyer.GetAcceleration(), SVector3{});
    EXPECT_EQ(flyer.GetRenderingHeight(), 0);
}

}  // namespace

/*
 * Checks how target texts resolve and how actions use the result, on a small map built afresh for
 * each test. The fixture adds named parts, and its Resolve helper sends a text through the
 * action's list resolution and returns the names found. The first tests cover the grammar, the
 * reports and the limits on ranges and nesting. The later ones cover picking a single target and
 * running an action on several targets, at once or through the map's queue. A report recorder is
 * created just before the calls it is to observe.
 */
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/targets/TargetText.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A map with Guard1 to Guard3, Torch3Left, two parts named Twin, a trigger part "Lever" whose
// current target is Guard2, and an instigator "Hero".
class TargetTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_map.SetSize(1000, 1000));
        CLayerHolder::SetGameTime(0.0);
        for (const char* name : {"Guard1", "Guard2", "Guard3", "Torch3Left", "Twin", "Twin", "G1_1", "G2_2"}) Add(name);
        m_trigger = Add("Lever");
        m_instigator = Add("Hero");
        // The lever's current target is what "$target($trigger)" leads to. The hero is given none,
        // which makes "$target($instigator)" the empty case.
        m_trigger->SetTarget(Find("Guard2"));
    }

    CTestScriptPart* Add(const char* name, float x = 0.0f)
    {
        auto* part = new CTestScriptPart;
        part->ResetToDefaults();
        part->SetName(name);
        // The number of parts added so far sets the distance, so parts stand 20 apart: Guard1 at
        // 0, Guard2 at 20, and so on.
        part->SetPosition(x + 20.0f * static_cast<float>(m_parts.size()), 50.0f);
        m_map.AddLayerPart(part);
        m_parts.push_back(part);
        return part;
    }

    // The comparison is exact and the first match wins, so "Twin" gives the twin that was added
    // first.
    CLayerPart* Find(const char* name)
    {
        for (CLayerPart* part : m_parts)
            if (std::string(part->GetName()) == name) return part;
        return nullptr;
    }

    // The trigger is always the lever. Names are returned instead of pointers, so the two twins
    // look alike in the result.
    std::vector<std::string> Resolve(const char* text, CLayerPart* instigator)
    {
        CObjectList list;
        CAction::ResolveTargetList(&m_map, text, m_trigger, instigator, list);
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(static_cast<CLayerPart*>(list[i])->GetName());
        return names;
    }

    CLayer                   m_map;
    std::vector<CLayerPart*> m_parts;
    CLayerPart*              m_trigger = nullptr;
    CLayerPart*              m_instigator = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(TargetTextTest, PiecesResolveInOrderAndEachPartOnce)
{
    // Finding nothing and being reported are separate outcomes: "Nobody" is empty and silent,
    // while "Guard#2-2#" is empty and reported. In "Guard#01-03#" the zeros vanish because names
    // are built from the numbers, and in "Torch#3-1#Left" the numbers without a part are passed
    // over in silence.
    const struct {
        const char* text;
        Names       names;
        bool        reported;
    } cases[] = {
        {"$trigger,$TRIGGER", {"Lever"}, false},
        {"$trigger, Lever", {"Lever"}, false},
        {"$trig,$inst", {"Lever", "Hero"}, false},
        {"Guard#1-3#", {"Guard1", "Guard2", "Guard3"}, false},
        {"Guard#3-1#", {"Guard3", "Guard2", "Guard1"}, false},
        {"Guard#01-03#", {"Guard1", "Guard2", "Guard3"}, false},
        {"Torch#3-1#Left", {"Torch3Left"}, false},
        {"G#1-2#_#1-2#", {"G1_1", "G2_2"}, false},  // a range inside a range: four names
        {"Guard#2-2#", {}, true},
        {"Guard#2", {}, true},
        {"Guard#2-3", {}, true},
        {"Guard3,", {"Guard3"}, false},
        {",,Guard3", {"Guard3"}, false},
        {"Guard3,   Guard1", {"Guard3", "Guard1"}, false},
        {"Twin", {"Twin", "Twin"}, false},
        {"$target($trigger)", {"Guard2"}, false},
        {"$target($instigator)", {}, false},  // the instigator has no current target
        {"$caster", {"Hero"}, false},         // no creator: the instigator itself
        {"$instigatorcaster", {"Hero"}, false},
        {"$triggercaster", {"Lever"}, false},
        {"$t", {}, false},  // "$touching" first; the lever has no polygon
        {"$triggerX", {}, false},
        {"", {}, false},
        {"Nobody", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new recorder for each case keeps one case's reports from counting for the next.
        CReportRecorder recorder;
        EXPECT_EQ(Resolve(c.text, m_instigator), c.names);
        EXPECT_EQ(!recorder.reports.empty(), c.reported);
    }
    // Without an instigator both subjects give null, which is left out of the list.
    EXPECT_EQ(Resolve("$caster,$instigator", nullptr), Names{});
}

TEST_F(TargetTextTest, RangeReportNamesTheProblemAndThePiece)
{
    CReportRecorder recorder;
    Resolve("Guard#2-2#", m_instigator);
    // One problem makes two entries, the message first and then the piece it concerns.
    EXPECT_EQ(recorder.reports, (Names{"There is a problem with the number range target name", "Guard#2-2#"}));
}

TEST_F(TargetTextTest, HugeAndNestedRangesStopAtTheCapWithOneReport)
{
    // Each text reaches the default cap of 10000 by its own way: counting up, counting down
    // towards a negative number, a range in a range, and a number that saturates at 2147483647. In
    // the nested text each outer name costs 1 and its inner range 1000, so the budget ends within
    // the tenth outer name.
    const char* texts[] = {"Guard#1-2147483647#", "Guard#2147483647--2147483647#", "G#1-1000#_#1-1000#",
                           "Guard#99999999999999999999-1#"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CReportRecorder recorder;
        const Names names = Resolve(text, m_instigator);
        // Two entries are one report. The nested text would give more if each inner range reported
        // the cap for itself.
        ASSERT_EQ(recorder.reports.size(), 2u);
        EXPECT_EQ(recorder.reports[0], "The number range target name names too many parts");
        EXPECT_LE(names.size(), 3u);
    }
    CReportRecorder recorder;
    // The second range ends at the largest 32-bit number, so it must stop there after two names
    // without wrapping round. Neither piece comes near the cap.
    EXPECT_EQ(Resolve("Guard#1-3#,Guard#2147483646-2147483647#", m_instigator), (Names{"Guard1", "Guard2", "Guard3"}));
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(TargetTextTest, DeeplyNestedTargetsAndRangesStopAtTheDepthBoundWithOneReport)
{
    // The chain is now Lever, Guard2, Guard3: the inner "$target(" gives Guard2 and the outer one
    // Guard3.
    Find("Guard2")->SetTarget(Find("Guard3"));
    {
        CReportRecorder recorder;
        EXPECT_EQ(Resolve("$target($target($trigger))", m_instigator), Names{"Guard3"});
        EXPECT_TRUE(recorder.reports.empty());
    }
    std::string targets, ranges = "Guard";
    // 30000 levels are far beyond the bound of 32, so the recursion has to stop early instead of
    // following the text to its end.
    for (int i = 0; i < 30000; ++i) targets += "$target(";
    targets += "$trigger";
    targets.append(30000, ')');
    // Each "#1-2#" doubles the names, so this text also runs into the name cap after the depth
    // bound.
    for (int i = 0; i < 30000; ++i) ranges += "#1-2#";
    for (const std::string& text : {targets, ranges}) {
        CReportRecorder recorder;
        EXPECT_EQ(Resolve(text.c_str(), m_instigator), Names{});
        ASSERT_FALSE(recorder.reports.empty());
        // Only the first entry is compared, because the ranges text adds a cap report after the
        // one for depth.
        EXPECT_EQ(recorder.reports[0], "The target name is nested too deeply");
    }
}

TEST_F(TargetTextTest, TouchingFindsOverlappingPolygonsButNeverTheTrigger)
{
    // A square of side 10 with its corner at the part's own origin. Parts that are not given one
    // have no polygon to touch.
    const auto square = [](CTestScriptPart& part) {
        const Poly2DPoint points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        part.m_Polygon.SetPoints(points, 4);
    };
    auto* lever = static_cast<CTestScriptPart*>(m_trigger);
    auto* near = Add("Near");
    auto* far = Add("Far");
    square(*lever);
    square(*near);
    square(*far);
    // Lever covers 500 to 510 on both axes and Near 505 to 515, so they share a square of side 5.
    // Far starts at 800 and touches neither.
    lever->SetPosition(500, 500);
    near->SetPosition(505, 505);
    far->SetPosition(800, 800);
    EXPECT_EQ(Resolve("$touching", m_instigator), Names{"Near"});
}

// The reports of FindSingleTarget, with its exact texts.
TEST_F(TargetTextTest, SingleTargetAnswersOnePartOrReports)
{
    CTestLogAction action;
    // Each row gives the text, the class asked for, the part expected and the exact reports.
    // "Twin" gives null instead of the first twin, and "$target($instigator)" gives null without a
    // report.
    const struct {
        const char* text;
        CClassInfo* requiredClass;
        const char* part;
        Names       reports;
    } cases[] = {
        {"Guard1", nullptr, "Guard1", {}},
        {"", nullptr, nullptr,
         {"No LayerPart name specified for action", "  Trigger name:Lever  Action:TestLogAction"}},
        {"Nobody", nullptr, nullptr,
         {"Could not find specified LayerPart", "Target Name:Nobody  Trigger name:Lever  Action:TestLogAction"}},
        {"$target($instigator)", nullptr, nullptr, {}},
        {"Twin", nullptr, nullptr,
         {"Multiple entities match name when only one is allowed",
          "Target Name:Twin  Trigger name:Lever  Action:TestLogAction"}},
        {"Guard1", CEntityBase::GetStaticClassInfo(), nullptr,
         {"Found a layerpart of the wrong type (class).  Found a TestScriptPart when expecting a EntityBase",
          "Target Name:Guard1  Target name:Guard1  Trigger name:Lever  Action:TestLogAction"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CReportRecorder recorder;
        CLayerPart* found = CAction::FindSingleTarget(&m_map, CStr(c.text), m_trigger, m_instigator, nullptr, &action,
                                                      true, c.requiredClass, nullptr);
        EXPECT_EQ(found, c.part ? Find(c.part) : nullptr);
        EXPECT_EQ(recorder.reports, c.reports);
    }
    // The first call turns reporting off. The second leaves it on but names an absent instigator,
    // which must be just as quiet.
    CReportRecorder quiet;
    EXPECT_EQ(CAction::FindSingleTarget(&m_map, CStr("Nobody"), m_trigger, m_instigator, nullptr, &action, false,
                                        nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CAction::FindSingleTarget(&m_map, CStr("$Instigator"), m_trigger, nullptr, nullptr, &action, true,
                                        nullptr, nullptr),
              nullptr);
    EXPECT_TRUE(quiet.reports.empty());
}

TEST_F(TargetTextTest, EveryTargetRunsNowOrStaggeredThroughTheQueue)
{
    CTestLogAction::Log().clear();
    CTestLogAction* action = NewLogAction("hit");
    EXPECT_TRUE(
        action->ExecuteOnTargets(&m_map, CStr("Guard#1-3#"), m_trigger, nullptr, m_instigator, 0.001f, nullptr));
    // A delay of 0.001 counts as none: all three targets run within the call and nothing is
    // queued.
    EXPECT_EQ(CTestLogAction::Log(), (Names{"0 hit Guard1", "0 hit Guard2", "0 hit Guard3"}));
    EXPECT_EQ(m_map.GetActionQueue().GetCount(), 0u);

    CTestLogAction::Log().clear();
    EXPECT_TRUE(action->ExecuteOnTargets(&m_map, CStr("Guard#1-3#"), m_trigger, nullptr, m_instigator, 0.5f, nullptr));
    // With a delay of 0.5 the first target still runs at once, and the other two wait in the
    // queue.
    EXPECT_EQ(CTestLogAction::Log(), Names{"0 hit Guard1"});
    const CActionQueue& queue = m_map.GetActionQueue();
    ASSERT_EQ(queue.GetCount(), 2u);
    // The game time was set to 0 in SetUp, so the second and third targets fall due at 1 x 0.5 and
    // 2 x 0.5. Both values are exact as floats, which allows a plain comparison.
    const float times[] = {0.5f, 1.0f};
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(queue.GetItem(i).timeToExecute, times[i]);
        EXPECT_EQ(queue.GetItem(i).target, Find(i == 0 ? "Guard2" : "Guard3"));
        EXPECT_EQ(queue.GetItem(i).instigator, m_instigator);
        EXPECT_EQ(queue.GetItem(i).triggerPart, m_trigger);
        // The queue holds another action object than the one called, so deleting the original at
        // the end leaves the queued items their own.
        EXPECT_NE(queue.GetItem(i).action, action);
    }

    // A target of another class is skipped and reported; the others still run.
    CTestLogAction::Log().clear();
    CReportRecorder recorder;
    // Guard1 and Hero are both plain test parts, not entities, so neither runs and the call fails.
    EXPECT_FALSE(action->ExecuteOnTargets(&m_map, CStr("Guard1,Hero"), m_trigger, nullptr, m_instigator, 0.0f,
                                          CEntityBase::GetStaticClassInfo()));
    EXPECT_TRUE(CTestLogAction::Log().empty());
    ASSERT_EQ(recorder.reports.size(), 4u);
    EXPECT_EQ(recorder.reports[0],
              "Tried to use a target of type TestScriptPart when EntityBase or better is required.");
    // A missing map and a name without a match both make the call return false.
    EXPECT_FALSE(action->ExecuteOnTargets(nullptr, CStr("Guard1"), m_trigger, nullptr, m_instigator, 0.0f, nullptr));
    EXPECT_FALSE(action->ExecuteOnTargets(&m_map, CStr("Nobody"), m_trigger, nullptr, m_instigator, 0.0f, nullptr));
    delete action;
}

}  // namespace

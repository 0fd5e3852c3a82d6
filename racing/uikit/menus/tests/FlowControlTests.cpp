/*
 * Drives a flow control through a chain of three selection groups and checks where it stands,
 * which items are selected and how often the groups call back. The fixture links the groups from
 * the last to the first and lets all three count into one shared set of counters, so a count is a
 * total over the chain. The tests then move, sync or bend the chain into a ring. Two tests at the
 * end need no chain: a group bound to a variable, and the mapping of mouse pixels.
 */
#include "racing/uikit/menus/FlowControl.h"

#include <gtest/gtest.h>

#include "racing/zel/src/ui/Variable.h"
#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

using Group = vlUiFlowControl::SelectionGroup;

struct Calls {
    int changing = 0, changed = 0, focusIn = 0, focusOut = 0;
};

// Three levels: A (3 entries) leads to B (2 entries) leads to C (3 entries).
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Filled from the last level back, in the order in which the groups are handed on as
        // successors. The values tell level and index: 21 is the second entry of b.
        for (int i = 0; i < 3; ++i)
            c->AddItemWithText("c", nullptr, 30 + i, nullptr, -1, false);
        for (int i = 0; i < 2; ++i)
            b->AddItemWithText("b", nullptr, 20 + i, c.Get(), -1, false);
        for (int i = 0; i < 3; ++i)
            a->AddItemWithText("a", nullptr, 10 + i, b.Get(), -1, false);
        for (Group* g : {a.Get(), b.Get(), c.Get()}) {
            g->SetSelectionChangingCallback([](void* o, Group*, int, int) { ++static_cast<Calls*>(o)->changing; }, &calls);
            g->SetSelectionChangedCallback([](void* o, Group*, int, int) { ++static_cast<Calls*>(o)->changed; }, &calls);
            g->SetFocusCallback(
                [](void* o, Group*, bool in, Group*) { ++(in ? static_cast<Calls*>(o)->focusIn : static_cast<Calls*>(o)->focusOut); },
                &calls);
        }
        // The focus counts of exactly one in the column test hold only if this start-up raises no
        // focus callback.
        flow->SetFirstGroup(a.Get());
        flow->Restart();
    }

    uiRootFixture          fixture;
    uiRef<Group>           a{new Group(100, 1)}, b{new Group(200, 2)}, c{new Group(300, 3)};
    uiRef<vlUiFlowControl> flow{new vlUiFlowControl};
    Calls                  calls;
};

TEST_F(FlowTest, MovingItemsWrapsAndCallsBackOnce)
{
    // The counts below cover this call and the move 2 -> 0 -> 1 together, so setting the index
    // directly must raise neither callback, and a move of two steps one pair.
    a->SetSelectedIndex(2);
    flow->Move(vlUiFlowControl::kNextItem, 2);
    EXPECT_EQ(a->GetSelectedIndex(), 1);
    EXPECT_EQ(calls.changing, 1);
    EXPECT_EQ(calls.changed, 1);
    flow->Move(vlUiFlowControl::kPreviousItem, 2);   // 1 -> 0 -> 2
    EXPECT_EQ(a->GetSelectedIndex(), 2);
    EXPECT_EQ(flow->GetCurrentPath().count, 3);
    EXPECT_EQ(flow->GetPreviousPath().selected[0], 1);
}

TEST_F(FlowTest, ColumnsWrapAtBothEndsOfTheChain)
{
    // b lies between the two ends but gains and loses no focus: one focus-out for a, one focus-in
    // for c.
    flow->Move(vlUiFlowControl::kPreviousColumn, 1);   // from the first group to the last
    EXPECT_EQ(flow->GetCurrentGroup(), c.Get());
    EXPECT_EQ(flow->GetDepth(), 2);
    EXPECT_EQ(calls.focusOut, 1);
    EXPECT_EQ(calls.focusIn, 1);
    flow->Move(vlUiFlowControl::kNextColumn, 1);       // past the last: the first again
    EXPECT_EQ(flow->GetCurrentGroup(), a.Get());
    EXPECT_EQ(flow->GetDepth(), 0);
    Group* where = nullptr;
    int    depth = 0, index = 0;
    // A preview of zero steps is refused.
    EXPECT_FALSE(flow->Preview(vlUiFlowControl::kNextItem, 0, &where, &depth, &index));
}

TEST_F(FlowTest, DisabledItemsAreSkippedAndStopTheSync)
{
    uiRef<uiVariable> bound(new uiVariable("Choice"));
    b->BindVariable(bound.Get(), false);
    b->GetEntry(0)->item->SetDisabled(true);
    // a's selected entry leads to b, whose first entry is disabled, so the sync moves b to its
    // second and writes that entry's value, 21, to the variable.
    flow->SyncSuccessors(a.Get());
    EXPECT_EQ(b->GetSelectedIndex(), 1);
    EXPECT_EQ(bound->GetInt(), 21);
    for (int i = 0; i < 2; ++i)
        b->GetEntry(i)->item->SetDisabled(true);
    b->SkipDisabled();   // nothing to stop at: one lap, then it gives up
    a->GetEntry(0)->item->SetDisabled(true);
    c->SetSelectedIndex(2);
    flow->SyncSuccessors(a.Get());   // a's selected item is disabled: nothing moves
    EXPECT_EQ(c->GetSelectedIndex(), 2);
}

TEST_F(FlowTest, AChainThatComesBackIsCut)
{
    c->SetSuccessorGroup(a.Get());   // a -> b -> c -> a ...
    flow->Restart();
    EXPECT_EQ(flow->GetCurrentPath().count, 3);
    c->SetSuccessorGroup(nullptr);   // the groups hold each other: break the ring
}

TEST(FlowVariables, BoundGroupsFollowTheirVariable)
{
    uiRootFixture     fixture;
    uiRef<uiVariable> mode(new uiVariable("Mode"));
    mode->SetString("cops");
    uiRef<Group> g(new Group(100, 1));
    for (const char* text : {"race", "cops"}) {
        // Both items have the value 0, so the text alone can tell them apart when the group looks
        // up its variable.
        vlUiFlowControl::SelectionGroup::Entry& entry = g->AddItemWithText(text, nullptr, 0, nullptr, -1, false);
        entry.item->SetTextValue(text);
    }
    g->BindVariableByName("Mode", true);
    EXPECT_EQ(g->GetSelectedIndex(), 1);
    g->SetSelectedIndex(0);
    EXPECT_STREQ(mode->GetString(), "race");
    mode->Clear();
    g->SetSelectedItemAccordingToVariable();   // a cleared variable is reported; the selection stays
    EXPECT_EQ(g->GetSelectedIndex(), 0);
}

TEST(UiMouse, MapsWindowPixelsIntoUiCoordinates)
{
    vlUiMouse mouse;
    mouse.SetOrigin(80, 0);
    mouse.SetScale(0.5f, 1.0f);
    EXPECT_EQ(vlUiMouse::GetInstance(), &mouse);
    // The origin goes off before the scale: (280 - 80) * 0.5 = 100. The other order would give 60.
    EXPECT_EQ(mouse.MapX(280), 100);
}

}  // namespace

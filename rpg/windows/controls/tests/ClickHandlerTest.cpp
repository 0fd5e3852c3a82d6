/*
 * Checks the click handlers by themselves and then their ownership by a button. The first test
 * runs a table of handlers bound to a member or a plain function, with or without an argument and
 * a condition, and compares the totals left in Target and the globals. The second replaces a
 * button's handler and counts destructor calls, while a recording parent shows when clicks fall
 * through to it.
 */
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Target {
    void Act() { ++acts; }
    void ActWith(const Target* argument) { last = argument; }
    bool Allowed() const { return allowed; }
    // True just when the bound pointer is the target itself, so a wrong or damaged argument would
    // show up as a disabled handler.
    bool AllowedWith(const Target* argument) const { return argument == this; }
    int           acts = 0;
    const Target* last = nullptr;
    bool          allowed = false;
};

// Plain functions have no object to record in, so their effects are kept in globals that start at
// zero.
int   g_functionCalls = 0;
void* g_functionArgument = nullptr;
void  Call() { ++g_functionCalls; }
void  CallWith(void* argument) { g_functionArgument = argument; }
bool  Never() { return false; }

TEST(ClickHandlers, EachKindRunsItsActionAndAnswersItsCondition)
{
    Target target;
    struct Case {
        const char*                     kind;
        std::unique_ptr<CJClickHandler> handler;
        bool                            enabled, hasCondition;
    };
    // A handler without a condition counts as enabled; one with a condition gives that condition's
    // answer, and Allowed starts out false.
    Case cases[] = {
        {"member", std::make_unique<CJMemberClickHandler<Target>>(target, &Target::Act), true, false},
        {"member, condition", std::make_unique<CJMemberClickHandler<Target>>(target, &Target::Act, &Target::Allowed), false, true},
        {"member with pointer", std::make_unique<CJMemberClickHandlerWithArg<Target, const Target*>>(target, &target, &Target::ActWith), true, false},
        {"member with pointer, condition",
         std::make_unique<CJMemberClickHandlerWithArg<Target, const Target*>>(target, &target, &Target::ActWith, &Target::AllowedWith), true, true},
        {"function", std::make_unique<CJFunctionClickHandler>(&Call), true, false},
        {"function, condition", std::make_unique<CJFunctionClickHandler>(&Call, &Never), false, true},
        {"function with pointer", std::make_unique<CJFunctionClickHandlerWithArg<void*>>(&CallWith, &target), true, false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.handler->IsEnabled(), c.enabled) << c.kind;
        EXPECT_EQ(c.handler->HasCondition(), c.hasCondition) << c.kind;
        // Invoke does not ask the condition: the handlers answering false still run, which is why
        // acts and g_functionCalls both reach 2.
        c.handler->Invoke();
    }
    EXPECT_EQ(target.acts, 2);
    EXPECT_EQ(target.last, &target);  // the bound pointer arrives whole
    EXPECT_EQ(g_functionCalls, 2);
    EXPECT_EQ(g_functionArgument, &target);
}

class CountedHandler : public CJClickHandler {
public:
    // Holds a reference, so the counter has to outlive the handler.
    explicit CountedHandler(int& deletions) : m_deletions(deletions) {}
    ~CountedHandler() override { ++m_deletions; }
    void Invoke() override {}

private:
    int& m_deletions;
};

class ButtonHandlers : public ToolkitTest {};

TEST_F(ButtonHandlers, ANewHandlerDeletesTheOldOneOnceAndNullSendsClicksToTheParent)
{
    struct Parent : CJWindow {
        using CJWindow::CJWindow;
        void NotifyParent(CJWindow*, std::int32_t) override { ++notices; }
        int notices = 0;
    };
    auto* parent = new Parent(m_screen, "Parent");
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* button = new CJButton(parent, "Go");
    parent->AddChildAtBack(button, 1, nullptr, 0, 0, 0);
    int deletions = 0;
    button->SetClickHandler(new CountedHandler(deletions));
    button->Click();
    // CountedHandler::Invoke does nothing, yet having a handler at all keeps the click from the
    // parent.
    EXPECT_EQ(parent->notices, 0);
    button->SetClickHandler(new CountedHandler(deletions));
    EXPECT_EQ(deletions, 1);
    // Deletes the second handler while the counter is still in scope, and leaves the button
    // without one for the last click.
    button->SetClickHandler(nullptr);
    EXPECT_EQ(deletions, 2);
    button->Click();
    EXPECT_EQ(parent->notices, 1);
}

} // namespace

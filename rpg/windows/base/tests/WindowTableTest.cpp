/*
 * Checks that ids, references, click handlers and callbacks to a window stop working once the
 * window is destroyed, instead of reaching freed memory or a newer window. Each test takes its id
 * or binding while the window lives, destroys the window and then uses what it kept.
 */
#include "rpg/windows/base/WindowTable.h"

#include "rpg/core/objects/links/Callback.h"
#include "rpg/windows/base/Window.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

using WindowTable = ToolkitTest;

TEST_F(WindowTable, AStaleIdResolvesToNullEvenOnceItsSlotHoldsAnotherWindow)
{
    CWindowTable& table = CWindowTable::GetInstance();
    auto* first = new CJWindow(m_screen, "First");
    const SWindowId stale = first->GetCheckedId();
    EXPECT_EQ(table.Resolve(stale), first);
    first->Destroy();
    EXPECT_EQ(table.Resolve(stale), nullptr);

    auto* second = new CJWindow(m_screen, "Second");
    // Without the reused slot the next check would prove little: the index is now valid again, so
    // only the rest of the id can tell the old window from the new one.
    ASSERT_EQ(second->GetCheckedId().index, stale.index);  // the freed slot is taken again
    EXPECT_EQ(table.Resolve(stale), nullptr);
    EXPECT_EQ(table.Resolve(second->GetCheckedId()), second);
    const CWindowRef<CJWindow> ref(second);
    EXPECT_EQ(ref.Get(), second);
    second->Destroy();
    EXPECT_EQ(ref.Get(), nullptr);

    EXPECT_EQ(table.Resolve(SWindowId{}), nullptr);
    EXPECT_EQ(table.Resolve(SWindowId{0xFFFFFFFFu, 1}), nullptr);
}

TEST_F(WindowTable, AWindowStopsResolvingBeforeItsChildrenGo)
{
    // A child that looks its parent up while it is destroyed with it.
    struct Child : CJWindow {
        Child(CJWindow* parent, bool* parentResolved)
            : CJWindow(parent, "Child"), m_parent(parent->GetCheckedId()), m_parentResolved(parentResolved)
        {
        }
        // Runs during the parent's destruction, so it asks the table by id and does not touch the
        // parent itself. The flag must outlive the child.
        ~Child() override { *m_parentResolved = CWindowTable::GetInstance().Resolve(m_parent) != nullptr; }
        SWindowId m_parent;
        bool*     m_parentResolved;
    };
    auto* parent = new CJWindow(m_screen, "Parent");
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    // Starts as true, so the test also fails if the child's destructor never runs.
    bool parentResolved = true;
    parent->AddChildAtTop(new Child(parent, &parentResolved), 0, nullptr, 0, 0, kPlaceNoGrow);
    parent->Destroy();
    EXPECT_FALSE(parentResolved);
}

TEST_F(WindowTable, HandlersAndDeferredCallsBoundToAGoneWindowDoNothing)
{
    struct Counted : CJWindow {
        using CJWindow::CJWindow;
        void Count() { ++*counter; }
        bool Allowed() const { return true; }
        // Must be set before the first call, because Count writes through it.
        int* counter = nullptr;
    };
    int calls = 0;
    auto* window = new Counted(m_screen, "Counted");
    window->counter = &calls;
    CJMemberClickHandler<Counted> handler(*window, &Counted::Count, &Counted::Allowed);
    CMemberCallback<Counted> callback(*window, &Counted::Count);
    handler.Invoke();
    callback.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(handler.IsEnabled());

    window->Destroy();
    handler.Invoke();
    callback.Invoke();
    EXPECT_EQ(calls, 2);
    // Allowed returns true in every case, so false here can only come from the window being gone.
    EXPECT_FALSE(handler.IsEnabled());
}

} // namespace

#include "rpg/windows/MousePointer.h"

#include "rpg/core/shell/GameServices.h"

#include "platform/win32/ui/Cursor.h"

#include <gtest/gtest.h>

namespace {

TEST(MousePointer, SystemCursorFollowsHiddenAndInactiveFlags)
{
    CMousePointer& pointer = CMousePointer::GetInstance();
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_EQ(GetGameServices().pointerInput, &pointer);

    // Hidden: the arrow unless a cursor sequence is set and the game is active.
    struct Case {
        bool        inactive;
        const void* sequence;
        HCURSOR     shown;
    } const hidden[] = {{false, nullptr, arrow}, {true, nullptr, arrow}, {false, &pointer, nullptr}, {true, &pointer, arrow}};
    for (const Case& c : hidden) {
        GetGameServices().setPointerAppInactive(c.inactive);
        pointer.SetCursorSequence(c.sequence);
        pointer.OnSetCursor();
        EXPECT_EQ(GetCursor(), c.shown);
    }

    GetGameServices().setPointerAppInactive(false);
    EXPECT_TRUE(pointer.Show());
    EXPECT_EQ(GetCursor(), nullptr);   // the game draws its own
    EXPECT_FALSE(pointer.Show());
    pointer.SetAppInactive();
    pointer.OnSetCursor();
    EXPECT_EQ(GetCursor(), arrow);
    pointer.ClearAppInactive();
    GetGameServices().chooseCursor();
    EXPECT_EQ(GetCursor(), nullptr);
}

} // namespace

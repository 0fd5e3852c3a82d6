/*
 * Checks how a process's main window is picked from a list: the first of its windows that is
 * neither a known helper, a tool window nor owned.
 */
#include "setup/SetupApp.h"

#include <gtest/gtest.h>

namespace {

TEST(SetupApp, FindsTheMainWindowOfAProcess)
{
    const std::vector<InstanceWindow> windows = {
        {7, 1, false, 0, "Main of another process"},
        {9, 2, false, 0, "DDE Server Window"},
        {9, 3, false, 0, "OleMainThreadWndName"},
        {9, 4, false, WS_EX_TOOLWINDOW, "Palette"},
        {9, 5, true, 0, "Owned dialog"},
        {9, 6, false, 0, "Pictorex-QL 5"},
        {9, 7, false, 0, "Second frame"},
    };
    ASSERT_TRUE(FindMainWindow(windows, 9).has_value());
    EXPECT_EQ(FindMainWindow(windows, 9)->windowId, 6u);
    EXPECT_EQ(FindMainWindow(windows, 7)->windowId, 1u);
    EXPECT_FALSE(FindMainWindow(windows, 8).has_value());
    // This range holds windows 2 to 5 only, each unfit, so nothing is found.
    EXPECT_FALSE(FindMainWindow({windows.begin() + 1, windows.begin() + 5}, 9).has_value());
}

} // namespace

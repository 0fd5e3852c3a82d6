/*
 * Feeds key events and typed codes to the one shared keyboard state and checks what each query
 * uses up. A key has a down state, which ends at key up, and a pressed bit, which a query can
 * take; typed codes wait in a ring of their own. The fixture clears the shared instance before and
 * after each test, so no key carries over.
 */
#include "rpg/core/shell/input/KeyboardState.h"

#include <gtest/gtest.h>

namespace {

class KeyboardState : public ::testing::Test {
protected:
    void SetUp() override { keys.ClearAll(true); }
    void TearDown() override { keys.ClearAll(true); }
    CKeyboardState& keys = CKeyboardState::GetInstance();
};

TEST_F(KeyboardState, PressBetweenPollsIsReportedOnce)
{
    keys.KeyDown(30);
    keys.KeyUp(30);
    EXPECT_FALSE(keys.IsKeyDown(30));
    // The press outlives the key up until one query takes it.
    EXPECT_TRUE(keys.WasKeyPressed(30));
    EXPECT_FALSE(keys.WasKeyPressed(30));
    keys.KeyDown(285);
    EXPECT_TRUE(keys.WasKeyPressed(285));   // still down
    EXPECT_TRUE(keys.WasKeyPressed(285));
    EXPECT_TRUE(keys.IsKeyDown(0));
    keys.KeyDown(512);                       // out of range: ignored
    EXPECT_FALSE(keys.IsKeyDown(512));
}

TEST_F(KeyboardState, FirstKeyQueries)
{
    keys.KeyDown(40);
    keys.KeyDown(20);
    keys.KeyUp(20);
    EXPECT_EQ(keys.FirstKeyPressedExcept(20), 40u);   // 20's pressed bit went on the way
    // The call above took 40's pressed bit too, so nothing is left here although 40 is still held.
    EXPECT_EQ(keys.FirstKeyPressed(), 0u);
    EXPECT_EQ(keys.FirstKeyDownOrPressed(), 40u);      // down
    keys.KeyUp(40);
    EXPECT_EQ(keys.FirstKeyDownOrPressed(), 0u);
    keys.KeyDown(7);
    EXPECT_EQ(keys.FirstKeyPressed(), 7u);
    EXPECT_EQ(keys.FirstKeyPressed(), 0u);
    keys.ClearDown(true);
    EXPECT_FALSE(keys.IsKeyDown(7));
}

TEST_F(KeyboardState, RingDropsTheOldestWhenFull)
{
    keys.PushTypedChar(0);
    EXPECT_EQ(keys.ReadTypedChar(), 0u);
    // The ring keeps ten codes: the eleventh pushes out 1, so reading starts at 2.
    for (std::uint32_t code = 1; code <= 11; ++code)
        keys.PushTypedChar(code);
    EXPECT_EQ(keys.ReadTypedChar(), 2u);
    for (std::uint32_t code = 3; code <= 11; ++code)
        EXPECT_EQ(keys.ReadTypedChar(), code);
    EXPECT_EQ(keys.ReadTypedChar(), 0u);
    keys.PushTypedChar(9);
    keys.FlushTypedChars(true);
    EXPECT_EQ(keys.ReadTypedChar(), 0u);
}

TEST_F(KeyboardState, ClearAllForgetsKeysAndTypedCodes)
{
    keys.KeyDown(5);
    keys.KeyDown(300);
    keys.KeyUp(300);
    keys.PushTypedChar('a');
    keys.ClearAll(true);
    EXPECT_FALSE(keys.IsKeyDown(5));
    EXPECT_EQ(keys.FirstKeyDownOrPressed(), 0u);
    EXPECT_EQ(keys.ReadTypedChar(), 0u);
}

} // namespace

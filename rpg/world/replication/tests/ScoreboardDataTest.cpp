/*
 * Feeds scoreboard updates to a CScoreboardData and checks that a complete one replaces its tables
 * while an incomplete one leaves them alone. WriteScoreboardUpdate builds the blocks from short
 * row lists, and ReadUpdate is judged by its answer and by the rows, order and changed mark it
 * leaves behind.
 */
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/replication/ScoreboardData.h"
#include "rpg/world/tests/ScoreboardBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(ScoreboardData, AnUpdateReplacesTheTablesAndOrdersThePlayersByTheirFirstValue)
{
    CScoreboardData scoreboard;
    CMessageBlock block;
    WriteScoreboardUpdate(block, {{"Ann", true, 100, 5, -3}, {"Bo", false, 0, 20, 7}, {"Cy", true, 37, 10, 0}});
    ASSERT_TRUE(scoreboard.ReadUpdate(block));
    // The order holds row indices, highest first value first: 20 (row 1), 10 (row 2), 5 (row 0).
    // The rows themselves stay as they were sent.
    EXPECT_EQ(scoreboard.GetOrder(), (std::vector<std::uint32_t>{1, 2, 0}));
    const auto& rows = scoreboard.GetPlayerRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[0].m_Name.GetCString(), "Ann");
    EXPECT_TRUE(rows[0].m_bFlag);
    EXPECT_EQ(rows[0].m_nPercent, 100u);
    EXPECT_EQ(rows[1].m_nPercent, 0u);
    EXPECT_EQ(rows[2].m_nPercent, 37u);
    EXPECT_EQ(rows[0].m_nLast, -3);
    EXPECT_EQ(rows[2].m_nValues[2], 4u);
    ASSERT_EQ(scoreboard.GetNamedValues().size(), 1u);
    EXPECT_EQ(scoreboard.GetNamedValues()[0].m_nValue, 9u);
    EXPECT_EQ(scoreboard.GetWindowValue(), 77u);
    EXPECT_TRUE(scoreboard.HasChanged());

    // No rows empties the table and its order.
    scoreboard.ClearChanged();
    WriteScoreboardUpdate(block, {});
    ASSERT_TRUE(scoreboard.ReadUpdate(block));
    EXPECT_TRUE(scoreboard.GetPlayerRows().empty());
    EXPECT_TRUE(scoreboard.GetOrder().empty());
    EXPECT_TRUE(scoreboard.HasChanged());
}

TEST(ScoreboardData, AShortBlockChangesNothing)
{
    CScoreboardData scoreboard;
    CMessageBlock whole;
    WriteScoreboardUpdate(whole, {{"Ann", true, 50, 5, 1}});
    ASSERT_TRUE(scoreboard.ReadUpdate(whole));

    CMessageBlock full;
    WriteScoreboardUpdate(full, {{"Bo", false, 1, 2, 3}, {"Cy", false, 1, 2, 3}});
    // Every cut of the block is refused whole; a count of 255 rows with no bytes behind it too.
    for (std::uint32_t cut = 0; cut < full.GetSize(); ++cut) {
        // Starts at a cut of zero bytes and stops one short of the whole, so even a lone missing
        // last byte must be refused.
        CMessageBlock part;
        part.WriteBytes(full.GetData(), cut);
        EXPECT_FALSE(scoreboard.ReadUpdate(part)) << cut;
        // Asserted, since the next line indexes row 0. Still finding Ann shows that a failed read
        // does not keep the rows it had already got through.
        ASSERT_EQ(scoreboard.GetPlayerRows().size(), 1u) << cut;
        EXPECT_STREQ(scoreboard.GetPlayerRows()[0].m_Name.GetCString(), "Ann");
    }
    CMessageBlock greedy;
    greedy.WriteU32(0);
    greedy.WriteU32(0);
    greedy.WriteU8(255);
    EXPECT_FALSE(scoreboard.ReadUpdate(greedy));
    EXPECT_EQ(scoreboard.GetPlayerRows().size(), 1u);
}

#pragma once
// Scoreboard update blocks as the server writes them, for the scoreboard's tests: the player rows
// given, one named value "Kills" = 9 and the window value 77.

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>
#include <vector>

struct SScoreboardRow {
    const char*   name;
    bool          flag;
    std::uint32_t percent;
    std::uint32_t first;
    std::int16_t  last;
};

inline void WriteScoreboardUpdate(CMessageBlock& block, const std::vector<SScoreboardRow>& rows)
{
    block.WriteU32(1);
    block.WriteU32(2);
    block.WriteU8(static_cast<std::uint8_t>(rows.size()));
    for (const SScoreboardRow& row : rows) {
        block.WriteString(row.name);
        block.WriteBool(row.flag);
        block.WriteTruncated(row.percent, 100);
        block.WriteU32(row.first);
        block.WriteU32(3);
        block.WriteU32(4);
        block.WriteU16(static_cast<std::uint16_t>(row.last));
    }
    block.WriteU8(1);
    block.WriteString("Kills");
    block.WriteU32(9);
    block.WriteU32(77);
}

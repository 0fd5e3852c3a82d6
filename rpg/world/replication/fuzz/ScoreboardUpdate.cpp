// Feeds arbitrary bytes to the scoreboard's update reader (a block the server sends each client),
// then walks the tables it kept.
// Inputs up to 16 KiB: 255 player rows and 255 named values with short names, as the size check below.
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/replication/ScoreboardData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 14)) return 0;
    CMessageBlock block;
    block.WriteBytes(data, static_cast<std::uint32_t>(size));
    CScoreboardData& scoreboard = GetScoreboardData();
    scoreboard.ReadUpdate(block);
    std::uint64_t sum = 0;
    for (const std::uint32_t index : scoreboard.GetOrder()) sum += scoreboard.GetPlayerRows().at(index).m_nValues[0];
    for (const auto& value : scoreboard.GetNamedValues()) sum += value.m_nValue + value.m_Name.GetLength();
    return sum == 1 ? 0 : 0;
}

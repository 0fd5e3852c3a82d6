/*
 * Reads a scoreboard update into locals and replaces the stored data only once the whole block has
 * been read, so a block that ends early returns false and leaves the previous contents standing.
 * It then rebuilds an index order over the rows, largest first value first. GetScoreboardData
 * hands out the one shared instance.
 */
#include "rpg/world/replication/ScoreboardData.h"

#include "rpg/session/net/messages/MessageBlock.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::uint32_t kLargestPercent = 100;

}  // namespace

bool CScoreboardData::ReadUpdate(CMessageBlock& block)
{
    std::uint32_t first = 0, second = 0, window = 0;
    std::uint8_t  count = 0;
    bool          whole = block.ReadU32(first) && block.ReadU32(second) && block.ReadU8(count);
    std::vector<SPlayerRow> rows;
    for (std::uint32_t i = 0; whole && i < count; ++i) {
        SPlayerRow& row = rows.emplace_back();
        whole = block.ReadString(row.m_Name);
        block.ReadBool(row.m_bFlag);
        row.m_nPercent = block.ReadTruncated(kLargestPercent);
        std::uint16_t last = 0;
        whole = whole && block.ReadU32(row.m_nValues[0]) && block.ReadU32(row.m_nValues[1]) &&
                block.ReadU32(row.m_nValues[2]) && block.ReadU16(last);
        row.m_nLast = static_cast<std::int16_t>(last);
    }
    std::vector<SNamedValue> named;
    whole = whole && block.ReadU8(count);
    for (std::uint32_t i = 0; whole && i < count; ++i) {
        SNamedValue& value = named.emplace_back();
        whole = block.ReadString(value.m_Name) && block.ReadU32(value.m_nValue);
    }
    whole = whole && block.ReadU32(window);
    if (!whole) return false;

    // Compared before the moves below, while the members still hold the previous update's sizes.
    if (rows.size() != m_Rows.size() || named.size() != m_Named.size()) m_bChanged = true;
    m_nFirst = first;
    m_nSecond = second;
    m_Rows = std::move(rows);
    m_Named = std::move(named);
    m_Order.resize(m_Rows.size());
    std::iota(m_Order.begin(), m_Order.end(), 0u);
    // Sorts indexes, so m_Rows stays in the order received. First values 5, 9, 5 give the order 1,
    // 0, 2: equal rows keep their received order.
    std::stable_sort(m_Order.begin(), m_Order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return m_Rows[a].m_nValues[0] > m_Rows[b].m_nValues[0];
    });
    m_nWindowValue = window;
    return true;
}

CScoreboardData& GetScoreboardData()
{
    static CScoreboardData data;
    return data;
}

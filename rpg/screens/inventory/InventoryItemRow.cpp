/*
 * Places buttons one after another with a gap before each, and weighs summed widths and button
 * counts to decide whether two rows fit on one line.
 */
#include "rpg/screens/inventory/InventoryItemRow.h"

#include <algorithm>
#include <cmath>

std::int32_t CInventoryItemRow::Append(std::int32_t index, std::int32_t width, std::int32_t height)
{
    const std::int32_t x = m_nWidth + kGap;
    // Widths 30 and 40 get x 6 and 42 and leave m_nWidth at 82.
    m_nWidth += width + kGap;
    m_nHeight = std::max(m_nHeight, height);
    m_nLast = index;
    if (m_nFirst < 0) m_nFirst = index;
    return x;
}

bool CInventoryItemRow::CanMerge(const CInventoryItemRow& next, std::int32_t usableWidth) const
{
    const std::int64_t together = std::int64_t{m_nWidth} + next.m_nWidth + kGap;
    const auto         share = [usableWidth](double fraction) { return std::llround(usableWidth * fraction); };
    if (together <= share(0.7)) return true;
    const std::int32_t most = std::max(GetCount(), next.GetCount());
    if (together <= share(0.8) && most <= 2) return true;
    return together <= usableWidth && most <= 1;
}

#pragma once
// CInventoryItemRow: one row of the inventory item list, a run of buttons (by their index in the
// list's button order) laid out left to right, each 6 pixels after the previous one.
//
// CanMerge decides whether two neighbouring rows share one line of `usableWidth` pixels: always
// up to 70 % of it, up to 80 % when neither row holds more than two buttons, up to the whole
// width when each holds at most one. An empty row passes every count test.

#include <cstdint>

class CInventoryItemRow {
public:
    static constexpr std::int32_t kGap = 6;

    // Puts the button of index `index` and the size at the row's end; answers its x in the row.
    std::int32_t Append(std::int32_t index, std::int32_t width, std::int32_t height);
    bool         CanMerge(const CInventoryItemRow& next, std::int32_t usableWidth) const;

    bool         IsEmpty() const { return m_nFirst < 0; }
    std::int32_t GetFirst() const { return m_nFirst; }
    std::int32_t GetLast() const { return m_nLast; }
    std::int32_t GetWidth() const { return m_nWidth; }
    std::int32_t GetHeight() const { return m_nHeight; }
    std::int32_t GetCount() const { return IsEmpty() ? 0 : m_nLast - m_nFirst + 1; }

private:
    std::int32_t m_nFirst = -1;  // -1 while empty
    std::int32_t m_nLast = -1;
    std::int32_t m_nHeight = 0;  // the tallest button so far
    std::int32_t m_nWidth = 0;   // where the next button goes, less the gap
};

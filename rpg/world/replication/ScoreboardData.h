#pragma once
// CScoreboardData
//
// The scoreboard of a network game as the client last received it: player rows (a name, a flag,
// a value from 0 to 100, three counters and a signed 16-bit value), their order by the first
// counter (highest first), named values, and the block's two leading values and its last value,
// which the scoreboard window receives. The server sends a whole scoreboard in each update block
// (the session's "CServerToClientScoreboardUpdateBlockReader"); ReadUpdate takes one.
//
// Bad input: a block is peer data. It is read into temporaries first and applied only when it was
// whole, so a short block changes nothing; the row counts are single bytes and each row is read
// only while bytes are left. One program-wide object (GetScoreboardData). Main thread only.

#include "rpg/core/text/Str.h"

#include <cstdint>
#include <vector>

class CMessageBlock;

class CScoreboardData {
public:
    struct SPlayerRow {
        CStr          m_Name;
        bool          m_bFlag = false;
        std::uint32_t m_nPercent = 0;  // 0 to 100
        std::uint32_t m_nValues[3] = {};
        std::int32_t  m_nLast = 0;     // a signed 16-bit value
    };
    struct SNamedValue {
        CStr          m_Name;
        std::uint32_t m_nValue = 0;
    };

    // Reads one update block; false, with the scoreboard unchanged, when the block is short.
    bool ReadUpdate(CMessageBlock& block);

    const std::vector<SPlayerRow>&    GetPlayerRows() const { return m_Rows; }
    // Row indices by the rows' first counter, highest first.
    const std::vector<std::uint32_t>& GetOrder() const { return m_Order; }
    const std::vector<SNamedValue>&   GetNamedValues() const { return m_Named; }
    bool                              HasChanged() const { return m_bChanged; }
    void                              ClearChanged() { m_bChanged = false; }
    std::uint32_t                     GetFirstValue() const { return m_nFirst; }
    std::uint32_t                     GetSecondValue() const { return m_nSecond; }
    // The block's last value, for the scoreboard window.
    std::uint32_t                     GetWindowValue() const { return m_nWindowValue; }

private:
    std::vector<SPlayerRow>    m_Rows;
    std::vector<std::uint32_t> m_Order;
    std::vector<SNamedValue>   m_Named;
    bool                       m_bChanged = false;  // set whenever a table's row count changes
    std::uint32_t              m_nFirst = 0;
    std::uint32_t              m_nSecond = 0;
    std::uint32_t              m_nWindowValue = 0;
};

CScoreboardData& GetScoreboardData();

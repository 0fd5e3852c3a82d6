#pragma once
// CAutoMapRecord
//
// The automap's record that the game object keeps for the whole session: three words, all 0 when
// it is made and again when a game ends. Nothing else reads or writes them: the automap draws from
// the map and the options, and neither saved games nor the network carry the record.
// Main thread only.

#include <cstdint>

class CAutoMapRecord {
public:
    void Reset()
    {
        for (std::uint32_t& word : m_Words) word = 0;
    }

    std::uint32_t m_Words[3] = {};
};

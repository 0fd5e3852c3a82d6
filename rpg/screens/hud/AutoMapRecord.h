#pragma once
// CAutoMapRecord (least form)
//
// The automap's state that the game object keeps for the whole session: three words, all 0 when
// it is made and again when a game ends. The automap screen completes it. Main thread only.

#include <cstdint>

class CAutoMapRecord {
public:
    void Reset()
    {
        for (std::uint32_t& word : m_Words) word = 0;
    }

    std::uint32_t m_Words[3] = {};
};

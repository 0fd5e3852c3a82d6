#pragma once
// CPlayerListDisplayOptions (least form)
//
// The general object "Player List Display Options": how the player list shows the players: its
// "Font" and "Player Colors" (one colour per player index). The network-game code completes it.
// Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "rpg/graphics2d/Color.h"

#include <cstdint>

class CFont;

class CPlayerListDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CPlayerListDisplayOptions)

public:
    ~CPlayerListDisplayOptions() override { DestroyOwnFields(); }

    // Null past the list's end.
    const CColor* GetPlayerColor(std::uint32_t player) const { return player < m_nColors ? &m_pColors[player] : nullptr; }
    // The font of the font list that "Font" names; null when it names none.
    CFont* GetFont() const;

private:
    std::uint32_t m_nFont = 0;          // "Font", an index of the font list
    CColor*       m_pColors = nullptr;  // "Player Colors"
    std::uint32_t m_nColors = 0;
};

// The general object "Player List Display Options" (its index looked up once); null when the
// list has none.
CPlayerListDisplayOptions* GetPlayerListDisplayOptions();

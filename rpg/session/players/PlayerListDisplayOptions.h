#pragma once
// CPlayerListDisplayOptions
//
// The general object "Player List Display Options": how the player list and the automap show the
// players: the list's "Font" and "Player Colors" (colour i belongs to player i). A player past the
// end of "Player Colors" is shown in white, so that a short list hides nobody.
//
// Contract: GetPlayerListDisplayOptions looks the general object up by name once per run and
// answers it only when it is of this class. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/Color.h"

#include <cstdint>

class CFont;

class CPlayerListDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CPlayerListDisplayOptions)

public:
    ~CPlayerListDisplayOptions() override { DestroyOwnFields(); }

    static const CColor kDefaultPlayerColor;

    // The player's colour; kDefaultPlayerColor past the list's end.
    const CColor& GetPlayerColor(std::uint32_t player) const;
    std::uint32_t GetPlayerColorCount() const { return m_nPlayerColors; }
    // The font of the font list that "Font" names; null when it names none.
    CFont* GetFont() const;

private:
    std::uint32_t m_nFont = 0;               // "Font", an index of the font list
    CColor*       m_PlayerColors = nullptr;  // "Player Colors"
    std::uint32_t m_nPlayerColors = 0;
    std::uint32_t m_nPlayerColorsAlloc = 0;
};

// The general object "Player List Display Options" (its index looked up once); null when the
// list has none or it is of another class.
CPlayerListDisplayOptions* GetPlayerListDisplayOptions();

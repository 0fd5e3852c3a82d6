#pragma once
// CNetGameOptions: the player's network options (name, two colour hues and weapon auto-switch),
// kept in the game's settings: "Player Name", "Player Color 1" and "Player Color 2" in section
// "Net Game", "Weapon AutoSwitch" in section "Options" (read only here). Numbers are read with
// checks (a value that is not a number keeps the current one); a name is cut to kMaxNameLength
// characters. Main thread only.

#include "rpg/core/text/Str.h"

#include <cstdint>

struct CPlayerOptions;

class CNetGameOptions {
public:
    static constexpr std::uint32_t kMaxNameLength = 25;
    static constexpr std::int32_t  kMaxHue = 315;

    CNetGameOptions();

    void Load();
    void Save() const;
    // The options as a network session takes the local player's.
    void ToPlayerOptions(CPlayerOptions& player) const;

    CStr         m_Name;
    std::int32_t m_nColour1 = 50;
    std::int32_t m_nColour2 = 100;
    bool         m_bWeaponAutoSwitch = true;
};

// The program's options.
CNetGameOptions& GetNetGameOptions();

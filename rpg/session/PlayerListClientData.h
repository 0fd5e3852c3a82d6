#pragma once
// CPlayerListClientData (least form)
//
// The game's players as a player's machine shows them, carried by the character sheet: row i is
// player i, its name and health, or an empty row. The multiplayer screens complete it (filling it
// on the server and carrying it to the clients); until then it holds the rows added to it.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <optional>
#include <vector>

class CPlayerListClientData : public CObject {
    DECLARE_CLASS_INFO(CPlayerListClientData)

public:
    ~CPlayerListClientData() override { DestroyOwnFields(); }

    struct SPlayer {
        CStr         m_Name;
        std::int32_t m_nHealth = 0;
    };

    // Fills the list from the session's players.
    void Fill();
    // Adds the next player's row; null adds an empty one.
    void AddPlayer(const SPlayer* player);
    std::uint32_t  GetPlayerCount() const { return static_cast<std::uint32_t>(m_Players.size()); }
    // Null for an empty row and past the end.
    const SPlayer* GetPlayer(std::uint32_t index) const;

private:
    std::vector<std::optional<SPlayer>> m_Players;
};

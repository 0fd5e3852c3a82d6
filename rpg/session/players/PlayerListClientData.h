#pragma once
// CPlayerListClientDataItem, CPlayerListClientData
//
// The game's players as a player's machine shows them, carried by the character sheet ("Player
// List"): item i is player i of the session, its name, its health in percent and its map
// position, or no item at all (which the drawing skips). The server rebuilds the list each time
// it fills a player's sheet and sends it with the sheet's other differences; the player's machine
// reads its copy.
//
// Contract: the list owns its items. A message names at most as many players as a network
// session holds, and a health read from anywhere stays within 0 to 200. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CLayerPart;

class CPlayerListClientDataItem : public CObject {
    DECLARE_CLASS_INFO(CPlayerListClientDataItem)

public:
    ~CPlayerListClientDataItem() override { DestroyOwnFields(); }

    // Name, health and position of a player character: the name from its profile when it has
    // one, the health when it can be hurt (its health fraction in percent, to the nearest).
    void FillFromCharacter(CLayerPart& character);

    const CStr&  GetName() const { return m_Name; }
    std::int32_t GetHealth() const { return m_nHealth; }
    float        GetX() const { return m_fX; }
    float        GetY() const { return m_fY; }

private:
    friend class CPlayerListClientData;
    CStr         m_Name;         // "Name"
    std::int32_t m_nHealth = 0;  // "Health", 0 to 200
    float        m_fX = 0.0f;    // "Position X"
    float        m_fY = 0.0f;    // "Position Y"
};

class CPlayerListClientData : public CObject {
    DECLARE_CLASS_INFO(CPlayerListClientData)

public:
    ~CPlayerListClientData() override { DestroyOwnFields(); }

    // Refills the list from the running session: one item per player, filled from the player's
    // character when it has one (else an empty name, health 0 at (0, 0)). Runs on the server.
    void Rebuild();
    // Appends an item (null: no item for that player); the list takes it.
    void AddPlayer(CPlayerListClientDataItem* player);
    std::uint32_t GetPlayerCount() const { return m_nPlayers; }
    // Null where the list holds no item and past the end.
    const CPlayerListClientDataItem* GetPlayer(std::uint32_t index) const;

private:
    CObject**     m_Players = nullptr;  // "Players", owned CPlayerListClientDataItem
    std::uint32_t m_nPlayers = 0;
    std::uint32_t m_nPlayersAlloc = 0;
};

// The player list of this machine's character sheet; null before the server sent one.
const CPlayerListClientData* GetPlayerListClientData();

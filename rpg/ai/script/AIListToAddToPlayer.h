#pragma once
// CAIListToAddToPlayer, GetAIListToAddToPlayer, AddPlayerAIs
//
// The AIs every new player character receives (its fog pusher, for one), read from the general
// object "AI List To Add To Player". A game without that object gives its characters none. Main
// thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAIBase;
class CLayerPart;

class CAIListToAddToPlayer : public CObject {
    DECLARE_CLASS_INFO(CAIListToAddToPlayer)

public:
    ~CAIListToAddToPlayer() override { DestroyOwnFields(); }

    std::uint32_t GetCount() const { return m_nAIs; }
    CAIBase*      GetAt(std::uint32_t index) const { return index < m_nAIs ? m_ppAIs[index] : nullptr; }

private:
    CAIBase**     m_ppAIs = nullptr;  // "AI's To Add To Player", owned
    std::uint32_t m_nAIs = 0;
    std::uint32_t m_nCapacity = 0;
};

// The general object; null when the game has none. Looked up at each call: characters are made
// rarely, and the list may be rescanned between games.
CAIListToAddToPlayer* GetAIListToAddToPlayer();
// Adds a clone of every listed AI to the character, in list order; clones that fail are skipped.
void AddPlayerAIs(CLayerPart& character);

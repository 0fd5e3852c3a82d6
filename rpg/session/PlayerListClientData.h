#pragma once
// CPlayerListClientData (least form)
//
// The game's players as a player's machine shows them, carried by the character sheet. The
// multiplayer screens complete it; until then it holds no players.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CPlayerListClientData : public CObject {
    DECLARE_CLASS_INFO(CPlayerListClientData)

public:
    ~CPlayerListClientData() override { DestroyOwnFields(); }

    // Fills the list from the session's players.
    void Fill();
};

#pragma once
// CPointsOfInterestStates (least form)
//
// The points-of-interest state of the current map as a player's machine shows it, carried by
// the character sheet. The map's points of interest complete it; until then it holds none.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CPointsOfInterestStates : public CObject {
    DECLARE_CLASS_INFO(CPointsOfInterestStates)

public:
    ~CPointsOfInterestStates() override { DestroyOwnFields(); }

    // Fills the states from the current map.
    void Fill();
};

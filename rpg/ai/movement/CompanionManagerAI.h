#pragma once
// CCompanionManagerAI (least form)
//
// The AI of a companion: the part it follows about the maps, its leader. A map change looks for
// it on the parts of the player's side to find who travels with whom. How a companion follows,
// and its properties, come with the companion work.
//
// The leader is held by checked id: it may leave or be destroyed first, and then reads as none.
// Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/objects/CheckedId.h"

class CLayerPart;

class CCompanionManagerAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CCompanionManagerAI)

public:
    ~CCompanionManagerAI() override { DestroyOwnFields(); }

    // "Debug/Part To Follow": null when none is set or it no longer exists.
    CLayerPart* GetPartToFollow() const { return m_PartToFollow.Get(); }
    void        SetPartToFollow(CLayerPart* leader) { m_PartToFollow.Set(leader); }

private:
    CCheckedRef<CLayerPart, CLayerPart> m_PartToFollow;
};

#pragma once
// CCompanionManagerAI (least form)
//
// The AI of a companion: the part it follows about the maps, its leader. A map change looks for
// it on the parts of the player's side to find who travels with whom. While it follows, the
// companion's home moves with its leader each update, so the companion keeps near; the leader's
// CCompanionFollowMessage switches following on and off (switched off, the companion stays
// where it stands). Joining, the skeleton's patrol and leash and the release come with the
// companion work.
//
// The leader is held by checked id: it may leave or be destroyed first, and then reads as none.
// Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/objects/CheckedId.h"

#include <cstdint>

class CLayerPart;
struct SFloatPoint;

class CCompanionManagerAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CCompanionManagerAI)

public:
    ~CCompanionManagerAI() override { DestroyOwnFields(); }

    // While following, the companion's home is its leader's position.
    void Update(CLayerPart* part, float timeStep) override;
    // Handles the follow message of its own leader; any other message is not handled.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    // "Debug/Part To Follow": null when none is set or it no longer exists.
    CLayerPart* GetPartToFollow() const { return m_PartToFollow.Get(); }
    void        SetPartToFollow(CLayerPart* leader) { m_PartToFollow.Set(leader); }
    bool        IsFollowing() const { return m_bFollowing != 0; }

private:
    // A character companion's home becomes the point.
    static void SetHome(CLayerPart& companion, const SFloatPoint& point);

    CCheckedRef<CLayerPart, CLayerPart> m_PartToFollow;
    std::uint8_t                        m_bFollowing = 1;  // "Debug/Following Companion"
};

#pragma once
// CCompanionManagerAI
//
// Makes a creature the companion of a leader (the player's character) and undoes it again.
// Joining (StartFollowing) rewires the companion: its skeleton AI gets a copy of the canned
// "Companion Patrol AI" as patrol AI, targets enemies and keeps its home leash at the guard
// range; a copy of the canned "Companion AI Interaction Specifier", which allows no interaction
// while the companion has a target, stands in for its own interaction specifier; it stops being an enemy and becomes a friend of the player; the canned action
// "Companion Joined" runs when there is one. While following, the companion's home is its
// leader's position each update; the leader's CCompanionFollowMessage switches following on and
// off (switched off, the companion stays where it stands). Release, or the leader's deletion or
// death, puts back what joining saved and marks the manager for deletion.
//
// A canned "Companion Patrol AI" or "Companion AI Interaction Specifier" of the wrong class ends
// the program with the "Fatal Error" box; a missing one with the canned list's not-found box.
// Both parts are held by checked references, class-checked when read from a save; a saved
// "Debug/Original Type Flags" can give back only the "Enemy" category. The manager owns the
// saved patrol AI and interaction specifier until it puts them back. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/world/parts/PartReferenceProperty.h"

#include <cstdint>

class CAIInteractionSpecifier;
class CLayerPart;
class CSkeletonAI;
struct SFloatPoint;

class CCompanionManagerAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CCompanionManagerAI)

public:
    // The names of the canned objects joining uses.
    static constexpr const char* kPatrolAIName = "Companion Patrol AI";
    static constexpr const char* kSpecifierName = "Companion AI Interaction Specifier";
    static constexpr const char* kJoinedActionName = "Companion Joined";
    // The home leash of a companion whose patrol AI is no guard.
    static constexpr float kDefaultGuardRange = 300.0f;

    ~CCompanionManagerAI() override;

    // While following, the companion's home is its leader's position; the companion is kept in
    // every update step of its map.
    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    // Handles the follow message of its own leader; any other message is not handled.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void OnMapChanged(CLayerPart* part, CLayer* map) override;
    // The leader's "Delete" or "Dying" releases the companion.
    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;

    // Rewires the companion to follow the leader (see above).
    void StartFollowing(CLayerPart& companion, CLayerPart& leader);
    // Puts back what StartFollowing saved and marks the manager for deletion.
    void Release();

    // "Debug/Part To Follow": null when none is set or it no longer exists.
    CLayerPart* GetPartToFollow() const { return m_PartToFollow.Get(); }
    void        SetPartToFollow(CLayerPart* leader);
    bool        IsFollowing() const { return m_bFollowing != 0; }

private:
    void InstallInteractionSpecifier(CLayerPart& companion);
    void RestoreInteractionSpecifier(CLayerPart& companion);
    // A character companion's home becomes the point.
    static void SetHome(CLayerPart& companion, const SFloatPoint& point);
    void        SetHomeToLeader(CLayerPart& companion) const;
    static CSkeletonAI* FindSkeleton(const CLayerPart& companion);

    CPartRef                 m_PartToFollow;                    // "Debug/Part To Follow"
    std::uint8_t             m_bFollowing = 1;                  // "Debug/Following Companion"
    std::uint8_t             m_bWasCreatedByPartFollowing = 0;  // "Debug/WasCreatedByPartFollowing"
    CLayerPartAI*            m_pOriginalPatrolAI = nullptr;     // "Debug/Original Patrol AI", owned
    CAIInteractionSpecifier* m_pOriginalSpecifier = nullptr;    // "Debug/Original AIInteractionSpecifier", owned
    std::uint32_t            m_nOriginalTargets = 0;            // "Debug/Original Skeleton Targeting Flags"
    std::uint32_t            m_nOriginalTypeFlags = 0;          // "Debug/Original Type Flags"
    float                    m_fOriginalMaxDistFromHome = 0.0f; // "Debug/OriginalMaxDistFromHome"
    CPartRef                 m_PartThatIsFollowing;             // "Debug/Part That Is Following"
};

#pragma once
// The multiplayer score actions of map scripts: tests of the game type and of teams, points for a
// team or a player, a colour copied from one entity to another, and whether a player hurt an
// entity. Their target texts are resolved against the map the action runs on ("$Instigator" and
// "$Trigger" stand for the script's instigator and trigger part); a text that finds nothing or
// more than one part counts as not found.
//
// Contract: the actions keep no state between runs; CGameTypeSpecificAction owns its actions.
// Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

// True when the session's game type is one of "Type To Check for" (none checked: always false;
// no game type: false).
class CIsGameTypeAction : public CAction {
    DECLARE_CLASS_INFO(CIsGameTypeAction)

public:
    ~CIsGameTypeAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::uint32_t m_nTypesToCheck = 0;  // "Type To Check for", bit i: game type i
};

// Runs the action of "Actions" at the session's game type index and answers its result; false
// without a game type, past the list's end and for an empty entry.
class CGameTypeSpecificAction : public CAction {
    DECLARE_CLASS_INFO(CGameTypeSpecificAction)

public:
    ~CGameTypeSpecificAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CAction**     m_pActionArray = nullptr;  // "Actions", owned, may hold nulls
    std::uint32_t m_nActions = 0;
    std::uint32_t m_nActionsAlloc = 0;
};

// True when "Entity To Check" is found and its team number is "Team Number" (-1: "Nutral").
class CIsOnTeamAction : public CAction {
    DECLARE_CLASS_INFO(CIsOnTeamAction)

public:
    ~CIsOnTeamAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::int32_t m_nTeam = -1;   // "Team Number"
    CStr         m_EntityToCheck;  // "Entity To Check"
};

// True when both entities are found and have the same team number.
class CIsOnSameTeamAction : public CAction {
    DECLARE_CLASS_INFO(CIsOnSameTeamAction)

public:
    ~CIsOnSameTeamAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr m_EntityToCheck;     // "Entity To Check"
    CStr m_EntityToCompareTo;  // "Entity To Compare To"
};

// Gives "Entity To Change" the destination hues of the source's hue remap (the source's first
// child with "Copy From First Child", when it has children) and asks for its redraw: true. A
// destination without a hue remap gets a new one with the source's source and destination hues
// and the answer is false. False, changing nothing, when either entity is missing or the source
// has no hue remap.
class CCopyColorAction : public CAction {
    DECLARE_CLASS_INFO(CCopyColorAction)

public:
    ~CCopyColorAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_EntityToChange;         // "Entity To Change"
    CStr         m_EntityToCopyColorFrom;  // "Entity To Copy Color From"
    std::uint8_t m_bCopyFromFirstChild = 1;  // "Copy From First Child"
};

// Tells the session's game type (when it has one) that team "Team Number" scored 1. True.
class CGiveTeamAPointAction : public CAction {
    DECLARE_CLASS_INFO(CGiveTeamAPointAction)

public:
    ~CGiveTeamAPointAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::int32_t m_nTeam = -1;  // "Team Number"
};

// Tells the session's game type that the target's team scored 1. True.
class CGiveMyTeamAPointAction : public CAction {
    DECLARE_CLASS_INFO(CGiveMyTeamAPointAction)

public:
    ~CGiveMyTeamAPointAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr m_Entity;  // "Entity To Give Point To"
};

// Adds "Points To Give" to the points (statistic 6, 16-bit) of the player whose character the
// target is; nothing for any other part. True.
class CGiveMeSomePointsAction : public CAction {
    DECLARE_CLASS_INFO(CGiveMeSomePointsAction)

public:
    ~CGiveMeSomePointsAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_Entity;       // "Entity To Give Point To"
    std::int32_t m_nPoints = 1;  // "Points To Give"
};

// The target's "Debug/Was Damaged By Player" (false when it has none); false when not found.
class CWasDamagedByPlayerAction : public CAction {
    DECLARE_CLASS_INFO(CWasDamagedByPlayerAction)

public:
    ~CWasDamagedByPlayerAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr m_Entity;  // "Entity To Check For Damage"
};

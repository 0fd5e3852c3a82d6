#pragma once
// GoToCombat, CGoToCombatAction, CSetInteractionSpecifierTypeAction
//
// GoToCombat puts a non-player part into combat with the players, once. A companion is released
// first (it gets back what it had before it joined). A part of the "Player"
// category is left alone (false); a part that has gone to combat before (its "Debug/Received
// GoToCombat", a saved dynamic value of every part) changes no more. Otherwise the players'
// conversations with the part are cancelled (their default replies run); a living part's
// interaction specifier becomes a "GetCloseThenTriggerAndFight" without action; its skeleton AI
// targets the players and their friends from the state "Any"; the part becomes an "Enemy" and is
// sent the in-process message "GoToCombat", which its AIs may answer.
//
// The two script actions: CGoToCombatAction sends each part named by "Enemy Name" to combat;
// CSetInteractionSpecifierTypeAction gives the specifier of each part named by "Entity Name" its
// "Interaction Type" and a copy of its "Action" (none when empty). Targets without a specifier
// are skipped.
//
// Contract: main thread only; a null part answers false. A type list without
// "GetCloseThenTriggerAndFight" is fatal (the list's not-found report).

#include "rpg/script/Action.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CClassInfo;
class CLayerPart;

// False for a player (or no part), true otherwise.
bool GoToCombat(CLayerPart* part);
// Registers "Debug/Received GoToCombat" on the layer part's class; the class's registration calls it.
void RegisterGoToCombatProperty(CClassInfo& layerPartClass);

class CGoToCombatAction : public CAction {
    DECLARE_CLASS_INFO(CGoToCombatAction)

public:
    ~CGoToCombatAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_EnemyName;  // "Enemy Name"
};

class CSetInteractionSpecifierTypeAction : public CAction {
    DECLARE_CLASS_INFO(CSetInteractionSpecifierTypeAction)

public:
    ~CSetInteractionSpecifierTypeAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr          m_EntityName;            // "Entity Name"
    std::uint32_t m_nInteractionType = 0;  // "Interaction Type"
    CAction*      m_pAction = nullptr;     // "Action", owned
};

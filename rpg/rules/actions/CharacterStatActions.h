#pragma once
// The scripted actions that give experience, skill points, health and mana:
// CGiveExperiencePointsToAllPlayersAction, CGiveSkillPointsToCharacterAction,
// CGiveEnoughExperiencePointsToLevelUpAction, CSetCharacterLevelAction,
// CGiveHealthToCharacterAction, CGiveManaToCharacterAction, CTakeManaFromCharacterAction.
//
// Experience from a map object goes, in full, to every player character with a profile, each
// scaled by its own "Experience Points Percent", and the object's "Experience Points" is then 0 so
// it cannot be collected twice. The level, health and mana actions act on every destructable
// entity their first property names. A missing target, a target without a profile or an amount
// that cannot be evaluated (0) changes nothing.
//
// Contract: the actions own their amount expressions. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CExpression;

class CGiveExperiencePointsToAllPlayersAction : public CAction {
    DECLARE_CLASS_INFO(CGiveExperiencePointsToAllPlayersAction)
public:
    ~CGiveExperiencePointsToAllPlayersAction() override { DestroyOwnFields(); }
    // False without the part or when it is worth nothing.
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr          m_From;          // "Get XP Frome"
    std::uint32_t m_nOldValue = 1;  // "Old Value/Experience Points To Add", not used
};

class CGiveSkillPointsToCharacterAction : public CAction {
    DECLARE_CLASS_INFO(CGiveSkillPointsToCharacterAction)
public:
    ~CGiveSkillPointsToCharacterAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::int32_t m_nPoints = 1;  // "Skill Points To Add"
    CStr         m_Character;    // "Character To Give Point To"
};

// The base of the actions that act on each destructable entity their target names.
class CCharacterStatTargetAction : public CAction {
    DECLARE_CLASS_INFO(CCharacterStatTargetAction)
public:
    ~CCharacterStatTargetAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

protected:
    CStr m_Character;  // the first property
};

class CGiveEnoughExperiencePointsToLevelUpAction : public CCharacterStatTargetAction {
    DECLARE_CLASS_INFO(CGiveEnoughExperiencePointsToLevelUpAction)
public:
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
};

class CSetCharacterLevelAction : public CCharacterStatTargetAction {
    DECLARE_CLASS_INFO(CSetCharacterLevelAction)
public:
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    std::int32_t m_nLevel = 2;  // "Character Level"
};

// The base of the health and mana actions: an amount evaluated in "Expression Context".
class CCharacterAmountAction : public CCharacterStatTargetAction {
    DECLARE_CLASS_INFO(CCharacterAmountAction)
public:
    ~CCharacterAmountAction() override { DestroyOwnFields(); }

protected:
    float Amount(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator);

    CExpression* m_pAmount = nullptr;  // owned
    CStr         m_ExpressionContext;  // "Expression Context"
};

class CGiveHealthToCharacterAction : public CCharacterAmountAction {
    DECLARE_CLASS_INFO(CGiveHealthToCharacterAction)
public:
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
};

class CGiveManaToCharacterAction : public CCharacterAmountAction {
    DECLARE_CLASS_INFO(CGiveManaToCharacterAction)
public:
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
};

// Takes nothing (and fails) when the character has less mana than the amount.
class CTakeManaFromCharacterAction : public CCharacterAmountAction {
    DECLARE_CLASS_INFO(CTakeManaFromCharacterAction)
public:
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
};

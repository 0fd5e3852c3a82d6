#pragma once
// The money actions (category "Action/Money")
//
// CGiveMoneyToAllPlayersAction adds "Value to give" to the money of every player's character
// (each gets the whole value; read also under its old name "CGiveMoneyAction"). CTakeMoneyAction
// takes "Value to take" from the character "Take From" names when it has that much, else fails
// and changes nothing. CHasMoneyAction answers whether the character "Character to Check" names
// has at least "Value to check for". Every change is logged for the character.
//
// Bad input: players without a character, profile or inventory are passed over.
//
// Contract: main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CGiveMoneyToAllPlayersAction : public CAction {
    DECLARE_CLASS_INFO(CGiveMoneyToAllPlayersAction)

public:
    ~CGiveMoneyToAllPlayersAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::int32_t m_nValue = 1;  // "Value to give"
};

class CTakeMoneyAction : public CAction {
    DECLARE_CLASS_INFO(CTakeMoneyAction)

public:
    ~CTakeMoneyAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_TakeFrom;    // "Take From"
    std::int32_t m_nValue = 1;  // "Value to take"
};

class CHasMoneyAction : public CAction {
    DECLARE_CLASS_INFO(CHasMoneyAction)

public:
    ~CHasMoneyAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_Character;   // "Character to Check"
    std::int32_t m_nValue = 1;  // "Value to check for"
};

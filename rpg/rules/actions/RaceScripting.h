#pragma once
// CIsRace, CSetCharacterRaceAction
//
// The race condition of scripts, true (-1) when the character's race is one of its "Acceptable
// Races" (described as "IsRace(Elf,Dwarf)"), and the testing action that stores a new race index
// into the characters it names and applies nothing until their next initialisation.
//
// Contract: main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CIsRace : public CExpression {
    DECLARE_CLASS_INFO(CIsRace)
public:
    ~CIsRace() override { DestroyOwnFields(); }
    // No value without a context.
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    TProfileArray<std::uint32_t> m_AcceptableRaces;  // "Acceptable Races"
};

class CSetCharacterRaceAction : public CAction {
    DECLARE_CLASS_INFO(CSetCharacterRaceAction)
public:
    ~CSetCharacterRaceAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr          m_Character;  // "Character to change"
    std::uint32_t m_nRace = 0;  // "Race"
};

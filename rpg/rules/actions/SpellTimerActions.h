#pragma once
// The scripted hold on recasting: CResetSpellCastTimerAction lets each target cast "Spell" again
// at once; CDisableRecastingOfSpellForSpellsDuration blocks it on each target until now plus
// "OPTIONAL Duration" (when empty, the spell's own duration for that target), never shortening a
// block already later. CVariableSpellDuration reads the duration of "Spell" in its context.
//
// Contract: main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CResetSpellCastTimerAction : public CAction {
    DECLARE_CLASS_INFO(CResetSpellCastTimerAction)

public:
    ~CResetSpellCastTimerAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    std::uint32_t m_nSpell = 0;  // "Spell"
    CStr          m_Character;   // "Character To Reset"
};

class CDisableRecastingOfSpellForSpellsDuration : public CAction {
    DECLARE_CLASS_INFO(CDisableRecastingOfSpellForSpellsDuration)

public:
    ~CDisableRecastingOfSpellForSpellsDuration() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    std::uint32_t m_nSpell = 0;           // "Spell"
    CStr          m_Character;            // "Character To Disable"
    CExpression*  m_pDuration = nullptr;  // "OPTIONAL Duration", owned
};

class CVariableSpellDuration : public CVariable {
    DECLARE_CLASS_INFO(CVariableSpellDuration)

public:
    ~CVariableSpellDuration() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    std::uint32_t m_nSpell = 0;  // "Spell"
};

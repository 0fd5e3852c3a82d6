#pragma once
// CVariableSkill (least form)
//
// The role-playing variable that reads one of the character's skills belongs to the rules
// subsystem. Expressions need only its class, as the default of a skill-driven operand; this
// least form offers that: it reads no character data yet, so it produces no value. The rules
// subsystem completes this class.

#include "rpg/script/expressions/Expression.h"

class CVariableSkill : public CVariable {
    DECLARE_CLASS_INFO(CVariableSkill)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

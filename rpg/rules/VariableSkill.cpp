/*
 * Registers a skill variable whose evaluation always fails, leaving the result untouched.
 */
#include "rpg/rules/VariableSkill.h"

IMPLEMENT_CLASS_INFO(CVariableSkill, CVariable, 1.0f)

void CVariableSkill::RegisterProperties(CClassInfo&) {}

bool CVariableSkill::Evaluate(CAICharacterProfile*, float&) { return false; }

#pragma once
// CVariableSkill
//
// The role-playing variable that reads one of the character's skills: the profile's skill value
// or, while the client-sheet flag is set (RuleExpressionVariables.h), the "Skill Modified" of the
// local character sheet's entry (failing past the sheet's skills). Read inside the skill's own
// description text, a value below 1 shows as 1. Its explanation names the skill and always
// shows the profile's value.
//
// Contract: main thread only.

#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CVariableSkill : public CVariable {
    DECLARE_CLASS_INFO(CVariableSkill)
public:
    ~CVariableSkill() override { DestroyOwnFields(); }
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    std::uint32_t m_nSkill = 0;  // "Skill"
};

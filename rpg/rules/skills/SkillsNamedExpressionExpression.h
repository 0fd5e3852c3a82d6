#pragma once
// CSkillsNamedExpressionExpression
//
// Reads one named expression of a skill's "Description/Expressions" ("Expression Name" of
// "Skill") in the caller's context, so that rules and descriptions share one formula.
//
// Contract: no value when the skill lacks the name. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CSkillsNamedExpressionExpression : public CVariable {
    DECLARE_CLASS_INFO(CSkillsNamedExpressionExpression)

public:
    ~CSkillsNamedExpressionExpression() override { DestroyOwnFields(); }

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    // "<skill's display name>'s <expression name>", or "SkillsNamedExpression" for skill 0.
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;
    // Takes the name of the skill's expression at the index (the editor's chooser).
    void SelectExpressionByIndex(std::uint32_t index);

private:
    std::uint32_t m_nSkill = 0;  // "Skill"
    CStr          m_ExpressionName;  // "Expression Name"
};

/*
 * Forwards evaluation to an expression held by a skill, found through a skill index and an
 * expression name. The lookup is repeated at each evaluation, so no pointer to the skill's
 * expression is kept here.
 */
#include "rpg/rules/skills/SkillsNamedExpressionExpression.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/skills/SkillDescription.h"

IMPLEMENT_CLASS_INFO(CSkillsNamedExpressionExpression, CVariable, 1.0f)

void CSkillsNamedExpressionExpression::RegisterProperties(CClassInfo& info)
{
    using C = CSkillsNamedExpressionExpression;
    info.AppendCategory("RPG Variable");
    info.AddProperty(new CVirtualArrayItemProperty("Skill", MemberOffset(&C::m_nSkill), 4, 1, &GetSkillDescriptionList(),
                                                   nullptr, nullptr));
    info.AddProperty(new CStringProperty("Expression Name", MemberOffset(&C::m_ExpressionName), sizeof(CStr), 1, "",
                                         nullptr));
}

bool CSkillsNamedExpressionExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    const CSkillDescription* skill = GetSkillDescriptionList().GetAt(m_nSkill);
    CExpression* expression = skill ? skill->GetExpressions().FindExpressionByName(m_ExpressionName.GetCString()) : nullptr;
    // A missing skill or an unknown name returns false and leaves the result as the caller set it.
    return expression && expression->Evaluate(context, result);
}

void CSkillsNamedExpressionExpression::Explain(CStr& text, const char*, unsigned) const
{
    // Skill 0 is treated as not chosen in this text only; Evaluate does look it up.
    const CSkillDescription* skill = m_nSkill != 0 ? GetSkillDescriptionList().GetAt(m_nSkill) : nullptr;
    if (!skill) {
        text.Append("SkillsNamedExpression");
        return;
    }
    text.Append(skill->GetDisplayName().GetText());
    text.Append("'s ");
    text.Append(m_ExpressionName);
}

void CSkillsNamedExpressionExpression::SelectExpressionByIndex(std::uint32_t index)
{
    const CSkillDescription* skill = GetSkillDescriptionList().GetAt(m_nSkill);
    // The index is checked before the name is read, and one past the end keeps the present name.
    // Only the name is stored, so the choice does not depend on the expression's position
    // afterwards.
    const char* name = skill && index < skill->GetExpressions().GetCount() ? skill->GetExpressions().GetItemName(index)
                                                                           : nullptr;
    if (name) m_ExpressionName = name;
}

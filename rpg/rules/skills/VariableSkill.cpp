/*
 * Reads one skill's value for the role-playing expressions and puts it into words. Evaluate takes
 * the number from the local character sheet or from the profile handed in, whereas both explaining
 * methods share SkillName for the label, and only the one that also evaluates needs a profile. The
 * single stored state is the skill's index into the skill list, set through the registered
 * property.
 */
#include "rpg/rules/skills/VariableSkill.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/RuleExpressionVariables.h"
#include "rpg/rules/skills/SkillDescription.h"

IMPLEMENT_CLASS_INFO(CVariableSkill, CVariable, 1.0f)

namespace {

CStr SkillName(std::uint32_t index)
{
    CSkillDescriptionList& list = GetSkillDescriptionList();
    const CSkillDescription* skill = index < list.GetCount() ? list.GetAt(index) : nullptr;
    return skill ? skill->GetDisplayName().GetText() : CStr("??");
}

}  // namespace

void CVariableSkill::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
    info.AddProperty(new CVirtualArrayItemProperty("Skill", MemberOffset(&CVariableSkill::m_nSkill), 4, 1,
                                                   &GetSkillDescriptionList(), nullptr, nullptr));
}

bool CVariableSkill::Evaluate(CAICharacterProfile* context, float& result)
{
    float value = 0.0f;
    if (IsClientSheetFlagSet()) {
        // This branch never touches the profile, so a null context is accepted while the flag is
        // set.
        const CCharacterSkillClientData* entry = GetLocalCharacterClientData().GetSkill(m_nSkill);
        if (!entry) return false;
        value = static_cast<float>(entry->m_nSkillModified);
    } else {
        if (!context) return false;
        value = static_cast<float>(context->GetSkillValue(m_nSkill));
    }
    // The lift comes after both sources, so it covers sheet and profile alike: 0 becomes 1, while
    // 7 stays 7.
    if (GetSkillBeingDescribed() == static_cast<std::int32_t>(m_nSkill) && value < 1.0f) value = 1.0f;
    result = value;
    return true;
}

bool CVariableSkill::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char*, unsigned)
{
    // Without a profile the text still gets its mark, but result is left as the caller had it.
    if (!context) {
        text.Append("??");
        return false;
    }
    result = static_cast<float>(context->GetSkillValue(m_nSkill));
    text.Append(SkillName(m_nSkill));
    text.Append("{");
    AppendValue(text, result);
    text.Append("}");
    return true;
}

void CVariableSkill::Explain(CStr& text, const char*, unsigned) const { text.Append(SkillName(m_nSkill)); }

/*
 * Two script classes that pick races by their index in GetRaceList(). The expression looks the
 * context character's race index up in its own array, and describes itself by turning each stored
 * index back into a display name. The action works in two steps: Execute passes its character name
 * to ExecuteOnTargets, and ExecuteOnTarget then writes the index into a target's profile.
 */
#include "rpg/rules/actions/RaceScripting.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/rules/attributes/RuleExpressionVariables.h"
#include "rpg/rules/character/Race.h"
#include "rpg/script/targets/TargetNameProperty.h"

#include <algorithm>
#include <cstddef>

IMPLEMENT_CLASS_INFO(CIsRace, CExpression, 1.0f)

void CIsRace::RegisterProperties(CClassInfo& info)
{
    using A = TProfileArray<std::uint32_t>;
    // The array property works on offsets from the start of the object, so the count, capacity and
    // data pointer each need the member's own offset added to their place inside TProfileArray.
    const std::uint32_t member = MemberOffset(&CIsRace::m_AcceptableRaces);
    info.AppendCategory("RPG Variable");
    info.AddProperty(new CArrayProperty("Acceptable Races", member + offsetof(A, m_nCount), sizeof(A),
                                        member + offsetof(A, m_nCapacity), member + offsetof(A, m_pData), member, true,
                                        new CVirtualArrayItemProperty("Race", 0, 4, 0, &GetRaceList(), nullptr, nullptr),
                                        1, nullptr));
}

bool CIsRace::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!context) return false;
    // With an empty array find returns end() at once, so the answer is false for any race.
    result = TruthValue(std::find(m_AcceptableRaces.begin(), m_AcceptableRaces.end(), context->GetRaceIndex()) !=
                        m_AcceptableRaces.end());
    return true;
}

void CIsRace::Explain(CStr& text, const char* stripWord, unsigned) const
{
    ExplainMembership(*this, m_AcceptableRaces, [](std::uint32_t i) {
        CNamedResourceList<CRace>& races = GetRaceList();
        const CRace* race = i < races.GetCount() ? races.GetAt(i) : nullptr;
        return race ? race->GetDisplayName().GetText() : CStr("??");
    }, text, stripWord);
}

IMPLEMENT_CLASS_INFO(CSetCharacterRaceAction, CAction, 1.0f)

void CSetCharacterRaceAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCharacterRaceAction;
    info.SetCategory("Action/Cheats used for Testing");
    info.AddProperty(new CTargetNameProperty("Character to change", MemberOffset(&C::m_Character), sizeof(CStr), 1,
                                             "$instigator", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Race", MemberOffset(&C::m_nRace), 4, 1, &GetRaceList(), nullptr,
                                                   nullptr));
}

bool CSetCharacterRaceAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    // False whether or not a target was changed, so the answer tells a caller nothing about
    // success.
    return false;
}

bool CSetCharacterRaceAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // A target without a character profile is passed over.
    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target)) profile->SetRaceIndex(m_nRace);
    return false;
}

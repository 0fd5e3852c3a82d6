/*
 * Checks, grants and stores the perks a character may choose. GiveToCharacter looks the index up
 * in the shared perk list and, when asked to test the rules, goes through CanBeSelectedBy and
 * compares the perks earned with those already chosen. Only then does it log the gain, record the
 * selection in the profile and tell the perk's plug-ins, so a refusal leaves all three untouched.
 */
#include "rpg/rules/modifiers/CharacterPerk.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/script/expressions/Expression.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CCharacterPerk, CContainerForPlugInBehaviors, 1.0f)

void CCharacterPerk::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterPerk;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
    info.AddProperty(new CArrayProperty(
        "Requirements/Requirements", MemberOffset(&C::m_nRequirements), 16, MemberOffset(&C::m_nRequirementsAlloc),
        MemberOffset(&C::m_ppRequirements), MemberOffset(&C::m_ppRequirements), true,
        new CObjectPointerProperty("Requirements", 0, sizeof(CObject*), 0, CExpression::GetStaticClassInfo(), nullptr,
                                   nullptr),
        0, nullptr));
    info.AddProperty(new CEnumProperty("Number of ranks", MemberOffset(&C::m_nRanks), 4, 0, 1, nullptr, 1, 999999));
}

namespace {

// The ranks held are counted from the selection list and not stored apart: with selections 2, 0, 2
// the answer for perk 2 is 2.
std::uint32_t TimesSelected(const CAICharacterProfile& profile, std::uint32_t perk)
{
    const TProfileArray<std::uint32_t>& selected = profile.GetSelectedPerks();
    return static_cast<std::uint32_t>(std::count(selected.begin(), selected.end(), perk));
}

}  // namespace

bool CCharacterPerk::CanBeSelectedBy(std::uint32_t perk, CAICharacterProfile& profile)
{
    CNamedResourceList<CCharacterPerk>& list = GetCharacterPerkList();
    CCharacterPerk* definition = perk < list.GetCount() ? list.GetAt(perk) : nullptr;
    // The null test must come first, as the other two read the definition. With 2 ranks, a perk
    // held once passes (1 < 2) and one held twice fails (2 < 2).
    return definition &&
           profile.MeetsRequirements(definition->GetRequirements(), definition->GetRequirementCount()) &&
           TimesSelected(profile, perk) < definition->GetNumberOfRanks();
}

bool CCharacterPerk::GiveToCharacter(std::uint32_t perk, CLayerPart* character, CAICharacterProfile& profile, bool testRules)
{
    CNamedResourceList<CCharacterPerk>& list = GetCharacterPerkList();
    CCharacterPerk* definition = perk < list.GetCount() ? list.GetAt(perk) : nullptr;
    if (!definition) return false;
    if (testRules) {
        const std::uint32_t spent = profile.GetSelectedPerks().GetCount();
        // Each selection uses up one earned perk: 2 earned and 2 chosen refuses, 3 earned and 2
        // chosen goes on.
        if (!CanBeSelectedBy(perk, profile) || profile.GetPerksEarned() == static_cast<std::int32_t>(spent))
            return false;
    }
    static const CLocalizedCaption caption("Received %s[PerkName] Perk");
    // The static caption is built once, so the name is put into a fresh string and the placeholder
    // stays in place for the next perk.
    CStr text(caption.GetCString());
    text.ReplaceFirst("%s[PerkName]", definition->GetDisplayName().GetCString());
    CGameEventLog::GetInstance().AddEvent(kEventTypeEmphasized, text.GetCString(), profile.GetActor(), -1);
    // Recorded before the plug-ins are told, so one that reads the profile's selections already
    // finds this perk there.
    profile.SelectPerk(perk);
    PlugInSelectionRecord selection{&profile, character};
    definition->NotifySelected(selection);
    return true;
}

CNamedResourceList<CCharacterPerk>& GetCharacterPerkList()
{
    // Built on the first call and shared by every caller after it.
    static CNamedResourceList<CCharacterPerk> list("Perk", nullptr);
    return list;
}

/*
 * Stores a character's faction as an index into the faction list, in a dynamic property added to
 * the profile class. AddFactionProperty makes that property; the functions that read or write it
 * first ask for the profile's class info, so that it exists. A change of faction tells the old
 * faction's plug-ins, then the new one's.
 */
#include "rpg/rules/CharacterFaction.h"

#include "rpg/content/AICharacterProfile.h"
#include "rpg/core/properties/ListItemRefProperty.h"
#include "rpg/core/properties/StringProperty.h"

namespace {

// Null until AddFactionProperty has run.
CVirtualArrayItemProperty* g_pFactionProperty = nullptr;  // borrowed: the profile's dynamic property

SPlugInSelection SelectionFor(CAICharacterProfile& profile, CLayerPart* part)
{
    SPlugInSelection selection;
    selection.profile = &profile;
    selection.character = part;
    return selection;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CCharacterFaction, CContainerForPlugInBehaviors, 1.0f)

void CCharacterFaction::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterFaction;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
}

CNamedResourceList<CCharacterFaction>& GetCharacterFactionList()
{
    static CNamedResourceList<CCharacterFaction> list("Faction", nullptr);
    // The static flag makes SetFolder run once, on the first call, after the list is built.
    static const bool registered = (list.SetFolder("Factions", "Resources|Factions", 0), true);
    (void)registered;
    return list;
}

void AddFactionProperty(CClassInfo& profileClass)
{
    g_pFactionProperty =
        new CVirtualArrayItemProperty("Faction", 0, 4, 0, &GetCharacterFactionList(), nullptr, nullptr);
    g_pFactionProperty->AddAsDynamicProperty(&profileClass, 0);
}

std::uint32_t GetCharacterFaction(const CAICharacterProfile& profile)
{
    CAICharacterProfile::GetStaticClassInfo();  // registers the property
    const void* value = profile.GetDynamicValue(*g_pFactionProperty);
    // A profile that never had a faction stored has no value, which reads as 0, no faction.
    return value ? *static_cast<const std::uint32_t*>(value) : 0;
}

void AssignFactionToCharacter(std::uint32_t faction, CAICharacterProfile& profile, CLayerPart* part)
{
    CAICharacterProfile::GetStaticClassInfo();
    // The value is written through a fresh look-up after each notice: a plug-in told of the
    // change may add dynamic values to the profile and move the one held here.
    auto store = [&](std::uint32_t value) {
        *static_cast<std::uint32_t*>(profile.GetOrCreateDynamicValue(*g_pFactionProperty)) = value;
    };
    CNamedResourceList<CCharacterFaction>& list = GetCharacterFactionList();
    const std::uint32_t held = GetCharacterFaction(profile);
    // The old faction hears of the change while the profile still holds its index. Going from 2 to
    // 3, the value is 2 during OnDeselected, then 0, then 3 before OnSelected.
    if (held != 0) {
        if (CCharacterFaction* old = list.GetAt(held)) {
            SPlugInSelection selection = SelectionFor(profile, part);
            old->OnDeselected(selection);
        }
        store(0);
    }
    store(faction);
    // An index without an entry stays stored, but nobody is told.
    if (CCharacterFaction* joined = list.GetAt(faction)) {
        SPlugInSelection selection = SelectionFor(profile, part);
        joined->OnSelected(selection);
    }
}

/*
 * Stores a character's faction as a list index in a dynamic property of its profile, and tells the
 * faction objects when a character leaves or joins. Assigning goes through clearing first, so the
 * old faction hears of the leaving before the new one hears of the joining. Reads and writes share
 * one property object, created when the profile class registers, so that registration has to come
 * before either.
 */
#include "rpg/rules/character/CharacterFaction.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

namespace {

CVirtualArrayItemProperty* g_pFactionProperty = nullptr;  // borrowed: the profile's dynamic property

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
    // The static's initialiser runs once, so the folder is set on the first call only; the comma
    // expression just gives the flag a value.
    static const bool registered = (list.SetFolder("Factions", "Resources|Factions", 0), true);
    (void)registered;
    return list;
}

void AddFactionProperty(CClassInfo& profileClass)
{
    // The offset is 0 because the value lives in the profile's dynamic storage, not in a member.
    // The size of 4 must match the std::uint32_t that the functions below read and write through a
    // cast.
    g_pFactionProperty =
        new CVirtualArrayItemProperty("Faction", 0, 4, 0, &GetCharacterFactionList(), nullptr, nullptr);
    g_pFactionProperty->AddAsDynamicProperty(&profileClass, 0);
}

std::uint32_t GetCharacterFaction(const CAICharacterProfile& profile)
{
    CAICharacterProfile::GetStaticClassInfo();  // registers the property
    const void* value = profile.GetDynamicValue(*g_pFactionProperty);
    return value ? *static_cast<const std::uint32_t*>(value) : 0;
}

namespace {

// The value is written through a fresh look-up each time: a plug-in told of the change may add
// dynamic values to the profile and move the one held before.
void StoreFaction(CAICharacterProfile& profile, std::uint32_t value)
{
    *static_cast<std::uint32_t*>(profile.GetOrCreateDynamicValue(*g_pFactionProperty)) = value;
}

}  // namespace

void ClearCharacterFaction(CAICharacterProfile& profile, CLayerPart* part)
{
    const std::uint32_t held = GetCharacterFaction(profile);
    if (held == 0) return;
    CNamedResourceList<CCharacterFaction>& list = GetCharacterFactionList();
    // An index past the end of the list finds no faction: with 3 entries, a held 7 notifies no one
    // and is still reset to 0.
    if (CCharacterFaction* old = held < list.GetCount() ? list.GetAt(held) : nullptr) {
        PlugInSelectionRecord selection{&profile, part};
        old->NotifyDeselected(selection);
    }
    // Reset only after the notification, so a plug-in that asks during it still reads the faction
    // being left.
    StoreFaction(profile, 0);
}

void AssignFactionToCharacter(std::uint32_t faction, CAICharacterProfile& profile, CLayerPart* part)
{
    // There is no check for the same faction, so assigning the one already held tells it of
    // leaving and then of joining.
    ClearCharacterFaction(profile, part);
    // Stored before the notification, so plug-ins of the joined faction already read the new
    // index.
    StoreFaction(profile, faction);
    CNamedResourceList<CCharacterFaction>& list = GetCharacterFactionList();
    if (CCharacterFaction* joined = faction < list.GetCount() ? list.GetAt(faction) : nullptr) {
        PlugInSelectionRecord selection{&profile, part};
        joined->NotifySelected(selection);
    }
}

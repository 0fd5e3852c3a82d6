/*
 * Keeps each character's spirit as a list index in a dynamic property of its profile and lets
 * scripts test or change it. The profile class's registration calls AddSpiritProperty, which sets
 * the shared property pointer; the get and set functions force that registration before they use
 * it. CHasSpirit and CSetCharacterSpiritAction go through these two functions, while
 * CSpirit::Apply does the separate work of equipping plug-ins.
 */
#include "rpg/rules/character/Spirit.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/targets/TargetNameProperty.h"

namespace {

// Null until AddSpiritProperty has run.
CVirtualArrayItemProperty* g_pSpiritProperty = nullptr;  // borrowed: the profile's dynamic property

}  // namespace

IMPLEMENT_CLASS_INFO(CSpirit, CContainerForPlugInBehaviors, 1.0f)

void CSpirit::RegisterProperties(CClassInfo& info)
{
    using C = CSpirit;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
}

// Passes on just the profile from the context; the other fields of the equip record keep their
// defaults.
void CSpirit::Apply(const SCharacterTraitContext& context)
{
    SPlugInEquip equip;
    equip.profile = context.m_pProfile;
    Equip(equip);
}

CNamedResourceList<CSpirit>& GetSpiritList()
{
    static CNamedResourceList<CSpirit> list("Spirit.txt", nullptr);
    // A static initialiser runs once, so the folder is set on the first call and not on later
    // ones. The comma expression supplies the true that is stored.
    static const bool registered = (list.SetFolder("Spirit", "Resources", 0), true);
    (void)registered;
    return list;
}

void AddSpiritProperty(CClassInfo& profileClass)
{
    // The offset is 0 because the profile has no member for the spirit; its value lives in the
    // profile's dynamic storage.
    g_pSpiritProperty = new CVirtualArrayItemProperty("Spirit", 0, 4, 0, &GetSpiritList(), nullptr, nullptr);
    g_pSpiritProperty->AddAsDynamicProperty(&profileClass, 0);
}

std::uint32_t GetCharacterSpirit(const CAICharacterProfile& profile)
{
    CAICharacterProfile::GetStaticClassInfo();  // registers the property
    // A profile with no stored value gives null here and counts as having spirit 0, the first in
    // the list.
    const void* value = profile.GetDynamicValue(*g_pSpiritProperty);
    return value ? *static_cast<const std::uint32_t*>(value) : 0;
}

// Stores the index without checking it against the list. No plug-in behaviour is equipped or
// removed here.
void SetCharacterSpirit(CAICharacterProfile& profile, std::uint32_t spirit)
{
    CAICharacterProfile::GetStaticClassInfo();
    *static_cast<std::uint32_t*>(profile.GetOrCreateDynamicValue(*g_pSpiritProperty)) = spirit;
}

IMPLEMENT_CLASS_INFO(CHasSpirit, CExpression, 1.0f)

void CHasSpirit::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
    info.AddProperty(new CVirtualArrayItemProperty("Spirit", MemberOffset(&CHasSpirit::m_nSpirit), 4, 1,
                                                   &GetSpiritList(), nullptr, nullptr));
}

// Without a context, result is left untouched. A character whose spirit was never set matches when
// m_nSpirit is 0.
bool CHasSpirit::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!context) return false;
    result = TruthValue(GetCharacterSpirit(*context) == m_nSpirit);
    return true;
}

void CHasSpirit::Explain(CStr& text, const char*, unsigned) const
{
    text.Append(GetClassInfo()->GetShortName());
    text.Append("(");
    // An index with no spirit behind it leaves the parentheses empty.
    const CSpirit* spirit = GetSpiritList().GetAt(m_nSpirit);
    if (spirit) text.Append(spirit->GetDisplayName().GetText());
    text.Append(")");
}

IMPLEMENT_CLASS_INFO(CSetCharacterSpiritAction, CAction, 1.0f)

void CSetCharacterSpiritAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCharacterSpiritAction;
    info.SetCategory("Action/Cheats used for Testing");
    info.AddProperty(new CTargetNameProperty("Character to change", MemberOffset(&C::m_Character), sizeof(CStr), 1,
                                             "$instigator", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Spirit", MemberOffset(&C::m_nSpirit), 4, 1, &GetSpiritList(),
                                                   nullptr, nullptr));
}

// The return value is false whether or not a target was changed.
bool CSetCharacterSpiritAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return false;
}

bool CSetCharacterSpiritAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // Targets without a character profile are skipped.
    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(target))
        SetCharacterSpirit(*profile, m_nSpirit);
    return false;
}

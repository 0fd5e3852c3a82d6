/*
 * Ties the members of the race classes to the property names used in race files, and fills up
 * short arrays after loading. Registration comes first: it describes each member by offset and
 * size and leaves two array properties in file-level pointers. CRace::OnLoaded then uses those
 * pointers to grow the attribute and model arrays to the length of the lists they run parallel to.
 * Later lookups by gender or preset number check the index against the stored count.
 */
#include "rpg/rules/character/Race.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/attributes/ValueTripleProperty.h"
#include "rpg/rules/character/GenderNames.h"
#include "rpg/rules/skills/SkillDescription.h"


namespace {

// Set by CRace::RegisterProperties and dereferenced without a test in CRace::OnLoaded, so the
// class must be registered before a race is loaded. The same holds for the model array.
CArrayProperty* g_pAttributeArray = nullptr;  // borrowed: owned by CRace's descriptor
CArrayProperty* g_pModelArray     = nullptr;  // borrowed: owned by CRace's descriptor

// Describes an array of owned object pointers inside a CRaceWithPresets. The three offsets locate
// members of the race, while the element property has offset 0 because it applies to a single
// pointer slot. elementClass must stay the class that the matching getter casts to.
CArrayProperty* PresetArray(const char* name, std::uint32_t countOffset, std::uint32_t capacityOffset,
                            std::uint32_t pointerOffset, const char* element, CClassInfo* elementClass)
{
    return new CArrayProperty(name, countOffset, 16, capacityOffset, pointerOffset, pointerOffset, true,
                              new CObjectPointerProperty(element, 0, sizeof(CObject*), 0, elementClass, nullptr,
                                                         nullptr),
                              0, nullptr);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CPresetDerivedCharacterAttribute, CObject, 1.0f)

void CPresetDerivedCharacterAttribute::RegisterProperties(CClassInfo& info)
{
    using C = CPresetDerivedCharacterAttribute;
    // The member holds an index into the derived attribute list, and the size 4 has to match its
    // std::uint32_t.
    info.AddProperty(new CVirtualArrayItemProperty("Derived Character Attribute", MemberOffset(&C::m_nAttribute), 4, 1,
                                                   &GetDerivedCharacterAttributeList(), nullptr, nullptr));
    info.AddProperty(new CFloatProperty("Value To Preset", MemberOffset(&C::m_fValue), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
}

IMPLEMENT_CLASS_INFO(CPresetSkill, CObject, 1.0f)

void CPresetSkill::RegisterProperties(CClassInfo& info)
{
    using C = CPresetSkill;
    info.AddProperty(new CVirtualArrayItemProperty("Skill", MemberOffset(&C::m_nSkill), 4, 1,
                                                   &GetSkillDescriptionList(), nullptr, nullptr));
    info.AddProperty(new CFloatProperty("Value To Preset", MemberOffset(&C::m_fValue), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
}

IMPLEMENT_CLASS_INFO(CRace, CObject, 1.0f)

void CRace::RegisterProperties(CClassInfo& info)
{
    using C = CRace;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
    // The member has no initialiser in the class, so "Human" is given here alone. The numeric
    // defaults below (2, 2, 5 and 40) also stand as initialisers in the header; change both places
    // together.
    info.AddProperty(new CStringProperty("Head Model Name", MemberOffset(&C::m_HeadModelName), sizeof(CStr), 0, "Human",
                                         nullptr));
    info.AddProperty(new CIntProperty("Number of Tagged Skills", MemberOffset(&C::m_nTaggedSkills), 4, 0, 2, nullptr,
                                      0, 0));
    info.AddProperty(new CIntProperty("Number of Racial Traits", MemberOffset(&C::m_nRacialTraits), 4, 0, 2, nullptr,
                                      0, 0));
    info.AddProperty(new CIntProperty("Spendable Skill Points to Start With", MemberOffset(&C::m_nSkillPoints), 4, 0, 5,
                                      nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("Can be selected by player", MemberOffset(&C::m_bSelectable), 1, 0, false,
                                       nullptr));
    // Element i is the triple for attribute i of the list passed last. The property is kept in a
    // file-level pointer because OnLoaded resizes the array through it.
    g_pAttributeArray = new CArrayProperty(
        "Initial CharacterAttributes/Initial CharacterAttribute Values", MemberOffset(&C::m_nAttributes), 16,
        MemberOffset(&C::m_nAttributesAlloc), MemberOffset(&C::m_pAttributes), MemberOffset(&C::m_pAttributes), true,
        new CValueTripleProperty("Initial CharacterAttributes/Initial CharacterAttribute", 0, 15.0f, 3.0f, 33.0f), 0,
        &GetCharacterAttributeList());
    info.AddProperty(g_pAttributeArray);
    // CRace stores this number without enforcing it. With two attributes starting at 15 each, the
    // default leaves 40 - 30 = 10 points to spend.
    auto* total = new CIntProperty("Initial CharacterAttributes/Initial Character Attribute Maximum Total",
                                   MemberOffset(&C::m_nAttributeTotal), 4, 0, 40, nullptr, 0, 0);
    total->SetHelpText("This is the maximum value the attributes are allowed to add up to.  This number, minus all the "
                       "initial values, is the number of extra points the user can spend when creating a new "
                       "characters.");
    info.AddProperty(total);
    // Element i is the model-list index for gender i, in the order of GetGenderNames.
    g_pModelArray = new CArrayProperty(
        "Character Model", MemberOffset(&C::m_nModels), 16, MemberOffset(&C::m_nModelsAlloc),
        MemberOffset(&C::m_pModels), MemberOffset(&C::m_pModels), true,
        new CVirtualArrayItemProperty("Character Model", 0, 4, 0, &GetModelList(), nullptr, nullptr), 0,
        &GetGenderNames());
    info.AddProperty(g_pModelArray);
}

// Grows the two arrays and never shortens them: with five attributes, a race holding three triples
// is resized to five, while one holding six keeps all six. The attribute list must be filled
// before races load, since a count of 0 would leave the array as it is.
void CRace::OnLoaded(CLoadContext* context)
{
    CObject::OnLoaded(context);
    const std::uint32_t attributes = GetCharacterAttributeList().GetCount();
    if (m_nAttributes < attributes) g_pAttributeArray->Resize(this, attributes);
    const std::uint32_t genders = GetGenderNames().GetCount();
    if (m_nModels < genders) g_pModelArray->Resize(this, genders);
}

// The count test also covers a race without models, whose array pointer is null. The fallback 0 is
// itself a model index, so a caller can't tell it from a race that names the first model.
std::uint32_t CRace::GetCharacterModelIndex(std::uint32_t gender) const
{
    return gender < m_nModels ? m_pModels[gender] : 0;
}

IMPLEMENT_CLASS_INFO(CRaceWithPresets, CRace, 1.0f)

void CRaceWithPresets::RegisterProperties(CClassInfo& info)
{
    using C = CRaceWithPresets;
    info.AddProperty(PresetArray("Preset DerivedCharacterAttributes/DerivedCharacterAttribute", MemberOffset(&C::m_nDerived),
                                 MemberOffset(&C::m_nDerivedAlloc), MemberOffset(&C::m_ppDerived),
                                 "DerivedCharacterAttribute Preset",
                                 CPresetDerivedCharacterAttribute::GetStaticClassInfo()));
    info.AddProperty(PresetArray("Preset Skills/Skill", MemberOffset(&C::m_nSkills), MemberOffset(&C::m_nSkillsAlloc),
                                 MemberOffset(&C::m_ppSkills), "Skill Preset", CPresetSkill::GetStaticClassInfo()));
}

// Null can mean an index past the end or a slot that holds no object, so callers have to test the
// result even when they loop up to the count.
const CPresetDerivedCharacterAttribute* CRaceWithPresets::GetDerivedPreset(std::uint32_t i) const
{
    return i < m_nDerived ? static_cast<const CPresetDerivedCharacterAttribute*>(m_ppDerived[i]) : nullptr;
}

const CPresetSkill* CRaceWithPresets::GetSkillPreset(std::uint32_t i) const
{
    return i < m_nSkills ? static_cast<const CPresetSkill*>(m_ppSkills[i]) : nullptr;
}

// Built on the first call, so other code can use the list whatever the order of static
// initialisation. Entries are typed as CRace; the presets of a CRaceWithPresets are reached by a
// cast.
CNamedResourceList<CRace>& GetRaceList()
{
    static CNamedResourceList<CRace> list("Race", nullptr);
    return list;
}

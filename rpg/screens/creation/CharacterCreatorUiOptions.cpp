/*
 * Describes the creator's tunable options to the property system and finds the one object that
 * holds them. RegisterProperties ties each named property to a member by its offset and gives it a
 * default. GetCharacterCreatorUiOptions returns the entry from the general object list, or a
 * built-in object at the defaults, so callers always get a usable reference.
 */
#include "rpg/screens/creation/CharacterCreatorUiOptions.h"

#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/windows/themes/SkinTheme.h"

#include <utility>

IMPLEMENT_CLASS_INFO(CCharacterCreatorUiOptions, CObject, 1.0f)

void CCharacterCreatorUiOptions::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterCreatorUiOptions;
    auto* maximumTraits = new CIntProperty("Rules/Maximum Traits", MemberOffset(&C::m_nMaximumTraits), 4, 1, 2, nullptr, 0, 0);
    maximumTraits->SetHelpText("This is the maximum number of traits the player is allowed to select");
    info.AddProperty(maximumTraits);
    // No screen reads the theme: a theme list without "QURN" leaves it unset instead of ending the game.
    auto* theme = new CVirtualArrayItemProperty("Display/Dialog Window Skin Theme", MemberOffset(&C::m_nSkinTheme), 4, 1,
                                                &GetSkinThemeList(), "QURN", nullptr);
    theme->SetTolerant(true);
    info.AddProperty(theme);
    // Registration order is the order a file lists them in.
    const std::pair<const char*, CLocalizedText C::*> texts[] = {
        {"Display/Gender hover text", &C::m_GenderHover},
        {"Display/Head hover text", &C::m_HeadHover},
        {"Display/Color hover text", &C::m_ColorHover},
        {"Display/Name hover text", &C::m_NameHover},
        {"Display/Tag skill hover text", &C::m_TagSkillHover},
        {"Display/Race hover text", &C::m_RaceHover},
        {"Display/Spitit hover text", &C::m_SpiritHover},
        {"Display/Attributes hover text", &C::m_AttributesHover},
        {"Display/Racial Trait hover text", &C::m_RacialTraitHover},
        {"Display/Trait hover text", &C::m_TraitHover},
        {"Display/Faction hover text", &C::m_FactionHover},
    };
    // The member pointer picks the fallback, so the table needs no column for it: three texts have
    // their own default and the other eight start empty.
    for (const auto& [name, member] : texts) {
        const char* fallback = member == &C::m_ColorHover         ? "Select a color"
                               : member == &C::m_SpiritHover      ? "Blah blah spirit blah"
                               : member == &C::m_RacialTraitHover ? "Blah blah Racial trait blah"
                                                                  : "";
        info.AddProperty(CStringProperty::CStringPropertyLocalized(name, MemberOffset(member), sizeof(CLocalizedText), 1,
                                                                   fallback, nullptr));
    }
}

const CCharacterCreatorUiOptions& GetCharacterCreatorUiOptions()
{
    // Looked up by name until found, then kept: the list's entries never move.
    static std::uint32_t s_index = kNoIndex;
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // A failed search leaves kNoIndex in place, so the next call searches again and an entry
    // loaded later is still found.
    if (s_index == kNoIndex) s_index = list.FindIndexByName("Character Creator UI Options", 0);
    // The bounds test also covers kNoIndex, so a failed search ends as null here instead of
    // reading past the list.
    CObject* found = s_index < list.GetCount() ? list.GetAt(s_index) : nullptr;
    // The class is checked because the list holds objects of any kind under a name; the cast below
    // is valid only after this test.
    if (found && found->IsKindOf(CCharacterCreatorUiOptions::GetStaticClassInfo()))
        return static_cast<const CCharacterCreatorUiOptions&>(*found);
    // Made the first time the entry is missing or of another class, and kept until the program
    // ends, so the returned reference stays valid.
    static CCharacterCreatorUiOptions s_defaults;
    // A static initializer runs once, so the reset happens on the first pass only. The comma
    // expression just gives the flag a value.
    static const bool s_reset = (s_defaults.ResetToDefaults(), true);
    (void)s_reset;
    return s_defaults;
}

#pragma once
// CCharacterCreatorUiOptions: what designers tune on the character creator, kept in the general
// object list as "Character Creator UI Options": the hover text of each group of creation
// controls and the largest number of optional traits.
//
// Bad input: when the list has no such entry, or it is of another class, the creator works with
// an object of this class at its defaults. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CCharacterCreatorUiOptions : public CObject {
    DECLARE_CLASS_INFO(CCharacterCreatorUiOptions)

public:
    ~CCharacterCreatorUiOptions() override { DestroyOwnFields(); }

    std::int32_t GetMaximumTraits() const { return m_nMaximumTraits; }
    const CStr&  GetGenderHoverText() const { return m_GenderHover.GetText(); }
    const CStr&  GetHeadHoverText() const { return m_HeadHover.GetText(); }
    const CStr&  GetColorHoverText() const { return m_ColorHover.GetText(); }
    const CStr&  GetNameHoverText() const { return m_NameHover.GetText(); }
    const CStr&  GetRaceHoverText() const { return m_RaceHover.GetText(); }
    const CStr&  GetSpiritHoverText() const { return m_SpiritHover.GetText(); }
    const CStr&  GetAttributesHoverText() const { return m_AttributesHover.GetText(); }
    const CStr&  GetTagSkillHoverText() const { return m_TagSkillHover.GetText(); }
    const CStr&  GetTraitHoverText() const { return m_TraitHover.GetText(); }
    const CStr&  GetRacialTraitHoverText() const { return m_RacialTraitHover.GetText(); }

private:
    std::int32_t   m_nMaximumTraits = 2;   // "Rules/Maximum Traits"
    std::uint32_t  m_nSkinTheme = 0;       // "Display/Dialog Window Skin Theme"
    CLocalizedText m_GenderHover;          // "Display/Gender hover text"
    CLocalizedText m_HeadHover;            // "Display/Head hover text"
    CLocalizedText m_ColorHover;           // "Display/Color hover text"
    CLocalizedText m_NameHover;            // "Display/Name hover text"
    CLocalizedText m_RaceHover;            // "Display/Race hover text"
    CLocalizedText m_SpiritHover;          // "Display/Spitit hover text"
    CLocalizedText m_AttributesHover;      // "Display/Attributes hover text"
    CLocalizedText m_TagSkillHover;        // "Display/Tag skill hover text"
    CLocalizedText m_TraitHover;           // "Display/Trait hover text"
    CLocalizedText m_RacialTraitHover;     // "Display/Racial Trait hover text"
    CLocalizedText m_FactionHover;         // "Display/Faction hover text"
};

// The general object list's "Character Creator UI Options" (its index is looked up once), or an
// object at the defaults when that entry is missing or of another class.
const CCharacterCreatorUiOptions& GetCharacterCreatorUiOptions();

#pragma once
// CRace, CRaceWithPresets, CPresetDerivedCharacterAttribute, CPresetSkill and the race list
//
// A race says what a new character of it starts with: attribute triples (value, minimum,
// maximum) bound to the character attribute list, skill points to spend, how many tag skills
// and racial traits the player picks, the model per gender and the head mesh prefix. A
// CRaceWithPresets also brings chosen derived attributes and skills to fixed values. Races are
// "<Name>.Race" files below "Resources"; characters keep the index. Races are pure data: the
// character profile applies them when it initialises its statistics.
//
// Bad data: a race whose attribute array holds fewer triples than there are attributes, or
// whose model array holds fewer models than there are genders, is padded with the defaults
// (15, 3, 33 and the first model) when it is loaded, so no reader runs past either array.
//
// Contract: races own their arrays and presets. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/properties/values/VectorProperty.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CPresetDerivedCharacterAttribute : public CObject {
    DECLARE_CLASS_INFO(CPresetDerivedCharacterAttribute)

public:
    ~CPresetDerivedCharacterAttribute() override { DestroyOwnFields(); }

    std::uint32_t GetAttribute() const { return m_nAttribute; }
    float         GetValue() const     { return m_fValue; }

private:
    std::uint32_t m_nAttribute = 0;     // "Derived Character Attribute"
    float         m_fValue     = 0.0f;  // "Value To Preset"
};

class CPresetSkill : public CObject {
    DECLARE_CLASS_INFO(CPresetSkill)

public:
    ~CPresetSkill() override { DestroyOwnFields(); }

    std::uint32_t GetSkill() const { return m_nSkill; }
    float         GetValue() const { return m_fValue; }

private:
    std::uint32_t m_nSkill = 0;     // "Skill"
    float         m_fValue = 0.0f;  // "Value To Preset"
};

class CRace : public CObject {
    DECLARE_CLASS_INFO(CRace)

public:
    ~CRace() override { DestroyOwnFields(); }

    void OnLoaded(CLoadContext* context) override;

    const CLocalizedText& GetDisplayName() const { return m_DisplayName; }
    const CStr&   GetDescriptionText() const    { return m_Description.GetText(); }
    const CStr&   GetHeadModelName() const      { return m_HeadModelName; }
    std::int32_t  GetNumberOfTaggedSkills() const { return m_nTaggedSkills; }
    std::int32_t  GetNumberOfRacialTraits() const { return m_nRacialTraits; }
    std::int32_t  GetStartingSkillPoints() const  { return m_nSkillPoints; }
    bool          CanBeSelectedByPlayer() const   { return m_bSelectable != 0; }
    std::int32_t  GetAttributeMaximumTotal() const { return m_nAttributeTotal; }
    std::uint32_t GetAttributeCount() const     { return m_nAttributes; }
    const SVector3* GetAttributes() const       { return m_pAttributes; }
    // The model-list index for a gender (0 "Male", 1 "Female"); 0 for any other gender.
    std::uint32_t GetCharacterModelIndex(std::uint32_t gender) const;

private:
    CLocalizedText m_DisplayName;
    CLocalizedText m_Description;
    CStr           m_HeadModelName;
    std::int32_t   m_nTaggedSkills   = 2;
    std::int32_t   m_nRacialTraits   = 2;
    std::int32_t   m_nSkillPoints    = 5;
    std::uint8_t   m_bSelectable     = 0;
    SVector3*      m_pAttributes     = nullptr;  // "Initial CharacterAttribute Values", owned
    std::uint32_t  m_nAttributes     = 0;
    std::uint32_t  m_nAttributesAlloc = 0;
    std::int32_t   m_nAttributeTotal = 40;
    std::uint32_t* m_pModels         = nullptr;  // "Character Model", by gender, owned
    std::uint32_t  m_nModels         = 0;
    std::uint32_t  m_nModelsAlloc    = 0;
};

class CRaceWithPresets : public CRace {
    DECLARE_CLASS_INFO(CRaceWithPresets)

public:
    ~CRaceWithPresets() override { DestroyOwnFields(); }

    std::uint32_t GetDerivedPresetCount() const { return m_nDerived; }
    const CPresetDerivedCharacterAttribute* GetDerivedPreset(std::uint32_t i) const;  // null when empty
    std::uint32_t GetSkillPresetCount() const { return m_nSkills; }
    const CPresetSkill* GetSkillPreset(std::uint32_t i) const;  // null when empty

private:
    CObject**     m_ppDerived     = nullptr;  // owned
    std::uint32_t m_nDerived      = 0;
    std::uint32_t m_nDerivedAlloc = 0;
    CObject**     m_ppSkills      = nullptr;  // owned
    std::uint32_t m_nSkills       = 0;
    std::uint32_t m_nSkillsAlloc  = 0;
};

CNamedResourceList<CRace>& GetRaceList();

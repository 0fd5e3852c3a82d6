#pragma once
// CDerivedCharacterAttribute and the derived attribute list
//
// A named statistic computed from an expression in a character's profile: hit points, mana
// capacity, the skill multiplier and whatever else the game data defines. Each is a text object
// file "<Name>.DerivedCharacterAttribute" below "Resources|Derived Character Attributes"; the
// rules keep the list index. The per-character value, its modifiers and its cache belong to the
// profile; this class gives the definition and its limits.
//
// A limit of exactly 424242 is no limit; text writes and reads it as "No Minimum" / "No
// Maximum". An attribute without "Expression" cannot be computed for anyone.
//
// Contract: the attribute owns its expression. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/rules/AliasedResourceList.h"

#include <cstdint>

class CExpression;

class CDerivedCharacterAttribute : public CObject {
    DECLARE_CLASS_INFO(CDerivedCharacterAttribute)

public:
    static constexpr float kNoLimit = 424242.0f;

    ~CDerivedCharacterAttribute() override { DestroyOwnFields(); }

    CExpression*          GetExpression() const         { return m_pExpression; }
    float                 GetMinimum() const            { return m_fMinimum; }
    float                 GetMaximum() const            { return m_fMaximum; }
    const CLocalizedText& GetShortName() const          { return m_ShortName; }
    const CLocalizedText& GetLongName() const           { return m_LongName; }
    const CStr&           GetDescriptionText() const    { return m_Description.GetText(); }
    // "Display In Character Creation Summary" and "Character Creation Summary Sort Order".
    bool                  IsShownInCreationSummary() const { return m_bCreationSummary != 0; }
    std::int32_t          GetCreationSummarySortOrder() const { return m_nCreationSortOrder; }
    bool                  IsIncludedInImportExport() const { return m_bImportExport != 0; }
    // "Allow Modification By Fractional Amounts": modifiers keep fractions instead of rounding.
    bool                  AllowsFractionalModification() const { return m_bFractional != 0; }
    // "Display In Attributes Window" or "Display Some Other Place": shown, so sent and reported.
    bool                  IsDisplayed() const { return m_bAttributesWindow != 0 || m_bForceSend != 0; }
    // "Display In Attributes Window" and "Position", its place on the character window's page.
    bool                  IsShownInAttributesWindow() const { return m_bAttributesWindow != 0; }
    const SIntPair&       GetPosition() const { return m_Position; }

private:
    SIntPair       m_Position{};
    CLocalizedText m_ShortName;
    CLocalizedText m_LongName;
    CLocalizedText m_Description;
    float          m_fMinimum            = kNoLimit;
    float          m_fMaximum            = kNoLimit;
    std::uint8_t   m_bFractional         = 1;
    std::uint8_t   m_bAttributesWindow   = 0;
    std::uint8_t   m_bCreationSummary    = 0;
    std::int32_t   m_nCreationSortOrder  = 0;
    std::uint8_t   m_bForceSend          = 0;
    std::uint8_t   m_bImportExport       = 1;
    CExpression*   m_pExpression         = nullptr;  // owned
};

// Limits `value` by the attribute's minimum, then its maximum (so a minimum above the maximum
// gives the maximum).
void ClampDerivedValue(const CDerivedCharacterAttribute& attribute, float& value);

using CDerivedCharacterAttributeList = TAliasedResourceList<CDerivedCharacterAttribute>;

// The program-wide list. The game gives it its folder and the alias
// "Derived Character Attributes/Perk and Trait Support/Extra Skill Points Per Level" for
// "Skill Points Per Level" (RegisterDerivedCharacterAttributeFolder).
CDerivedCharacterAttributeList& GetDerivedCharacterAttributeList();
void                            RegisterDerivedCharacterAttributeFolder();

#pragma once
// The pages of the character sheet beside the character creator (the damage readout is the
// third), each a creation panel on the working character:
//   CCharacterSheetSummaryPage    race, racial traits, level, experience, spirit, tag skills,
//                                 traits and perks, rebuilt by every Refresh;
//   CCharacterSheetAttributesPage a row per attribute (by "Sort Priority") and per derived
//                                 attribute shown in the creation summary (by its summary
//                                 order); Refresh rewrites the values;
//   CCharacterSheetSkillsPage     the skill tree: each top-level skill with a value, then a row
//                                 of all its children, as 40 x 40 icons with their values;
//                                 rebuilt by every Refresh.
// Each page is 236 x 334 and scrolls what does not fit. Indices the lists do not hold are
// skipped. Main thread only.

#include "rpg/screens/creation/CharacterCreatorPanel.h"

#include <cstdint>
#include <vector>

class CDerivedCharacterAttribute;
class CJStaticText;

class CCharacterSheetSummaryPage : public CCharacterCreatorPanel {
public:
    CCharacterSheetSummaryPage(CJWindow* parent, CAICharacterProfile* profile);
    void Refresh() override;

private:
    // A label under `above` (or at the top-left without one), dy in font units.
    CJStaticText* AddLine(const char* text, const char* hoverText, CJWindow* above, std::int32_t dy);
    // A label right of `caption`.
    void AddValue(const char* text, const char* hoverText, CJWindow* caption);
};

class CCharacterSheetAttributesPage : public CCharacterCreatorPanel {
public:
    CCharacterSheetAttributesPage(CJWindow* parent, CAICharacterProfile* profile);
    void Refresh() override;

    struct SRow {
        std::uint32_t attribute = 0;
        CJStaticText* label = nullptr;  // children
        CJStaticText* value = nullptr;
    };
    const std::vector<SRow>& GetAttributeRows() const { return m_AttributeRows; }
    const std::vector<SRow>& GetDerivedRows() const { return m_DerivedRows; }

private:
    SRow AddRow(std::uint32_t attribute, const char* shortName, const CStr& hoverText, CJWindow* above, std::int32_t dy);

    std::vector<SRow> m_AttributeRows;
    std::vector<SRow> m_DerivedRows;
};

// Derived attributes by ascending "Character Creation Summary Sort Order"; negative when a comes
// first.
std::int32_t CompareDerivedRowsBySummaryOrder(const CDerivedCharacterAttribute& a, const CDerivedCharacterAttribute& b);

class CCharacterSheetSkillsPage : public CCharacterCreatorPanel {
public:
    CCharacterSheetSkillsPage(CJWindow* parent, CAICharacterProfile* profile);
    void Refresh() override;

    // The skill's icon at (x, y), with its value below unless its value type is 1; with
    // `advance` the next row starts below them.
    void AddSkillIcon(std::uint32_t skill, std::int32_t x, std::int32_t y, bool advance);
    // The icons and value labels made by the last Refresh, in order.
    const std::vector<CJWindow*>& GetShownWindows() const { return m_Windows; }

private:
    std::int32_t          m_nNextRowTop = 4;
    std::vector<CJWindow*> m_Windows;  // children
};

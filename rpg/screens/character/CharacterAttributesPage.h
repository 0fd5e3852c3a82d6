#pragma once
// CCharacterAttributesPage: the character window's first page. It shows the local player's
// name, race and gender, spirit and faction, every primary attribute (by "Sort Priority"), the
// derived attributes marked "Display In Attributes Window" at their own positions, the racial
// traits and traits as numbered labels whose hover texts name them, the damage readout and the
// Export button, which opens the export window.
//
// Everything comes from the local character sheet. Rows and trait labels are made once; Refresh
// re-texts the values and moves the faction and spirit labels. An index the rule lists do not
// hold shows nothing. Main thread only.

#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>
#include <vector>

class CDamageReadoutPanel;
class CJButton;
class CJStaticText;

class CCharacterAttributesPage : public CJPanelWindow {
public:
    explicit CCharacterAttributesPage(CJWindow* parent);

    void Refresh();
    void OnExportButton();

    struct SAttributeRow {
        std::uint32_t attribute = 0;
        CJStaticText* label = nullptr;  // children
        CJStaticText* value = nullptr;
    };
    const std::vector<SAttributeRow>& GetAttributeRows() const { return m_AttributeRows; }
    // One entry per derived attribute of the list; null where the attribute is not shown.
    CJStaticText* GetDerivedValue(std::uint32_t index) const
    {
        return index < m_DerivedValues.size() ? m_DerivedValues[index] : nullptr;
    }
    CJStaticText* GetNameLabel() const { return m_pName; }
    CJStaticText* GetRaceLabel() const { return m_pRace; }
    CJStaticText* GetSpiritLabel() const { return m_pSpirit; }
    CJStaticText* GetFactionLabel() const { return m_pFaction; }
    const std::vector<CJStaticText*>& GetTraitLabels() const { return m_TraitLabels; }
    CJButton*     GetExportButton() const { return m_pExport; }

private:
    void AddBorder(const char* name, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void AddAttributeRows();
    void AddDerivedLabels();
    void AddTraitLabels();
    CJStaticText* AddLabel(const char* text, std::int32_t x, std::int32_t y);

    std::vector<SAttributeRow> m_AttributeRows;
    std::vector<CJStaticText*> m_DerivedLabels;  // children; parallel to the derived list
    std::vector<CJStaticText*> m_DerivedValues;
    std::vector<CJStaticText*> m_TraitLabels;    // children: racial traits, then traits
    CJButton*            m_pExport = nullptr;    // children from here on
    CJStaticText*        m_pName = nullptr;
    CJStaticText*        m_pRace = nullptr;
    CJStaticText*        m_pSpirit = nullptr;
    CJStaticText*        m_pFaction = nullptr;
    CJStaticText*        m_pTraits = nullptr;
    CDamageReadoutPanel* m_pReadout = nullptr;
};


#pragma once
// CDamageReadoutPanel: a table with one row per damage type (the list's entry 0, "no type", is
// left out), sorted by "Display Sort Priority": the type's icon, then three numbers of the
// character: the offensive damage amount, the defensive threshold and the defensive resistance,
// each the value of the derived attribute that the type's expression reads. Three pictures head
// the columns. Made with a profile it shows that character (the creator's working character);
// without one it shows the local player's sheet as the server last sent it.
//
// Rows are fixed when the panel is made; Refresh only re-texts the cells, which keep the width
// of a "999%" probe so the numbers stay right-aligned. A list without a shown type gives an
// empty panel. Main thread only.

#include "rpg/screens/creation/CharacterCreatorPanel.h"

#include <cstdint>
#include <vector>

class CJStaticText;
class CQURNDamageType;

class CDamageReadoutPanel : public CCharacterCreatorPanel {
public:
    // profile: the character to show (borrowed), or null for the local player's sheet.
    CDamageReadoutPanel(CJWindow* parent, CAICharacterProfile* profile);

    void Draw(COffsetClippedProxyFrame& frame) override;
    void Refresh() override;

    // Three cells a row: offensive, threshold, resistance.
    std::uint32_t GetRowCount() const { return static_cast<std::uint32_t>(m_Cells.size() / 3); }
    CJStaticText* GetCell(std::uint32_t row, std::uint32_t column) const { return m_Cells[row * 3 + column]; }
    std::uint32_t GetCellAttribute(std::uint32_t row, std::uint32_t column) const { return m_CellAttributes[row * 3 + column]; }

private:
    void AddRow(const CQURNDamageType& type, CJWindow*& previousIcon);
    void AddColumnHeads();
    std::int32_t CellValue(std::uint32_t attribute) const;

    std::vector<CJStaticText*>  m_Cells;           // children, three a row
    std::vector<std::uint32_t>  m_CellAttributes;  // derived attribute index of each cell
};

// Damage types by ascending "Display Sort Priority"; negative when a comes first.
std::int32_t CompareDamageTypesBySortPriority(const CQURNDamageType& a, const CQURNDamageType& b);

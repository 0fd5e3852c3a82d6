#pragma once
// uiTable: places other elements in a grid of columns and rows. A layout computes each cell's
// position from the column widths and row heights (tune fields), scrolls so the selected cell
// stays inside the box unless the scroll is locked, sends each cell's element its position
// (0xA00003E8) and whether it lies inside the view, then posts 0xC0002AF8. Cells hold their
// element's name id, so a torn-down element is simply skipped.
//
// Contract: main thread only. Cell and selection indices are checked: out-of-range ones are
// reported and ignored.

#include <cstdint>
#include <vector>

#include "racing/zel/src/ui/Widget.h"

class uiTable : public uiWidget {
public:
    uiTable(const char* name, int columns, int rows, int x, int y, uiMaster* parent = nullptr);

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void Update() override;
    void TuneLoaded() override { Relayout(); }
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "uiTable"; }
    bool        IsA(const char* name) const override;

    // Takes the element's name id (the reference passed in is the caller's to keep).
    void SetCell(uiWidget* element, int column, int row, uiHandler handler = &uiWidget::StandardHandler);
    void Relayout();
    void SelectCell(int column, int row);
    void SetColumnWidth(int column, int width);
    void SetRowHeight(int row, int height);
    void SetBox(int width, int height);
    void SetScrollLock(bool on) { m_scrollLock = on; }
    void SetViewMargins(int left, int top, int right, int bottom);
    int  GetScrollX() const { return m_scrollX; }
    int  GetScrollY() const { return m_scrollY; }

private:
    struct Cell {
        std::uint32_t targetId = 0;
        std::int32_t  offsetX = 0;
        std::int32_t  offsetY = 0;
        uiHandler     handler = nullptr;
    };
    struct Line {
        std::int32_t size = 20;
        std::int32_t start = 0;
    };

    bool  ValidCell(int column, int row, const char* operation) const;
    Cell& At(int column, int row) { return m_cells[static_cast<std::size_t>(column * m_rows + row)]; }
    void  LayOut();
    void  PlaceCell(int column, int row, PositionEventData& position, bool reportView);

    std::vector<Cell>        m_cells;
    std::vector<Line>        m_rowLines;
    std::vector<Line>        m_columnLines;
    std::int32_t             m_columns;
    std::int32_t             m_rows;
    bool                     m_layoutNeeded = true;
    std::int32_t             m_x;
    std::int32_t             m_y;
    std::int32_t             m_boxWidth = 9999;
    std::int32_t             m_boxHeight = 9999;
    std::int32_t             m_scrollX = 0;
    std::int32_t             m_scrollY = 0;
    std::int32_t             m_scrollLock = 0;
    std::int32_t             m_margins[4] = {5000, 5000, 5000, 5000};
    std::int32_t             m_selectedColumn = 0;
    std::int32_t             m_selectedRow = 0;
    uiRef<PositionEventData> m_cellPosition;
    uiRef<PositionEventData> m_position;
};

#include "rpg/world/map/TerrainTiles.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/world/Layer.h"
#include "rpg/world/map/PlasmaTileMap.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTileLog2 = 6;

const CColor& PlainGroundColor()
{
    static const CColor ground(72, 96, 56, 255);
    return ground;
}

RECT CellRect(std::uint32_t column, std::uint32_t row)
{
    return {static_cast<LONG>(column << kTileLog2), static_cast<LONG>(row << kTileLog2),
            static_cast<LONG>((column + 1) << kTileLog2), static_cast<LONG>((row + 1) << kTileLog2)};
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

CTerrainTiles::CTerrainTiles() { m_Changed.SetCellSizeLog2(kTileLog2, kTileLog2); }

CTerrainTiles::~CTerrainTiles() { DropTiles(); }

void CTerrainTiles::DropTiles()
{
    for (CFrame* tile : m_Tiles)
        delete tile;
    m_Tiles.clear();
}

void CTerrainTiles::SetSize(std::int32_t widthPixels, std::int32_t heightPixels)
{
    DropTiles();
    m_Changed.SetSize(std::max(widthPixels, 0), std::max(heightPixels, 0));
    const std::size_t cells = std::size_t{m_Changed.GetColumns()} * m_Changed.GetRows();
    m_Tiles.assign(cells, nullptr);
    m_Stale.assign(cells, 1);
    m_Marks.assign(cells, 0);
    m_LastArea = {0, 0, 0, 0};
}

CTerrainTiles::SCellRange CTerrainTiles::CellsOf(const RECT& rect) const
{
    auto cell = [](LONG value, std::uint32_t limit) {
        return static_cast<std::uint32_t>(std::clamp<LONG>(value, 0, static_cast<LONG>(limit)));
    };
    const std::uint32_t columns = m_Changed.GetColumns(), rows = m_Changed.GetRows();
    return {cell(rect.left >> kTileLog2, columns), cell(((rect.right - 1) >> kTileLog2) + 1, columns),
            cell(rect.top >> kTileLog2, rows), cell(((rect.bottom - 1) >> kTileLog2) + 1, rows)};
}

void CTerrainTiles::InvalidateTiles(const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const SCellRange cells = CellsOf(rect);
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            m_Stale[std::size_t{row} * m_Changed.GetColumns() + column] = 1;
            const RECT cell = CellRect(column, row);
            m_Changed.AddDirtyRect(&cell);
        }
}

CFrame* CTerrainTiles::PreparedTile(CLayer& map, std::uint32_t column, std::uint32_t row, std::uint32_t bitsPerPixel)
{
    const std::size_t index = std::size_t{row} * m_Changed.GetColumns() + column;
    CFrame*& tile = m_Tiles[index];
    if (tile == nullptr || tile->GetBitsPerPixel() != bitsPerPixel) {
        delete tile;
        tile = new CFrame;
        tile->Create(kTileSize, kTileSize, bitsPerPixel);
        m_Stale[index] = 1;
    }
    if (m_Stale[index]) {
        tile->Fill(&PlainGroundColor());
        map.DrawStillObjectsIntoTile(tile, static_cast<std::int32_t>(column << kTileLog2),
                                     static_cast<std::int32_t>(row << kTileLog2), true);
        m_Stale[index] = 0;
        ++m_nBakes;
    }
    return tile;
}

void CTerrainTiles::DrawGround(CLayer& map, CFrameInterface* frame, const RECT& area)
{
    const SCellRange cells = CellsOf(area);
    const std::uint32_t columns = m_Changed.GetColumns();
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            std::uint8_t& marks = m_Marks[std::size_t{row} * columns + column];
            const bool recorded = m_Changed.IsCellDirty(column, row);
            if ((marks & 2) && !recorded) {
                const RECT cell = CellRect(column, row);
                m_Changed.AddDirtyRect(&cell);
            }
            marks = static_cast<std::uint8_t>((marks & 2) | (recorded ? 1 : 0));
        }
    if (!SameRect(area, m_LastArea))
        m_Changed.AddDirtyRect(&area);
    const std::uint32_t depth = frame->GetBitsPerPixel();
    if (depth == 0)
        return;
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            if (!m_Changed.IsCellDirty(column, row))
                continue;
            CFrame* tile = PreparedTile(map, column, row, depth);
            RECT source{0, 0, kTileSize, kTileSize};
            RECT dest = CellRect(column, row);
            frame->Blit(tile, &source, &dest, GetNormalBlitType());
        }
}

void CTerrainTiles::FinishFrame(const RECT& area)
{
    const SCellRange cells = CellsOf(area);
    const std::uint32_t columns = m_Changed.GetColumns();
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            std::uint8_t& marks = m_Marks[std::size_t{row} * columns + column];
            marks = (marks & 1) ? 2 : 0;
        }
    m_Changed.ClearRect(&area);
    m_LastArea = area;
}

CTerrainTiles& CPlasmaTileMap::GetTiles()
{
    const CDirtyCellGrid& cells = m_Tiles.GetChangedCells();
    if (cells.GetWidth() != GetWidthInPixels() || cells.GetHeight() != GetHeightInPixels())
        m_Tiles.SetSize(GetWidthInPixels(), GetHeightInPixels());
    return m_Tiles;
}

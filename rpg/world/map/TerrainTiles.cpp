/*
 * Keeps a baked 64-pixel image for the map's cells and copies to the frame only those cells that
 * changed. InvalidateTiles marks cells both stale (bake again) and changed (copy again);
 * DrawGround finds the changed cells in view and gets their images from PreparedTile, which bakes
 * stale ones. SetSize must come first, since it makes the per-cell arrays. In each frame
 * DrawGround resets the bake count that Prefetch spends from, and FinishFrame comes last, as it
 * clears the recorded changes. Ground blocks live in one heap shared by all terrains.
 */
#include "rpg/world/map/TerrainTiles.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/world/Layer.h"
#include "rpg/world/map/PlasmaTileMap.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTileLog2 = 6;

// The shared tile cache: made by the first terrain, freed by the last.
CMovableHeap* g_pTileCache = nullptr;
// Counts living CTerrainTiles objects; the heap exists exactly while this is above zero.
std::uint32_t g_nTerrains = 0;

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

CTerrainTiles::CTerrainTiles()
{
    m_Changed.SetCellSizeLog2(kTileLog2, kTileLog2);
    if (g_nTerrains++ == 0) g_pTileCache = new CMovableHeap(kCacheBytes);
}

CTerrainTiles::~CTerrainTiles()
{
    DropTiles();
    // The handles must go while the heap still exists. Left to the member's own destructor, they
    // would be destroyed after this body, when the heap may already be deleted.
    m_pGround.reset();
    if (--g_nTerrains == 0) {
        delete g_pTileCache;
        g_pTileCache = nullptr;
    }
}

// Empties the heap for all terrains at once, as they share it.
void CTerrainTiles::PurgeCache()
{
    if (g_pTileCache) g_pTileCache->Clear();
}

CMovableHandle* CTerrainTiles::GroundHandle(std::uint32_t column, std::uint32_t row)
{
    if (column >= m_nGroundColumns || row >= m_nGroundRows) return nullptr;
    return &m_pGround[std::size_t{row} * m_nGroundColumns + column];
}

void CTerrainTiles::ReleaseGround(std::uint32_t column, std::uint32_t row)
{
    if (CMovableHandle* handle = GroundHandle(column, row)) handle->Free();
}

// Returns the cell's block locked, or null outside the ground grid. When fresh is true the block
// was allocated just now and the caller has to fill it. Each successful call needs a matching
// UnlockGround.
std::uint8_t* CTerrainTiles::LockGround(std::uint32_t column, std::uint32_t row, std::uint32_t bytes, bool& fresh)
{
    CMovableHandle* handle = GroundHandle(column, row);
    fresh = false;
    if (handle == nullptr) return nullptr;
    if (handle->IsNull()) {
        handle->Allocate(bytes, *g_pTileCache, CMovableHeap::kPurgeable);
        fresh = true;
    }
    return static_cast<std::uint8_t*>(handle->Lock());
}

void CTerrainTiles::UnlockGround(std::uint32_t column, std::uint32_t row)
{
    if (CMovableHandle* handle = GroundHandle(column, row)) handle->Unlock();
}

// Leaves m_Tiles empty, so SetSize has to refill it before PreparedTile indexes it again.
void CTerrainTiles::DropTiles()
{
    for (CFrame* tile : m_Tiles)
        delete tile;
    m_Tiles.clear();
}

void CTerrainTiles::SetSize(std::uint32_t widthPixels, std::uint32_t heightPixels, std::uint32_t columns,
                            std::uint32_t rows)
{
    // The tiles are raw owning pointers; overwriting them in the assign below without deleting
    // them first would leak the frames.
    DropTiles();
    // The ground grid is one smaller each way than the counts passed in: 65 by 49 gives 64 by 48
    // handles. The test keeps a count of 0 from wrapping.
    m_nGroundColumns = columns > 1 ? columns - 1 : 0;
    m_nGroundRows = rows > 1 ? rows - 1 : 0;
    m_pGround = std::make_unique<CMovableHandle[]>(std::size_t{m_nGroundColumns} * m_nGroundRows);
    m_Changed.SetSize(static_cast<std::int32_t>(widthPixels), static_cast<std::int32_t>(heightPixels));
    // Taken from m_Changed after its resize, so the three per-cell arrays share its grid and one
    // index fits them all.
    const std::size_t cells = std::size_t{m_Changed.GetColumns()} * m_Changed.GetRows();
    m_Tiles.assign(cells, nullptr);
    m_Stale.assign(cells, 1);
    m_Marks.assign(cells, 0);
    // An empty last area differs from any real view, so the next DrawGround redraws everything in
    // view.
    m_LastArea = {0, 0, 0, 0};
}

CTerrainTiles::SCellRange CTerrainTiles::CellsOf(const RECT& rect) const
{
    auto cell = [](LONG value, std::uint32_t limit) {
        return static_cast<std::uint32_t>(std::clamp<LONG>(value, 0, static_cast<LONG>(limit)));
    };
    const std::uint32_t columns = m_Changed.GetColumns(), rows = m_Changed.GetRows();
    // Ranges are half open and clamped to the grid. Subtracting 1 before the shift keeps an edge
    // on a cell border from taking in the next cell: right 128 ends at column 2, right 129 at
    // column 3.
    return {cell(rect.left >> kTileLog2, columns), cell(((rect.right - 1) >> kTileLog2) + 1, columns),
            cell(rect.top >> kTileLog2, rows), cell(((rect.bottom - 1) >> kTileLog2) + 1, rows)};
}

void CTerrainTiles::InvalidateTiles(const RECT& rect)
{
    // Without this test an empty rectangle inside a cell would still select it: left and right
    // both 70 give columns 1 to 2.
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

CFrame* CTerrainTiles::PreparedTile(CLayer& map, CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row,
                                    std::uint32_t bitsPerPixel)
{
    const std::size_t index = std::size_t{row} * m_Changed.GetColumns() + column;
    // A reference into m_Tiles, so the new frame is stored there. A change of colour depth
    // replaces the frame and forces a bake.
    CFrame*& tile = m_Tiles[index];
    if (tile == nullptr || tile->GetBitsPerPixel() != bitsPerPixel) {
        delete tile;
        tile = new CFrame;
        tile->Create(kTileSize, kTileSize, bitsPerPixel);
        m_Stale[index] = 1;
    }
    if (m_Stale[index]) {
        const auto x = static_cast<std::int32_t>(column << kTileLog2), y = static_cast<std::int32_t>(row << kTileLog2);
        terrain.BuildTileGround(column, row, tile->GetPixels(), tile->GetPitch() * tile->GetBytesPerPixel(), bitsPerPixel);
        // The order shows in the image: still ground objects are drawn before ShadeTile and take
        // the terrain's light with the ground, while the other still objects come after it and are
        // not shaded by that pass.
        map.DrawStillGroundObjectsIntoTile(tile, x, y);
        terrain.ShadeTile(tile, column, row, 0, 0);
        map.DrawStillObjectsIntoTile(tile, x, y, false);
        m_Stale[index] = 0;
        ++m_nBakes;
        ++m_nBakesThisFrame;
    }
    return tile;
}

void CTerrainTiles::DrawGround(CLayer& map, CPlasmaTileMap& terrain, CFrameInterface* frame, const RECT& area)
{
    m_nBakesThisFrame = 0;
    const SCellRange cells = CellsOf(area);
    const std::uint32_t columns = m_Changed.GetColumns();
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            std::uint8_t& marks = m_Marks[std::size_t{row} * columns + column];
            // Bit 1 of the marks means changed in this frame, bit 2 changed in the frame before. A
            // cell changed once is drawn again in the next frame and then rests: its marks go 1,
            // 2, 2, 0. Reading recorded before the cell is added keeps that repeat from renewing
            // itself.
            const bool recorded = m_Changed.IsCellDirty(column, row);
            if ((marks & 2) && !recorded) {
                const RECT cell = CellRect(column, row);
                m_Changed.AddDirtyRect(&cell);
            }
            marks = static_cast<std::uint8_t>((marks & 2) | (recorded ? 1 : 0));
        }
    // When the view moves or changes size, the old frame contents no longer line up, so the whole
    // area is drawn.
    if (!SameRect(area, m_LastArea))
        m_Changed.AddDirtyRect(&area);
    const std::uint32_t depth = frame->GetBitsPerPixel();
    if (depth == 0)
        return;
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            if (!m_Changed.IsCellDirty(column, row))
                continue;
            CFrame* tile = PreparedTile(map, terrain, column, row, depth);
            RECT source{0, 0, kTileSize, kTileSize};
            RECT dest = CellRect(column, row);
            frame->Blit(tile, &source, &dest, GetNormalBlitType());
        }
}

void CTerrainTiles::Prefetch(CLayer& map, CPlasmaTileMap& terrain, const RECT& area, std::uint32_t bitsPerPixel)
{
    if (bitsPerPixel == 0) return;
    const SCellRange cells = CellsOf(area);
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row) {
        const bool edgeRow = row == cells.firstRow || row + 1 == cells.endRow;
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            // Only the outer ring of cells is visited: 32 of the 80 cells in a 10 by 8 area.
            if (!edgeRow && column != cells.firstColumn && column + 1 != cells.endColumn) continue;
            // DrawGround's bakes count too, so a frame that already baked many tiles gets little
            // or no prefetching. Tiles that are up to date cost nothing here.
            if (m_nBakesThisFrame >= kPrefetchLimit) return;
            PreparedTile(map, terrain, column, row, bitsPerPixel);
        }
    }
}

void CTerrainTiles::FinishFrame(const RECT& area)
{
    const SCellRange cells = CellsOf(area);
    const std::uint32_t columns = m_Changed.GetColumns();
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            std::uint8_t& marks = m_Marks[std::size_t{row} * columns + column];
            // This frame's change becomes the previous frame's, and the older mark is dropped.
            marks = (marks & 1) ? 2 : 0;
        }
    // Only the drawn area is cleared; changes recorded elsewhere wait until their cells come into
    // view.
    m_Changed.ClearRect(&area);
    m_LastArea = area;
}

/*
 * Keeps the prepared images of a map's 64 x 64 ground tiles and blits the changed ones into the
 * frame. Raw ground pixels sit in a purgeable heap shared by all terrains; from them come
 * presented images, shaded and with still objects, and unshaded ones for cells under moving
 * pieces. The grids m_Changed and m_Moving choose what is blitted, and m_Stale tells which images
 * must be repainted first. In a frame DrawGround comes before Prefetch, which shares its bake
 * count, ShadeMovingCells follows the drawing of the pieces, and FinishFrame ends it by clearing
 * the grids.
 */
#include "rpg/world/map/terrain/TerrainTiles.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTileLog2 = 6;
// Each cell has one stale bit per kind of image, so repainting the presented image does not pass
// the unshaded one off as current.
constexpr std::uint8_t  kPresentedStale = 1;
constexpr std::uint8_t  kUnshadedStale = 2;

// The session's back buffer, whose tracking the tile drawing switches; null without a session.
CDirtyRectFrame* SessionBackBuffer()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetDirtyRectFrame() : nullptr;
}

// The shared tile cache: made by the first terrain, freed by the last.
CMovableHeap* g_pTileCache = nullptr;
std::uint32_t g_nTerrains = 0;

// Right and bottom are exclusive: cell (2, 1) is 128, 64, 192, 128.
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
    m_Moving.SetCellSizeLog2(kTileLog2, kTileLog2);
    if (g_nTerrains++ == 0) g_pTileCache = new CMovableHeap(kCacheBytes);
}

CTerrainTiles::~CTerrainTiles()
{
    DropTiles();
    // The handles must go before the heap they allocate from. Left to the member destructors, they
    // would be destroyed after the last terrain has deleted the cache.
    m_pGround.reset();
    if (--g_nTerrains == 0) {
        delete g_pTileCache;
        g_pTileCache = nullptr;
    }
}

void CTerrainTiles::PurgeCache()
{
    if (g_pTileCache) g_pTileCache->Clear();
}

CMovableHandle* CTerrainTiles::GroundHandle(std::uint32_t column, std::uint32_t row)
{
    // The ground grid is counted from vertices and the cell grids from pixels, so a cell may have
    // no ground; the callers take null as nothing to do.
    if (column >= m_nGroundColumns || row >= m_nGroundRows) return nullptr;
    return &m_pGround[std::size_t{row} * m_nGroundColumns + column];
}

void CTerrainTiles::ReleaseGround(std::uint32_t column, std::uint32_t row)
{
    if (CMovableHandle* handle = GroundHandle(column, row)) handle->Free();
}

std::uint8_t* CTerrainTiles::LockGround(std::uint32_t column, std::uint32_t row, std::uint32_t bytes, bool& fresh)
{
    CMovableHandle* handle = GroundHandle(column, row);
    fresh = false;
    if (handle == nullptr) return nullptr;
    // A null handle has no pixels, for instance before the first use or after ReleaseGround.
    // `fresh` then tells the caller to paint the whole image, since nothing valid is in it.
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

// The raw ground stays; only the images composed from it go.
void CTerrainTiles::DropTiles()
{
    m_Strips.clear();
    m_Unshaded.clear();
}

void CTerrainTiles::SetSize(std::uint32_t widthPixels, std::uint32_t heightPixels, std::uint32_t columns,
                            std::uint32_t rows)
{
    DropTiles();
    // Five vertex columns give four tiles. The test keeps 0 columns from wrapping to a huge
    // unsigned count.
    m_nGroundColumns = columns > 1 ? columns - 1 : 0;
    m_nGroundRows = rows > 1 ? rows - 1 : 0;
    m_pGround = std::make_unique<CMovableHandle[]>(std::size_t{m_nGroundColumns} * m_nGroundRows);
    m_Changed.SetSize(static_cast<std::int32_t>(widthPixels), static_cast<std::int32_t>(heightPixels));
    m_Moving.SetSize(static_cast<std::int32_t>(widthPixels), static_cast<std::int32_t>(heightPixels));
    const std::size_t cells = std::size_t{m_Changed.GetColumns()} * m_Changed.GetRows();
    // Rounded up, so a last strip that is only partly filled still gets its entry.
    m_nStripsPerRow = (m_Changed.GetColumns() + kStripTiles - 1) / kStripTiles;
    m_Strips.resize(std::size_t{m_nStripsPerRow} * m_Changed.GetRows());
    m_Unshaded.resize(cells);
    m_Stale.assign(cells, kPresentedStale | kUnshadedStale);
    m_Marks.assign(cells, 0);
    // An empty view differs from any real one, so the next DrawGround marks its whole area as
    // changed.
    m_LastView = {0, 0, 0, 0};
}

CTerrainTiles::SCellRange CTerrainTiles::CellsOf(const RECT& rect) const
{
    auto cell = [](LONG value, std::uint32_t limit) {
        return static_cast<std::uint32_t>(std::clamp<LONG>(value, 0, static_cast<LONG>(limit)));
    };
    const std::uint32_t columns = m_Changed.GetColumns(), rows = m_Changed.GetRows();
    // The end is exclusive and taken from the last pixel inside: a right edge of 64 ends at cell
    // 1, one of 65 at cell 2. Clamping brings a left edge of -10, which shifts to -1, back to 0.
    return {cell(rect.left >> kTileLog2, columns), cell(((rect.right - 1) >> kTileLog2) + 1, columns),
            cell(rect.top >> kTileLog2, rows), cell(((rect.bottom - 1) >> kTileLog2) + 1, rows)};
}

void CTerrainTiles::InvalidateTiles(const RECT& rect)
{
    // Needed because CellsOf can give a cell for an empty rectangle: left and right both 10 yield
    // the range 0 to 1.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const SCellRange cells = CellsOf(rect);
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            // Both images are repainted when next needed, and the changed cell below makes
            // DrawGround blit the result.
            m_Stale[std::size_t{row} * m_Changed.GetColumns() + column] = kPresentedStale | kUnshadedStale;
            const RECT cell = CellRect(column, row);
            m_Changed.AddDirtyRect(&cell);
        }
}

void CTerrainTiles::PaintTile(CLayer& map, CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row,
                              CFrame& tile, bool shaded)
{
    const auto x = static_cast<std::int32_t>(column << kTileLog2), y = static_cast<std::int32_t>(row << kTileLog2);
    // BuildTileGround wants its pitch in bytes, hence the multiplication by the pixel size.
    terrain.BuildTileGround(column, row, tile.GetPixels(), tile.GetPitch() * tile.GetBytesPerPixel(), tile.GetBitsPerPixel());
    map.DrawStillGroundObjectsIntoTile(&tile, x, y);
    // Still objects are drawn after the shading, so ShadeTile does not alter their pixels. The
    // unshaded form stops before both steps; its cell is shaded in the frame by ShadeMovingCells,
    // once the moving pieces are there.
    if (shaded) {
        terrain.ShadeTile(&tile, column, row, 0, 0);
        map.DrawStillObjectsIntoTile(&tile, x, y, false);
    }
}

CFrame* CTerrainTiles::PresentedTile(CLayer& map, CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row,
                                     std::uint32_t bitsPerPixel)
{
    const std::uint32_t columns = m_Changed.GetColumns();
    const std::uint32_t firstColumn = column / kStripTiles * kStripTiles;
    std::unique_ptr<CFrame>& strip = m_Strips[std::size_t{row} * m_nStripsPerRow + column / kStripTiles];
    if (strip == nullptr || strip->GetBitsPerPixel() != bitsPerPixel) {
        // The last strip of a row may be narrower, so that it ends with the grid.
        const std::uint32_t tiles = std::min(kStripTiles, columns - firstColumn);
        strip = std::make_unique<CFrame>();
        strip->Create(tiles << kTileLog2, kTileSize, bitsPerPixel);
        // A new strip has no painted pixels, so all its tiles become stale, not just the one asked
        // for. The unshaded bits are left as they are.
        for (std::uint32_t c = firstColumn; c < firstColumn + tiles; ++c)
            m_Stale[std::size_t{row} * columns + c] |= kPresentedStale;
    }
    std::uint8_t& stale = m_Stale[std::size_t{row} * columns + column];
    if (stale & kPresentedStale) {
        if (m_pPainted == nullptr || m_pPainted->GetBitsPerPixel() != bitsPerPixel) {
            m_pPainted = std::make_unique<CFrame>();
            m_pPainted->Create(kTileSize, kTileSize, bitsPerPixel);
        }
        // Painted in a tile-sized scratch frame that later calls reuse, then copied to the tile's
        // place in the strip.
        PaintTile(map, terrain, column, row, *m_pPainted, true);
        RECT source{0, 0, kTileSize, kTileSize};
        RECT dest = CellRect(column - firstColumn, 0);
        strip->Blit(m_pPainted.get(), &source, &dest, GetNormalBlitType());
        stale &= static_cast<std::uint8_t>(~kPresentedStale);
        // Only presented images count: an unshaded image is made where a piece walks and must
        // not hold back the ring made ahead of a scroll.
        ++m_nBakes;
        ++m_nBakesThisFrame;
    }
    return strip.get();
}

// These images are single tiles made on first use, so cells where no piece ever walks take no
// memory for them.
CFrame* CTerrainTiles::UnshadedTile(CLayer& map, CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row,
                                    std::uint32_t bitsPerPixel)
{
    const std::size_t index = std::size_t{row} * m_Changed.GetColumns() + column;
    std::unique_ptr<CFrame>& tile = m_Unshaded[index];
    if (tile == nullptr || tile->GetBitsPerPixel() != bitsPerPixel) {
        tile = std::make_unique<CFrame>();
        tile->Create(kTileSize, kTileSize, bitsPerPixel);
        m_Stale[index] |= kUnshadedStale;
    }
    if (m_Stale[index] & kUnshadedStale) {
        PaintTile(map, terrain, column, row, *tile, false);
        m_Stale[index] &= static_cast<std::uint8_t>(~kUnshadedStale);
    }
    return tile.get();
}

void CTerrainTiles::DrawGround(CLayer& map, CPlasmaTileMap& terrain, CFrameInterface* frame, const RECT& area,
                               const RECT& view)
{
    // Prefetch later compares this count with its limit, so tiles baked while drawing use up its
    // share.
    m_nBakesThisFrame = 0;
    const SCellRange cells = CellsOf(area);
    const std::uint32_t columns = m_Changed.GetColumns();
    // Both grids have the same layout; a row's cells lie side by side.
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row) {
        const SDirtyCell* changed = m_Changed.GetCell(0, row);
        const SDirtyCell* moving = m_Moving.GetCell(0, row);
        std::uint8_t*     marks = m_Marks.data() + std::size_t{row} * columns;
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            const bool isMoving = moving[column].dirty != 0;
            // Taken before AddDirtyRect below, which would set the same flag. Otherwise a cell
            // redrawn only for repair would count as recorded and be redrawn in every later frame.
            const bool recorded = isMoving || changed[column].dirty != 0;
            // Bit 1 means recorded in this frame, bit 2 in the one before. A piece in a cell
            // leaves 1, which FinishFrame turns into 2. If it is gone in the next frame, the cell
            // is blitted once more to clear its traces, and FinishFrame then sets 0.
            if (isMoving || ((marks[column] & 2) && !recorded)) {
                const RECT cell = CellRect(column, row);
                m_Changed.AddDirtyRect(&cell);
            }
            marks[column] = static_cast<std::uint8_t>((marks[column] & 2) | (recorded ? 1 : 0));
        }
    }
    // A moved view changes the whole area. This comes after the marks are set, so a scroll alone
    // does not cause a second redraw in the next frame.
    if (!SameRect(view, m_LastView))
        m_Changed.AddDirtyRect(&area);
    m_LastView = view;
    const std::uint32_t depth = frame->GetBitsPerPixel();
    if (depth == 0)
        return;
    const CScopedDirtyTracking everyBuffer(SessionBackBuffer(), CDirtyRectFrame::kTrackEveryBuffer);
    CNormalBlitType* const normal = GetNormalBlitType();
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row) {
        const SDirtyCell*   changed = m_Changed.GetCell(0, row);
        const SDirtyCell*   moving = m_Moving.GetCell(0, row);
        const std::uint8_t* stale = m_Stale.data() + std::size_t{row} * columns;
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn;) {
            if (!changed[column].dirty) {
                ++column;
                continue;
            }
            RECT source{0, 0, kTileSize, kTileSize};
            RECT dest = CellRect(column, row);
            if (moving[column].dirty) {
                // A moving piece is drawn over the unshaded ground and shaded with it afterwards.
                frame->Blit(UnshadedTile(map, terrain, column, row, depth), &source, &dest, normal);
                ++column;
                continue;
            }
            // The run of changed cells without moving pieces that lie in this strip: one blit. The
            // strip is looked up once; the run's other tiles are visited only when stale.
            const std::uint32_t first = column;
            // A run ends with its strip because one blit has one source frame.
            const std::uint32_t stripEnd = std::min(cells.endColumn, (column / kStripTiles + 1) * kStripTiles);
            // This call brings the first tile up to date. If it has to make the strip, it marks
            // the other tiles stale, and the loop below sees that through `stale`.
            CFrame* strip = PresentedTile(map, terrain, column, row, depth);
            for (++column; column < stripEnd && changed[column].dirty && !moving[column].dirty; ++column)
                if (stale[column] & kPresentedStale)
                    PresentedTile(map, terrain, column, row, depth);
            // The source counts from the start of the strip, the target from the start of the map.
            // A run of three cells is 192 pixels wide in both.
            source.left = static_cast<LONG>((first % kStripTiles) << kTileLog2);
            source.right = source.left + static_cast<LONG>((column - first) << kTileLog2);
            dest.right = static_cast<LONG>(column << kTileLog2);
            frame->Blit(strip, &source, &dest, normal);
        }
    }
}

void CTerrainTiles::Prefetch(CLayer& map, CPlasmaTileMap& terrain, const RECT& area, std::uint32_t bitsPerPixel)
{
    if (bitsPerPixel == 0) return;
    const SCellRange cells = CellsOf(area);
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row) {
        const bool edgeRow = row == cells.firstRow || row + 1 == cells.endRow;
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            // Only the outer ring of the area is prepared; cells inside it are skipped.
            if (!edgeRow && column != cells.firstColumn && column + 1 != cells.endColumn) continue;
            // The limit covers the whole frame, and tiles already up to date do not count towards
            // it. What is left over waits for a later call.
            if (m_nBakesThisFrame >= kPrefetchLimit) return;
            PresentedTile(map, terrain, column, row, bitsPerPixel);
        }
    }
}

void CTerrainTiles::ShadeMovingCells(const CPlasmaTileMap& terrain, CFrameInterface& frame, const RECT& area)
{
    const SCellRange cells = CellsOf(area);
    const CScopedDirtyTracking eraseOnly(SessionBackBuffer(), CDirtyRectFrame::kTrackEraseOnly);
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column)
            if (m_Moving.IsCellDirty(column, row))
                terrain.ShadeTile(&frame, column, row, static_cast<std::int32_t>(column << kTileLog2),
                                  static_cast<std::int32_t>(row << kTileLog2));
}

void CTerrainTiles::FinishFrame(const RECT& area)
{
    const SCellRange cells = CellsOf(area);
    const std::uint32_t columns = m_Changed.GetColumns();
    for (std::uint32_t row = cells.firstRow; row < cells.endRow; ++row)
        for (std::uint32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            std::uint8_t& marks = m_Marks[std::size_t{row} * columns + column];
            // 1 and 3 become 2, while 2 alone becomes 0, which limits the repair to one frame.
            marks = (marks & 1) ? 2 : 0;
        }
    // Only the drawn area is cleared, so a change outside it stays recorded until a later frame
    // draws that cell.
    m_Changed.ClearRect(&area);
    m_Moving.ClearAll();  // recorded anew each frame
}

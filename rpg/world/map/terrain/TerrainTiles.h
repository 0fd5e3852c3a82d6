#pragma once
// CTerrainTiles: the terrain's cached tile images and the dirty-cell grid of the map's frame.
//
// Three images per 64-pixel tile:
// - the textured ground (plasma-blended textures, nothing else), kept as a purgeable block of
//   the process-wide 4.5 MiB tile cache, which the first terrain makes and the last one frees;
//   the cache may throw an unlocked block away whenever it needs room, and a tile whose block is
//   gone is textured again on its next use (a tile the cache refuses is black);
// - the presented image: the ground with the map's still ground pieces drawn in, shaded by the
//   terrain's light, fog and haze, with the still upright pieces drawn over it;
// - the unshaded image (made only for tiles that moving pieces cross): the ground with the still
//   ground pieces drawn in, nothing more, so that what moves over it is shaded with it.
// Both are made again whenever a vertex of the tile, the visibility around it or a still piece
// over it changes. Presented images lie side by side in strips of kStripTiles tiles of one tile
// row (a strip is made when a tile of it is first drawn), so that a run of neighbouring tiles
// reaches the frame in one blit of long rows rather than one short row per tile.
//
// A frame of the map: the map records the cells under its moving pieces (GetMovingCells) and the
// rectangles of still parts that changed (InvalidateTiles), DrawGround draws the tiles of every changed cell
// of the area into the frame (preparing stale tiles first; the unshaded image where a moving
// piece is), the map draws its pieces into the same cells, ShadeMovingCells shades the cells
// under moving pieces, and FinishFrame closes the frame. The cells recorded in one frame are
// drawn again in the next, so a sprite that moves away leaves no trace; when the view moved, by
// a single pixel or more, every pixel of the frame shows another point of the map, and the whole
// area is drawn.
//
// While the tiles are drawn, the session's back buffer adds them to the changed cells of every
// screen buffer (each buffer must show the new ground); the shading adds only to its erase grid,
// as the shaded cells were drawn this frame already.
//
// Contract: the frame must keep its pixels between frames (only changed cells are drawn). Map
// coordinates throughout; the grid covers the map's size; cells past the terrain's last tile
// are black. Main thread only.

#include "rpg/core/memory/MovableHeap.h"
#include "rpg/graphics2d/screen/DirtyCellGrid.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFrame;
class CFrameInterface;
class CLayer;
class CPlasmaTileMap;

class CTerrainTiles {
public:
    static constexpr std::int32_t  kTileSize = 64;
    static constexpr std::uint32_t kCacheBytes = 4718592;
    // The most presented images a frame makes before prefetching stops (the view's own included).
    static constexpr std::uint32_t kPrefetchLimit = 3;
    // Tiles per strip of presented images.
    static constexpr std::uint32_t kStripTiles = 16;

    CTerrainTiles();
    ~CTerrainTiles();
    CTerrainTiles(const CTerrainTiles&) = delete;
    CTerrainTiles& operator=(const CTerrainTiles&) = delete;

    // Covers a map of this many pixels whose terrain has this many vertices; every image is
    // dropped and every cell is clean.
    void SetSize(std::uint32_t widthPixels, std::uint32_t heightPixels, std::uint32_t columns, std::uint32_t rows);
    CDirtyCellGrid& GetChangedCells() { return m_Changed; }
    // Where moving pieces are this frame (changed cells as well).
    CDirtyCellGrid& GetMovingCells() { return m_Moving; }

    // The presented images under the rectangle are made again before they are next drawn, and
    // their cells are drawn again.
    void InvalidateTiles(const RECT& rect);
    // Drops the textured ground of one tile (its elevations changed).
    void ReleaseGround(std::uint32_t column, std::uint32_t row);
    // Drops every textured ground image of every terrain.
    static void PurgeCache();
    // The tile's textured-ground block of `bytes` bytes, locked (UnlockGround after use); `fresh`
    // when it was just made and must be painted. Null when the cache refuses it.
    std::uint8_t* LockGround(std::uint32_t column, std::uint32_t row, std::uint32_t bytes, bool& fresh);
    void          UnlockGround(std::uint32_t column, std::uint32_t row);

    // Draws the ground of every changed cell of the area (tile-aligned) into the frame, the whole
    // area when the frame's view (the map rectangle it shows) is not the last frame's.
    void DrawGround(CLayer& map, CPlasmaTileMap& terrain, CFrameInterface* frame, const RECT& area, const RECT& view);
    // Makes the images of the tiles on the outer ring of the area (tile-aligned) that are not
    // ready, in rows from the top, until the frame has made kPrefetchLimit images.
    void Prefetch(CLayer& map, CPlasmaTileMap& terrain, const RECT& area, std::uint32_t bitsPerPixel);
    // Shades, on the frame, the cells of the area under moving pieces this frame.
    void ShadeMovingCells(const CPlasmaTileMap& terrain, CFrameInterface& frame, const RECT& area);
    // Ends the frame drawn over the area.
    void FinishFrame(const RECT& area);

    // The presented images made so far.
    std::uint32_t GetBakeCount() const { return m_nBakes; }

private:
    struct SCellRange {
        std::uint32_t firstColumn, endColumn, firstRow, endRow;
    };
    SCellRange CellsOf(const RECT& rect) const;
    // The strip holding the tile's presented image, made first when stale; the image is the
    // strip's 64 columns of pixels from x = (column % kStripTiles) x 64.
    CFrame*    PresentedTile(CLayer& map, CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row,
                             std::uint32_t bitsPerPixel);
    // The tile's unshaded image, made first when stale.
    CFrame*    UnshadedTile(CLayer& map, CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row,
                            std::uint32_t bitsPerPixel);
    // Paints the tile's presented (shaded) or unshaded image into a 64 x 64 frame.
    void       PaintTile(CLayer& map, CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row, CFrame& tile,
                         bool shaded);
    void       DropTiles();
    CMovableHandle* GroundHandle(std::uint32_t column, std::uint32_t row);

    CDirtyCellGrid                    m_Changed;
    CDirtyCellGrid                    m_Moving;
    // Presented images: per tile row, one strip per kStripTiles columns; null until first drawn.
    std::vector<std::unique_ptr<CFrame>> m_Strips;
    std::uint32_t                     m_nStripsPerRow = 0;
    std::unique_ptr<CFrame>           m_pPainted;  // the presented image being made
    std::vector<std::unique_ptr<CFrame>> m_Unshaded;  // null until a moving piece crosses the tile
    std::vector<std::uint8_t>         m_Stale;     // per cell: kPresentedStale | kUnshadedStale
    std::vector<std::uint8_t>         m_Marks;  // per cell: 1 recorded this frame, 2 recorded last frame
    std::unique_ptr<CMovableHandle[]> m_pGround;  // per terrain tile: the textured ground
    std::uint32_t                     m_nGroundColumns = 0, m_nGroundRows = 0;
    RECT                              m_LastView = {0, 0, 0, 0};
    std::uint32_t                     m_nBakes = 0;
    std::uint32_t                     m_nBakesThisFrame = 0;
};

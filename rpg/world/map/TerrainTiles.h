#pragma once
// CTerrainTiles: the terrain's cached tile images and the dirty-cell grid of the map's frame.
//
// Two images per 64-pixel tile:
// - the textured ground (plasma-blended textures, nothing else), kept as a purgeable block of
//   the process-wide 4.5 MiB tile cache, which the first terrain makes and the last one frees;
//   the cache may throw an unlocked block away whenever it needs room, and a tile whose block is
//   gone is textured again on its next use (a tile the cache refuses is black);
// - the presented image: the ground with the map's still ground pieces drawn in, shaded by the
//   terrain's light, fog and haze, with the still upright pieces drawn over it. It is made again
//   whenever a vertex of the tile, the visibility around it or a still piece over it changes.
//
// A frame of the map: the map records the cells under its moving pieces (and the rectangles of
// still parts that changed, InvalidateTiles), DrawGround draws the tiles of every changed cell
// of the area into the frame (preparing stale tiles first), the map draws its pieces into the
// same cells, and FinishFrame closes the frame. The cells recorded in one frame are drawn again
// in the next, so a sprite that moves away leaves no trace; a new area (the view moved) is drawn
// whole.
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
    // The most images a frame makes before prefetching stops (the view's own included).
    static constexpr std::uint32_t kPrefetchLimit = 3;

    CTerrainTiles();
    ~CTerrainTiles();
    CTerrainTiles(const CTerrainTiles&) = delete;
    CTerrainTiles& operator=(const CTerrainTiles&) = delete;

    // Covers a map of this many pixels whose terrain has this many vertices; every image is
    // dropped and every cell is clean.
    void SetSize(std::uint32_t widthPixels, std::uint32_t heightPixels, std::uint32_t columns, std::uint32_t rows);
    CDirtyCellGrid& GetChangedCells() { return m_Changed; }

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

    // Draws the ground of every changed cell of the area (tile-aligned) into the frame.
    void DrawGround(CLayer& map, CPlasmaTileMap& terrain, CFrameInterface* frame, const RECT& area);
    // Makes the images of the tiles on the outer ring of the area (tile-aligned) that are not
    // ready, in rows from the top, until the frame has made kPrefetchLimit images.
    void Prefetch(CLayer& map, CPlasmaTileMap& terrain, const RECT& area, std::uint32_t bitsPerPixel);
    // Ends the frame drawn over the area.
    void FinishFrame(const RECT& area);

    // The presented images made so far.
    std::uint32_t GetBakeCount() const { return m_nBakes; }

private:
    struct SCellRange {
        std::uint32_t firstColumn, endColumn, firstRow, endRow;
    };
    SCellRange CellsOf(const RECT& rect) const;
    CFrame*    PreparedTile(CLayer& map, CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row,
                            std::uint32_t bitsPerPixel);
    void       DropTiles();
    CMovableHandle* GroundHandle(std::uint32_t column, std::uint32_t row);

    CDirtyCellGrid                    m_Changed;
    std::vector<CFrame*>              m_Tiles;  // owned, null until first drawn
    std::vector<std::uint8_t>         m_Stale;
    std::vector<std::uint8_t>         m_Marks;  // per cell: 1 recorded this frame, 2 recorded last frame
    std::unique_ptr<CMovableHandle[]> m_pGround;  // per terrain tile: the textured ground
    std::uint32_t                     m_nGroundColumns = 0, m_nGroundRows = 0;
    RECT                              m_LastArea = {0, 0, 0, 0};
    std::uint32_t                     m_nBakes = 0;
    std::uint32_t                     m_nBakesThisFrame = 0;
};

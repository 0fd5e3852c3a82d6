#pragma once
// CTerrainTiles: the terrain's prepared ground: one 64-pixel tile image per tile of the map, made
// when a tile first comes into view, into which the map's still render objects are baked, and
// the dirty-cell grid (one cell per tile) that says which parts of the map's frame must be drawn
// again. Tiles are plain ground until the terrain draws its textures.
//
// A frame of the map: the map records the cells under its moving pieces (and the rectangles of
// still parts that changed, InvalidateTiles), DrawGround draws the tiles of every changed cell
// of the area into the frame (baking stale tiles first), the map draws its pieces into the same
// cells, and FinishFrame closes the frame. The cells recorded in one frame are drawn again in the
// next, so a sprite that moves away leaves no trace; a new area (the view moved) is drawn whole.
//
// Contract: the frame must keep its pixels between frames (only changed cells are drawn). Map
// coordinates throughout; tiles and the grid cover the terrain's size. Main thread only.

#include "rpg/graphics2d/screen/DirtyCellGrid.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CFrame;
class CFrameInterface;
class CLayer;

class CTerrainTiles {
public:
    static constexpr std::int32_t kTileSize = 64;

    CTerrainTiles();
    ~CTerrainTiles();
    CTerrainTiles(const CTerrainTiles&) = delete;
    CTerrainTiles& operator=(const CTerrainTiles&) = delete;

    // Covers a terrain of this many pixels; tiles are dropped and every cell is clean.
    void SetSize(std::int32_t widthPixels, std::int32_t heightPixels);
    CDirtyCellGrid& GetChangedCells() { return m_Changed; }

    // The tiles under the rectangle are baked again before they are next drawn, and their cells
    // are drawn again.
    void InvalidateTiles(const RECT& rect);
    // Draws the ground of every changed cell of the area (tile-aligned) into the frame.
    void DrawGround(CLayer& map, CFrameInterface* frame, const RECT& area);
    // Ends the frame drawn over the area.
    void FinishFrame(const RECT& area);

    // The tiles baked so far.
    std::uint32_t GetBakeCount() const { return m_nBakes; }

private:
    struct SCellRange {
        std::uint32_t firstColumn, endColumn, firstRow, endRow;
    };
    SCellRange CellsOf(const RECT& rect) const;
    CFrame*    PreparedTile(CLayer& map, std::uint32_t column, std::uint32_t row, std::uint32_t bitsPerPixel);
    void       DropTiles();

    CDirtyCellGrid            m_Changed;
    std::vector<CFrame*>      m_Tiles;  // owned, null until first drawn
    std::vector<std::uint8_t> m_Stale;
    std::vector<std::uint8_t> m_Marks;  // per cell: 1 recorded this frame, 2 recorded last frame
    RECT                      m_LastArea = {0, 0, 0, 0};
    std::uint32_t             m_nBakes = 0;
};

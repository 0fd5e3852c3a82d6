// The terrain's pixels: the elevation ramp, the textured ground of a tile and its shading.

#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/world/map/TerrainShading.h"
#include "rpg/world/textures/TextureLists.h"

#include <cstring>

void CPlasmaTileMap::BuildElevationTable(std::uint32_t mode)
{
    // This has to come before the new ramp is used: the cached ground images hold pixels of the
    // old one. With another mode they stay, and only the composed tiles are marked stale below.
    if (mode == 0) PurgeTileCache();
    std::vector<CFrame*> textures;
    textures.reserve(m_Textures.size());
    for (const std::uint32_t index : m_Textures) textures.push_back(GetGroundTextureList().GetAt(index));
    m_Ramp.Build(textures, m_fBlending, GetScreenBitsPerPixel());
    m_Tiles.InvalidateTiles({0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight)});
}

void CPlasmaTileMap::BuildTileGround(std::uint32_t column, std::uint32_t row, std::uint8_t* pixels, std::uint32_t pitch,
                                     std::uint32_t bitsPerPixel)
{
    constexpr std::uint32_t size = kTileSize;
    const std::uint32_t rowBytes = size * (bitsPerPixel / 8);
    auto black = [&] {
        for (std::uint32_t y = 0; y < size; ++y) std::memset(pixels + std::size_t{y} * pitch, 0, rowBytes);
    };
    // Grid edges come first: with 5 vertex columns the tiles are 0 to 3, so column 4 is painted
    // black. Testing for darkness before the lock keeps unseen tiles from taking cache space.
    if (column + 1 >= m_nColumns || row + 1 >= m_nRows || IsTileDark(column, row)) return black();
    // Ramp and cached images hold pixels of one depth. Mode 0 empties the cache, so this must run
    // before LockGround hands out a pointer into it.
    if (bitsPerPixel != m_Ramp.GetBitsPerPixel()) BuildElevationTable(0);
    bool fresh = false;
    // A non-null result stays locked until UnlockGround at the end, so no return may be added in
    // between without unlocking.
    std::uint8_t* ground = m_Tiles.LockGround(column, row, rowBytes * size, fresh);
    if (ground == nullptr) return black();
    if (fresh) {
        const std::uint8_t corners[4] = {m_Elevations[VertexIndex(column, row)], m_Elevations[VertexIndex(column + 1, row)],
                                         m_Elevations[VertexIndex(column, row + 1)],
                                         m_Elevations[VertexIndex(column + 1, row + 1)]};
        // The cheap path for a tile that needs no blending; when it returns false, a plasma field
        // is grown from the four corner elevations and painted over zeroed pixels.
        if (!m_Ramp.PaintSingleTexture(corners, column, row, ground, rowBytes)) {
            std::uint8_t field[CElevationRamp::kFieldSize * CElevationRamp::kFieldSize];
            CElevationRamp::GrowPlasmaField(field, corners);
            std::memset(ground, 0, std::size_t{rowBytes} * size);
            m_Ramp.PaintTile(field, column, row, ground, rowBytes);
        }
    }
    // Cached rows are packed without padding (256 bytes each at 32 bits), while the target has its
    // own pitch, so the copy goes row by row.
    for (std::uint32_t y = 0; y < size; ++y) std::memcpy(pixels + std::size_t{y} * pitch, ground + std::size_t{y} * rowBytes, rowBytes);
    m_Tiles.UnlockGround(column, row);
}

void CPlasmaTileMap::ShadeTile(CFrameInterface* frame, std::uint32_t column, std::uint32_t row, std::int32_t x,
                               std::int32_t y) const
{
    std::uint32_t corners[4];
    GetCornerLights(column, row, false, corners);
    RECT rect{x, y, x + kTileSize, y + kTileSize};
    const bool even = corners[0] == corners[1] && corners[0] == corners[2] && corners[0] == corners[3];
    if (!even) {
        ShadeRectGradient(frame, rect, corners);
    } else if (corners[0] == 0) {
        // Four zero corners make the tile black whatever the haze would add, so the visibility is
        // not read.
        const CColor black(0, 0, 0, 255);
        frame->FillRect(&rect, &black);
        return;
    } else if (corners[0] != 0x808080u) {
        ShadeRect(frame, rect, corners[0]);
    }
    if (!m_bFogOfWar) return;
    const std::uint32_t seen[4] = {GetVisibility(column, row), GetVisibility(column + 1, row), GetVisibility(column, row + 1),
                                   GetVisibility(column + 1, row + 1)};
    // Haze is skipped only for four equal values of at least 64: 64, 64, 64, 64 returns here, but
    // 64, 64, 64, 65 still goes to HazeRect.
    if (seen[0] == seen[1] && seen[0] == seen[2] && seen[0] == seen[3] && seen[0] >= 64) return;
    HazeRect(frame, rect, seen);
}

void CPlasmaTileMap::InvalidateRect(const RECT& rect) { m_Tiles.InvalidateTiles(rect); }

void CPlasmaTileMap::ForceFullRedraw()
{
    m_Tiles.InvalidateTiles({0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight)});
}

void CPlasmaTileMap::PurgeTileCache()
{
    // The cache is shared, so this empties it for every terrain, while the call below marks only
    // this terrain's tiles.
    CTerrainTiles::PurgeCache();
    ForceFullRedraw();
}

#pragma once
// CPlasmaTileMap: the ground of a map.
//
// A grid of vertices 64 map pixels apart (columns = width / 64 + 1, rows = height / 64 + 1);
// each vertex holds an elevation byte (which picks and blends the ground textures), a light
// colour (blue, green, red; 128 neutral), a fog-of-war byte (0 never seen .. 128 revealed; it
// only grows while a map is played) and this and the previous frame's visibility bytes. Tile
// (c, r) is the 64 x 64 square whose top-left vertex is (c, r); tiles exist for
// c <= columns - 2 and r <= rows - 2.
//
// Forms: "Plasma Ground=" in map files (hexadecimal rows; fog rows only in streams of saved map
// state), a binary block in saved games, and the synch remote call that a server sends a
// client (format 1001, zlib level 6: fog, light and elevation rows).
//
// Fog pushers (one per fog-pushing AI, by index) open the fog of war and light the visibility
// map once per frame (PushFog, run by the map before the ground is drawn); ShadeDirtyCells shades
// the cells under moving pieces and rolls the visibility maps after the frame. Every vertex change releases the cached images of the four
// tiles around the vertex (TerrainTiles.h).
//
// Bad input: counts, texture indexes and names (at most 199 characters) are bounded by what the
// stream holds; rows are cut to the grid; a damaged synch block leaves the terrain unchanged.
// Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/map/terrain/ElevationRamp.h"
#include "rpg/world/map/terrain/TerrainTiles.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CFrame;
class CFrameInterface;
class CLayer;
class CMessageBlock;

struct SFogPusher {
    std::int32_t x = 0, y = 0;  // centre in map pixels
    float        radius = 0.0f;
    float        ratio = 1.0f;  // vertical distances are divided by it
    std::uint8_t active = 0;
};

class CPlasmaTileMap : public CObject {
    DECLARE_CLASS_INFO(CPlasmaTileMap)

public:
    static constexpr std::int32_t  kTileSize = 64;
    static constexpr std::uint32_t kTileShift = 6;
    static constexpr std::uint32_t kMaxTextures = 4096;
    static constexpr std::uint32_t kMaxTextureName = 199;
    static constexpr std::uint32_t kMaxFogPushers = 4096;
    static constexpr std::uint32_t kSynchFormat = 1001;

    CPlasmaTileMap();
    ~CPlasmaTileMap() override;

    // ---- geometry ----
    // Stores the map's size in pixels and initializes the grid for it.
    void SetSize(std::uint32_t width, std::uint32_t height);
    // Makes the five maps (contents kept when the size is unchanged), clears fog and visibility,
    // forgets every pusher and resets the tile images.
    void Initialize(std::uint32_t columns, std::uint32_t rows);
    std::uint32_t GetWidth() const { return m_nWidth; }
    std::uint32_t GetHeight() const { return m_nHeight; }
    std::uint32_t GetColumnCount() const { return m_nColumns; }
    std::uint32_t GetRowCount() const { return m_nRows; }
    bool          IsInside(std::int32_t x, std::int32_t y) const;
    static std::uint32_t PixelToVertex(std::int32_t coordinate);

    void    SetMap(CLayer* map) { m_pMap = map; }
    CLayer* GetMap() const { return m_pMap; }

    // ---- vertices (outside the grid: reads give 0, writes do nothing) ----
    std::uint32_t GetElevation(std::uint32_t column, std::uint32_t row) const;
    void          SetElevation(std::uint32_t column, std::uint32_t row, std::uint32_t value);
    void          AdjustElevation(std::uint32_t column, std::uint32_t row, std::int32_t delta);
    std::uint32_t GetLight(std::uint32_t column, std::uint32_t row) const;  // 0x00RRGGBB
    void          SetLight(std::uint32_t column, std::uint32_t row, std::uint32_t rgb);
    std::uint32_t GetFog(std::uint32_t column, std::uint32_t row) const;
    void          SetFog(std::uint32_t column, std::uint32_t row, std::uint32_t value);
    std::uint32_t GetVisibility(std::uint32_t column, std::uint32_t row) const;
    std::uint32_t GetPreviousVisibility(std::uint32_t column, std::uint32_t row) const;

    // Bilinear elevation / previous visibility at a map pixel.
    std::uint32_t GetElevationAt(std::int32_t x, std::int32_t y) const;
    std::uint32_t GetVisibilityAt(std::int32_t x, std::int32_t y) const;
    // The primary ground texture of the elevation at a map pixel; null without textures.
    CFrame*       GetGroundTextureAt(std::int32_t x, std::int32_t y) const;

    // The tile's corner colours (top-left, top-right, bottom-left, bottom-right) as 0x00RRGGBB:
    // the light overlay (or neutral grey with ignoreLight) times fog / 128 while fog of war is on;
    // corners past the grid are 0.
    void GetCornerLights(std::uint32_t column, std::uint32_t row, bool ignoreLight, std::uint32_t out[4]) const;
    bool IsTileDark(std::uint32_t column, std::uint32_t row) const;

    // ---- fog of war ----
    void EnableFogOfWar();
    void DisableFogOfWar();
    bool IsFogOfWarEnabled() const { return m_bFogOfWar != 0; }
    // No corner of the tile was ever seen (all four fog bytes 0; corners past the grid count as
    // unseen).
    bool IsTileFullyFogged(std::uint32_t column, std::uint32_t row) const;
    // Pushers grow the array to index + 1 (null past the bound); all but the deactivation leave
    // the record active.
    SFogPusher* GetFogPusher(std::uint32_t index);
    // The first entry not in use, else the count (a new entry at the end).
    std::uint32_t FindFreeFogPusher() const;
    void        DeactivateFogPusher(std::uint32_t index);
    void        SetFogPusherPosition(std::uint32_t index, std::int32_t x, std::int32_t y);
    // A radius beyond ±kMaxFogPushRadius or a ratio outside (0, kMaxFogPushRatio] (NaN included)
    // is refused: no map is wider, and larger values only overflow the cell box.
    static constexpr float kMaxFogPushRadius = 65536.0f;
    static constexpr float kMaxFogPushRatio = 16.0f;
    void        SetFogPusherRange(std::uint32_t index, float radius, float ratio);
    std::uint32_t GetFogPusherCount() const { return static_cast<std::uint32_t>(m_FogPushers.size()); }
    // Every active pusher opens the fog and lights the visibility map; then every vertex whose
    // visibility changed since the last frame releases the tiles around it, unless all four are dark.
    void PushFog();
    // Whether a "Top Hide" part of the map covers the vertex.
    bool IsFogPushBlocked(std::uint32_t column, std::uint32_t row);

    // ---- light overlay ----
    // Clears the light overlay in an ellipse around (x, y): vertices within `radius` (vertical
    // distances divided by `ratio`) become neutral grey, and over the next 91 pixels they keep a
    // growing share of their colour. A radius outside (0, kMaxFogPushRadius] or a ratio outside
    // (0, kMaxFogPushRatio] changes nothing.
    void RemoveColorOverlay(std::int32_t x, std::int32_t y, float radius, float ratio);

    // The terrain of the map the local player is on; null without a session, map or terrain.
    static CPlasmaTileMap* GetLocalPlayerTerrain();

    // ---- textures and drawing ----
    std::uint32_t GetTextureCount() const { return static_cast<std::uint32_t>(m_Textures.size()); }
    // Index into the ground-texture list.
    std::uint32_t GetTextureIndex(std::uint32_t i) const { return m_Textures[i]; }
    void          SetTextures(const std::vector<std::uint32_t>& groundTextureIndexes);
    float         GetBlending() const { return m_fBlending; }
    // Rebuilds the elevation ramp from the textures; mode 0 also drops every cached tile image.
    void BuildElevationTable(std::uint32_t mode);
    const CElevationRamp& GetElevationRamp() const { return m_Ramp; }
    // Writes the tile's shaded ground (no parts) into a 64 x 64 area of `pixels` (the pitch in
    // bytes, the depth of the screen); dark tiles are black.
    void BuildTileGround(std::uint32_t column, std::uint32_t row, std::uint8_t* pixels, std::uint32_t pitch,
                         std::uint32_t bitsPerPixel);
    // Light, fog and grey haze of the tile over the frame's rectangle at (x, y).
    void ShadeTile(CFrameInterface* frame, std::uint32_t column, std::uint32_t row, std::int32_t x, std::int32_t y) const;
    // After the map drew its pieces into the frame (map coordinates): the cells of the area under
    // moving pieces, whose ground was drawn unshaded, are shaded with what was drawn over them
    // (none with a null frame); then the visibility becomes the previous visibility and is cleared.
    void ShadeDirtyCells(CFrameInterface* frame, const RECT& area);
    // Releases the cached images of the tiles under the map rectangle.
    void InvalidateRect(const RECT& rect);
    void ForceFullRedraw();
    void PurgeTileCache();

    // The prepared ground tiles and the changed cells of the map's frame.
    CTerrainTiles& GetTiles();

    // ---- network ----
    void SendSynch(std::uint32_t player) const;
    // Writes the synch payload (format, packed size, unpacked size, packed bytes).
    void WriteSynch(CMessageBlock& block) const;
    // Applies a synch payload; false (terrain unchanged) when it is not a sound format-1001 block
    // for this grid.
    bool ReadSynch(CMessageBlock& block);

    // ---- object forms ----
    void WriteCustomProperties(CFileStream& stream) const override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;
    void ResetToDefaults() override;

    // Whole maps, rows top to bottom (for tests and the automap).
    const std::vector<std::uint8_t>& GetElevationMap() const { return m_Elevations; }
    const std::vector<std::uint8_t>& GetLightMap() const { return m_Light; }
    const std::vector<std::uint8_t>& GetFogMap() const { return m_Fog; }
    const std::vector<std::uint8_t>& GetVisibilityMap() const { return m_Visibility; }
    const std::vector<std::uint8_t>& GetPreviousVisibilityMap() const { return m_PreviousVisibility; }

private:
    std::size_t VertexIndex(std::uint32_t column, std::uint32_t row) const
    {
        return std::size_t{row} * m_nColumns + column;
    }
    bool IsVertex(std::uint32_t column, std::uint32_t row) const { return column < m_nColumns && row < m_nRows; }
    // Clears fog and visibility and sets the light neutral (the state row 0 starts from).
    void ResetMaps();
    // Releases the images of the four tiles that share the vertex.
    void ReleaseTilesAround(std::uint32_t column, std::uint32_t row);
    // Whether one of the four tiles sharing the vertex is drawn (its haze reads the vertex's
    // visibility even when the vertex itself was never seen).
    bool IsAnyTileLitAround(std::uint32_t column, std::uint32_t row) const;
    void PushFogFrom(const SFogPusher& pusher);
    // The record of the index, the array grown to it; null past the bound.
    SFogPusher* GrowFogPushers(std::uint32_t index);
    std::uint32_t Interpolate(const std::vector<std::uint8_t>& map, std::int32_t x, std::int32_t y) const;

    std::uint32_t             m_nWidth = 0, m_nHeight = 0;
    std::uint32_t             m_nColumns = 0, m_nRows = 0;
    float                     m_fBlending = 0.25f;  // "Blending"
    std::vector<std::uint32_t> m_Textures;          // ground-texture list indexes
    std::vector<std::uint8_t> m_Elevations;
    std::vector<std::uint8_t> m_Light;  // blue, green, red per vertex
    std::vector<std::uint8_t> m_Fog;
    std::vector<std::uint8_t> m_Visibility;
    std::vector<std::uint8_t> m_PreviousVisibility;
    std::vector<SFogPusher>   m_FogPushers;
    std::uint8_t              m_bFogOfWar = 1;
    std::uint32_t             m_nTopHideBit = 0;
    bool                      m_bTopHideKnown = false;
    CElevationRamp            m_Ramp;
    CLayer*                   m_pMap = nullptr;  // borrowed: the map, which owns it
    CTerrainTiles             m_Tiles;
};

#pragma once
// CPlasmaTileMap (least form)
//
// The ground of a map: a grid of 64-pixel tiles with an 8-bit elevation map, a 24-bit light
// overlay, an 8-bit fog-of-war map, the current and the previous frame's 8-bit visibility maps
// (made and cleared with the others, never stored: they are rebuilt every frame) and the names
// of its ground textures. This least form keeps
// the size and the rows and writes them back as they were read ("Plasma Ground=" in map files,
// the binary form in saved games) and prepares the map's ground tiles (TerrainTiles.h) as
// plain ground with the still pieces baked in; ground textures, anti-aliasing and the terrain's
// own properties come with the terrain itself, which completes this class.
//
// Text rows are upper-case hexadecimal, two digits per byte. Rows must come in order (row 0
// first, which makes the maps) and hold exactly one tile row; anything else is refused through
// the fatal error box, like any damaged line of an object file. Fog-of-war rows are written
// and read only in saved-game streams.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/text/Str.h"
#include "rpg/world/map/TerrainTiles.h"

#include <cstdint>
#include <vector>

class CFrame;
class CLayer;

class CPlasmaTileMap : public CObject {
    DECLARE_CLASS_INFO(CPlasmaTileMap)

public:
    static constexpr std::int32_t kTileSize = 64;
    static constexpr std::uint32_t kMaxTextures = 4096;

    ~CPlasmaTileMap() override;

    // Sizes the terrain for a map of this many pixels (tiles rounded up); the maps are dropped.
    void SetMapSize(std::int32_t widthPixels, std::int32_t heightPixels);
    std::int32_t GetWidthInTiles() const { return m_nTilesAcross; }
    std::int32_t GetHeightInTiles() const { return m_nTilesDown; }
    std::int32_t GetWidthInPixels() const { return m_nTilesAcross * kTileSize; }
    std::int32_t GetHeightInPixels() const { return m_nTilesDown * kTileSize; }
    bool HasMaps() const { return !m_Elevations.empty(); }

    void SetMap(CLayer* map) { m_pMap = map; }
    void ClearCachedState() { m_bCachedState = false; }
    void RebuildAntiAliasing() {}
    void FinishLoading() { m_bCachedState = true; }

    const std::vector<std::uint8_t>& GetElevations() const { return m_Elevations; }
    const std::vector<std::uint8_t>& GetLightOverlay() const { return m_LightOverlay; }
    const std::vector<std::uint8_t>& GetFogOfWar() const { return m_FogOfWar; }
    const std::vector<std::uint8_t>& GetVisibility() const { return m_Visibility; }
    const std::vector<std::uint8_t>& GetPreviousVisibility() const { return m_PreviousVisibility; }
    const std::vector<CStr>&         GetTextureNames() const { return m_TextureNames; }
    // The ground texture under a map position; null until the terrain keeps which texture covers
    // each tile.
    CFrame* GetGroundTextureAt(std::int32_t, std::int32_t) const { return nullptr; }

    // The prepared ground tiles and the changed cells of the map's frame, sized to the terrain
    // on first use.
    CTerrainTiles& GetTiles();

    void WriteCustomProperties(CFileStream& stream) const override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;
    void ResetToDefaults() override;

private:
    void MakeMaps();
    void DropMaps();
    // Decodes one row into `map` at `row`, `bytesPerTile` bytes per tile; fatal when damaged.
    void ReadRow(const char* name, const char* value, std::vector<std::uint8_t>& map, std::uint32_t row,
                 std::uint32_t bytesPerTile, std::int32_t& nextRow);

    std::int32_t              m_nTilesAcross = 0;
    std::int32_t              m_nTilesDown = 0;
    std::vector<CStr>         m_TextureNames;
    std::vector<std::uint8_t> m_Elevations;    // w x h
    std::vector<std::uint8_t> m_LightOverlay;  // 3w x h
    std::vector<std::uint8_t> m_FogOfWar;      // w x h
    std::vector<std::uint8_t> m_Visibility;          // w x h
    std::vector<std::uint8_t> m_PreviousVisibility;  // w x h
    std::int32_t              m_nNextElevationRow = 0;
    std::int32_t              m_nNextLightRow = 0;
    std::int32_t              m_nNextFogRow = 0;
    CLayer*                   m_pMap = nullptr;  // borrowed: the map, which owns it
    bool                      m_bCachedState = false;
    CTerrainTiles             m_Tiles;
};

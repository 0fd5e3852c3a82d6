#pragma once
// CElevationRamp: how the terrain turns elevations into ground pixels.
//
// Each ground texture owns an equal band of the 256 elevations; the top "Blending" fraction of a
// band fades into the next texture (the last band does not fade). A tile's pixels take their
// elevation from a plasma field grown between the tile's four corner elevations with the same
// random sequence for every edge, so neighbouring tiles share their edges without a seam.
//
// Textures must be uncompressed 128 x 128 images of the destination's depth; any other texture
// is treated as missing and its pixels are left unwritten. 16- and 24-bit blends are arithmetic;
// 8-bit blends use the screen palette's mix tables. Other depths are left unwritten.
// The entries borrow the texture frames: rebuild the ramp whenever the textures change.

#include <cstdint>
#include <vector>

class CFrame;

class CElevationRamp {
public:
    static constexpr std::uint32_t kTextureSize = 128;
    static constexpr std::uint32_t kFieldSize = 65;  // 64 pixels and the shared far edge

    struct SEntry {
        const std::uint8_t* primary = nullptr;    // texel (0, 0) of the primary texture
        const std::uint8_t* secondary = nullptr;  // null: no blend
        const std::uint8_t* blendTable = nullptr; // 8-bit screens: the palette mix table
        std::uint32_t       weight = 0;           // 16 and 24 bits: 0..255 towards the secondary
        CFrame*             primaryFrame = nullptr;  // borrowed: the ground texture
    };

    // Rebuilds the 256 entries for textures of this depth (null or unusable textures are none).
    void Build(const std::vector<CFrame*>& textures, float blending, std::uint32_t bitsPerPixel);
    const SEntry& GetEntry(std::uint32_t elevation) const { return m_Entries[elevation & 255]; }
    std::uint32_t GetBitsPerPixel() const { return m_nBitsPerPixel; }

    // Grows the plasma field (kFieldSize x kFieldSize bytes) from the corners (top-left,
    // top-right, bottom-left, bottom-right).
    static void GrowPlasmaField(std::uint8_t* field, const std::uint8_t corners[4]);
    // Paints tile (column, row)'s 64 x 64 pixels from the field into `pixels` (pitch in bytes).
    void PaintTile(const std::uint8_t* field, std::uint32_t column, std::uint32_t row, std::uint8_t* pixels,
                   std::uint32_t pitch) const;
    // The 8-bit shortcut: when the four corner elevations all take the same texture unblended,
    // copies the tile's 64 x 64 piece of it (no plasma field is needed) and answers true; false,
    // writing nothing, at other depths or for any other corners.
    bool PaintSingleTexture(const std::uint8_t corners[4], std::uint32_t column, std::uint32_t row, std::uint8_t* pixels,
                            std::uint32_t pitch) const;

private:
    SEntry        m_Entries[256];
    std::uint32_t m_nPitch = 0;  // the textures' row length in bytes
    std::uint32_t m_nBitsPerPixel = 0;
};

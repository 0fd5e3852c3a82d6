#pragma once
// CColor: one colour in every pixel form a frame may need, so that frames of any depth store it
// without converting per pixel: a 32-bit pixel (blue, green, red, alpha), a 24-bit pixel (blue,
// green, red), the packed 16-bit 5-6-5 pixel and an 8-bit palette index, which is found lazily
// in the screen palette and cached. A plain value: copied freely, owns nothing. The palette
// look-ups read the program-wide screen tables, so it is used on the main thread.

#include <cstdint>

class CColor {
public:
    static constexpr std::uint32_t IndexValid = 1;  // m_index holds the palette index
    static constexpr std::uint32_t UseInverse = 2;  // find the index through the inverse table

    CColor() = default;
    CColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

    // Both colour copies, alpha and the packed pixel; sets UseInverse, keeps the index state.
    void SetRGBA(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    // As SetRGBA but clears UseInverse, so the index is searched in the screen palette.
    void SetRGBAKeepIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    // Opaque black with packed pixel 0 and index 0; flags unchanged.
    void SetZeroOpaque();
    // Opaque black stored as palette index 1, so 8-bit frames do not store the transparent 0.
    void SetZeroIndex1();
    // The colour of a screen palette entry (black when no screen palette is set).
    void SetPaletteIndex(std::uint32_t index);
    // The palette index, searched on first use and cached (the cache is not part of the value).
    std::uint8_t GetPaletteIndex() const;
    // The 8-bit pixel: the cached index when valid, else GetPaletteIndex.
    std::uint8_t GetPixel8() const
    {
        return (m_flags & IndexValid) != 0 ? static_cast<std::uint8_t>(m_index) : GetPaletteIndex();
    }

    std::uint8_t  GetBlue() const { return m_pixel32[0]; }
    std::uint8_t  GetGreen() const { return m_pixel32[1]; }
    std::uint8_t  GetRed() const { return m_pixel32[2]; }
    std::uint8_t  GetAlpha() const { return m_pixel32[3]; }
    std::uint16_t GetPacked() const { return m_packed; }
    std::uint16_t GetIndex() const { return m_index; }
    std::uint32_t GetFlags() const { return m_flags; }
    // The 32-bit pixel (blue, green, red, alpha) and the 24-bit pixel (blue, green, red).
    const std::uint8_t* GetPixel32() const { return m_pixel32; }
    const std::uint8_t* GetPixel24() const { return m_pixel24; }

private:
    void SetChannels(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

    std::uint8_t          m_pixel32[4] = {};  // blue, green, red, alpha
    std::uint8_t          m_pixel24[3] = {};  // blue, green, red
    std::uint16_t         m_packed     = 0;
    mutable std::uint16_t m_index      = 0;
    mutable std::uint32_t m_flags      = 0;
};

/*
 * Fills every stored pixel form of a colour at once and finds its palette index on demand. The
 * setters go through SetChannels and then differ in what they do to the index and the flags, which
 * later steer GetPaletteIndex.
 */
#include "rpg/graphics2d/Color.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

CColor::CColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    SetRGBA(red, green, blue, alpha);
}

// Leaves m_index and m_flags alone; the callers settle those.
void CColor::SetChannels(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    m_pixel32[0] = m_pixel24[0] = blue;
    m_pixel32[1] = m_pixel24[1] = green;
    m_pixel32[2] = m_pixel24[2] = red;
    m_pixel32[3]                = alpha;
    m_packed                    = PackRGB565(red, green, blue);
}

void CColor::SetRGBA(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    SetChannels(red, green, blue, alpha);
    m_flags |= UseInverse;
}

void CColor::SetRGBAKeepIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    SetChannels(red, green, blue, alpha);
    m_flags &= ~UseInverse;
}

void CColor::SetZeroOpaque()
{
    SetChannels(0, 0, 0, 255);
    m_index = 0;
}

void CColor::SetZeroIndex1()
{
    SetChannels(0, 0, 0, 255);
    m_index = 1;
    // Assigned, not or-ed, so UseInverse is dropped as well.
    m_flags = IndexValid;
}

void CColor::SetPaletteIndex(std::uint32_t index)
{
    // Palette entries are stored blue, green, red; each channel is taken from its own byte.
    std::uint8_t red = 0, green = 0, blue = 0;
    const CPalette* palette = GetScreenPalette();
    // Without palette data the channels stay zero and the entry is opaque black.
    if (palette->GetData() != nullptr)
        palette->GetEntry(index & 0xFF, &red, &green, &blue);
    SetChannels(red, green, blue, 255);
    m_index = static_cast<std::uint16_t>(index);
    m_flags |= IndexValid | UseInverse;
}

// Searches on each call; the cache is read by GetPixel8. It writes mutable members although const,
// so two threads must not call it on one colour.
std::uint8_t CColor::GetPaletteIndex() const
{
    const CPalette* palette = GetScreenPalette();
    std::uint8_t    index;
    if ((m_flags & UseInverse) == 0 && palette->GetData() != nullptr)
        index = palette->FindNearestIndex(m_pixel24[2], m_pixel24[1], m_pixel24[0], 1, 256);
    else
        index = ScreenInverseColorTable.FindNearestIndex(m_pixel24[2], m_pixel24[1], m_pixel24[0], 0, 256);
    m_index = index;
    m_flags |= IndexValid;
    return index;
}

#pragma once
// Shading of the terrain's pixels: light colours and the grey haze of explored ground that is
// out of view. Used on tile images, on the map's frame and on the automap's image.
//
// Colours are 0x00RRGGBB; 128 in a channel keeps it, 0 blackens it, 255 nearly doubles it
// (saturating). Rectangles are in the frame's drawing coordinates (its offset counted) and are
// clipped to the frame; gradients step from the unclipped rectangle, so clipping never moves
// them. 16-bit frames are taken as 5-6-5; 24- and 32-bit frames are shaded per byte channel
// with the same arithmetic; frames of any other depth are left alone. Stateless apart from the
// greyed-colour table, built once on first use. Main thread only.
//
// CTerrainShadingTarget reads a frame's pixels, depth and bounds once for many shadings (the
// automap shades thousands of cells a pixel or less in size); the free functions make one for
// their single rectangle. It borrows the frame, which must keep its pixels while it is in use.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFrameInterface;

// The 5-6-5 pixel modulated by the colour.
std::uint32_t ModulatePixel565(std::uint32_t pixel, std::uint32_t rgb);
// The greyed, slightly darkened 5-6-5 colour of a 5-6-5 colour.
std::uint32_t GreyedPixel565(std::uint32_t pixel);

class CTerrainShadingTarget {
public:
    explicit CTerrainShadingTarget(CFrameInterface* frame);

    void ShadeRect(const RECT& rect, std::uint32_t rgb) const;
    void ShadeRectGradient(const RECT& rect, const std::uint32_t corners[4]) const;
    void HazeRect(const RECT& rect, const std::uint32_t visibility[4]) const;

private:
    struct SClipped;
    bool Clip(const RECT& rect, SClipped& out) const;

    std::uint8_t* m_pPixels = nullptr;  // null when the frame cannot be shaded
    std::uint32_t m_nPitchBytes = 0, m_nBytes = 0;
    RECT          m_Bounds{};           // drawing coordinates
};

void ShadeRect(CFrameInterface* frame, const RECT& rect, std::uint32_t rgb);
// Bilinear light over the rectangle from its corner colours (top-left, top-right, bottom-left,
// bottom-right).
void ShadeRectGradient(CFrameInterface* frame, const RECT& rect, const std::uint32_t corners[4]);
// Grey haze from the corner visibilities (same order): 64 or more untouched, 48 or less greyed.
void HazeRect(CFrameInterface* frame, const RECT& rect, const std::uint32_t visibility[4]);

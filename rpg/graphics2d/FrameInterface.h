#pragma once
// CFrameInterface: the abstract drawing surface that everything draws through. An image in memory
// (CFrame) implements it, and so do the proxies that clip or offset drawing into another frame.
//
// Conventions every implementation follows:
//   - Rectangles are RECT (left, top, right, bottom), right and bottom exclusive; empty when
//     right <= left or bottom <= top.
//   - Positions are drawing coordinates: a frame's storage pixel (0, 0) lies at (x offset,
//     y offset). Pixel coordinates are drawing coordinates minus the offsets.
//   - Row-offset tables hold one entry per row: the start of the row in pixels (in bytes for
//     run-length planes); entry 1 is the pitch.
//   - Colours are passed by address and only read (a colour may cache its palette index).
// Drawing never fails loudly: a frame without pixels, or a position outside it, draws nothing
// and answers false or 0. Main thread only.
//
// The interface is a reflected class ("CFrameInterface", abstract, no properties) and adds no
// data to CObject; frame classes register below it, so frames are made by class name.

#include "platform/win32/Win32Types.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

// Format flags of a frame: exactly one depth bit when it has a format, plus its encoding.
inline constexpr std::uint32_t FrameBandedRunLength = 0x2;     // 8-bit run-length layers
inline constexpr std::uint32_t FrameAlphaRunLength  = 0x4;     // 16/24-bit run-length, translucent plane
inline constexpr std::uint32_t FrameRunLengthBits   = 0x6;
inline constexpr std::uint32_t FrameDepth8          = 0x20;
inline constexpr std::uint32_t FrameDepth16         = 0x40;    // 5-6-5
inline constexpr std::uint32_t FrameDepth24         = 0x80;    // blue, green, red
inline constexpr std::uint32_t FrameDepth32         = 0x100;   // blue, green, red, alpha
inline constexpr std::uint32_t FrameDepthBits       = 0x1E0;
inline constexpr std::uint32_t FrameBorrowedStorage = 0x4000;  // storage owned elsewhere, never freed

class CBlitType;
class CColor;
class CFrame;
class CPalette;
class CRunLengthMask;

struct FloatPoint {
    float x;
    float y;
};

struct FloatRect {
    float left;
    float top;
    float right;
    float bottom;
};

// Where blits into a frame land, worked out once for many blits: a blit to destRect (drawing
// coordinates of the frame asked) draws destRect moved by (dx, dy), cut to clip (drawing
// coordinates of `frame`), into `frame`'s pixels as CFrame::Blit would.
struct SBlitTarget {
    CFrame*      frame = nullptr;  // borrowed: the frame that holds the pixels
    std::int32_t dx = 0, dy = 0;
    RECT         clip{};
};

class CFrameInterface : public CObject {
    DECLARE_CLASS_INFO(CFrameInterface)
public:
    // Memory used by the frame and the blocks it owns.
    std::uint32_t GetMemorySize() const override = 0;

    // Draws sourceRect of the source (its drawing coordinates) into destRect of this frame; both
    // rectangles are working copies that the call rewrites. False when this frame has no pixels
    // or nothing is left after clipping.
    virtual bool Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) = 0;
    virtual void ClearRect(RECT* rect)                                  = 0;  // bytes inside rect to 0
    virtual void Clear()                                                = 0;  // every byte to 0
    virtual void Fill(const CColor* color)                              = 0;
    virtual void FillBytes(std::uint8_t value)                          = 0;
    // Fills rect, translucent by the colour's alpha where the depth allows.
    virtual void FillRect(RECT* rect, const CColor* color)              = 0;

    // Field queries. A proxy answers them for the frame it draws into (with its own geometry
    // where it clips or offsets).
    virtual std::uint32_t    GetBitsPerPixel() const                 = 0;  // 8, 16, 24, 32; 0 without a format
    virtual std::uint32_t    GetBytesPerPixel() const                = 0;  // 1..4; 0 without a format
    virtual std::uint8_t*    GetPixels() const                       = 0;
    virtual std::uint8_t*    GetPixelsForRect(const RECT* rect)      = 0;  // the caller will write inside rect
    virtual std::uint8_t*    GetExtraPlane1() const                  = 0;
    virtual std::uint8_t*    GetExtraPlane2() const                  = 0;
    virtual std::uint8_t*    GetExtraPlane3() const                  = 0;
    virtual std::uint8_t*    GetExtraPlane4() const                  = 0;
    virtual void             GetRect(RECT* out) const                = 0;  // drawing coordinates
    virtual CFrameInterface* GetUnderlyingFrame();                         // the frame that holds the pixels
    // This object as a CFrame (whose field queries are final, read without a call), null for
    // other frame objects: the proxies answer those queries with their own geometry.
    virtual CFrame*          AsFrame();
    virtual const CFrame*    AsFrame() const;
    virtual std::uint32_t    GetFormatFlags() const                  = 0;
    virtual std::uint32_t    GetHeight() const                       = 0;
    virtual std::uint32_t    GetPitch() const                        = 0;  // pixels from one row to the next
    virtual std::uint32_t    GetWidthLog2() const                    = 0;
    virtual std::uint32_t    GetHeightLog2() const                   = 0;
    virtual std::int32_t     GetXOffset() const                      = 0;
    virtual std::int32_t     GetYOffset() const                      = 0;
    virtual std::uint32_t    GetWidth() const                        = 0;
    virtual std::uint32_t*   GetRowOffsets() const                   = 0;
    virtual std::uint32_t*   GetExtraPlaneRowOffsets1() const        = 0;
    virtual std::uint32_t*   GetExtraPlaneRowOffsets2() const        = 0;
    virtual std::uint32_t*   GetExtraPlaneRowOffsets3() const        = 0;
    virtual std::uint32_t*   GetExtraPlaneRowOffsets4() const        = 0;

    // A one-pixel line, both end points included.
    virtual void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const CColor* color) = 0;
    // A line between end points given with fractions of a pixel (anti-aliased in CFrame).
    virtual void DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) = 0;
    // The colour at a point; false (and out cleared to 0, 0, 0, 0) outside or without pixels.
    virtual bool          GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const = 0;
    // The raw stored value at a point; 0 outside.
    virtual std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const                   = 0;
    virtual void          SetPixel(std::int32_t x, std::int32_t y, const CColor* color)    = 0;
    // Hit test: the point lies on a set (non-zero or drawn) pixel.
    virtual bool          IsPixelSet(std::int32_t x, std::int32_t y) const                 = 0;
    // Replaces each pixel of rect through a 256-entry index table (a format 2 palette).
    virtual void          RemapRect(RECT* rect, const CPalette* remap)                     = 0;

    // The palette of the frame's 8-bit pixels; null by default.
    virtual CPalette*     GetPalette() const;
    // Whether GetPalette is applied when the frame is copied or saved; no frame answers true.
    virtual bool          HasPalette() const;
    // The frame's drawn pixels decoded once for fast drawing at opacity 1, kept by frames that are
    // drawn often and never change (glyphs); null by default.
    virtual const CRunLengthMask* GetRunLengthMask() const;
    // Where blits into this frame land, for callers that draw many sources in a row (a text
    // line). Answered only by frames whose Blit does no more than move, clip and draw into
    // pixels: a plain CFrame with pixels and the four plain proxies over one, each checked by its
    // exact type, since a derived class may do more on each blit; false otherwise, and callers
    // then blit one by one.
    virtual bool GetBlitTarget(SBlitTarget* out);
    virtual std::uint32_t ExtensionHook1(std::uint32_t);
    virtual std::uint32_t ExtensionHook2(std::uint32_t);

    // Built on the operations above, so they work on every implementation.
    bool BlitAt(const CFrameInterface* source, std::int32_t x, std::int32_t y, CBlitType* blitType);
    void BlitAtClipped(const CFrameInterface* source, std::int32_t x, std::int32_t y, const RECT* clip,
                       CBlitType* blitType);
    void DrawRect(const RECT* rect, const CColor* color);
    void DrawRectXY(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, const CColor* color);
    void DrawBevelRect(const RECT* rect, const CColor* topLeft, const CColor* bottomRight);
    void FillRectXY(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, const CColor* color);
    void DrawLinePts(const POINT* a, const POINT* b, const CColor* color);
    void DrawLineFloatPts(const FloatPoint* a, const FloatPoint* b, const CColor* color);
    void RemapRectXY(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                     const CPalette* remap);
    // Outlines where the source would appear when blitted at (x, y); the far edges lie one pixel
    // outside the image.
    void DrawFrameOutline(const CFrameInterface* source, std::int32_t x, std::int32_t y, const CColor* color);
};

// Intersects rect with clip in place (top, bottom, left, right, testing emptiness after each);
// false when nothing is left.
bool ClipRect(const RECT* clip, RECT* rect);
// Clips destRect to clip and moves the same edges of sourceRect by the same amounts. Inline: every
// blit clips its rectangles several times on its way to the pixels.
inline bool ClipBlitRects(const RECT* clip, RECT* sourceRect, RECT* destRect)
{
    if (destRect->top < clip->top) {
        sourceRect->top += clip->top - destRect->top;
        destRect->top = clip->top;
        if (destRect->top >= destRect->bottom)
            return false;
    }
    if (destRect->bottom > clip->bottom) {
        sourceRect->bottom += clip->bottom - destRect->bottom;
        destRect->bottom = clip->bottom;
        if (destRect->bottom <= destRect->top)
            return false;
    }
    if (destRect->left < clip->left) {
        sourceRect->left += clip->left - destRect->left;
        destRect->left = clip->left;
        if (destRect->left >= destRect->right)
            return false;
    }
    if (destRect->right > clip->right) {
        sourceRect->right += clip->right - destRect->right;
        destRect->right = clip->right;
        if (destRect->right <= destRect->left)
            return false;
    }
    return true;
}
// Outcode clipping of a segment to clip; the end points are written back only on success.
bool ClipLine(const RECT* clip, std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2);
bool ClipLineFloat(const FloatRect* clip, float* x1, float* y1, float* x2, float* y2);

// True when the frame's format flags mark run-length data.
bool IsRunLengthFrame(const CFrameInterface* frame);

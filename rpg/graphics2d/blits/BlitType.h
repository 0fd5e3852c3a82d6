#pragma once
// CBlitType: a named drawing mode that decides how a source frame's pixels are put into a
// destination frame. It holds a registry from a pair of pixel formats (source bits and encoding,
// destination bits and encoding) to a drawing routine, a one-entry cache of the last look-up,
// an opacity and an 8-bit palette table of its own.
//
// Blit types register their routines only in their constructors; the registry, the cache and
// the opacity are unsynchronised, main-thread state. Callers that need another opacity set it
// on the shared object, draw, and set the previous value back. A pair without a routine draws
// nothing.

#include "platform/win32/Win32Types.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include <cstdint>

class CBlitType;
class CFileStream;
class CFrameInterface;

// Draws sourceRect of source into destRect of dest: both rectangles clipped to their frames
// (the source rectangle by FitToSource), of equal size (except for scaling types) and in pixel
// coordinates.
using SpanFunction = void (*)(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                              const RECT* destRect, CBlitType* blitType);

class CBlitType {
public:
    CBlitType();
    virtual ~CBlitType();
    CBlitType(const CBlitType&)            = delete;
    CBlitType& operator=(const CBlitType&) = delete;

    // The routine for the two frames' formats (null when none), through the one-entry cache.
    virtual SpanFunction FindSpanFunction(const CFrameInterface* source, const CFrameInterface* dest);
    virtual CPalette*    GetPaletteTable();
    // The opacity as 4 bytes (IEEE single precision, little-endian), to record and replay it.
    virtual void         SaveOpacity(CFileStream& stream) const;
    virtual void         LoadOpacity(CFileStream& stream);  // as SetOpacity; nothing on a short read
    // False for the scaling types, which draw the source at another size.
    virtual bool         IsSameSize() const;
    // Fits the rectangles to the source's pixels before a routine draws them, so that no routine
    // reads outside its source; CFrame::BlitPixels calls it for every routine it runs, except on
    // rectangles of IsFilledInsideSource, which every type answers true for unchanged. A type of
    // the same size cuts the source rectangle to the source and moves the same edges of the
    // destination rectangle by the same amounts; a scaling type keeps the part of the destination
    // that samples inside the source. False when nothing is left to draw. Types whose rectangle
    // only sets a pattern's phase, and that wrap or cut their reads themselves, take it as it is.
    virtual bool         FitToSource(const CFrameInterface* source, RECT* sourceRect, RECT* destRect) const;

    // Replaces the routine of an equal key, else appends an entry. The cache is not touched.
    void RegisterSpanFunction(std::uint32_t sourceBits, std::uint32_t sourceFlags, std::uint32_t destBits,
                              std::uint32_t destFlags, SpanFunction function);

    // Stores the opacity (0 to 1), its byte (nearest, ties to even) and its level 0..5.
    void          SetOpacity(float opacity);
    float         GetOpacity() const { return m_opacity; }
    std::uint32_t GetOpacityByte() const { return m_opacityByte; }
    std::uint32_t GetOpacityLevel() const { return m_opacityLevel; }

private:
    struct SpanEntry {
        std::uint32_t m_sourceBits;
        std::uint32_t m_sourceFlags;
        std::uint32_t m_destBits;
        std::uint32_t m_destFlags;
        SpanFunction  m_function;
    };

    CPalette                 m_paletteTable;
    CPooledArray<SpanEntry>  m_registry;
    float                    m_opacity        = 1.0f;
    std::uint32_t            m_opacityLevel   = 0;
    std::uint32_t            m_opacityByte    = 255;
    std::uint32_t            m_cachedKey      = 0;
    SpanFunction             m_cachedFunction = nullptr;
};

// Whether both rectangles hold pixels and the source rectangle lies inside a source of the size:
// then every blit type's FitToSource leaves them as they are, at any scale.
inline bool IsFilledInsideSource(LONG width, LONG height, const RECT& sourceRect, const RECT& destRect)
{
    return sourceRect.left >= 0 && sourceRect.top >= 0 && sourceRect.right <= width && sourceRect.bottom <= height &&
           sourceRect.right > sourceRect.left && sourceRect.bottom > sourceRect.top && destRect.right > destRect.left &&
           destRect.bottom > destRect.top;
}

// The one object of a blit type class, made at its first use; `Instance` tells apart two objects
// of one class. The getters of the blit types (GetNormalBlitType, ...) answer it.
template <typename Type, int Instance = 0>
Type* BlitTypeObject()
{
    static Type type;
    return &type;
}

// Makes blit types during start-up, before anything is drawn: one object at namespace scope in
// the file of the types names their getters, which run in that order.
struct SBlitTypesAtStartUp {
    template <typename... Getters>
    explicit SBlitTypesAtStartUp(Getters... getters)
    {
        (getters(), ...);
    }
};

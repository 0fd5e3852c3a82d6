#include "rpg/graphics2d/blits/BlitType.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/blits/BlitTables.h"
// Most frames drawn are CFrames: with the class in sight the compiler reads their format and
// size fields on the spot when the frame is one, instead of calling through the interface.
#include "rpg/graphics2d/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The format flags that take part in matching: depth and encoding bits.
constexpr std::uint32_t MatchedFlags  = 0x1EE;
constexpr std::uint32_t EncodingFlags = 0x0E;

// Cuts one axis of a scaled draw to the source's [0, size): the source range to what the source
// holds, the destination range to the pixels that map into that part. False when nothing is left.
bool FitScaledAxis(LONG size, LONG& sourceLow, LONG& sourceHigh, LONG& destLow, LONG& destHigh)
{
    const std::int64_t sourceLength = std::int64_t{sourceHigh} - sourceLow;
    const std::int64_t destLength   = std::int64_t{destHigh} - destLow;
    if (sourceLength <= 0 || destLength <= 0)
        return false;
    const std::int64_t low  = std::max<std::int64_t>(sourceLow, 0);
    const std::int64_t high = std::min<std::int64_t>(sourceHigh, size);
    if (high <= low)
        return false;
    if (low == sourceLow && high == sourceHigh)
        return true;
    // Destination pixel d samples near sourceLow + d * sourceLength / destLength; keep the pixels
    // from the first whose sample reaches low to the last whose sample stays below high.
    const std::int64_t first = ((low - sourceLow) * destLength + sourceLength - 1) / sourceLength;
    const std::int64_t last  = ((high - sourceLow) * destLength) / sourceLength;
    if (last <= first)
        return false;
    const std::int64_t destStart = destLow;
    destLow    = static_cast<LONG>(destStart + first);
    destHigh   = static_cast<LONG>(destStart + last);
    sourceLow  = static_cast<LONG>(low);
    sourceHigh = static_cast<LONG>(high);
    return true;
}

}  // namespace

CBlitType::CBlitType() = default;

CBlitType::~CBlitType() = default;

SpanFunction CBlitType::FindSpanFunction(const CFrameInterface* source, const CFrameInterface* dest)
{
    const std::uint32_t sourceFlags = source->GetFormatFlags();
    const std::uint32_t destFlags   = dest->GetFormatFlags();
    const std::uint32_t key         = ((sourceFlags & MatchedFlags) << 16) + (destFlags & MatchedFlags);
    if (key == m_cachedKey)
        return m_cachedFunction;
    const std::uint32_t sourceBits = source->GetBitsPerPixel();
    const std::uint32_t destBits   = dest->GetBitsPerPixel();
    SpanFunction        found      = nullptr;
    for (const SpanEntry& entry : m_registry) {
        if (entry.m_sourceBits == sourceBits && entry.m_sourceFlags == (sourceFlags & EncodingFlags) &&
            entry.m_destBits == destBits && entry.m_destFlags == (destFlags & EncodingFlags)) {
            found = entry.m_function;
            break;
        }
    }
    m_cachedKey      = key;
    m_cachedFunction = found;
    return found;
}

CPalette* CBlitType::GetPaletteTable()
{
    return &m_paletteTable;
}

void CBlitType::SaveOpacity(CFileStream& stream) const
{
    std::uint32_t bits;
    std::memcpy(&bits, &m_opacity, 4);
    stream.WriteDword(bits);
}

void CBlitType::LoadOpacity(CFileStream& stream)
{
    std::uint32_t bits;
    if (!stream.ReadDword(bits))
        return;
    float opacity;
    std::memcpy(&opacity, &bits, 4);
    SetOpacity(opacity);
}

bool CBlitType::IsSameSize() const
{
    return true;
}

bool CBlitType::FitToSource(const CFrameInterface* source, RECT* sourceRect, RECT* destRect) const
{
    const LONG width  = static_cast<LONG>(source->GetWidth());
    const LONG height = static_cast<LONG>(source->GetHeight());
    // Rectangles inside the source and not empty (a glyph, a sprite, a slice of one) have nothing
    // to cut at any scale, so the common case does not ask which kind of type this is.
    if (IsFilledInsideSource(width, height, *sourceRect, *destRect))
        return true;
    if (!IsSameSize())
        return FitScaledAxis(width, sourceRect->left, sourceRect->right, destRect->left, destRect->right) &&
               FitScaledAxis(height, sourceRect->top, sourceRect->bottom, destRect->top, destRect->bottom);
    if (sourceRect->left >= 0 && sourceRect->top >= 0 && sourceRect->right <= width && sourceRect->bottom <= height)
        return sourceRect->right > sourceRect->left && sourceRect->bottom > sourceRect->top;
    // The clip moves the destination's edges by what it cuts from the source's.
    const RECT bounds{0, 0, width, height};
    return ClipBlitRects(&bounds, destRect, sourceRect) && sourceRect->right > sourceRect->left &&
           sourceRect->bottom > sourceRect->top;
}

void CBlitType::RegisterSpanFunction(std::uint32_t sourceBits, std::uint32_t sourceFlags, std::uint32_t destBits,
                                     std::uint32_t destFlags, SpanFunction function)
{
    for (SpanEntry& entry : m_registry) {
        if (entry.m_sourceBits == sourceBits && entry.m_sourceFlags == sourceFlags && entry.m_destBits == destBits &&
            entry.m_destFlags == destFlags) {
            entry.m_function = function;
            return;
        }
    }
    m_registry.Append(SpanEntry{sourceBits, sourceFlags, destBits, destFlags, function});
}

void CBlitType::SetOpacity(float opacity)
{
    m_opacity = opacity;
    // The product is rounded to single precision first, then to the nearest byte (ties to even:
    // 0.5 gives 128). Values outside 0..1 are held at the byte's ends.
    const float rounded = std::nearbyint(opacity * 255.0f);
    m_opacityByte       = rounded >= 255.0f ? 255u : rounded > 0.0f ? static_cast<std::uint32_t>(rounded) : 0u;
    m_opacityLevel      = OpacityLevelTable[m_opacityByte];
}

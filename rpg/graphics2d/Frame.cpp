/*
 * Keeps a frame's pixels, row table, extra planes and palette, and clips, copies, clears and reads
 * them at 8, 16, 24 and 32 bits per pixel. Create and CopyRectFrom get storage from AllocatePixels
 * and then build the row table, while run-length streams are taken over whole. Callers'
 * coordinates include the frame's offset, which methods such as Blit, GetPixel and ClearRect
 * subtract to reach a stored position. Blit clips and passes on to BlitPixels, where the blit type
 * supplies the drawing function.
 */
#include "rpg/graphics2d/Frame.h"

#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/BlitType.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/runlength/RunLengthFramePixels.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

// Zero means no depth was set, and GetScreenBitsPerPixel then answers 8.
std::uint32_t g_screenBitsPerPixel = 0;

const CObjectPointerProperty* g_pPaletteProperty = nullptr;  // made with CFrame's class info

// An unsupported depth gives 0, which AllocatePixels takes as a reason to allocate nothing.
std::uint32_t DepthFlagOf(std::uint32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8: return FrameDepth8;
    case 16: return FrameDepth16;
    case 24: return FrameDepth24;
    case 32: return FrameDepth32;
    default: return 0;
    }
}

std::uint8_t Log2Of(std::uint32_t v)
{
    // Rounds down: 640 has a bit width of 10 and gives 9. The test also covers 0, where the
    // subtraction would go below zero.
    return v <= 1 ? 0 : static_cast<std::uint8_t>(std::bit_width(v) - 1);
}

// The "Palette" value when it is a palette holder; null for none or another class.
CPaletteHolder* AsPaletteHolder(CObject* value)
{
    return value != nullptr && value->IsKindOf(CPaletteHolder::GetStaticClassInfo())
               ? static_cast<CPaletteHolder*>(value)
               : nullptr;
}

}  // namespace

std::uint32_t GetScreenBitsPerPixel()
{
    return g_screenBitsPerPixel == 0 ? 8 : g_screenBitsPerPixel;
}

void SetScreenBitsPerPixel(std::uint32_t bitsPerPixel)
{
    g_screenBitsPerPixel = bitsPerPixel;
}

IMPLEMENT_CLASS_INFO(CFrame, CFrameInterface, 2.0f)
void CFrame::RegisterProperties(CClassInfo& info)
{
    auto* palette = new CObjectPointerProperty("Palette", 0, sizeof(CObject*), 0,
                                               CPaletteHolder::GetStaticClassInfo(), nullptr, nullptr);
    palette->AddAsDynamicProperty(&info, 0);
    g_pPaletteProperty = palette;
}

const CObjectPointerProperty& CFrame::GetPaletteProperty()
{
    // Called for its effect: building the class info runs RegisterProperties, which sets the
    // pointer read next.
    GetStaticClassInfo();
    return *g_pPaletteProperty;
}

CFrame::CFrame() = default;

CFrame::~CFrame()
{
    DeletePalette();
    FreePixels();
}

void CFrame::UpdateLog2()
{
    m_widthLog2  = Log2Of(m_width);
    m_heightLog2 = Log2Of(m_height);
}

void CFrame::MakeRowOffsets(std::uint32_t pitch)
{
    FreeRowOffsetTable(m_pRowOffsets);
    // m_height must already be set. The offsets count pixels, not bytes, and PixelAt scales them
    // by the pixel size.
    m_pRowOffsets = MakeRowOffsetTable(pitch, m_height);
}

void CFrame::Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel)
{
    const std::uint32_t pitch = AllocatePixels(width, height, bitsPerPixel);
    m_offsetX = m_offsetY = 0;
    UpdateLog2();
    if (m_height > 0)
        MakeRowOffsets(pitch);
}

std::uint32_t CFrame::AllocatePixels(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel)
{
    // A frame that already has this size and depth keeps its block and its old pixels; nothing is
    // cleared. A run-length frame is excluded because its block holds a stream of runs, not width
    // times height pixels.
    if (width == m_width && height == m_height && bitsPerPixel == GetBitsPerPixel() && m_pPixels != nullptr &&
        (m_formatFlags & FrameRunLengthBits) == 0)
        return GetPitch();
    FreePixels();
    m_width  = static_cast<std::uint16_t>(width);
    m_height = static_cast<std::uint16_t>(height);
    m_formatFlags &= ~FrameDepthBits;
    const std::uint32_t depthFlag = DepthFlagOf(bitsPerPixel);
    if (depthFlag == 0)
        return 0;
    m_formatFlags |= depthFlag;
    // Computed from the stored 16-bit sizes, so the block matches the geometry that later accesses
    // use. A frame of 640 by 480 at 16 bits takes 614400 bytes.
    const std::size_t size = std::size_t{m_width} * m_height * (bitsPerPixel / 8);
    if (size > 0)
        m_pPixels = static_cast<std::uint8_t*>(std::calloc(size, 1));
    // The pitch is counted in pixels and equals the width, as rows have no padding; HasContent
    // depends on that when it walks the block in one run.
    return m_width;
}

void CFrame::FreePixels()
{
    if (m_formatFlags & FrameBorrowedStorage) {
        // Borrowed storage belongs to a file image kept elsewhere: forget it, never free it.
        m_pPixels = nullptr;
        for (Plane& plane : m_planes)
            plane.m_pData = nullptr;
        // When the row tables are borrowed too, their pointers are dropped here, so that the
        // common code below releases only tables the frame owns.
        if (!m_bOwnsBorrowedRows) {
            m_pRowOffsets = nullptr;
            for (Plane& plane : m_planes)
                plane.m_pRowOffsets = nullptr;
        }
        m_bOwnsBorrowedRows = false;
        m_formatFlags &= ~FrameBorrowedStorage;
    }
    m_width = m_height = 0;
    std::free(m_pPixels);
    m_pPixels = nullptr;
    FreeRowOffsetTable(m_pRowOffsets);
    for (Plane& plane : m_planes) {
        std::free(plane.m_pData);
        FreeRowOffsetTable(plane.m_pRowOffsets);
        // Resets the pointers just released, so that a second call, such as the destructor's after
        // an earlier FreePixels, does not free them again.
        plane = Plane{};
    }
    m_formatFlags &= ~(FrameDepthBits | FrameRunLengthBits);
}

void CFrame::SetBitsPerPixelFlags(std::uint32_t bitsPerPixel)
{
    m_formatFlags = (m_formatFlags & ~FrameDepthBits) | DepthFlagOf(bitsPerPixel);
}

// For callers that have set the size themselves: it brings the offset and the logarithms into
// line, and replaces the row table only on request.
void CFrame::ResetGeometry(std::uint32_t pitch, bool rebuildRows)
{
    m_offsetX = m_offsetY = 0;
    UpdateLog2();
    if (m_height > 0 && rebuildRows)
        MakeRowOffsets(pitch);
}

void CFrame::CopyFrom(const CFrameInterface* source)
{
    RECT rect;
    source->GetRect(&rect);
    CopyRectFrom(source, &rect);
    // Set last, because CopyRectFrom resets the offset to zero. With it the copy covers the same
    // coordinates as its source.
    m_offsetX = static_cast<std::int16_t>(source->GetXOffset());
    m_offsetY = static_cast<std::int16_t>(source->GetYOffset());
}

void CFrame::CopyRectFrom(const CFrameInterface* source, const RECT* rect)
{
    // An inverted rectangle counts as empty; without the limit its negative width would wrap to a
    // huge unsigned one.
    const std::uint32_t width  = static_cast<std::uint32_t>(std::max(0, rect->right - rect->left));
    const std::uint32_t height = static_cast<std::uint32_t>(std::max(0, rect->bottom - rect->top));
    const std::uint32_t pitch  = AllocatePixels(width, height, source->GetBitsPerPixel());
    m_offsetX = m_offsetY = 0;
    UpdateLog2();
    if (m_height > 0)
        MakeRowOffsets(pitch);

    if (m_width != 0 && m_height != 0) {
        // Only the part of rect that the source holds is read; the rest stays zero.
        RECT sourceBounds;
        source->GetRect(&sourceBounds);
        // Clipping changes the rectangles it is given, so it works on copies; the caller's rect is
        // read again for the plane below.
        RECT sourceRect = *rect;
        RECT destRect   = {0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
        if (ClipBlitRects(&sourceBounds, &destRect, &sourceRect)) {
            const std::int32_t ox = source->GetXOffset(), oy = source->GetYOffset();
            // The clip ran in coordinates that include the source's offset, and the drawing
            // functions want stored positions. With an offset of 10, edges 15 and 20 become 5 and
            // 10.
            sourceRect = {sourceRect.left - ox, sourceRect.top - oy, sourceRect.right - ox, sourceRect.bottom - oy};
            BlitPixels(source, &sourceRect, &destRect, GetNormalBlitType());
        }
    }

    const std::uint8_t* sourcePlane4 = source->GetExtraPlane4();
    // The blit above does not bring this plane along, so it is copied separately, and only from
    // uncompressed 16-bit sources.
    if (sourcePlane4 != nullptr && !IsRunLengthFrame(source) && source->GetBitsPerPixel() == 16 && m_width != 0 &&
        m_height != 0) {
        RECT sourceBounds;
        source->GetRect(&sourceBounds);
        RECT area = *rect;
        RECT dest = {0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
        // One byte per pixel and zeroed, so positions the source does not cover read as 0.
        auto* plane = static_cast<std::uint8_t*>(std::calloc(std::size_t{m_width} * m_height, 1));
        if (ClipBlitRects(&sourceBounds, &dest, &area)) {
            // The row offsets count pixels, so they serve this one-byte plane unchanged, without
            // the scaling that the 16-bit pixels need.
            const std::uint32_t* rows = source->GetRowOffsets();
            const std::int32_t   x    = area.left - source->GetXOffset();
            const std::int32_t   y    = area.top - source->GetYOffset();
            // The clip moves both rectangles together. If rect starts two pixels left of the
            // source, area.left moves up by 2 and dest.left becomes 2, so the first two bytes of
            // each plane row stay zero.
            for (std::int32_t row = 0; row < area.bottom - area.top; ++row)
                std::memcpy(plane + std::size_t(dest.top + row) * m_width + dest.left,
                            sourcePlane4 + rows[y + row] + x, static_cast<std::size_t>(area.right - area.left));
        }
        std::free(m_planes[3].m_pData);
        m_planes[3].m_pData = plane;
    }

    // The palette goes into this frame's own holder. A source without one leaves this frame's
    // palette as it was.
    if (source != this && source->IsKindOf(CFrame::GetStaticClassInfo()))
        if (const CPalette* palette = source->GetPalette())
            SetPalette(palette);
}

// Takes ownership of the stream's block and row table; the caller must not free them. Extra planes
// have to be handed over after this call, since FreePixels drops those already held.
void CFrame::TakeRunLengthStream(RunLengthStream stream, std::uint32_t encodingFlag)
{
    // FreePixels clears the size and the depth bits, so they are saved first and put back after
    // it.
    const std::uint16_t width = m_width, height = m_height;
    const std::uint32_t depth = m_formatFlags & FrameDepthBits;
    FreePixels();
    m_width  = width;
    m_height = height;
    m_pPixels     = stream.m_pBlock;
    m_pRowOffsets = stream.m_pRows;
    m_formatFlags |= depth | (encodingFlag & FrameRunLengthBits);
}

void CFrame::TakeExtraPlane(std::uint32_t n, RunLengthStream stream)
{
    // Planes are numbered from 1 to 4. For any other number nothing is taken, and the stream stays
    // with the caller.
    if (n < 1 || n > 4)
        return;
    Plane& plane = m_planes[n - 1];
    // Borrowed plane data is only forgotten. Its row table has a separate owner flag, hence the
    // second test.
    if ((m_formatFlags & FrameBorrowedStorage) == 0)
        std::free(plane.m_pData);
    if ((m_formatFlags & FrameBorrowedStorage) == 0 || m_bOwnsBorrowedRows)
        FreeRowOffsetTable(plane.m_pRowOffsets);
    plane = Plane{stream.m_pBlock, stream.m_pRows};
}

void CFrame::SetOffset(std::int16_t x, std::int16_t y)
{
    m_offsetX = x;
    m_offsetY = y;
}

void CFrame::MoveOffset(std::int16_t dx, std::int16_t dy)
{
    m_offsetX = static_cast<std::int16_t>(m_offsetX + dx);
    m_offsetY = static_cast<std::int16_t>(m_offsetY + dy);
}

bool CFrame::HasContent() const
{
    if (m_pPixels == nullptr || IsRunLengthFrame(this))
        return false;
    const std::size_t count = std::size_t{m_width} * m_height;
    switch (GetBitsPerPixel()) {
    case 8:
        for (std::size_t i = 0; i < count; ++i)
            if (m_pPixels[i] != 0)
                return true;
        return false;
    case 24:
        for (std::size_t i = 0; i < count * 3; ++i)
            if (m_pPixels[i] != 0)
                return true;
        return false;
    case 32:
        // At 32 bits only alpha counts, so a white pixel with alpha 0 is no content.
        for (std::size_t i = 0; i < count; ++i)
            if (m_pPixels[i * 4 + 3] != 0)
                return true;
        return false;
    default:
        return false;
    }
}

// The result is in stored positions, without the frame's offset, and its right and bottom edges
// lie one past the last set pixel. A frame with the single pixel (3, 5) set gives left 3, top 5,
// right 4, bottom 6.
void CFrame::GetContentBounds(RECT* out) const
{
    *out = {0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    const bool runLength = IsRunLengthFrame(this);
    const bool alphaOnly = !runLength && GetBitsPerPixel() == 32;
    auto isSet = [&](std::int32_t x, std::int32_t y) {
        if (runLength)  // a pixel that its runs draw
            return IsRunLengthPixelSet(*this, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (alphaOnly)
            return PixelAt(x, y)[3] != 0;
        // GetPixel subtracts the offset, so it is added here to land on the stored position.
        return GetPixel(x + m_offsetX, y + m_offsetY) != 0;
    };
    const std::int32_t w = m_width, h = m_height;
    if (m_pPixels == nullptr) {
        *out = {0, 0, 0, 0};
        return;
    }
    auto rowHasContent = [&](std::int32_t y) {
        for (std::int32_t x = 0; x < w; ++x)
            if (isSet(x, y))
                return true;
        return false;
    };
    auto columnHasContent = [&](std::int32_t x) {
        for (std::int32_t y = 0; y < h; ++y)
            if (isSet(x, y))
                return true;
        return false;
    };
    std::int32_t top = 0;
    while (top < h && !rowHasContent(top))
        ++top;
    // An empty frame must leave here: the three searches below have no bounds test and end only
    // because some pixel is known to be set.
    if (top == h) {
        *out = {0, 0, 0, 0};
        return;
    }
    std::int32_t bottom = h;
    while (!rowHasContent(bottom - 1))
        --bottom;
    std::int32_t left = 0;
    while (!columnHasContent(left))
        ++left;
    std::int32_t right = w;
    while (!columnHasContent(right - 1))
        --right;
    *out = {left, top, right, bottom};
}

// Checks nothing and adds x as bytes, so it suits uncompressed 8-bit frames with x and y already
// inside. The position does not include the frame's offset.
std::uint8_t* CFrame::GetPixelAddress8(std::uint32_t x, std::uint32_t y) const
{
    return m_pPixels + m_pRowOffsets[y] + x;
}

void CFrame::SetPixel8(std::int32_t x, std::int32_t y, std::uint8_t value)
{
    // PixelAt answers null outside the frame and for run-length data, so such writes are ignored.
    if (std::uint8_t* p = PixelAt(x - m_offsetX, y - m_offsetY))
        *p = value;
}

// Creates and attaches a holder when there is none, unlike GetPalette, which answers null and
// changes nothing.
CPaletteHolder* CFrame::GetPaletteHolder()
{
    const CObjectPointerProperty& property = GetPaletteProperty();
    if (CPaletteHolder* holder = AsPaletteHolder(property.GetDynamicValue(*this)))
        return holder;
    auto* holder = new CPaletteHolder;
    property.SetDynamicValue(*this, holder);
    return holder;
}

void CFrame::DeletePalette()
{
    GetPaletteProperty().RemoveDynamicValue(*this);
}

void CFrame::SetPalette(const CPalette* source)
{
    GetPaletteHolder()->GetPalette().CopyFrom(*source);
}

CPalette* CFrame::GetPalette() const
{
    CPaletteHolder* holder = AsPaletteHolder(GetPaletteProperty().GetDynamicValue(*this));
    return holder != nullptr ? &holder->GetPalette() : nullptr;
}

void CFrame::BlitPixels(const CFrameInterface* source, const RECT* sourceRect, const RECT* destRect,
                        CBlitType* blitType)
{
    // The function depends on both the source and this frame. When the blit type has none for the
    // pair nothing is drawn, and Blit still answers true.
    const SpanFunction draw = blitType->FindSpanFunction(source, this);
    if (draw == nullptr)
        return;
    // Sprites and their slices come inside their sources, which no blit type's fit changes: the
    // fit is asked only for the others.
    const LONG width = static_cast<LONG>(source->GetWidth()), height = static_cast<LONG>(source->GetHeight());
    if (IsFilledInsideSource(width, height, *sourceRect, *destRect)) {
        draw(source, sourceRect, this, destRect, blitType);
        return;
    }
    // The fit may change both rectangles, so it gets copies; when it answers false there is
    // nothing to draw.
    RECT from = *sourceRect, to = *destRect;
    if (blitType->FitToSource(source, &from, &to))
        draw(source, &from, this, &to, blitType);
}

std::uint32_t CFrame::GetMemorySize() const
{
    std::uint32_t size = sizeof(CFrame);
    if (IsRunLengthFrame(this)) {
        // Run-length data starts with the byte count of its buffer.
        auto byteCount = [](const std::uint8_t* data) {
            std::uint32_t count = 0;
            // Copied by memcpy, as a byte pointer promises no alignment for a 32-bit read.
            if (data != nullptr)
                std::memcpy(&count, data, 4);
            return count;
        };
        size += byteCount(m_pPixels);
        for (const Plane& plane : m_planes)
            size += byteCount(plane.m_pData);
        // Four bytes per row account for the main row table.
        return size + 4u * m_height;
    }
    return size + GetBytesPerPixel() * m_height * m_width;
}

// Both rectangles are also results. On success they come back clipped and in stored positions,
// without either frame's offset. When the clip leaves nothing, the source rectangle has lost its
// offset but the destination still includes this frame's. A frame without pixels leaves both
// untouched.
bool CFrame::Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType)
{
    if (m_pPixels == nullptr)
        return false;
    // The clip is to this frame's own pixels, so its rectangle is read without a virtual call. It
    // moves the same edges of both rectangles by the same amounts, so the source's offsets come
    // off after it with the same result, from the edges the clip already holds: a clipping proxy
    // in front has just written single edges, and reading the rectangles whole waits for those.
    RECT bounds;
    CFrame::GetRect(&bounds);
    RECT       from = *sourceRect, to = *destRect;
    const bool kept = ClipBlitRects(&bounds, &from, &to);
    const std::int32_t sx = source->GetXOffset(), sy = source->GetYOffset();
    *sourceRect = {from.left - sx, from.top - sy, from.right - sx, from.bottom - sy};
    if (!kept) {
        *destRect = to;
        return false;
    }
    *destRect = {to.left - m_offsetX, to.top - m_offsetY, to.right - m_offsetX, to.bottom - m_offsetY};
    BlitPixels(source, sourceRect, destRect, blitType);
    return true;
}

bool CFrame::GetBlitTarget(SBlitTarget* out)
{
    // typeid matches CFrame itself and no derived class, because a derived class may override what
    // a blit does. On false, out is not written.
    if (m_pPixels == nullptr || typeid(*this) != typeid(CFrame))
        return false;
    *out = SBlitTarget{this, 0, 0, {}};
    CFrame::GetRect(&out->clip);
    return true;
}

// Turns a rectangle that includes the offset into stored positions: with an offset of 10, a left
// edge of 12 becomes 2. out is overwritten even when the answer is false.
bool CFrame::ClipToPixels(const RECT* rect, RECT* out) const
{
    RECT bounds;
    GetRect(&bounds);
    *out = *rect;
    // Empty and inverted rectangles are refused here, so ClearRect can turn the width into an
    // unsigned byte count without wrapping.
    if (!ClipRect(&bounds, out) || out->right <= out->left || out->bottom <= out->top)
        return false;
    *out = {out->left - m_offsetX, out->top - m_offsetY, out->right - m_offsetX, out->bottom - m_offsetY};
    return true;
}

void CFrame::ClearRect(RECT* rect)
{
    RECT area;
    // Run-length rows have no fixed place for a pixel, so a part of them cannot be zeroed in
    // place.
    if (m_pPixels == nullptr || IsRunLengthFrame(this) || !ClipToPixels(rect, &area))
        return;
    const std::uint32_t bytes = GetBytesPerPixel();
    // The area is already clipped, so PixelAt does not answer null here.
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        std::memset(PixelAt(area.left, y), 0, std::size_t(area.right - area.left) * bytes);
}

void CFrame::Clear()
{
    if (m_pPixels == nullptr || IsRunLengthFrame(this))
        return;
    // The pitch counts pixels, so the pixel size has to be multiplied in.
    std::memset(m_pPixels, 0, std::size_t{GetPitch()} * m_height * GetBytesPerPixel());
}

std::uint8_t* CFrame::PixelAt(std::int32_t x, std::int32_t y) const
{
    // The unsigned casts let one comparison reject both ends: -1 becomes 4294967295, which is
    // above any width.
    if (m_pPixels == nullptr || IsRunLengthFrame(this) || static_cast<std::uint32_t>(x) >= m_width ||
        static_cast<std::uint32_t>(y) >= m_height)
        return nullptr;
    // At 16 bits with a pitch of 10, position (3, 2) is (20 + 3) * 2 = byte 46.
    return m_pPixels + (std::size_t{m_pRowOffsets[y]} + static_cast<std::uint32_t>(x)) * GetBytesPerPixel();
}

// Takes the offset off both coordinates even when it answers false, so callers pass copies and
// keep their own for the uncompressed path.
bool CFrame::RunLengthPosition(std::int32_t* x, std::int32_t* y) const
{
    *x -= m_offsetX;
    *y -= m_offsetY;
    return IsRunLengthFrame(this) && m_pPixels != nullptr && static_cast<std::uint32_t>(*x) < m_width &&
           static_cast<std::uint32_t>(*y) < m_height;
}

bool CFrame::GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const
{
    if (std::int32_t px = x, py = y; RunLengthPosition(&px, &py))
        return GetRunLengthPixelColor(*this, static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), out);
    // A run-length frame gets here only for a position outside it or without data; PixelAt then
    // answers null, and the result is transparent black with false.
    const std::uint8_t* p = PixelAt(x - m_offsetX, y - m_offsetY);
    if (p == nullptr) {
        out->SetRGBA(0, 0, 0, 0);
        return false;
    }
    switch (GetBitsPerPixel()) {
    case 8:
        // The index is resolved through the screen palette, not through this frame's own.
        out->SetPaletteIndex(*p);
        break;
    case 16: {
        // The low byte comes first; red has the top five bits, green six and blue the low five.
        // For 0xF800 red is 31 and the others are 0, and the tables then widen each to 8 bits.
        const std::uint32_t v = p[0] | (p[1] << 8);
        const auto red   = static_cast<std::uint8_t>(Expand5To8[v >> 11]);
        const auto green = static_cast<std::uint8_t>(Expand6To8[(v >> 5) & 63]);
        const auto blue  = static_cast<std::uint8_t>(Expand5To8[v & 31]);
        out->SetRGBA(red, green, blue, 255);
        break;
    }
    case 24:
        out->SetRGBA(p[2], p[1], p[0], 255);
        break;
    default:
        out->SetRGBA(p[2], p[1], p[0], p[3]);
        break;
    }
    return true;
}

std::uint32_t CFrame::GetPixel(std::int32_t x, std::int32_t y) const
{
    if (std::int32_t px = x, py = y; RunLengthPosition(&px, &py))
        return GetRunLengthPixel(*this, static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py));
    const std::uint8_t* p = PixelAt(x - m_offsetX, y - m_offsetY);
    if (p == nullptr)
        return 0;
    // Starts at zero because fewer than four bytes may be copied: a 24-bit pixel stored as 1, 2, 3
    // reads as 0x030201.
    std::uint32_t value = 0;
    std::memcpy(&value, p, GetBytesPerPixel());  // little-endian: the stored bytes, low first
    return value;
}

void CFrame::SetPixel(std::int32_t x, std::int32_t y, const CColor* color)
{
    std::uint8_t* p = PixelAt(x - m_offsetX, y - m_offsetY);
    if (p == nullptr)
        return;
    switch (GetBitsPerPixel()) {
    // The first use may search the palette; the colour caches the index, so drawing many pixels
    // with one colour searches once.
    case 8: *p = color->GetPixel8(); break;
    case 16: {
        const std::uint16_t v = color->GetPacked();
        std::memcpy(p, &v, 2);
        break;
    }
    case 24: std::memcpy(p, color->GetPixel24(), 3); break;
    default: std::memcpy(p, color->GetPixel32(), 4); break;
    }
}

bool CFrame::IsPixelSet(std::int32_t x, std::int32_t y) const
{
    if (std::int32_t px = x, py = y; RunLengthPosition(&px, &py))
        return IsRunLengthPixelSet(*this, static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py));
    // The whole stored value counts, so a 32-bit pixel with colour but alpha 0 is set here, while
    // HasContent passes over it. Outside the frame GetPixel gives 0, hence false.
    return GetPixel(x, y) != 0;
}

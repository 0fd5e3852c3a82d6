/*
 * Answers pixel queries on run-length frames without unpacking them, and draws the outline of
 * their drawn area. Each query wraps the frame's streams as layers and looks the pixel up in them
 * one after another, stopping at the first layer that gives an answer. The outline works on whole
 * rows instead: it first merges the row extents of the layers, then joins each row's edges to
 * those of the row above.
 */
#include "rpg/graphics2d/runlength/RunLengthFramePixels.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Borrows a stream and its row offsets from the frame, so it must not outlive them. Both belong
// together: the offsets of one plane mean nothing in the block of another.
struct Layer {
    const std::uint8_t*  m_pBlock;
    const std::uint32_t* m_pRows;
};

Layer MainLayer(const CFrameInterface& f) { return {f.GetPixels(), f.GetRowOffsets()}; }
Layer Plane4(const CFrameInterface& f) { return {f.GetExtraPlane4(), f.GetExtraPlaneRowOffsets4()}; }
Layer Plane3(const CFrameInterface& f) { return {f.GetExtraPlane3(), f.GetExtraPlaneRowOffsets3()}; }
Layer Plane2(const CFrameInterface& f) { return {f.GetExtraPlane2(), f.GetExtraPlaneRowOffsets2()}; }
Layer Plane1(const CFrameInterface& f) { return {f.GetExtraPlane1(), f.GetExtraPlaneRowOffsets1()}; }

// Callers here treat a frame without this flag as an alpha frame.
bool IsBanded(const CFrameInterface& frame)
{
    return (frame.GetFormatFlags() & FrameBandedRunLength) != 0;
}

// Bytes of a stored value by the frame's depth; 1 without a depth.
std::uint32_t ValueBytes(const CFrameInterface& frame)
{
    return std::max(1u, frame.GetBytesPerPixel());
}

bool Find(const CFrameInterface& frame, Layer layer, std::uint32_t x, std::uint32_t y, std::uint32_t valueBytes,
          RunLengthHit* hit)
{
    return FindRunLengthPixel(layer.m_pBlock, layer.m_pRows, frame.GetWidth(), x, y, valueBytes, hit);
}

bool Drawn(const CFrameInterface& frame, Layer layer, std::uint32_t x, std::uint32_t y, std::uint32_t valueBytes)
{
    RunLengthHit hit;
    return Find(frame, layer, x, y, valueBytes, &hit);
}

// Copies bytewise, as a stream value need not be aligned, and into a zeroed word, so that narrow
// values leave the upper bytes clear. On a little-endian machine the bytes 34 12 (hex) read as
// 0x1234.
std::uint32_t ReadValue(const RunLengthHit& hit, std::uint32_t valueBytes)
{
    std::uint32_t value = 0;
    std::memcpy(&value, hit.m_pValue, std::min(valueBytes, 4u));
    return value;
}

// The masked fields index the expansion tables: 0xFC00 gives red 31, green 32 and blue 0.
void Expand565(std::uint32_t pixel, std::uint8_t alpha, CColor* out)
{
    out->SetRGBA(static_cast<std::uint8_t>(Expand5To8[(pixel >> 11) & 31]),
                 static_cast<std::uint8_t>(Expand6To8[(pixel >> 5) & 63]),
                 static_cast<std::uint8_t>(Expand5To8[pixel & 31]), alpha);
}

}  // namespace

bool GetRunLengthPixelColor(const CFrameInterface& frame, std::uint32_t x, std::uint32_t y, CColor* out)
{
    RunLengthHit hit;
    if (IsBanded(frame)) {
        const std::uint32_t bytes = ValueBytes(frame);
        // A stored value of 0 does not end the search, so a fainter layer can still supply the
        // index. If none does, the answer is index 0, and the function still returns true.
        for (Layer layer : {MainLayer(frame), Plane4(frame), Plane3(frame), Plane2(frame), Plane1(frame)})
            if (Find(frame, layer, x, y, bytes, &hit))
                if (const std::uint32_t value = ReadValue(hit, bytes); value != 0) {
                    out->SetPaletteIndex(value);
                    return true;
                }
        out->SetPaletteIndex(0);
        return true;
    }
    // Alpha frames hold 16-bit values.
    if (Find(frame, MainLayer(frame), x, y, 2, &hit))
        if (const std::uint32_t value = ReadValue(hit, 2); value != 0) {
            Expand565(value, 255, out);
            return true;
        }
    const Layer alpha = Plane3(frame);
    if (alpha.m_pBlock != nullptr && alpha.m_pRows != nullptr && Find(frame, Plane4(frame), x, y, 2, &hit)) {
        // The alpha plane has one byte per stored value, so the value's index within the row, not
        // x, finds the byte; all pixels of a repeat run share one.
        const std::uint32_t size  = RunLengthBlockSize(alpha.m_pBlock);
        const std::uint32_t start = alpha.m_pRows[y];
        // Testing start < size first keeps the unsigned subtraction from wrapping. With size 1000
        // and start 990, index 9 is accepted and 10 falls through to transparent black. Unlike in
        // the main stream, a colour value of 0 counts here, as translucent black.
        if (start >= RunLengthBlockHeader && start < size && hit.m_valueIndex < size - start) {
            Expand565(ReadValue(hit, 2), alpha.m_pBlock[start + hit.m_valueIndex], out);
            return true;
        }
    }
    out->SetRGBA(0, 0, 0, 0);
    return true;
}

std::uint32_t GetRunLengthPixel(const CFrameInterface& frame, std::uint32_t x, std::uint32_t y)
{
    // The result is a mark, all ones or zero, and not a colour. Alpha frames give it at 16 bits
    // only, banded frames at any depth.
    if (!IsBanded(frame) && frame.GetBitsPerPixel() != 16)
        return 0;
    return IsRunLengthPixelSet(frame, x, y) ? 0xFFFFFFFFu : 0;
}

// Asks only whether a run covers the pixel, so a stored value of 0 counts as set here although
// GetRunLengthPixelColor passes over it.
bool IsRunLengthPixelSet(const CFrameInterface& frame, std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t bits = frame.GetBitsPerPixel();
    if (IsBanded(frame)) {
        const std::uint32_t bytes = ValueBytes(frame);
        for (Layer layer : {MainLayer(frame), Plane4(frame), Plane3(frame), Plane2(frame), Plane1(frame)})
            if (Drawn(frame, layer, x, y, bytes))
                return true;
        return false;
    }
    if (bits != 8 && bits != 16 && bits != 24)
        return false;
    // Plane 3 is left out because after conversion it holds bare alpha bytes that cannot be walked
    // as runs; plane 4 covers the same pixels.
    return Drawn(frame, MainLayer(frame), x, y, bits / 8) || Drawn(frame, Plane4(frame), x, y, bits / 8);
}

void DrawRunLengthSilhouette(CFrameInterface* dest, const CFrameInterface& source, std::int32_t x, std::int32_t y,
                             const CColor* color)
{
    constexpr std::uint32_t MaxRows  = 512;
    constexpr std::int32_t  NoLeft   = 999;
    const std::uint32_t     rows     = std::min(source.GetHeight(), MaxRows);
    const std::uint32_t     bytes    = ValueBytes(source);
    std::vector<Layer>      layers   = {MainLayer(source)};
    // The two faintest layers of a banded frame, alpha 127 and below, do not shape the outline.
    if (IsBanded(source))
        layers.insert(layers.end(), {Plane4(source), Plane3(source)});
    else
        layers.push_back(Plane4(source));

    struct Extent {
        std::int32_t m_left  = NoLeft;
        std::int32_t m_right = 0;
    };
    std::vector<Extent> extents(rows);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (const Layer& layer : layers) {
            std::uint32_t left, right;
            if (GetRunLengthRowExtent(layer.m_pBlock, layer.m_pRows, source.GetWidth(), row, bytes, &left, &right)) {
                // Takes the union of the layers: 10 to 20 in the main stream and 6 to 12 in plane
                // 4 give 6 to 20.
                extents[row].m_left  = std::min(extents[row].m_left, static_cast<std::int32_t>(left));
                extents[row].m_right = std::max(extents[row].m_right, static_cast<std::int32_t>(right));
            }
        }

    Extent previous;
    for (std::uint32_t row = 0; row < rows; ++row) {
        const Extent       e  = extents[row];
        const std::int32_t ry = y + static_cast<std::int32_t>(row);
        // The right edge lies one past the last drawn pixel, so it is at least 1 in a drawn row
        // and 0 can mean an empty one. The first empty row below a shape takes its closing line,
        // and resetting previous lets the next drawn row open a new shape.
        if (e.m_right == 0) {
            if (previous.m_right > 0)
                dest->DrawLine(x + previous.m_left, ry, x + previous.m_right, ry, color);
            previous = Extent{};
            continue;
        }
        if (previous.m_right == 0) {
            dest->DrawLine(x + e.m_left, ry, x + e.m_right, ry, color);
        } else {
            // The joining line runs where the shape is not drawn. If the left edge moves in, from
            // 5 to 8, it lies on this row; if it moves out, from 8 to 5, it lies on the row above,
            // and this row gets a single edge pixel.
            if (previous.m_left < e.m_left) {
                dest->DrawLine(x + previous.m_left, ry, x + e.m_left, ry, color);
            } else {
                dest->DrawLine(x + previous.m_left, ry - 1, x + e.m_left, ry - 1, color);
                dest->SetPixel(x + e.m_left, ry, color);
            }
            // Mirrors the left side: here a larger value means moving out, so 20 to 24 is joined
            // on the row above and 24 to 20 on this row.
            if (previous.m_right < e.m_right) {
                dest->DrawLine(x + previous.m_right, ry - 1, x + e.m_right, ry - 1, color);
                dest->SetPixel(x + e.m_right, ry, color);
            } else {
                dest->DrawLine(x + previous.m_right, ry, x + e.m_right, ry, color);
            }
        }
        previous = e;
    }
}

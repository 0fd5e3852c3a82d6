// The frame part of sequence files: after the sequence's property values, its bounds (left, top,
// right, bottom, signed 32-bit little-endian) and one entry per frame: a byte 1 followed by the
// frame's record, or a byte 0 for an absent frame. A frame without width or height is stored as
// absent.
//
// Sequence files come from data: the frame count (read among the property values) is checked
// against the bytes left before the array is made, and a frame record that fails empties the
// whole sequence.

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/Sequence.h"

#include <algorithm>
#include <memory>

namespace {

void PutBoundsInto(const RECT& rect, std::uint8_t* out)
{
    const std::int32_t values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            out[i * 4 + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(values[i]) >> (8 * b));
}

RECT BoundsFrom(const std::uint8_t* in)
{
    std::int32_t values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = static_cast<std::int32_t>(in[i * 4] | (in[i * 4 + 1] << 8) | (in[i * 4 + 2] << 16) |
                                              (static_cast<std::uint32_t>(in[i * 4 + 3]) << 24));
    return RECT{values[0], values[1], values[2], values[3]};
}

bool IsStored(const CFrame* frame) { return frame != nullptr && frame->GetWidth() != 0 && frame->GetHeight() != 0; }

}  // namespace

CFrame* CSequence::GetFrame(std::uint32_t index) const
{
    return index < m_nFrameSlots ? m_ppFrames[index] : nullptr;
}

void CSequence::WriteCustomBinary(CFileStream& stream) const
{
    std::uint8_t bounds[16];
    PutBoundsInto(m_Bounds, bounds);
    stream.Write(bounds, sizeof bounds);
    for (std::uint32_t i = 0; i < m_nFrameCount; ++i) {
        const CFrame* frame = GetFrame(i);
        stream.WriteByte(IsStored(frame) ? 1 : 0);
        if (IsStored(frame))
            frame->WriteFrameRecord(&stream);
    }
}

bool CSequence::ReadCustomBinary(CFileStream& stream)
{
    DeleteFrames();
    std::uint8_t bounds[16];
    // Every entry takes at least its presence byte: a count beyond the bytes left is a lie.
    if (stream.Read(bounds, sizeof bounds) != sizeof bounds ||
        m_nFrameCount > static_cast<std::uint32_t>(std::max(0, stream.GetSize() - stream.GetPosition()))) {
        Clear();
        return false;
    }
    m_Bounds      = BoundsFrom(bounds);
    m_ppFrames    = new CFrame*[m_nFrameCount]();
    m_nFrameSlots = m_nFrameCount;
    for (std::uint32_t i = 0; i < m_nFrameCount; ++i) {
        std::uint8_t present = 0;
        if (!stream.ReadByte(present)) {
            Clear();
            return false;
        }
        if (present == 0)
            continue;
        auto frame = std::make_unique<CFrame>();
        if (!frame->ReadFrameRecord(&stream)) {
            Clear();
            return false;
        }
        m_ppFrames[i] = frame.release();
    }
    return true;
}

/*
 * Turns rows of plain pixels into run-length blocks made of skips, repeats and literal runs. Each
 * row is first reduced to a transparency flag and a comparison key per pixel; the runs are decided
 * from these, but the bytes written are the source pixels themselves. A stream joins the rows of a
 * frame into one block with a table of row starts, and a plane can be encoded in place by handing
 * that stream to its frame. The repeat threshold is shared by all encoding, so changing it affects
 * every later call.
 */
#include "rpg/graphics2d/runlength/RunLengthEncode.h"

#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A repeat needs more equal pixels than this number: at 8, nine equal pixels become a repeat,
// while exactly eight are written as literals.
std::uint32_t g_minimumRepeat = 8;

// Size of a value in both the row and the block. Members compared by a reduced key still store all
// 4 bytes of each pixel.
std::uint32_t ValueBytes(RunLengthMember member)
{
    switch (member) {
    case RunLengthMember::Index8: return 1;
    case RunLengthMember::Pixel16: return 2;
    default: return 4;
    }
}

// What the encoder compares: per pixel, whether it is transparent and its equality key.
struct RowKeys {
    std::vector<std::uint8_t>  m_clear;
    std::vector<std::uint32_t> m_key;
    bool                       m_neverEqual = false;

    // Pixels equal to pixel i from i on, i counted, at most limit.
    std::uint32_t CountEqual(std::uint32_t i, std::uint32_t limit) const
    {
        // Zero fails both tests in EncodeRunLengthRow at a threshold above 0, so no repeat is
        // written and no literal run is broken off for one.
        if (m_neverEqual)
            return 0;
        std::uint32_t n = 0;
        // There is no check against the row's width, so i + limit must not go past it.
        while (n < limit && m_key[i + n] == m_key[i])
            ++n;
        return n;
    }
};

RowKeys MakeKeys(const std::uint8_t* row, std::uint32_t width, RunLengthMember member)
{
    RowKeys keys;
    keys.m_clear.resize(width);
    keys.m_key.resize(width);
    keys.m_neverEqual = member == RunLengthMember::LiteralOnly;
    for (std::uint32_t i = 0; i < width; ++i) {
        std::uint32_t key = 0;
        bool          clear;
        if (member == RunLengthMember::Index8) {
            key   = row[i];
            clear = key == 0;
        } else if (member == RunLengthMember::Pixel16) {
            // The low byte comes first: bytes 0x34, 0x12 give the key 0x1234.
            key   = row[2 * i] | (row[2 * i + 1] << 8);
            clear = key == 0;
        } else {
            const std::uint8_t* p = row + 4 * i;
            clear                 = p[3] == 0;
            // The keys treat pixels as equal when they convert to the same value. With alpha only
            // its top five bits count, so 0xF9 and 0xFF match. LiteralOnly leaves each key at 0,
            // which is why m_neverEqual has to keep them from comparing equal.
            if (member == RunLengthMember::PaletteIndex)
                key = ScreenInverseColorTable.FindNearestIndex(p[2], p[1], p[0], 0, 256);
            else if (member == RunLengthMember::Packed565)
                key = PackRGB565(p[2], p[1], p[0]);
            else if (member == RunLengthMember::Packed565Alpha)
                key = (std::uint32_t{PackRGB565(p[2], p[1], p[0])} << 8) | (p[3] & 0xF8u);
        }
        keys.m_clear[i] = clear ? 1 : 0;
        keys.m_key[i]   = key;
    }
    return keys;
}

}  // namespace

void SetRunLengthMinRepeat(std::uint32_t minimumRepeat)
{
    g_minimumRepeat = minimumRepeat;
}

std::uint32_t GetRunLengthMinRepeat()
{
    return g_minimumRepeat;
}

void EncodeRunLengthRow(const std::uint8_t* row, std::uint32_t width, RunLengthMember member,
                        std::vector<std::uint8_t>& block)
{
    const RowKeys       keys  = MakeKeys(row, width, member);
    const std::uint32_t bytes = ValueBytes(member);
    const std::uint32_t t     = g_minimumRepeat;
    auto writeValues = [&](std::uint32_t first, std::uint32_t count) {
        block.insert(block.end(), row + first * bytes, row + (first + count) * bytes);
    };
    std::uint32_t pos = 0;
    while (pos < width) {
        std::uint32_t skip = 0;
        // A gap longer than RunLengthMaxSkip becomes several skip bytes: the stretch after the
        // first is empty and the outer loop comes round again. Transparent pixels at the row's end
        // are written too, so the runs add up to exactly width.
        while (pos + skip < width && skip < RunLengthMaxSkip && keys.m_clear[pos + skip])
            ++skip;
        if (skip > 0) {
            block.push_back(static_cast<std::uint8_t>(RunLengthSkipBit | skip));
            pos += skip;
        }
        std::uint32_t end = pos;
        while (end < width && !keys.m_clear[end])
            ++end;
        while (pos < end) {
            const std::uint32_t repeat = keys.CountEqual(pos, std::min(end - pos, RunLengthMaxRun));
            if (repeat > t) {
                block.push_back(static_cast<std::uint8_t>(repeat));
                // One value stands for the whole run. Pixels that match only by key take on the
                // exact bytes of the first.
                writeValues(pos, 1);
                pos += repeat;
                continue;
            }
            // A literal run stops at 63 pixels, at the stretch's end, or in front of T equal pixels.
            std::uint32_t length = 1;
            while (length < RunLengthMaxRun && pos + length < end) {
                const std::uint32_t next = pos + length;
                if (keys.CountEqual(next, std::min(t, end - next)) >= t)
                    break;
                ++length;
            }
            block.push_back(static_cast<std::uint8_t>(RunLengthLiteralBit | length));
            writeValues(pos, length);
            pos += length;
        }
    }
}

RunLengthStream EncodeRunLengthStream(const CFrame& frame, RunLengthMember member)
{
    const std::uint32_t       height = frame.GetHeight();
    const std::uint32_t       bytes  = frame.GetBytesPerPixel();
    std::vector<std::uint8_t> block(RunLengthBlockHeader);
    RunLengthStream           stream;
    stream.m_pRows = MakeRowOffsetTable(0, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Row starts are byte offsets from the beginning of the block, so the first row starts at
        // RunLengthBlockHeader, not at 0.
        stream.m_pRows[y] = static_cast<std::uint32_t>(block.size());
        EncodeRunLengthRow(frame.GetPixels() + std::size_t{frame.GetRowOffsets()[y]} * bytes, frame.GetWidth(), member,
                           block);
    }
    const auto size = static_cast<std::uint32_t>(block.size());
    // The size is known only after the last row; it counts the header, whose first 4 bytes hold
    // it.
    std::memcpy(block.data(), &size, 4);
    stream.m_pBlock = static_cast<std::uint8_t*>(std::malloc(size));
    std::memcpy(stream.m_pBlock, block.data(), size);
    return stream;
}

// Both parts of the stream must be present, and rows must match its table. The offsets are
// relative to the block, so they stay valid in the copy unchanged.
RunLengthStream CopyRunLengthStream(const RunLengthStream& stream, std::uint32_t rows)
{
    RunLengthStream copy;
    copy.m_pRows = MakeRowOffsetTable(0, rows);
    std::memcpy(copy.m_pRows, stream.m_pRows, std::size_t{rows} * sizeof(std::uint32_t));
    const std::uint32_t size = RunLengthBlockSize(stream.m_pBlock);
    copy.m_pBlock            = static_cast<std::uint8_t*>(std::malloc(size));
    std::memcpy(copy.m_pBlock, stream.m_pBlock, size);
    return copy;
}

bool EncodeRunLengthPlane(CFrame* band, RunLengthMember member)
{
    if (band->GetBitsPerPixel() != 32 || IsRunLengthFrame(band) || band->GetPixels() == nullptr)
        return false;
    // The stream is built in full before the band receives it, because the encoder still reads the
    // band's plain pixels.
    band->TakeRunLengthStream(EncodeRunLengthStream(*band, member), FrameBandedRunLength);
    return true;
}

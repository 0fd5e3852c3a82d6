// The frame record: the stored form of one frame, which frame files hold and sequences and
// frame-valued properties embed. A 36-byte header (version 0x32, bits per pixel, hot spot = minus
// the offsets, width, height, padding, format flags, the byte counts of the pixel data and the
// four planes), then each present block followed by its row-offset table (height entries).
//
// Records come from files, so reading checks everything before the frame takes it: the version,
// the format flags (one depth, at most one encoding, nothing else), every block size and row
// offset against the frame's size, and every run of run-length data against its block. A record
// that fails leaves the frame empty and answers false; a short read is a failure.

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/RefusedFile.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/runlength/RunLengthRewrite.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t  FrameRecordVersion = 0x32;
constexpr std::size_t   FrameRecordHeader  = 36;
constexpr std::uint32_t MaxFrameBlock      = 0x400000;

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

[[noreturn]] void ReportCorruptFrameFile()
{
    // The box does not say which file; the line before it does.
    ReportRefusedFile(GetCurrentFileName().GetCString(), "its frame record is corrupt");
    ShowErrorBox("Fatal Error loading a frame",
                 "The *.frm file is corrupt, change the FRAME_FILE_VERSION number.");
    ExitProcess(static_cast<UINT>(-1));
}

// One depth (none only for a frame without pixels), at most one encoding, nothing else.
bool IsValidFormat(std::uint32_t flags, bool hasPixels)
{
    const std::uint32_t depth = flags & FrameDepthBits;
    const std::uint32_t rle   = flags & FrameRunLengthBits;
    return (flags & ~(FrameDepthBits | FrameRunLengthBits)) == 0 && (depth & (depth - 1)) == 0 &&
           rle != FrameRunLengthBits && (depth != 0 || !hasPixels);
}

std::uint32_t BytesOfDepth(std::uint32_t flags)
{
    switch (flags & FrameDepthBits) {
    case FrameDepth8: return 1;
    case FrameDepth16: return 2;
    case FrameDepth24: return 3;
    default: return 4;
    }
}

// One block and its row table read from the stream; null when its count is 0. A borrowed block
// points into the stream's memory image; the row table is always the reader's own.
struct ReadBlock {
    std::uint8_t*  m_pData = nullptr;
    std::uint32_t* m_pRows = nullptr;
    bool           m_bBorrowed = false;
};

bool ReadBlockFrom(CFileStream* stream, std::uint32_t count, std::uint32_t width, std::uint32_t height,
                   bool borrow, ReadBlock* out)
{
    if (count == 0)
        return true;
    if (borrow) {
        out->m_pData     = const_cast<std::uint8_t*>(stream->MapBytes(static_cast<int>(count)));
        out->m_bBorrowed = true;
        if (out->m_pData == nullptr)
            return false;
    } else {
        out->m_pData = static_cast<std::uint8_t*>(std::malloc(count));
        if (stream->Read(out->m_pData, static_cast<int>(count)) != static_cast<int>(count))
            return false;
    }
    out->m_pRows = MakeRowOffsetTable(width, height);
    const int rowBytes = static_cast<int>(height * 4);
    std::vector<std::uint8_t> rows(rowBytes);
    if (stream->Read(rows.data(), rowBytes) != rowBytes)
        return false;
    for (std::uint32_t y = 0; y < height; ++y)
        out->m_pRows[y] = Get32(&rows[y * 4]);
    return true;
}

void Release(ReadBlock& block)
{
    if (!block.m_bBorrowed)
        std::free(block.m_pData);
    FreeRowOffsetTable(block.m_pRows);
    block = ReadBlock{};
}

// Unpacked pixels are stored as frames hold them: rows of the width back to back.
bool CheckUnpacked(const ReadBlock& block, std::uint32_t count, std::uint32_t width, std::uint32_t height,
                   std::uint32_t bytes)
{
    if (count != std::uint64_t{width} * height * bytes)
        return false;
    for (std::uint32_t y = 0; y < height; ++y)
        if (block.m_pRows[y] != y * width)
            return false;
    return true;
}

}  // namespace

bool CFrame::ReadFrameRecord(CFileStream* stream)
{
    std::uint8_t header[FrameRecordHeader];
    if (stream->Read(header, FrameRecordHeader) != FrameRecordHeader || header[0] != FrameRecordVersion)
        return false;
    std::uint32_t counts[5];
    for (int i = 0; i < 5; ++i) {
        counts[i] = Get32(header + 16 + 4 * i);
        if (counts[i] > MaxFrameBlock)
            ReportCorruptFrameFile();
    }
    FreePixels();
    const std::uint32_t width  = Get16(header + 6);
    const std::uint32_t height = Get16(header + 8);
    const std::uint32_t flags  = Get32(header + 12);

    // A memory stream that maps its bytes in place lends the blocks: the frame points into the
    // image, which its owner keeps for as long as the frame lives.
    const bool borrow = stream->IsMapInPlace();
    ReadBlock  blocks[5];  // pixels, planes 1 to 4
    auto fail = [&blocks] {
        for (ReadBlock& block : blocks)
            Release(block);
        return false;
    };
    const bool hasPixels = (counts[0] | counts[1] | counts[2] | counts[3] | counts[4]) != 0;
    if (!IsValidFormat(flags, hasPixels))
        return fail();
    for (int i = 0; i < 5; ++i)
        if (!ReadBlockFrom(stream, counts[i], width, height, borrow, &blocks[i]))
            return fail();

    const std::uint32_t bytes = BytesOfDepth(flags);
    if (!hasPixels) {
        // A frame without pixels (an image that was all transparent) keeps only its geometry.
    } else if ((flags & FrameRunLengthBits) == 0) {
        // An unpacked frame stores its pixels only.
        if (counts[0] == 0 || (counts[1] | counts[2] | counts[3] | counts[4]) != 0 ||
            !CheckUnpacked(blocks[0], counts[0], width, height, bytes))
            return fail();
    } else {
        for (int i = 0; i < 5; ++i)
            if (counts[i] != 0 && (counts[i] < RunLengthBlockHeader || RunLengthBlockSize(blocks[i].m_pData) != counts[i]))
                return fail();
        if (counts[0] == 0)
            return fail();
        // Plane 3 of a converted alpha frame holds the alpha bytes of plane 4's values.
        const bool alphaBytes = (flags & FrameAlphaRunLength) != 0 && bytes != 4;
        for (int i = 0; i < 5; ++i) {
            if (counts[i] == 0)
                continue;
            const bool ok = i == 3 && alphaBytes
                                ? CheckRunLengthAlphaStream(blocks[3].m_pData, blocks[3].m_pRows, blocks[4].m_pData,
                                                            blocks[4].m_pRows, width, height, bytes)
                                : CheckRunLengthStream(blocks[i].m_pData, blocks[i].m_pRows, width, height, bytes);
            if (!ok)
                return fail();
        }
    }

    m_width       = static_cast<std::uint16_t>(width);
    m_height      = static_cast<std::uint16_t>(height);
    m_offsetX     = static_cast<std::int16_t>(-static_cast<std::int16_t>(Get16(header + 2)));
    m_offsetY     = static_cast<std::int16_t>(-static_cast<std::int16_t>(Get16(header + 4)));
    m_formatFlags = flags | (borrow ? FrameBorrowedStorage : 0);
    m_bOwnsBorrowedRows = borrow;
    UpdateLog2();
    m_pPixels     = blocks[0].m_pData;
    m_pRowOffsets = blocks[0].m_pRows;
    for (int i = 0; i < 4; ++i)
        m_planes[i] = Plane{blocks[i + 1].m_pData, blocks[i + 1].m_pRows};
    return true;
}

bool CFrame::WriteFrameRecord(CFileStream* stream) const
{
    const bool          runLength = IsRunLengthFrame(this);
    const std::uint8_t* data[5]   = {m_pPixels, m_planes[0].m_pData, m_planes[1].m_pData, m_planes[2].m_pData,
                                     m_planes[3].m_pData};
    const std::uint32_t* rows[5]  = {m_pRowOffsets, m_planes[0].m_pRowOffsets, m_planes[1].m_pRowOffsets,
                                     m_planes[2].m_pRowOffsets, m_planes[3].m_pRowOffsets};
    std::uint32_t counts[5] = {};
    if (runLength) {
        for (int i = 0; i < 5; ++i)
            counts[i] = RunLengthBlockSize(data[i]);
    } else if (m_pPixels != nullptr) {
        counts[0] = GetPitch() * m_height * GetBytesPerPixel();
    }

    std::uint8_t header[FrameRecordHeader] = {};
    header[0] = FrameRecordVersion;
    header[1] = static_cast<std::uint8_t>(GetBitsPerPixel());
    Put16(header + 2, static_cast<std::uint32_t>(-m_offsetX));
    Put16(header + 4, static_cast<std::uint32_t>(-m_offsetY));
    Put16(header + 6, m_width);
    Put16(header + 8, m_height);
    Put32(header + 12, m_formatFlags & ~FrameBorrowedStorage);
    for (int i = 0; i < 5; ++i)
        Put32(header + 16 + 4 * i, counts[i]);
    stream->Write(header, FrameRecordHeader);

    std::vector<std::uint8_t> table(std::size_t{m_height} * 4);
    for (int i = 0; i < 5; ++i) {
        if (counts[i] == 0)
            continue;
        stream->Write(data[i], static_cast<int>(counts[i]));
        for (std::uint32_t y = 0; y < m_height; ++y)
            Put32(&table[y * 4], rows[i][y]);
        stream->Write(table.data(), static_cast<int>(table.size()));
    }
    return true;
}

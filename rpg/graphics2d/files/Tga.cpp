/*
 * Turns TGA bytes in memory into frame pixels and frames back into TGA files, one row at a time.
 * Reading runs in two passes over the same data: the first only proves that the rows fit, the
 * second decodes each row and hands it to ConvertRow, which fits it to the frame's depth. Writing
 * goes the other way: EncodeRow packs each row into packets, a memory stream collects them behind
 * the header, and the finished bytes go to disk in one step. The two header probes share
 * TgaCheckHeader with the reader, so they accept the same headers.
 */
#include "rpg/graphics2d/files/Tga.h"

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t TopRowFirst = 0x20;

std::uint16_t Read16(const std::uint8_t* p)
{
    // Built from single bytes, so it needs no alignment; the header has 16-bit values at odd
    // offsets such as 3 and 5. Bytes 0x00 0x01 give 256.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void Write16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Decodes one row of run-length packets from *data (never past end) into out, or only walks
// them when out is null. False when a packet would carry the row past its width or the data
// ends first; *data then points wherever the walk stopped.
bool DecodeRow(const std::uint8_t** data, const std::uint8_t* end, std::uint8_t* out, std::uint32_t width,
               std::uint32_t pixelBytes)
{
    // The walk uses a copy, and the caller's pointer moves only when the whole row was good; on
    // false it still points at the row's start.
    const std::uint8_t* p = *data;
    for (std::uint32_t x = 0; x < width;) {
        if (p == end)
            return false;
        const std::uint8_t  h     = *p++;
        // The low seven bits hold the count less one, and the top bit marks a run: 0x82 repeats
        // one pixel three times, 0x02 is followed by three separate pixels.
        const std::uint32_t count = (h & 0x7Fu) + 1;
        // The loop keeps x below width, so the subtraction cannot wrap. Since no packet may cross
        // a row's end, the next row starts at a fresh packet and one pointer can step through the
        // whole image.
        if (count > width - x)
            return false;
        const std::size_t bytes = (h & 0x80) != 0 ? pixelBytes : std::size_t{count} * pixelBytes;
        if (static_cast<std::size_t>(end - p) < bytes)
            return false;
        if (out != nullptr) {
            if (h & 0x80)
                for (std::uint32_t i = 0; i < count; ++i)
                    std::memcpy(out + std::size_t{x + i} * pixelBytes, p, pixelBytes);
            else
                std::memcpy(out + std::size_t{x} * pixelBytes, p, bytes);
        }
        p += bytes;
        x += count;
    }
    *data = p;
    return true;
}

// Converts one row of file pixels (blue, green, red[, alpha]) into a frame row.
void ConvertRow(const std::uint8_t* in, std::uint32_t fileBytes, std::uint8_t* out, std::uint32_t frameBits,
                std::uint32_t width, const CPalette& palette)
{
    for (std::uint32_t x = 0; x < width; ++x, in += fileBytes) {
        const bool black = in[0] == 0 && in[1] == 0 && in[2] == 0;
        switch (frameBits) {
        case 8:
            // Exact black takes index 0 without a search; other colours are looked up with the
            // bounds 1 and 256. The file stores blue first, hence the reversed indices.
            out[x] = black ? 0 : palette.FindNearestIndex(in[2], in[1], in[0], 1, 256);
            break;
        case 16:
            Write16(out + 2 * x, PackRGB565(in[2], in[1], in[0]));
            break;
        case 24:
            std::memcpy(out + 3 * x, in, 3);
            break;
        default:
            std::memcpy(out + 4 * x, in, 3);
            // A 24-bit file has no alpha, so it is made up here: black (0, 0, 0) becomes 0 and any
            // other colour 255. A 32-bit file keeps its stored alpha, even for black.
            out[4 * x + 3] = fileBytes == 4 ? in[3] : black ? 0 : 255;
            break;
        }
    }
}

// Encodes one row of w pixels of `bytes` bytes each into packets; answers the bytes written
// (at most twice the row's size).
std::size_t EncodeRow(const std::uint8_t* row, std::uint32_t w, std::uint32_t bytes, std::uint8_t* out)
{
    auto equal = [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(row + std::size_t{a} * bytes, row + std::size_t{b} * bytes, bytes) == 0;
    };
    std::uint8_t* start = out;
    for (std::uint32_t x = 0; x < w;) {
        // A packet holds at most 128 pixels, so at most 127 may follow the first, and none past
        // the row's end. A row of 300 equal pixels becomes runs of 128, 128 and 44.
        const std::uint32_t limit = std::min<std::uint32_t>(127, w - x - 1);
        std::uint32_t       c     = 1;
        while (c <= limit && equal(x + c, x))
            ++c;
        // Runs need two equal pixels, or three at 8 bits.
        if (c >= (bytes == 1 ? 3u : 2u)) {
            *out++ = static_cast<std::uint8_t>(0x80 | (c - 1));
            std::memcpy(out, row + std::size_t{x} * bytes, bytes);
            out += bytes;
            x += c;
            continue;
        }
        // At 8 bits the raw packet takes all of limit without looking for later runs. On the row's
        // last pixel limit is 0, and raising it to 1 keeps the loop moving.
        std::uint32_t m = std::max<std::uint32_t>(limit, 1);
        if (bytes != 1) {
            // Up to the first pixel that starts a run, at most limit and at least 1.
            m = 0;
            // For 24-bit pixels A B C C C this stops at m = 2, where C equals its neighbour. A and
            // B go out raw behind 0x01, then the run 0x82 C follows: 11 bytes instead of 15.
            while (m < limit && !equal(x + m, x + m + 1))
                ++m;
            m = std::max<std::uint32_t>(m, 1);
        }
        *out++ = static_cast<std::uint8_t>(m - 1);
        std::memcpy(out, row + std::size_t{x} * bytes, std::size_t{m} * bytes);
        out += std::size_t{m} * bytes;
        x += m;
    }
    return static_cast<std::size_t>(out - start);
}

bool ReadHeaderOf(const char* path, TgaHeader* header)
{
    CFileStream  stream;
    std::uint8_t bytes[TgaHeaderSize];
    if (!stream.Open(path, kOpenRead))
        return false;
    // A file shorter than a header fails here, and TgaCheckHeader is then not called, so header
    // stays unfilled; callers must test the result before using it.
    const bool complete = stream.Read(bytes, TgaHeaderSize) == static_cast<int>(TgaHeaderSize);
    stream.Close();
    return complete && TgaCheckHeader(bytes, header);
}

}  // namespace

bool TgaCheckHeader(const std::uint8_t* data, TgaHeader* header)
{
    // Fields are picked by file offset because the struct cannot be copied over the bytes: the
    // 16-bit value at file offset 3 sits at an aligned address in memory. All are filled in even
    // when the header is then refused.
    header->m_idLength           = data[0];
    header->m_colorMapType       = data[1];
    header->m_imageType          = data[2];
    header->m_firstColorMapEntry = Read16(data + 3);
    header->m_colorMapLength     = Read16(data + 5);
    header->m_colorMapEntrySize  = data[7];
    header->m_xOrigin            = Read16(data + 8);
    header->m_yOrigin            = Read16(data + 10);
    header->m_width              = Read16(data + 12);
    header->m_height             = Read16(data + 14);
    header->m_pixelDepth         = data[16];
    header->m_descriptor         = data[17];
    const bool knownType = header->m_imageType == 2 || header->m_imageType == 9 || header->m_imageType == 10;
    return header->m_colorMapType == 0 && knownType && (header->m_pixelDepth == 24 || header->m_pixelDepth == 32);
}

std::uint32_t TgaReadImage(CFrame* frame, const std::uint8_t* data, std::uint32_t dataLength, const CPalette* palette,
                           std::uint32_t bitsPerPixel)
{
    TgaHeader header;
    // The length test must come first, as TgaCheckHeader reads 18 bytes unchecked. A zero width
    // would make rowBytes zero, and the row check below divides by it.
    if (dataLength < TgaHeaderSize || !TgaCheckHeader(data, &header) || header.m_width == 0)
        return 0;
    const std::uint32_t width = header.m_width, height = header.m_height;
    const std::uint32_t fileBytes = header.m_pixelDepth / 8;
    const std::size_t   rowBytes  = std::size_t{width} * fileBytes;
    const bool          runLength = header.m_imageType == 10;

    // Everything is checked before the frame is touched: the rows must lie inside the data.
    const std::uint8_t* const end   = data + dataLength;
    const std::uint8_t* const start = data + TgaHeaderSize + header.m_idLength;
    if (start > end)
        return 0;
    if (runLength) {
        const std::uint8_t* p = start;
        for (std::uint32_t i = 0; i < height; ++i)
            if (!DecodeRow(&p, end, nullptr, width, fileBytes))
                return 0;
    } else if (static_cast<std::size_t>(end - start) / rowBytes < height) {
        return 0;
    }

    // Only the area has to match, not the shape: an unpacked 64 x 32 frame can take a 32 x 64
    // image in its existing memory. The product is formed in 64 bits.
    const bool keep = frame->GetPixels() != nullptr && !IsRunLengthFrame(frame) &&
                      std::uint64_t{frame->GetWidth()} * frame->GetHeight() == std::uint64_t{width} * height;
    // A kept frame's own depth wins over bitsPerPixel, because its memory was sized for that
    // depth.
    const std::uint32_t frameBits = keep ? frame->GetBitsPerPixel() : bitsPerPixel;
    // The last refusal; from here on the frame is changed.
    if (frameBits != 8 && frameBits != 16 && frameBits != 24 && frameBits != 32)
        return 0;
    if (keep) {
        frame->m_width  = static_cast<std::uint16_t>(width);
        frame->m_height = static_cast<std::uint16_t>(height);
    } else {
        frame->Create(width, height, frameBits);
    }

    const CPalette&           colors = palette != nullptr ? *palette : ScreenInverseColorTable;
    const std::uint32_t       frameBytes = frameBits / 8;
    // Only run-length rows need unpacking space; uncompressed rows are converted straight from
    // data.
    std::vector<std::uint8_t> rowBuffer(runLength ? rowBytes : 0);
    const std::uint8_t*       p = start;
    for (std::uint32_t i = 0; i < height; ++i) {
        // Rows are stored bottom first unless the descriptor bit is set: with height 4, the first
        // stored row then lands in frame row 3.
        const std::uint32_t y = (header.m_descriptor & TopRowFirst) != 0 ? i : height - 1 - i;
        const std::uint8_t* pixels;
        if (runLength) {
            // The result can be ignored, since the first pass already walked these same packets
            // with the same limits.
            DecodeRow(&p, end, rowBuffer.data(), width, fileBytes);
            pixels = rowBuffer.data();
        } else {
            pixels = p;
            p += rowBytes;
        }
        ConvertRow(pixels, fileBytes, frame->m_pPixels + std::size_t{y} * width * frameBytes, frameBits, width, colors);
    }
    frame->ResetGeometry(width, true);
    return width;
}

bool TgaWriteImage(const CFrameInterface* frame, const char* path, UINT openFlags)
{
    // Declared outside the branch because frame may point to it until the function ends.
    CFrame unpacked;
    if (IsRunLengthFrame(frame)) {
        unpacked.Create(frame->GetWidth(), frame->GetHeight(), frame->GetBitsPerPixel());
        unpacked.BlitAt(frame, -frame->GetXOffset(), -frame->GetYOffset(), GetNormalBlitType());
        frame = &unpacked;
    }
    const std::uint32_t bits = frame->GetBitsPerPixel();
    const std::uint32_t w = frame->GetWidth(), h = frame->GetHeight();
    // Tested after unpacking, so it judges the pixels that will be written. 16-bit frames are
    // refused here; CFrame::SaveTga widens them to 24 bits beforehand.
    if (frame->GetPixels() == nullptr || w == 0 || h == 0 || (bits != 8 && bits != 24 && bits != 32))
        return false;
    // Made whole in memory, then replacing the old file: a write cut short leaves the old picture.
    auto*       buffer = new CFileBuf;
    CFileStream stream;
    stream.Attach(buffer, kOpenCreate | kOpenWrite);

    const bool   indexed = bits == 8;
    // The zeroed bytes count too: no id field, origin 0, and a clear top-row bit, which must agree
    // with the bottom-up loop below.
    std::uint8_t header[TgaHeaderSize] = {};
    header[1] = indexed ? 1 : 0;
    header[2] = indexed ? 9 : 10;
    Write16(header + 5, indexed ? 256 : 0);
    header[7] = indexed ? 24 : 0;
    Write16(header + 12, w);
    Write16(header + 14, h);
    header[16] = static_cast<std::uint8_t>(bits);
    // Once a write fails, written stays false, the later writes are skipped, and ReplaceWholeFile
    // is not called.
    bool written = stream.Write(header, TgaHeaderSize) == static_cast<int>(TgaHeaderSize);
    if (indexed) {
        // A grey ramp: the frame's own palette is not stored.
        std::uint8_t map[256 * 3];
        // Each index becomes its own brightness, so index 200 is stored as grey 200.
        for (std::uint32_t i = 0; i < 256; ++i)
            std::memset(map + 3 * i, static_cast<int>(i), 3);
        written = written && stream.Write(map, sizeof map) == static_cast<int>(sizeof map);
    }

    const std::uint32_t       bytes = bits / 8;
    // Twice the row is enough: the costliest packet is a single raw pixel, 1 + bytes long, which
    // is at most 2 * bytes.
    std::vector<std::uint8_t> packets(std::size_t{w} * bytes * 2);
    for (std::uint32_t y = h; y-- > 0;) {
        // Row offsets count pixels, so they are scaled by the pixel size.
        const std::uint8_t* row = frame->GetPixels() + std::size_t{frame->GetRowOffsets()[y]} * bytes;
        const std::size_t   size = EncodeRow(row, w, bytes, packets.data());
        written = written && stream.Write(packets.data(), static_cast<int>(size)) == static_cast<int>(size);
    }
    // The bytes are taken from buffer while the stream is still attached to it.
    return written && ReplaceWholeFile(path, buffer->GetData(), buffer->GetSize(), openFlags);
}

bool IsTgaCompressed(const char* path)
{
    TgaHeader header;
    // False also covers a file that does not open or has a refused header, so it does not by
    // itself mean an uncompressed image.
    return ReadHeaderOf(path, &header) && header.m_imageType == 10;
}

std::uint32_t GetTgaPixelDepth(const char* path)
{
    TgaHeader header;
    return ReadHeaderOf(path, &header) ? header.m_pixelDepth : 0;
}

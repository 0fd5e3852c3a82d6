/*
 * Writes and reads the text form of a frame from plain sizes and a pixel pointer, so it needs no
 * knowledge of the frame type. When reading, ParseFrameHeader must accept the sizes first, the
 * caller then creates zeroed pixels of that size, and ReadFrameRows fills them from the lines that
 * follow.
 */
#include "rpg/core/properties/references/FrameReferenceProperty.h"

#include "rpg/core/files/devices/FileStream.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kMaxSide = 0xFFFF;
// Without a file to read rows from, a frame is made at most this large.
constexpr std::uint64_t kMaxBytesWithoutRows = 64u << 20;

// Returns 0 to 15 for a digit in either case, and -1 for other characters, including the
// terminating zero, which is how a short row is noticed.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

void WriteFrameText(CFileStream& stream, std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                    const std::uint8_t* pixels)
{
    static const char kDigits[] = "0123456789ABCDEF";
    CStr line;
    line.Format("CFrame(%d,%d,%d)", static_cast<int>(width), static_cast<int>(height), static_cast<int>(bitsPerPixel));
    stream.WriteLine(line);
    stream.WriteLine("{");
    stream.Indent();
    const std::uint32_t rowBytes = width * (bitsPerPixel / 8);
    // Null pixels still give the header and an empty block, which ReadFrameRows accepts by
    // stopping at the closing brace.
    for (std::uint32_t y = 0; y < height && pixels; ++y) {
        char* out = line.GetBufferDiscard(static_cast<int>(rowBytes * 2));
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * rowBytes;
        for (std::uint32_t i = 0; i < rowBytes; ++i) {
            // The high half comes first: a byte of 0x3F becomes "3F". A row of 2 pixels at 24 bits
            // is 6 bytes, hence 12 digits.
            out[2 * i] = kDigits[row[i] >> 4];
            out[2 * i + 1] = kDigits[row[i] & 15];
        }
        line.ReleaseBuffer(static_cast<int>(rowBytes * 2));
        stream.WriteLine(line);
    }
    stream.Unindent();
    stream.WriteLine("}");
}

// The output sizes are assigned only after every check has passed, so the caller's values survive
// a refusal.
bool ParseFrameHeader(const char* text, CFileStream* stream, std::uint32_t& width, std::uint32_t& height,
                      std::uint32_t& bitsPerPixel)
{
    int w = 0, h = 0, bits = 0;
    if (!text || std::strncmp(text, "CFrame(", 7) != 0 || std::sscanf(text, "CFrame(%d,%d,%d)", &w, &h, &bits) != 3)
        return false;
    if (w < 0 || h < 0 || static_cast<std::uint32_t>(w) > kMaxSide || static_cast<std::uint32_t>(h) > kMaxSide) return false;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // The product needs 64 bits: two sides of 65535 at 32 bits give 17,179,344,900 bytes. Checking
    // it here keeps a short header from causing a huge allocation; 100 by 100 at 24 bits needs at
    // least 30,000 bytes left in the stream.
    const std::uint64_t bytes = std::uint64_t(w) * std::uint64_t(h) * std::uint64_t(bits / 8);
    const std::uint64_t limit =
        stream ? static_cast<std::uint64_t>(stream->GetSize() - stream->GetPosition()) : kMaxBytesWithoutRows;
    if (bytes > limit) return false;
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    bitsPerPixel = static_cast<std::uint32_t>(bits);
    return true;
}

void ReadFrameRows(CFileStream& stream, std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                   std::uint32_t bitsPerPixel)
{
    CStr line;
    stream.ReadLine(line);  // "{"
    const std::uint32_t rowBytes = width * (bitsPerPixel / 8);
    for (std::uint32_t y = 0; y < height; ++y) {
        if (!stream.ReadLine(line)) return;
        const char* text = line.GetCString();
        while (*text == ' ' || *text == '\t') ++text;
        if (*text == '}') return;  // the block ended early: that was its last line
        // With null pixels the row lines are still consumed, so the stream ends up behind the
        // block.
        std::uint8_t* row = pixels ? pixels + static_cast<std::size_t>(y) * rowBytes : nullptr;
        for (std::uint32_t i = 0; i < rowBytes && row; ++i, text += 2) {
            const int high = HexValue(text[0]);
            // The second character is examined only if the first is a digit, so the scan never
            // steps past the end of the line.
            const int low = high < 0 ? -1 : HexValue(text[1]);
            if (low < 0) break;
            row[i] = static_cast<std::uint8_t>(high << 4 | low);
        }
    }
    stream.ReadLine(line);  // "}"
}

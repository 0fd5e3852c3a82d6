// The session script's picture file.

#include "platform/win32/headless/ScreenshotFile.h"

#include "platform/win32/files/writing/ReplacingFile.h"

#include <cstddef>
#include <vector>

namespace {

constexpr std::uint8_t kRunLengthTrueColour = 10;
constexpr std::uint8_t kTopRowFirst = 0x20;
// A packet's header byte keeps the length less one in its low seven bits, so 127 stands for 128
// pixels.
constexpr std::size_t  kMaxPacket = 128;

void PutLittle16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// TGA stores the colour bytes as blue, green, red, which is the word's own order from the low byte
// up.
void PutPixel(std::vector<std::uint8_t>& out, std::uint32_t rgb)
{
    out.push_back(static_cast<std::uint8_t>(rgb));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
}

bool SameColour(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0xFFFFFFu) == 0; }

// One row as run-length packets: a run of equal pixels is a repeat packet, anything else goes
// into literal packets; no packet crosses the end of the row.
void PutRow(std::vector<std::uint8_t>& out, const std::uint32_t* row, std::size_t width)
{
    std::size_t x = 0;
    while (x < width) {
        std::size_t run = 1;
        while (x + run < width && run < kMaxPacket && SameColour(row[x + run], row[x]))
            ++run;
        if (run > 1) {
            // The top bit marks a repeat packet: three equal pixels give 0x82 and then one pixel.
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            PutPixel(out, row[x]);
            x += run;
            continue;
        }
        // A literal packet ends before a pixel that equals its successor, leaving that pair to a
        // repeat packet. The row A B C C becomes header 1 with A and B, then header 0x81 with C.
        // `literal` starts at 1, so each round moves `x` on.
        std::size_t literal = 1;
        while (x + literal < width && literal < kMaxPacket &&
               !(x + literal + 1 < width && SameColour(row[x + literal], row[x + literal + 1])))
            ++literal;
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        for (std::size_t i = 0; i < literal; ++i)
            PutPixel(out, row[x + i]);
        x += literal;
    }
}

} // namespace

bool WriteScreenshotFile(const char* path, const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height)
{
    // The header has 16 bits for each dimension.
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    // Twelve bytes up to the width field; the size, depth and descriptor bring the header to 18.
    std::vector<std::uint8_t> bytes = {0, 0, kRunLengthTrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLittle16(bytes, width);
    PutLittle16(bytes, height);
    bytes.push_back(24);
    bytes.push_back(kTopRowFirst);
    for (std::uint32_t y = 0; y < height; ++y)
        PutRow(bytes, pixels + std::size_t(y) * width, width);
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}

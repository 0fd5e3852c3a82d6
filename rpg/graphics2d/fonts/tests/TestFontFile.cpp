/*
 * Builds a TrueType font in memory from lists of rectangles and writes it to disk. WriteTestFont
 * takes the standard glyph set, BuildTestFont turns it into seven tables, and a directory with
 * offsets and checksums goes in front of them. A glyph's position in the list is its glyph index,
 * and the outline, offset, metric and character map tables all rely on that same order.
 */
#include "TestFontFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Appends big-endian values, the byte order of TrueType. Higher bits are dropped, so a negative
// number passed as 16 bits keeps its two's complement form: -200 becomes FF 38.
class Writer {
public:
    void U8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v) { U8(v >> 8); U8(v); }
    void U32(std::uint32_t v) { U16(v >> 16); U16(v); }
    void Pad4() { while (bytes.size() % 4 != 0) U8(0); }
    std::vector<std::uint8_t> bytes;
};

constexpr std::int32_t UnitsPerEm = 1000, Ascender = 800, Descender = -200;

std::vector<std::uint8_t> Head()
{
    Writer w;
    w.U32(0x00010000); w.U32(0x00010000); w.U32(0); w.U32(0x5F0F3CF5);
    w.U16(0x000B); w.U16(UnitsPerEm);
    for (int i = 0; i < 4; ++i) w.U32(0);  // created, modified
    w.U16(0); w.U16(static_cast<std::uint16_t>(-200)); w.U16(1500); w.U16(800);
    // The 1 announces 32-bit glyph offsets and must agree with the U32 entries written to loca.
    w.U16(0); w.U16(8); w.U16(2); w.U16(1); w.U16(0);  // macStyle, lowest ppem, direction, long loca, format
    return w.bytes;
}

std::vector<std::uint8_t> Glyph(const TestGlyph& g)
{
    Writer w;
    // A glyph without ink has no bytes at all; its two neighbouring loca offsets are then equal,
    // which marks it as empty.
    if (g.boxes.empty()) return {};
    std::int32_t xMin = 1 << 20, yMin = 1 << 20, xMax = -(1 << 20), yMax = -(1 << 20);
    for (const auto& b : g.boxes) {
        xMin = std::min(xMin, b.left); yMin = std::min(yMin, b.bottom);
        xMax = std::max(xMax, b.right); yMax = std::max(yMax, b.top);
    }
    w.U16(static_cast<std::uint32_t>(g.boxes.size()));
    for (std::int32_t v : {xMin, yMin, xMax, yMax}) w.U16(static_cast<std::uint16_t>(v));
    // Each box is a contour of four points, listed by its last point: 3, 7, 11 and so on.
    for (std::size_t i = 0; i < g.boxes.size(); ++i) w.U16(static_cast<std::uint32_t>(i * 4 + 3));
    w.U16(0);  // no instructions
    for (std::size_t i = 0; i < g.boxes.size() * 4; ++i) w.U8(0x01);  // on-curve, 16-bit deltas
    std::int32_t last = 0;
    // Coordinates are stored as differences from the previous point, running on across boxes: 100
    // to 900 gives 100, 0, 800, 0. The y loop must visit the corners in the same order; together
    // they run clockwise, the direction of a filled contour.
    for (const auto& b : g.boxes)
        for (std::int32_t x : {b.left, b.left, b.right, b.right}) { w.U16(static_cast<std::uint16_t>(x - last)); last = x; }
    last = 0;
    for (const auto& b : g.boxes)
        for (std::int32_t y : {b.bottom, b.top, b.top, b.bottom}) { w.U16(static_cast<std::uint16_t>(y - last)); last = y; }
    w.Pad4();
    return w.bytes;
}

}  // namespace

std::vector<TestGlyph> MakeTestFontGlyphs()
{
    std::vector<TestGlyph> glyphs;
    auto add = [&](std::uint32_t code) {
        // Starts from the default box; the later tests override earlier ones, so 'g', 'i', 'f' and
        // 'j' must come after the range of small letters.
        TestGlyph g{code, 1000, {{100, 0, 900, 700}}};
        if (code >= 'a' && code <= 'z') g.boxes = {{100, 0, 900, 500}};
        if (code == ' ') g.boxes.clear();
        if (code == 'i') g = {code, 400, {{100, 0, 300, 700}}};
        if (code == 'W') g = {code, 1200, {{0, 0, 1200, 700}}};
        if (code == 'g') g.boxes = {{100, -200, 900, 500}};
        if (code == 'f') g = {code, 500, {{0, 0, 1000, 700}}};
        if (code == 'j') g = {code, 500, {{100, 0, 400, 700}}};
        glyphs.push_back(g);
    };
    for (std::uint32_t c = 32; c <= 126; ++c) add(c);
    for (std::uint32_t c = 160; c <= 255; ++c) add(c);
    glyphs.push_back({0x0300, 0, {}});
    add(0x263A);
    glyphs.push_back({0x2022, 500, {{100, 200, 400, 500}}});  // a list's bullet: a small square
    return glyphs;
}

// Codes must be distinct and below 0xFFFF, since each becomes a segment of its own in a 16-bit map
// that 0xFFFF closes.
std::vector<std::uint8_t> BuildTestFont(const std::vector<TestGlyph>& input, bool unicodeMap)
{
    // Glyph 0 is the empty .notdef.
    std::vector<TestGlyph> glyphs{{0, 1000, {}}};
    glyphs.insert(glyphs.end(), input.begin(), input.end());
    const auto count = static_cast<std::uint32_t>(glyphs.size());
    std::map<std::string, std::vector<std::uint8_t>> tables;

    Writer glyf, loca, hmtx;
    std::size_t maxBoxes = 1;
    for (const auto& g : glyphs) {
        loca.U32(static_cast<std::uint32_t>(glyf.bytes.size()));
        const auto data = Glyph(g);
        glyf.bytes.insert(glyf.bytes.end(), data.begin(), data.end());
        hmtx.U16(static_cast<std::uint32_t>(g.advance));
        hmtx.U16(g.boxes.empty() ? 0 : static_cast<std::uint16_t>(g.boxes[0].left));
        maxBoxes = std::max(maxBoxes, g.boxes.size());
    }
    // One offset more than there are glyphs, so that the last glyph's length can be found too.
    loca.U32(static_cast<std::uint32_t>(glyf.bytes.size()));
    tables["glyf"] = glyf.bytes;
    tables["loca"] = loca.bytes;
    tables["hmtx"] = hmtx.bytes;
    tables["head"] = Head();

    Writer hhea;
    hhea.U32(0x00010000); hhea.U16(Ascender); hhea.U16(static_cast<std::uint16_t>(Descender)); hhea.U16(0);
    hhea.U16(1500); hhea.U16(0); hhea.U16(0); hhea.U16(1500); hhea.U16(1); hhea.U16(0); hhea.U16(0);
    for (int i = 0; i < 4; ++i) hhea.U16(0);
    hhea.U16(0); hhea.U16(count);
    tables["hhea"] = hhea.bytes;

    Writer maxp;
    maxp.U32(0x00010000); maxp.U16(count);
    maxp.U16(static_cast<std::uint32_t>(maxBoxes * 4)); maxp.U16(static_cast<std::uint32_t>(maxBoxes));
    maxp.U16(0); maxp.U16(0); maxp.U16(2);
    for (int i = 0; i < 7; ++i) maxp.U16(0);
    maxp.U16(0); maxp.U16(0);
    tables["maxp"] = maxp.bytes;

    // cmap: one format-4 subtable, one segment per code, then the closing 0xFFFF segment.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> codes;  // code, glyph
    for (std::uint32_t i = 1; i < count; ++i) codes.push_back({glyphs[i].code, i});
    // Segments must ascend by code, and the input does not: 0x2022 follows 0x263A.
    std::sort(codes.begin(), codes.end());
    const auto segments = static_cast<std::uint32_t>(codes.size() + 1);
    Writer sub;
    sub.U16(4); sub.U16(16 + segments * 8); sub.U16(0);
    std::uint32_t power = 1, log2 = 0;
    // Finds the largest power of two within the segment count for the binary search fields: 195
    // segments give 128 and 7.
    while (power * 2 <= segments) { power *= 2; ++log2; }
    sub.U16(segments * 2); sub.U16(power * 2); sub.U16(log2); sub.U16(segments * 2 - power * 2);
    for (const auto& c : codes) sub.U16(c.first);
    sub.U16(0xFFFF); sub.U16(0);
    for (const auto& c : codes) sub.U16(c.first);
    sub.U16(0xFFFF);
    // The delta is added to the code modulo 65536. 'A' (65) is glyph 34 in the standard set, so it
    // stores 0xFFE1, and 65 + 0xFFE1 wraps to 34.
    for (const auto& c : codes) sub.U16((c.second - c.first) & 0xFFFF);
    // Maps 0xFFFF to glyph 0, as 0xFFFF + 1 wraps to 0.
    sub.U16(1);
    for (std::uint32_t i = 0; i < segments; ++i) sub.U16(0);
    Writer cmap;
    cmap.U16(0); cmap.U16(1);
    cmap.U16(unicodeMap ? 3 : 1); cmap.U16(unicodeMap ? 1 : 0);
    cmap.U32(12);
    cmap.bytes.insert(cmap.bytes.end(), sub.bytes.begin(), sub.bytes.end());
    tables["cmap"] = cmap.bytes;

    Writer file;
    const auto n = static_cast<std::uint32_t>(tables.size());
    std::uint32_t p = 1, e = 0;
    while (p * 2 <= n) { p *= 2; ++e; }
    file.U32(0x00010000); file.U16(n); file.U16(p * 16); file.U16(e); file.U16(n * 16 - p * 16);
    // Table data starts after the 12-byte header and 16 bytes per directory entry: 124 for seven
    // tables.
    std::uint32_t offset = 12 + n * 16;
    // The map iterates by tag, the order the directory needs. Padding changes the stored data
    // itself, so the checksum reads whole words and the offsets match the copy loop below.
    for (auto& [tag, data] : tables) {
        while (data.size() % 4 != 0) data.push_back(0);
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < data.size(); i += 4)
            sum += (std::uint32_t{data[i]} << 24) | (std::uint32_t{data[i + 1]} << 16) | (std::uint32_t{data[i + 2]} << 8) | data[i + 3];
        for (char c : tag) file.U8(static_cast<std::uint8_t>(c));
        file.U32(sum); file.U32(offset); file.U32(static_cast<std::uint32_t>(data.size()));
        offset += static_cast<std::uint32_t>(data.size());
    }
    for (const auto& [tag, data] : tables) file.bytes.insert(file.bytes.end(), data.begin(), data.end());
    return file.bytes;
}

void WriteTestFont(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const auto bytes = BuildTestFont(MakeTestFontGlyphs());
    // Binary mode keeps bytes equal to a line feed unchanged. The temporary stream closes here, so
    // the file is complete on return.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The demo's texture fonts: each printable ASCII character becomes a cell as wide as its advance
// and as high as the font's line, its coverage in the alpha of white pages 256 pixels across
// ("fonts/<font>_<page>.tga"; the last only as high as it needs), listed by a version 1.02
// ".fonttex" file.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/text/DemoRaster.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int      kPage = 256;   // cells are addressed by 8-bit texel positions
constexpr char32_t kFirst = 33, kLast = 126;

struct FontSpec {
    const char* name;
    int         pixels;   // FreeType's pixel size
};
// "arial12" is the default font every text falls back to; the front end's navigator and the
// loading picture ask for the larger ones, the race's HUD, timers and popups for the next four,
// and the on-screen keyboard for "chat".
constexpr FontSpec kFonts[] = {{"arial12", 12}, {"navigator_large", 20}, {"navigator_largest", 26}, {"popup", 14},
                               {"criminal", 18}, {"digital", 16}, {"crystalclear", 14}, {"chat", 12}};

void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }
void PutFloat(std::string& out, float f)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Put32(out, bits);
}

struct Cell {
    std::uint32_t code;
    int           x, y, width;
};

bool DrawFont(const std::string& fontFile, const FontSpec& spec, vlDemoFiles& files)
{
    vlDemoRaster raster;
    if (!raster.Open(fontFile, spec.pixels))
        return false;
    const int                line = raster.LineHeight();
    std::vector<vlDemoAlpha> pages;
    std::vector<Cell>        cells;
    std::vector<std::uint32_t> pageEnds;
    int penX = kPage, penY = kPage;   // a new page first
    for (char32_t code = kFirst; code <= kLast; ++code) {
        const int width = raster.Advance(code);
        if (width <= 0 || width > kPage)
            continue;
        if (penX + width > kPage) {
            penX = 0;
            penY += line;
        }
        if (penY + line > kPage) {
            if (!pages.empty())
                pageEnds.push_back(std::uint32_t(cells.size()));
            pages.emplace_back(kPage, kPage);
            penX = penY = 0;
        }
        raster.Draw(code, pages.back(), penX, penY + raster.Ascent(), penX, penY, penX + width, penY + line);
        cells.push_back({std::uint32_t(code), penX, penY, width});
        penX += width;
    }
    pageEnds.push_back(std::uint32_t(cells.size()));
    // The last page only as high as its rows need, in a power of two.
    int lastHeight = 16;
    while (lastHeight < penY + line)
        lastHeight *= 2;

    std::string fonttex;
    PutFloat(fonttex, 1.02f);
    Put32(fonttex, std::uint32_t(line));
    Put32(fonttex, 0);    // spacing between cells: the advance is the cell
    Put32(fonttex, std::uint32_t(raster.Advance(U' ')));
    Put32(fonttex, 0);    // fixed advance: the reader measures it
    Put32(fonttex, 0);    // glyph offset down
    // Extra height: a text measures as high as its last line's top plus this plus one, so one less
    // than the cells makes a line measure as high as its cells, the height that the kit's layouts
    // (the keyboard's text box among them) give a line.
    Put32(fonttex, std::uint32_t(line - 1));
    for (int i = 0; i < 4; ++i)
        Put32(fonttex, 0);   // no layer pages
    Put32(fonttex, std::uint32_t(cells.size()));
    for (const Cell& cell : cells) {
        Put32(fonttex, cell.code);
        fonttex += {char(cell.x), char(cell.y), char(cell.width), char(line), 0, 0};
    }
    Put32(fonttex, std::uint32_t(pageEnds.size()));
    for (std::uint32_t end : pageEnds)
        Put32(fonttex, end);
    files["fonts/" + std::string(spec.name) + ".fonttex"] = fonttex;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        char name[96];
        std::snprintf(name, sizeof name, "fonts/%s_%02zu.tga", spec.name, p);
        const vlDemoAlpha& page = pages[p];
        files[name] = vlDemoTarga(kPage, p + 1 == pages.size() ? lastHeight : kPage, [&page](int x, int y) {
            return std::uint32_t(page.pixels[std::size_t(y) * kPage + std::size_t(x)]) << 24 | 0xFFFFFFu;
        });
    }
    return true;
}

} // namespace

bool vlAddDemoFonts(vlDemoFiles& files, const std::string& fontFile)
{
    for (const FontSpec& spec : kFonts)
        if (!DrawFont(fontFile, spec, files))
            return false;
    return true;
}

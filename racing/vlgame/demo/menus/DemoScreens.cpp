// What the start-up shows before a race: the legal screen, the loading band's two cards and the
// race's loading picture (their text drawn with the demo's font), the front end's frame,
// backdrop, smoke, flare and pointer pictures and the tune that puts the flare on the title, the
// three start-up movies (a second of a slow fade each) and the icon file the start-up opens once.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/text/DemoRaster.h"

#include "platform/bink/MovieWriter.h"

#include <cmath>
#include <cstdint>

std::string vlDemoTarga(int width, int height, const std::function<std::uint32_t(int x, int y)>& argb)
{
    std::string out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out += {char(width), char(width >> 8), char(height), char(height >> 8), 32, 0x28};
    out.reserve(out.size() + std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = argb(x, y);
            out += {char(c), char(c >> 8), char(c >> 16), char(c >> 24)};
        }
    return out;
}

namespace {

// White text over a background colour, each line centred, as a 24-bit Targa picture (the
// legal screen's bitmap takes true colour only).
std::string TextPicture(vlDemoRaster& raster, int width, int height, std::uint32_t background,
                        const std::vector<std::string>& lines, int firstBaseline)
{
    vlDemoAlpha text(width, height);
    int         baseline = firstBaseline;
    for (const std::string& line : lines) {
        raster.DrawText(line, text, (width - raster.TextWidth(line)) / 2, baseline);
        baseline += raster.LineHeight();
    }
    std::string out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out += {char(width), char(width >> 8), char(height), char(height >> 8), 24, 0x20};
    for (const std::uint8_t a : text.pixels)
        for (int shift : {0, 8, 16}) {
            const std::uint32_t c = (background >> shift) & 0xFF;
            out += char(c + (255 - c) * a / 255);
        }
    return out;
}

// The front end's frame pieces in the demo's blue, each shaped as the perimeter draws it: the frame
// sizes a piece to its display width at the texture's aspect, so a wide, low texture gives a thin
// strip and only the strip's pixels are drawn. The background tiles are clear bands with a lighter
// edge where the frame's top part ends and at the foot of its bottom part, so that the smoke
// drifting behind the menus shows through; the bars are solid strips and the glows soft lines.
// The frame's bottom part hangs from the middle of the 640 x 480 screen (y 207, its bar 30 pixels
// lower): its tiles, bars and glow reach down to the screen's foot, where their edge, strip and
// line are, so that no band lies across the menus as if it marked a line.
struct FramePiece {
    const char* name;
    int         width, height;
    enum Kind { TopTile, BottomTile, Bar, LowerBar, Glow } kind;
};
constexpr FramePiece kFramePieces[] = {
    {"ui_pc_bkg_toplft", 128, 32, FramePiece::TopTile},        {"ui_pc_bkg_topright", 128, 32, FramePiece::TopTile},
    {"ui_pc_bkg_toplft_ext", 128, 32, FramePiece::TopTile},    {"ui_pc_bkg_bottomlft", 128, 109, FramePiece::BottomTile},
    {"ui_pc_bkg_bottomright", 128, 109, FramePiece::BottomTile}, {"ui_pc_topbarleft", 128, 4, FramePiece::Bar},
    {"ui_pc_topbarright", 128, 4, FramePiece::Bar},            {"ui_pc_lowerbar_left", 128, 97, FramePiece::LowerBar},
    {"ui_pc_lowerbar_right", 128, 97, FramePiece::LowerBar},   {"ui_bkg_neonglow_top", 128, 8, FramePiece::Glow},
    {"ui_bkg_neonglow_bottom", 128, 108, FramePiece::Glow},
};

std::uint32_t FramePiecePixel(const FramePiece& piece, int y)
{
    constexpr std::uint32_t rim = 0xFF5070A0u, clear = 0x00203050u;
    // A tall piece keeps its last row clear: drawn filtered and repeated, its top row would
    // otherwise pick up a trace of the edge at its foot.
    const int foot = piece.height > 32 ? piece.height - 2 : piece.height - 1;
    switch (piece.kind) {
    case FramePiece::TopTile:
    case FramePiece::BottomTile:
    case FramePiece::LowerBar:
        return y == foot ? rim : clear;
    case FramePiece::Bar:
        return rim;
    case FramePiece::Glow:
        break;
    }
    // A glow's soft line is the eight rows up to its foot.
    constexpr int kGlowRows = 8;
    const int     row = y - (foot + 1 - kGlowRows);
    if (row < 0 || y > foot)
        return 0x008090C0u;
    const float centre = (kGlowRows - 1) * 0.5f;
    const auto  alpha = static_cast<std::uint32_t>(255.0f * (1.0f - std::fabs(row - centre) / (centre + 1.0f)));
    return alpha << 24 | 0x8090C0u;
}

// The front end's backdrop and title bar, in the same blues.
constexpr const char* kBackdropPieces[] = {"ui_pc_bkgimage", "ui_pc_titlebar", "ui_pc_titlebaroutline", "ui_pc_titlebar_logo"};

// A soft round light: white, its alpha and brightness falling from the centre.
std::uint32_t Glow(int x, int y, int size, float sharpness)
{
    const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy) * 2.0f;
    const float level = d >= 1.0f ? 0.0f : std::pow(1.0f - d, sharpness);
    const auto  v = static_cast<std::uint32_t>(level * 255.0f);
    return v << 24 | v << 16 | v << 8 | v;
}

constexpr const char* kMovies[] = {"palisade", "bmlogo", "vl2intro"};

} // namespace

bool vlAddDemoScreens(vlDemoFiles& files, vlDemoFiles& loose, const std::string& fontFile)
{
    vlDemoRaster large, small;
    if (!large.Open(fontFile, 28) || !small.Open(fontFile, 16))
        return false;
    files["texture_x/legal.tga"] =
        TextPicture(small, 640, 480, 0x102030,
                    {"vl2 demo", "", "A small city of our own: four by four blocks,", "one race, one car and two opponents.",
                     "", "Every picture, model and sound here is made", "from numbers by the demo content tool;",
                     "the text is drawn in DejaVu Sans.", "", "Alt+F4 closes the game."},
                    170);
    // The race's loading picture, scaled to the screen as it loads.
    files["texture_x/" + std::string(kDemoRace) + "_ls.tga"] =
        TextPicture(small, 240, 180, 0x203020, {"Demo Sprint", "", "two laps round the block", "against two opponents"}, 70);
    files["texture_x/" + std::string(kDemoChaseRace) + "_ls.tga"] =
        TextPicture(small, 240, 180, 0x102040, {"Night Chase", "", "one lap round the block", "past a police car"}, 70);
    // A network race draws one of the city's seven loading pictures at random.
    for (int picture = 0; picture < 7; ++picture)
        files["texture_x/ui_loadscreen_la_0" + std::to_string(picture) + ".tga"] =
            TextPicture(small, 160, 120, 0x203020, {"Network race"}, 50);
    files["texture_x/ui_vl2load_logo.tga"] = TextPicture(large, 256, 64, 0x203060, {"vl2 demo"}, 42);
    files["texture_x/ui_vl2load_nowloading.tga"] = TextPicture(large, 256, 64, 0x602030, {"now loading"}, 42);
    for (const FramePiece& piece : kFramePieces)
        files["texture_x/" + std::string(piece.name) + ".tga"] =
            vlDemoTarga(piece.width, piece.height, [&piece](int, int y) { return FramePiecePixel(piece, y); });
    for (const char* piece : kBackdropPieces)
        files["texture_x/" + std::string(piece) + ".tga"] = vlDemoTarga(32, 32, [](int x, int y) {
            return 0xFF102040u + static_cast<std::uint32_t>((x + y) / 8);
        });
    // The smoke the front end drags about, the flare's glow and star, and the pointer.
    files["texture_x/ui_bkg_smoke.tga"] = vlDemoTarga(64, 64, [](int x, int y) {
        const auto v = static_cast<std::uint32_t>(((x * 7 + y * 13) % 64) + 32);
        return 0xFF000000u | v << 16 | v << 8 | (v + 40);
    });
    files["texture_x/ui_lightglow.tga"] = vlDemoTarga(64, 64, [](int x, int y) { return Glow(x, y, 64, 2.0f); });
    files["texture_x/ui_lightflare.tga"] = vlDemoTarga(64, 64, [](int x, int y) {
        return x == 31 || x == 32 || y == 31 || y == 32 ? Glow(x, y, 64, 0.5f) : Glow(x, y, 64, 6.0f);
    });
    files["texture_x/ui_pc_cursor.tga"] = vlDemoTarga(16, 16, [](int x, int y) { return x <= y && x + y < 24 ? 0xFFFFFFFFu : 0u; });
    for (std::size_t m = 0; m < sizeof kMovies / sizeof kMovies[0]; ++m) {
        binkMovieDesc movie;
        movie.width = 32;
        movie.height = 24;
        movie.frameRate = 10;
        movie.frameCount = 10;
        movie.pixel = [m](std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
            const std::uint32_t level = 20 * frame + 4 * (x + y) / 3;
            return 0xFF000000u | (m == 0 ? level << 16 : m == 1 ? level << 8 : level);
        };
        loose["video/" + std::string(kMovies[m]) + ".bik"] = binkMovieBytes(movie);
    }
    loose["psx2icon/iconview.psi"] = "vl2 demo\n";
    return true;
}

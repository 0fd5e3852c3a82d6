// The pictures in the cells of the front end's lists: the arrows either side of the own car in the
// network room's player list, and the connection icons of its players and of the listed matches.
// Each is 16 pixels square on a clear ground.

#include "racing/vlgame/demo/DemoContent.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int           kSide = 16;
constexpr std::uint32_t kArrow = 0xFFFFC040u;     // amber
constexpr std::uint32_t kBarLit = 0xFF40E060u;    // green
constexpr std::uint32_t kBarDark = 0xFF384048u;   // grey
constexpr std::uint32_t kError = 0xFFE03030u;     // red
constexpr std::uint32_t kPending = 0xFFF0E040u;   // yellow
constexpr int           kBars = 5;

void Add(vlDemoFiles& files, const std::string& name, std::uint32_t (*pixel)(int x, int y, int level), int level = 0)
{
    files["texture_x/" + name + ".tga"] =
        vlDemoTarga(kSide, kSide, [pixel, level](int x, int y) { return pixel(x, y, level); });
}

// A triangle pointing left (level 0) or right (level 1), its tip at the middle row.
std::uint32_t Arrow(int x, int y, int right)
{
    const int along = right ? x - 3 : 12 - x;   // 0 at the wide end, 9 at the tip
    return along >= 0 && along <= 9 && std::abs(2 * y - 15) <= 15 - (3 * along) / 2 ? kArrow : 0u;
}

// Five bars rising from left to right, the first `level` + 1 lit: two pixels wide with a pixel
// between them, the first 3 pixels high and each next one 3 higher.
std::uint32_t Bars(int x, int y, int level)
{
    const int bar = x / 3;
    if (bar >= kBars || x % 3 == 2 || y < kSide - 3 * (bar + 1))
        return 0u;
    return bar <= level ? kBarLit : kBarDark;
}

// A cross of two diagonals, two pixels thick.
std::uint32_t Cross(int x, int y, int)
{
    return x >= 2 && x <= 13 && y >= 2 && y <= 13 && (std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1) ? kError : 0u;
}

// Three dots in a row.
std::uint32_t Dots(int x, int y, int)
{
    return y >= 7 && y <= 9 && (x % 5) >= 1 && (x % 5) <= 3 ? kPending : 0u;
}

} // namespace

void vlAddDemoListIcons(vlDemoFiles& files)
{
    Add(files, "ui_arrowleft", Arrow, 0);
    Add(files, "ui_arrowright", Arrow, 1);
    for (int level = 0; level < kBars; ++level)
        Add(files, "ui_ping_" + std::to_string(level), Bars, level);
    Add(files, "ui_ping_error", Cross);
    Add(files, "ui_ping_pending", Dots);
}

// The front end's menu pictures: one small icon shared by every row of the main menu and the race
// options (each name its own member, the same bytes), the on-screen keyboard's parts and the
// title's two side pictures.

#include "racing/vlgame/demo/DemoContent.h"

#include "racing/vlgame/config/Names.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The rows' icons by name after "ui_pc_icon_"; the races' numbered icons and the cars' icons are
// added by count and from the car table.
constexpr const char* kIcons[] = {
    "1players", "2players", "3players", "4players", "5players", "6players", "7players", "8players", "adj_high",
    "adj_low", "adj_med", "arcade", "arcaderace", "auto", "battlesettings", "camera_1", "camera_2", "camera_3",
    "camera_4", "camera_pov", "captheflag", "career", "careerrace", "ch_locale_not_loaded", "ch_patrol", "cruise",
    "customsettings", "detonate", "differentteams", "dontcare", "editorfiles", "filters", "filters_off", "flagheavy",
    "flaglight", "generalsettings", "host",
    "join", "joinspecific", "language_select", "losangeles", "mouse", "network", "network_internet", "network_lan",
    "network_logout", "network_start", "none", "noteams", "off", "on", "opt_audio", "opt_video", "option_credits",
    "option_game", "options", "paris", "pckeyboard", "peripherals", "playeractivated", "private", "public",
    "raceditor", "resolution", "sameteam", "speedometer_k", "speedometer_m", "team_bal", "team_unbal", "time_dawn",
    "time_dusk", "time_midnight", "tokyo", "transmission_automatic", "transmission_manual", "vehicles_la_paris",
    "vehicles_la_paris_tokyo", "vehicles_motorcycles", "vehicles_paris_tokyo", "weather_clear", "weather_fog",
    "weather_rain",
};
constexpr int kRaceIcons = 46;   // "race0" to "race45"

std::string TexturePath(const std::string& name) { return "texture_x/" + name + ".tga"; }

} // namespace

void vlAddDemoMenuArt(vlDemoFiles& files)
{
    // A light ring on a clear ground, 16 pixels square.
    const std::string icon = vlDemoTarga(16, 16, [](int x, int y) {
        const int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
        return d >= 100 && d <= 196 ? 0xFFC0D8FFu : 0u;
    });
    for (const char* name : kIcons)
        files[TexturePath("ui_pc_icon_" + std::string(name))] = icon;
    for (int race = 0; race < kRaceIcons; ++race)
        files[TexturePath("ui_pc_icon_race" + std::to_string(race))] = icon;
    for (int car = 0; car < vlCarNames.count; ++car)
        files[TexturePath("ui_pc_icon_" + std::string(vlCarNames.names[car]))] = icon;
    // The keyboard's keys and frame: a panel in the frame's blues with a lighter rim.
    files[TexturePath("ui_keyboardparts")] = vlDemoTarga(32, 32, [](int x, int y) {
        return x == 0 || y == 0 || x == 31 || y == 31 ? 0xFF80A0D0u : 0xFF304070u;
    });
    // The car statistics' bar: light at the top, darker towards the bottom.
    files[TexturePath("ui_statsbar")] = vlDemoTarga(32, 8, [](int, int y) {
        const auto v = static_cast<std::uint32_t>(0xF0 - y * 16);
        return 0xFF000000u | v << 16 | v << 8 | v;
    });
    // The turntable car's reflection: a sky that brightens towards the top, over a dark ground.
    files[TexturePath("ui_reflectionmap")] = vlDemoTarga(16, 16, [](int, int y) {
        const std::uint32_t sky = static_cast<std::uint32_t>(y < 8 ? 0x30 : 0x60 + (y - 8) * 16);
        return 0xFF000000u | sky << 16 | sky << 8 | std::min<std::uint32_t>(0xFF, sky + 0x20);
    });
    // The title's side pictures: bands fading from the frame's blue to black towards the screen's edges.
    files[TexturePath("ui_loadiscreenimage_lft")] = vlDemoTarga(32, 64, [](int x, int) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 3) << 8 | static_cast<std::uint32_t>(x * 5);
    });
    files[TexturePath("ui_loadiscreenimage_right")] = vlDemoTarga(32, 64, [](int x, int) {
        return 0xFF000000u | static_cast<std::uint32_t>((31 - x) * 3) << 8 | static_cast<std::uint32_t>((31 - x) * 5);
    });
}

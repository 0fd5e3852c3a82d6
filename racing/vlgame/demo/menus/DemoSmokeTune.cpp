// The front end's smoke: it fills the 640 x 480 screen behind the menus, and three warm,
// coloured sources along the bottom rise and drift into the picture. The sources blow below the
// grid's speed limit (0.1875 at MaxVelocity 1) and the pressure sweeps are plain (Relaxation 0):
// faster sources or over-relaxed sweeps make the step run away to infinities within seconds.

#include "racing/vlgame/demo/DemoContent.h"

#include <string>

namespace {

struct SmokeSource {
    float x;
    float rise;
    const char* colour;
};

constexpr SmokeSource kSources[] = {{0.2f, 0.1f, "0.9 0.3 0.1"}, {0.5f, 0.15f, "0.2 0.4 0.9"}, {0.8f, 0.1f, "0.2 0.8 0.4"}};

std::string Source(int n, const SmokeSource& source)
{
    const std::string key = "Smoke.Source." + std::to_string(n) + ".";
    return key + "PosX " + std::to_string(source.x) + "\n" + key + "PosY 0.1\n" + key + "Widht 0.1\n" + key +
           "Height 0.1\n" + key + "EnableTemperature 1\n" + key + "Temperature 1\n" + key + "EnableVelocityY 1\n" + key +
           "Velocity 0 " + std::to_string(source.rise) + "\n" + key + "EnableColor 1\n" + key + "Color " + source.colour +
           "\n";
}

} // namespace

void vlAddDemoSmokeTune(vlDemoFiles& files)
{
    std::string fields = "Smoke.PosX 0\nSmoke.PosY 0\nSmoke.DisplayWidth 640\nSmoke.DisplayHeight 480\nSmoke.NumSamples 8\n"
                         "Smoke.Relaxation 0\nSmoke.ThermalBuoyancy 0.05\n";
    int n = 0;
    for (const SmokeSource& source : kSources)
        fields += Source(n++, source);
    files["tune/ui/640x480/en/Smoke.ui"] = "type: a\nui {\n" + fields + "}\n";
}

/*
 * Chooses the screen mode at start-up from the settings and the command line, then sets the
 * brightness, and converts between brightness and slider positions. The mode has to be set before
 * the image depth and the brightness.
 */
#include "rpg/screens/options/VideoOptions.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"

#include <algorithm>

namespace {

int ReadInt(const char* key, int defaultValue) { return g_GameSettings.GetInt(g_GameSettings.GetSection(), key, defaultValue); }

}  // namespace

void ApplyScreenSettings()
{
    const char* section = g_GameSettings.GetSection();
    std::int32_t width = ReadInt("Screen Width", 800);
    std::int32_t height = ReadInt("Screen Height", 600);
    // Written back before the command line is read, so its overrides are not stored and hold for
    // this run only.
    g_GameSettings.WriteInt(section, "Screen Width", width);
    g_GameSettings.WriteInt(section, "Screen Height", height);
    std::int32_t depth = ReadInt("Screen Bit Depth", 16);
    width = GetCommandLineInt("/ScreenWidth", width);
    height = GetCommandLineInt("/ScreenHeight", height);
    depth = GetCommandLineInt("/ScreenBitDepth", depth);

    CScreenFrame& screen = CScreenFrame::GetInstance();
    std::int32_t  w = width, h = height;
    bool          set = screen.SetScreenMode(&w, &h, depth, depth);
    if (!set && depth == 24) {
        // The first attempt had w and h by pointer and may have changed them, so the retry starts
        // again from the requested size.
        w = width;
        h = height;
        set = screen.SetScreenMode(&w, &h, 32, depth);
    }
    if (!set) {
        ShowErrorBox("Fatal Error", "Couldn't set resolution");
        ExitProcess(static_cast<UINT>(-1));
    }
    // Still 24 when the 32-bit retry was the one that succeeded.
    SetScreenBitsPerPixel(static_cast<std::uint32_t>(depth));   // the depth the images are made for
    // Held to what the window offers: a brighter screen washes out to white.
    screen.SetBrightness(std::clamp(g_GameSettings.GetFloat(section, "Screen Brightness", 1.0f), 0.0f,
                                    BrightnessOfSlider(kBrightestSliderPosition)));
}

// Position 50 gives 50 * 0.5 * 0.01 + 1 = 1.25.
float BrightnessOfSlider(int position) { return static_cast<float>(position) * 0.5f * 0.01f + 1.0f; }

// The factor 200 undoes the 0.5 * 0.01 above: 1.25 gives 0.25 * 200 = 50.
int SliderOfBrightness(float brightness) { return TruncateToInt32((brightness - 1.0f) * 200.0f); }

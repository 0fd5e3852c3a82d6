#include "rpg/screens/options/VideoOptions.h"

#include "platform/win32/system/Process.h"
#include "rpg/core/shell/ConfigFile.h"
#include "rpg/core/shell/HostServices.h"
#include "rpg/core/shell/OptionsServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"

void SetScreenMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel)
{
    if (width == 0)
        width = GetCommandLineInt("/ScreenWidth", IniGetInt(ConfigFileName, ConfigSection, "Screen Width", 800));
    if (height == 0)
        height = GetCommandLineInt("/ScreenHeight", IniGetInt(ConfigFileName, ConfigSection, "Screen Height", 600));
    if (bitsPerPixel == 0)
        bitsPerPixel = GetCommandLineInt("/ScreenBitDepth", IniGetInt(ConfigFileName, ConfigSection, "Screen Bit Depth", 16));

    CScreenFrame& screen = CScreenFrame::GetInstance();
    std::int32_t  w = width, h = height;
    bool          set = screen.SetScreenMode(&w, &h, bitsPerPixel, bitsPerPixel);
    if (!set && bitsPerPixel == 24) {
        w = width;
        h = height;
        set = screen.SetScreenMode(&w, &h, 32, bitsPerPixel);
    }
    if (!set) {
        ShowErrorBox("Fatal Error", "Couldn't set resolution");
        ExitProcess(static_cast<UINT>(-1));
    }
    SetScreenBitsPerPixel(static_cast<std::uint32_t>(bitsPerPixel));   // the depth the images are made for
}

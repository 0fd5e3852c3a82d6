#pragma once
// The screen frame of the tests: the game window made once, each test in a temporary folder (the
// configuration file lands there), the display's mode list and memory reset, and the screen's
// surfaces, palette, fade and brightness put back afterwards. The test drives the session, so its
// time is the headless back end's virtual clock alone: waits move it and take no real time.

#include "../../../core/tests/TempFolder.h"

#include "platform/directdraw/DirectDraw.h"
#include "platform/directdraw/DirectDrawTesting.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/ui/Window.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"

#include <cstdint>

class ScreenTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadHeadlessScript("", nullptr);
        if (!IsWindow(GetMainWindow()))  // none yet, or one an earlier test destroyed
            CreateMainWindow(nullptr);
        DirectDrawSetModes({});
        DirectDrawSetVideoMemory(true, 2);
        Reset();
    }
    void TearDown() override
    {
        Reset();
        DirectDrawSetModes({});
        DirectDrawSetVideoMemory(true, 2);
        TempFolderTest::TearDown();
    }

    static CScreenFrame& Screen() { return CScreenFrame::GetInstance(); }

    // Sets a mode; answers the size used.
    static bool SetMode(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t* outWidth = nullptr,
                        std::int32_t* outHeight = nullptr)
    {
        std::int32_t w = width, h = height;
        const bool set = Screen().SetScreenMode(&w, &h, depth, depth);
        if (outWidth)
            *outWidth = w;
        if (outHeight)
            *outHeight = h;
        return set;
    }

    // The presented pixel at (x, y) as 0x00RRGGBB.
    static std::uint32_t Shown(std::uint32_t x, std::uint32_t y)
    {
        const DirectDrawPicture& picture = DirectDrawLastPresented();
        return picture.pixels.at(std::size_t(y) * picture.width + x);
    }

private:
    static void Reset()
    {
        CScreenFrame& screen = Screen();
        screen.UnlockSurface();
        screen.ReleaseSurfaces();
        screen.DeletePalette();
        screen.SetBrightness(1.0f);
        screen.FadeIn(0.0f, 0);
        screen.UpdateFade(0.0f);
    }
};

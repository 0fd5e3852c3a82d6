#pragma once
// Shared by the renderer's tests: the pipeline started and begun on a chosen driver of the
// Direct3D stand-in (the memory driver unless a test asks for OpenGL), captured report output,
// and a read-back of the back buffer.

#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/Recorder.h"
#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class GfxTest : public ::testing::Test {
protected:
    void Start(const char* driver, const char* options = "vl2 -window", int width = 640, int height = 480)
    {
        SetConsoleCapture(&console);
        argParseString(options);
        gfxGetDisplayOptions() = gfxDisplayOptions();
        gfxSetDisplayOptions(width, height, 32, 32);
        ASSERT_TRUE(d3dSelectDriver(driver));
        ASSERT_TRUE(PIPE.Init());
        ASSERT_TRUE(PIPE.Begin());
        started = true;
    }
    void TearDown() override
    {
        d3dGetRecorder().Stop();
        if (started) {
            PIPE.End();
            PIPE.Shutdown();
        }
        d3dSelectDriver("gl");
        d3dFailResets(0);
        d3dFailCreationsAfter(-1);
        argFreeAll();
        SetConsoleCapture(nullptr);
    }
    bool Printed(const std::string& text) const { return console.find(text) != std::string::npos; }
    // The back buffer's pixel as A8R8G8B8.
    static D3DCOLOR Pixel(int x, int y) { return Pixels()[std::size_t(y) * PIPE.PresentParameters().BackBufferWidth + x]; }
    // The whole back buffer as A8R8G8B8, top row first.
    static std::vector<D3DCOLOR> Pixels()
    {
        IDirect3DDevice9*  device = PIPE.Device();
        IDirect3DSurface9* copy = nullptr;
        const D3DPRESENT_PARAMETERS& present = PIPE.PresentParameters();
        device->CreateOffscreenPlainSurface(present.BackBufferWidth, present.BackBufferHeight, D3DFMT_A8R8G8B8,
                                            D3DPOOL_SYSTEMMEM, &copy, nullptr);
        device->GetRenderTargetData(PIPE.BackBuffer(), copy);
        D3DLOCKED_RECT locked{};
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        std::vector<D3DCOLOR> pixels(std::size_t(present.BackBufferWidth) * present.BackBufferHeight);
        for (UINT y = 0; y < present.BackBufferHeight; ++y)
            std::memcpy(&pixels[std::size_t(y) * present.BackBufferWidth],
                        static_cast<const std::uint8_t*>(locked.pBits) + std::size_t(y) * locked.Pitch,
                        std::size_t(present.BackBufferWidth) * 4);
        copy->UnlockRect();
        copy->Release();
        return pixels;
    }
    static bool DrawsPixels() { return std::strcmp(d3dDriverName(), "gl") == 0; }

    std::string console;
    bool        started = false;
};

#pragma once
// Shared by the device tests: a 64 x 48 windowed device with a 32-bit back buffer and a depth
// and stencil buffer on the driver the test is run with ("memory" or "gl"), and its back buffer
// read back pixel by pixel. The OpenGL driver is selected again afterwards.

#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/Direct3D9.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

class DeviceTestBase : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(d3dSelectDriver(GetParam()));
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        parameters.BackBufferWidth = 64;
        parameters.BackBufferHeight = 48;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                    &device),
                  D3D_OK);
    }

    void TearDown() override
    {
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
        d3dSelectDriver("gl");
    }

    // The back buffer's pixel at x, y as A8R8G8B8.
    D3DCOLOR Pixel(int x, int y)
    {
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        EXPECT_EQ(device->CreateOffscreenPlainSurface(64, 48, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
        EXPECT_EQ(device->GetRenderTargetData(back, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        D3DCOLOR pixel;
        std::memcpy(&pixel, static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
        copy->UnlockRect();
        copy->Release();
        back->Release();
        return pixel;
    }

    bool Gl() const { return std::strcmp(d3dDriverName(), "gl") == 0; }

    IDirect3D9*           d3d = nullptr;
    IDirect3DDevice9*     device = nullptr;
    D3DPRESENT_PARAMETERS parameters{};  // as the device was created with them
};

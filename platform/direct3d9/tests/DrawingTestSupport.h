#pragma once
// The drawing tests' device: the states every drawing test starts from (no lighting, culling or
// depth test, a black back buffer), the objects a test makes (released after it), and helpers
// for buffers, numbered programs and solid textures.

#include "platform/direct3d9/tests/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

class DrawingTest : public DeviceTestBase {
protected:
    void SetUp() override
    {
        DeviceTestBase::SetUp();
        if (HasFatalFailure())
            return;
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    }
    void TearDown() override
    {
        for (d3dUnknown* object : owned)
            if (object)
                object->Release();
        DeviceTestBase::TearDown();
    }
    template <class T> T* Own(T* object)
    {
        owned.push_back(object);
        return object;
    }
    IDirect3DVertexBuffer9* Buffer(const void* data, UINT bytes)
    {
        IDirect3DVertexBuffer9* buffer = nullptr;
        device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer, nullptr);
        void* to = nullptr;
        buffer->Lock(0, bytes, &to, 0);
        std::memcpy(to, data, bytes);
        buffer->Unlock();
        return Own(buffer);
    }
    // Numbered vertex and pixel programs set on the device (0: none).
    bool UsePrograms(DWORD vertexProgram, DWORD pixelProgram)
    {
        IDirect3DVertexShader9* vertexShader = nullptr;
        IDirect3DPixelShader9*  pixelShader = nullptr;
        if (vertexProgram) {
            const DWORD code[] = {D3DVS_VERSION(1, 1), vertexProgram, D3DSIO_END};
            if (device->CreateVertexShader(code, &vertexShader) != D3D_OK)
                return false;
            Own(vertexShader);
        }
        if (pixelProgram) {
            const DWORD code[] = {D3DPS_VERSION(1, 1), pixelProgram, D3DSIO_END};
            if (device->CreatePixelShader(code, &pixelShader) != D3D_OK)
                return false;
            Own(pixelShader);
        }
        device->SetVertexShader(vertexShader);
        device->SetPixelShader(pixelShader);
        return true;
    }
    // The cube-map fresnel vertex and pixel programs, set on the device.
    bool UseFresnelPrograms() { return UsePrograms(d3dProgramCubemapFresnel, d3dProgramFresnelPixel); }
    // A 2 x 2 texture of one colour.
    IDirect3DTexture9* Solid(D3DCOLOR colour)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &colour, 4);
        texture->UnlockRect(0);
        return Own(texture);
    }
    // A 4 x 4 cube map whose faces can be painted as render targets.
    IDirect3DCubeTexture9* Cube()
    {
        IDirect3DCubeTexture9* cube = nullptr;
        EXPECT_EQ(device->CreateCubeTexture(4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &cube, nullptr),
                  D3D_OK);
        return Own(cube);
    }
    // Clears one face of `cube` to `colour`, drawing to the back buffer again afterwards.
    void PaintFace(IDirect3DCubeTexture9* cube, int face, D3DCOLOR colour)
    {
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* surface = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACES(face), 0, &surface), D3D_OK);
        device->SetRenderTarget(0, surface);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
        device->SetRenderTarget(0, back);
        surface->Release();
        back->Release();
    }
    IDirect3DIndexBuffer9* Indices(const std::uint16_t* data, UINT count)
    {
        IDirect3DIndexBuffer9* buffer = nullptr;
        device->CreateIndexBuffer(count * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr);
        void* to = nullptr;
        buffer->Lock(0, count * 2, &to, 0);
        std::memcpy(to, data, count * 2);
        buffer->Unlock();
        return Own(buffer);
    }
    static bool Near(D3DCOLOR a, D3DCOLOR b)
    {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 3)
                return false;
        return true;
    }
    std::vector<d3dUnknown*> owned;
};

// A quad over the whole screen in clip space (identity transforms), two triangles.
inline constexpr float kQuad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
inline constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// A vertex of D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
struct SNormalVertex {
    float x, y, z, nx, ny, nz, u, v;
};

// kQuad's corners, all four with the normal (0, 0, nz) and the texture coordinate (u, v).
inline std::array<SNormalVertex, 4> NormalQuad(float nz, float u, float v)
{
    std::array<SNormalVertex, 4> quad;
    for (int i = 0; i < 4; ++i) quad[i] = {kQuad[i][0], kQuad[i][1], kQuad[i][2], 0, 0, nz, u, v};
    return quad;
}

// One frame of the racing game's front end drawn through the device on the OpenGL driver at
// 640 x 480: the layers its title and menus draw every frame, with the states they draw them with
// (pre-transformed quads, a depth test that always passes and writes nothing, an alpha test,
// blending by source alpha). A full-screen tiled pattern with mipmaps, a full-screen picture, two
// additive corners, five wide bottom layers, two edge strips and fourteen rows of text; then the
// picture is read back, as a window's present does. The time is the process's CPU time, so the
// software renderer's own threads count. Counters: fragments_per_frame, the layers' area.

#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/Direct3D9.h"
#include "platform/win32/Backend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Vertex {
    float    x, y, z, rhw;
    D3DCOLOR diffuse, specular;
    float    u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// A layer: its texture, where it lies, how often the texture repeats, its colour and its blend.
struct Layer {
    int      texture;
    float    x0, y0, x1, y1;
    float    repeat;
    D3DCOLOR colour;
    bool     additive;
};

// Textures: a tiled pattern with its mipmaps, a picture, a corner glow, the bottom layers' art,
// an edge strip and a font page.
struct TextureSize {
    UINT width, height, levels;
};
constexpr TextureSize kTextures[] = {{64, 64, 7}, {256, 128, 1}, {64, 64, 1}, {128, 108, 1}, {32, 64, 1}, {256, 256, 9}};

std::vector<Layer> FrontEndLayers()
{
    std::vector<Layer> layers = {
        {0, 0, 0, 640, 480, 4, 0xFFFFFFFFu, false},     {1, 0, 0, 640, 480, 1, 0xB2FFFFFFu, false},
        {2, 0, 0, 64, 64, 1, 0xFF000000u, true},         {2, 0, 0, 64, 64, 1, 0xFF000000u, true},
        {3, 0, 206, 640, 476, 1, 0xFFFFFFFFu, false},    {3, 320, 206, 640, 478, 1, 0xFFFFFFFFu, false},
        {3, 0, 206, 320, 478, 1, 0xFFFFFFFFu, false},    {3, 320, 236, 640, 478, 1, 0xFFFFFFFFu, false},
        {3, 0, 236, 320, 478, 1, 0xFFFFFFFFu, false},    {4, 576, 0, 640, 480, 1, 0xFFFFFFFFu, false},
        {4, 0, 0, 64, 480, 1, 0xFFFFFFFFu, false},
    };
    for (int row = 0; row < 14; ++row)
        layers.push_back({5, 99, 109.0f + 22.0f * float(row), 422, 142.0f + 22.0f * float(row), 1, 0xFFFFFFFFu, false});
    return layers;
}

// Texels with a little of everything: opaque, see-through and clear.
void Fill(IDirect3DTexture9* texture, UINT level, UINT width, UINT height)
{
    D3DLOCKED_RECT locked{};
    texture->LockRect(level, &locked, nullptr, 0);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            const std::uint32_t texel = (x * 37u + y * 91u) * 2654435761u;
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * UINT(locked.Pitch) + x * 4, &texel, 4);
        }
    texture->UnlockRect(level);
}

class FrontEndFrame {
public:
    bool Start()
    {
        SelectBackend("headless");
        if (!d3dSelectDriver("gl") || std::strcmp(d3dDriverName(), "gl") != 0)
            return false;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (!m_d3d || m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                          &m_device) != D3D_OK)
            return false;
        for (const TextureSize& size : kTextures) {
            IDirect3DTexture9* texture = nullptr;
            if (m_device->CreateTexture(size.width, size.height, size.levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        &texture, nullptr) != D3D_OK)
                return false;
            for (UINT level = 0; level < size.levels; ++level)
                Fill(texture, level, std::max(1u, size.width >> level), std::max(1u, size.height >> level));
            m_textures.push_back(texture);
        }
        m_device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &m_copy, nullptr);
        m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_back);
        return m_copy && m_back;
    }

    ~FrontEndFrame()
    {
        for (IDirect3DTexture9* texture : m_textures)
            texture->Release();
        for (d3dUnknown* object : {static_cast<d3dUnknown*>(m_back), static_cast<d3dUnknown*>(m_copy),
                                   static_cast<d3dUnknown*>(m_device), static_cast<d3dUnknown*>(m_d3d)})
            if (object)
                object->Release();
    }

    // Draws the layers and reads the picture back; answers the area drawn.
    double Draw(const std::vector<Layer>& layers, bool evenFrame)
    {
        m_device->BeginScene();
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
        m_device->SetFVF(kFvf);
        m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_ZENABLE, TRUE);
        m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
        m_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        m_device->SetRenderState(D3DRS_ALPHAREF, 0);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        double area = 0;
        for (const Layer& layer : layers) {
            // The front end leaves the alpha test of its last offscreen draw on every other frame.
            m_device->SetRenderState(D3DRS_ALPHAFUNC, evenFrame && layer.texture < 2 ? D3DCMP_NOTEQUAL : D3DCMP_ALWAYS);
            m_device->SetRenderState(D3DRS_SRCBLEND, layer.additive ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
            m_device->SetRenderState(D3DRS_DESTBLEND, layer.additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
            m_device->SetSamplerState(0, D3DSAMP_MIPFILTER, kTextures[layer.texture].levels > 1 ? D3DTEXF_LINEAR : D3DTEXF_POINT);
            m_device->SetTexture(0, m_textures[std::size_t(layer.texture)]);
            const float r = layer.repeat;
            const Vertex quad[4] = {{layer.x0 - 0.5f, layer.y0 - 0.5f, 0, 1, layer.colour, 0, 0, 0},
                                    {layer.x1 - 0.5f, layer.y0 - 0.5f, 0, 1, layer.colour, 0, r, 0},
                                    {layer.x0 - 0.5f, layer.y1 - 0.5f, 0, 1, layer.colour, 0, 0, r},
                                    {layer.x1 - 0.5f, layer.y1 - 0.5f, 0, 1, layer.colour, 0, r, r}};
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
            area += double(layer.x1 - layer.x0) * double(layer.y1 - layer.y0);
        }
        m_device->EndScene();
        m_device->GetRenderTargetData(m_back, m_copy);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
        return area;
    }

private:
    IDirect3D9*                     m_d3d = nullptr;
    IDirect3DDevice9*               m_device = nullptr;
    IDirect3DSurface9*              m_back = nullptr;
    IDirect3DSurface9*              m_copy = nullptr;
    std::vector<IDirect3DTexture9*> m_textures;
};

void BM_FrontEndFrame(benchmark::State& state)
{
    FrontEndFrame frame;
    if (!frame.Start()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const std::vector<Layer> layers = FrontEndLayers();
    double area = 0;
    bool   even = false;
    for (auto _ : state) {
        area = frame.Draw(layers, even);
        even = !even;
    }
    state.counters["fragments_per_frame"] = area;
}
BENCHMARK(BM_FrontEndFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

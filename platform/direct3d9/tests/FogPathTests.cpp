// Render-state fog beside the fixed-function vertex stage: pre-transformed vertices fog per pixel
// by their depth 1 / rhw, the numbered vertex programs by their own factor from register 15 (per
// pixel by their depth in the table mode), and a pixel program's colour is fogged after it
// (pixels on OpenGL only).

#include "platform/direct3d9/tests/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

TEST_P(DrawingTest, FogReachesPreTransformedVerticesAndTheNumberedPrograms)
{
    const auto bits = [](float value) {
        DWORD word;
        std::memcpy(&word, &value, 4);
        return word;
    };
    // Every path draws red at a depth of 0.5, fogged towards blue from 0 to 1 (density 2).
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
    device->SetRenderState(D3DRS_FOGSTART, bits(0.0f));
    device->SetRenderState(D3DRS_FOGEND, bits(1.0f));
    device->SetRenderState(D3DRS_FOGDENSITY, bits(2.0f));
    const float red[4] = {1, 0, 0, 0}, white[4] = {1, 1, 1, 1}, noReflection[4] = {1, 1, 0, 0};
    device->SetVertexShaderConstantF(3, red, 1);
    device->SetVertexShaderConstantF(11, white, 1);
    device->SetVertexShaderConstantF(16, noReflection, 1);
    const float view[3][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -0.5f}}, zero[3][4] = {};
    device->SetVertexShaderConstantF(17, &view[0][0], 3);   // view-space (0, 0, -0.5)
    device->SetVertexShaderConstantF(20, &zero[0][0], 3);
    const float bone[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    device->SetVertexShaderConstantF(40, &bone[0][0], 3);
    // The headlight's stages light the pixel programs' base by exactly 1: a clear quarter mask.
    device->SetTexture(2, Solid(0x00404040u));
    // Clip-space w for the vertex programs.
    const auto clipW = [&](float w) {
        const float clip[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, w}};
        device->SetVertexShaderConstantF(4, &clip[0][0], 4);
    };
    const auto linearRegister = [&](float x, float y) {
        const float fog[4] = {x, y, 0, 0};
        device->SetVertexShaderConstantF(15, fog, 1);
    };
    const auto screenQuad = [&](float rhw) {
        struct Vertex {
            float    x, y, z, rhw;
            D3DCOLOR colour;
        };
        const Vertex quad[4] = {{0, 0, 0.5f, rhw, 0xFFFF0000u}, {64, 0, 0.5f, rhw, 0xFFFF0000u},
                                {0, 48, 0.5f, rhw, 0xFFFF0000u}, {64, 48, 0.5f, rhw, 0xFFFF0000u}};
        ASSERT_TRUE(UsePrograms(0, 0));
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    };
    // A quad at z 0.5 whose colour bytes are red or, for the skinned program, bone register 40.
    const auto quad = [&](DWORD vertexProgram, DWORD pixelProgram, D3DCOLOR colour) {
        struct Vertex {
            float    x, y, z, nx, ny, nz;
            D3DCOLOR colour;
        };
        Vertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = {kQuad[i][0], kQuad[i][1], kQuad[i][2], 0, 0, 0, colour};
        ASSERT_TRUE(UsePrograms(vertexProgram, pixelProgram));
        device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(Vertex)), D3D_OK);
    };
    const struct {
        const char*           what;
        DWORD                 vertexMode, tableMode;
        std::function<void()> draw;
        int                   blue;   // the fog's share, of 255
    } cases[] = {
        {"pre-transformed, by 1 / rhw in the vertex mode", D3DFOG_LINEAR, D3DFOG_NONE, [&] { screenQuad(2.0f); }, 128},
        {"pre-transformed, in the table mode", D3DFOG_NONE, D3DFOG_EXP, [&] { screenQuad(2.0f); }, 161},   // 1 - e^-1
        {"pre-transformed, near", D3DFOG_LINEAR, D3DFOG_NONE, [&] { screenQuad(8.0f); }, 32},
        {"skinned program by clip w and register 15, whatever the vertex mode", D3DFOG_NONE, D3DFOG_NONE,
         [&] {
             clipW(0.5f);
             linearRegister(1.0f, 1.0f);
             quad(d3dProgramLitSkinned, 0, 0x00280000u);
             clipW(1.0f);
         },
         128},
        {"reflection program by its view depth", D3DFOG_LINEAR, D3DFOG_NONE,
         [&] {
             linearRegister(1.0f, 1.0f);
             quad(d3dProgramCubemapFresnel, 0, 0);
         },
         128},
        {"the table mode fogs a program per pixel", D3DFOG_LINEAR, D3DFOG_LINEAR,
         [&] {
             linearRegister(1.0f, 0.0f);
             quad(d3dProgramCubemapFresnel, 0, 0);
         },
         128},
        {"after a projected-mask program", D3DFOG_LINEAR, D3DFOG_NONE,
         [&] { quad(0, d3dProgramProjectedMask, 0xFFFF0000u); }, 128},
        {"after the car programs", D3DFOG_LINEAR, D3DFOG_NONE,
         [&] {
             linearRegister(1.0f, 1.0f);
             quad(d3dProgramFresnelHeadlights, d3dProgramProjectedMaskCar, 0);
         },
         128},
    };
    clipW(1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertexMode);
        device->SetRenderState(D3DRS_FOGTABLEMODE, c.tableMode);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        c.draw();
        if (!Gl())
            continue;
        const D3DCOLOR expected = 0xFF000000u | D3DCOLOR(255 - c.blue) << 16 | D3DCOLOR(c.blue);
        EXPECT_TRUE(Near(Pixel(32, 24) | 0xFF000000u, expected)) << std::hex << Pixel(32, 24) << " for " << expected;
    }
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

} // namespace

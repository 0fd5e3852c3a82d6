// The car bodies' programs under the headlight: the headlight vertex program hands the car pixel
// program the mask's and the pattern's coordinates from registers 23 - 30, and the pixel program
// lights the reflected body by them (pixels on OpenGL only).

#include "platform/direct3d9/tests/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST_P(DrawingTest, CarProgramsLightTheReflectedBodyByTheHeadlightPatternAndMask)
{
    // A cube map grey on every face: whatever the reflection vector, it adds its grey.
    IDirect3DCubeTexture9* cube = Cube();
    ASSERT_NE(cube, nullptr);
    for (int face = 0; face < 6; ++face)
        PaintFace(cube, face, 0xFF404040u);
    device->SetTexture(1, cube);

    // The pattern: a dim left column and a bright right one, read with point sampling.
    IDirect3DTexture9* pattern = Solid(0xFF202020u);
    D3DLOCKED_RECT locked{};
    pattern->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + 4, "\xE0\xE0\xE0\xFF", 4);
    pattern->UnlockRect(0);
    device->SetTexture(3, pattern);

    ASSERT_TRUE(UsePrograms(d3dProgramFresnelHeadlights, d3dProgramProjectedMaskCar));
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    device->SetVertexShaderConstantF(4, &identity[0][0], 4);
    // Diffuse (0.5, 0.25, 0) from the ambient; the material's alpha is not the body's.
    const float ambient[4] = {0.5f, 0.25f, 0.0f, 0.0f}, material[4] = {1, 1, 1, 0.5f};
    device->SetVertexShaderConstantF(3, ambient, 1);
    device->SetVertexShaderConstantF(11, material, 1);
    // The fresnel term (1 - n.z)² is 1 with zero normals, unscaled by register 16's y.
    const float fresnel[4] = {1, 0.5f, 1, 0};
    device->SetVertexShaderConstantF(16, fresnel, 1);
    // Every vertex at view-space (0, 0, -1); the mask read at (0.5, 0.5), the pattern at
    // (0.6, 0.6) over the per-case w of coordinate 3.
    const float view[3][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -1}}, normals[3][4] = {};
    device->SetVertexShaderConstantF(17, &view[0][0], 3);
    device->SetVertexShaderConstantF(20, &normals[0][0], 3);
    const float mask[4][4] = {{0, 0, 0, 0.5f}, {0, 0, 0, 0.5f}, {0, 0, 0, 0}, {0, 0, 0, 1}};
    device->SetVertexShaderConstantF(23, &mask[0][0], 4);

    const std::array<SNormalVertex, 4> quad = NormalQuad(0, 0.5f, 0.5f);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    // The base is (0.75, 0.5, 0.25) with the reflection's grey; it is lit by 4 F.
    const struct {
        const char* what;
        D3DCOLOR    mask;
        float       w;
        D3DCOLOR    expected;
    } cases[] = {
        {"a clear mask lets no pattern through: 4 x 1/16", 0x00101010u, 2.0f, 0xFF302010u},
        {"the pattern's dim column at 0.6 / 2 is added: 3/4", 0xFF101010u, 2.0f, 0xFF906030u},
        {"behind the lamp there is no pattern", 0xFF101010u, -2.0f, 0xFF302010u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float projective[4][4] = {{0, 0, 0, 0.6f}, {0, 0, 0, 0.6f}, {0, 0, 0, 0}, {0, 0, 0, c.w}};
        device->SetVertexShaderConstantF(27, &projective[0][0], 4);
        device->SetTexture(2, Solid(c.mask));
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(SNormalVertex)), D3D_OK);
        if (Gl()) {
            EXPECT_TRUE(Near(Pixel(32, 24), c.expected)) << std::hex << Pixel(32, 24);
        }
    }
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

} // namespace

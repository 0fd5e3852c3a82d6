/*
 * Checks gfxShader records through the public factory and binding calls, and the shader set that
 * exists once PIPE has a device. The two record tests follow one path: create, set parameters,
 * Resolve, bind, unbind, release. They look at the state after binding and again after unbinding,
 * either in gfxState() or by reading it back from the device.
 */
#include "racing/zel/src/gfx/material/Material.h"
#include "racing/zel/src/gfx/material/MaterialLibrary.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/tests/TextureTestSupport.h"

TEST_F(TextureTest, ShadersAndDeclarationsAreMadeWithTheDevice)
{
    const gfxShaderSet& set = gfxShaders();
    for (const void* made : {static_cast<const void*>(set.cpvInstance), static_cast<const void*>(set.cpvInstance2),
                             static_cast<const void*>(set.unlitSkinned), static_cast<const void*>(set.litSkinned3),
                             static_cast<const void*>(set.cubeMapFresnel), static_cast<const void*>(set.litSkinnedShader),
                             static_cast<const void*>(set.litSkinned3Shader)})
        EXPECT_NE(made, nullptr);
    // The whole mask is compared, so an extra vertex component fails as well as a missing one.
    EXPECT_EQ(set.litSkinned3->EquivalentFvf(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(d3dGetVertexConstant(PIPE.Device(), 9)[0], 256.0f);
}

TEST_F(TextureTest, ARecordWithoutTextureBindsItsMaterialAndUnbindsToTheDefault)
{
    gfxShaderFactory& factory = gfxDefaultShaderFactory();
    gfxShader* record = factory.Create("paint");
    gfxMaterial red;
    red.Diffuse = {1, 0, 0, 1};
    factory.SetMaterial(record, gfxMaterialLibrary::Get(red));
    // With "none" as its name the texture stays null through Resolve, which is the case the bind
    // below needs.
    factory.SetParam(record, "$tex0", "none");
    factory.Resolve(record);
    EXPECT_EQ(record->texture0, nullptr);
    gfxBindShaderRecord(record);
    EXPECT_EQ(gfxState().material, record->material);
    EXPECT_EQ(d3dGetVertexConstant(PIPE.Device(), 11)[1], 0.0f);
    gfxUnbindShaderRecord(record);
    EXPECT_EQ(gfxState().material, &gfxDefaultMaterial());
    gfxShaderRelease(record);
}

TEST_F(TextureTest, DoubleSidedTexturesDrawWithoutCullingUnderClockwiseCulling)
{
    Write("leaf.tga", TgaHeader(1, 1, 24).u8({1, 2, 3}));
    gfxShader* record = gfxDefaultShaderFactory().Create("leaf");
    gfxDefaultShaderFactory().SetParam(record, "$tex0", "leaf");
    gfxDefaultShaderFactory().Resolve(record);
    ASSERT_NE(record->texture0, nullptr);
    record->texture0->flags |= gfxTexture::kDoubleSided;
    // Clockwise culling differs both from D3DCULL_NONE and from Direct3D's default, D3DCULL_CCW,
    // so the last checks can tell a true restore from a reset to the default.
    gfxSetCullMode(D3DCULL_CW);
    gfxBindShaderRecord(record);
    EXPECT_EQ(d3dGetRenderState(PIPE.Device(), D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    gfxUnbindShaderRecord(record);
    EXPECT_EQ(d3dGetRenderState(PIPE.Device(), D3DRS_CULLMODE), DWORD(D3DCULL_CW));
    // Cache and device are checked separately: a restore that reached only one would leave them
    // disagreeing.
    EXPECT_EQ(gfxState().cullMode, DWORD(D3DCULL_CW));
    gfxShaderRelease(record);
}

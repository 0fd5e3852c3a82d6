/*
 * Checks that the render state setters send a value to the device only when needed and that the
 * values sent are right. The fixture starts the pipeline on the memory driver and then the
 * recorder, so start-up calls are not counted. Call counts show what was sent, while the device
 * and the renderer's own getters are read back for the resulting values. Tests that count more
 * than once restart the recorder in between.
 */
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/zel/src/gfx/pipeline/RenderState.h"

#include <cstring>

namespace {

class RenderState : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        d3dGetRecorder().Start();
    }
    static int Calls(const char* name) { return d3dGetRecorder().Count(name); }
    static const float* Register(int index) { return d3dGetVertexConstant(PIPE.Device(), UINT(index)); }
    // Reads what the device holds, as opposed to gfxState, which is the renderer's own record.
    static DWORD Device(D3DRENDERSTATETYPE state) { return d3dGetRenderState(PIPE.Device(), state); }
};

TEST_F(RenderState, SameValueIsSentOnceUntilTheCachesAreReset)
{
    gfxSetZFunc(D3DCMP_GREATER);
    gfxSetZFunc(D3DCMP_GREATER);
    EXPECT_EQ(Calls("SetRenderState"), 1);
    // Forgetting the cached values makes the next call send again, even though the device already
    // holds this one.
    gfxResetStateCaches();
    d3dGetRecorder().Start();
    gfxSetZFunc(D3DCMP_GREATER);
    EXPECT_EQ(Calls("SetRenderState"), 1);
    EXPECT_EQ(gfxState().zFunc, DWORD(D3DCMP_GREATER));
}

TEST_F(RenderState, CacheResetSendsEverySamplerDefault)
{
    gfxResetStateCaches();
    // Eight samplers with 13 states each make 104 calls. Render states are not sent here but when
    // they are next set.
    EXPECT_EQ(Calls("SetSamplerState"), 8 * 13);
    EXPECT_EQ(Calls("SetRenderState"), 0);
    EXPECT_EQ(gfxGetStageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    // The default coordinate index of a stage is the stage's own number.
    EXPECT_EQ(gfxGetStageState(3, D3DTSS_TEXCOORDINDEX), 3u);
    EXPECT_EQ(gfxGetSamplerState(5, D3DSAMP_DMAPOFFSET), 256u);
}

TEST_F(RenderState, BlendPresetsSetBothFactorsOrNothing)
{
    const struct {
        int   preset;
        DWORD source, destination;
    } cases[] = {{0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, {5, D3DBLEND_ZERO, D3DBLEND_SRCALPHA},
                 {7, D3DBLEND_ONE, D3DBLEND_ONE},              {13, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCCOLOR},
                 {14, D3DBLEND_ONE, D3DBLEND_ZERO},            {18, D3DBLEND_ONE, D3DBLEND_ZERO}};
    for (const auto& c : cases) {
        gfxSetBlendMode(c.preset, 128);
        EXPECT_EQ(Device(D3DRS_SRCBLEND), c.source) << c.preset;
        EXPECT_EQ(Device(D3DRS_DESTBLEND), c.destination) << c.preset;
    }
    // These presets leave both blend factors alone, yet the number is still recorded, including
    // -1.
    for (int unchanged : {8, 15, 16, 19, -1}) {
        d3dGetRecorder().Start();
        gfxSetBlendMode(unchanged, 128);
        EXPECT_EQ(Calls("SetRenderState"), 0) << unchanged;
        EXPECT_EQ(gfxState().blendMode, unchanged);
    }
}

TEST_F(RenderState, TintPicksTheFactorOnlyWhereTheColourDiffers)
{
    // Colour and alpha are judged separately against full white. 0x80FFFFFF differs only in alpha,
    // so only the alpha argument takes the factor; 0xFF204060 is the reverse. Both 0 and opaque
    // white mean no tint and are recorded as 0.
    const struct {
        D3DCOLOR tint;
        DWORD    colourArg, alphaArg;
        D3DCOLOR recorded;
    } cases[] = {{0, D3DTA_CURRENT, D3DTA_CURRENT, 0},
                 {0xFFFFFFFFu, D3DTA_CURRENT, D3DTA_CURRENT, 0},
                 {0x80FFFFFFu, D3DTA_CURRENT, D3DTA_TFACTOR, 0x80FFFFFFu},
                 {0xFF204060u, D3DTA_TFACTOR, D3DTA_CURRENT, 0xFF204060u}};
    for (const auto& c : cases) {
        gfxSetTintColor(c.tint);
        EXPECT_EQ(gfxGetStageState(0, D3DTSS_COLORARG1), c.colourArg) << std::hex << c.tint;
        EXPECT_EQ(gfxGetStageState(0, D3DTSS_ALPHAARG1), c.alphaArg) << std::hex << c.tint;
        EXPECT_EQ(gfxGetStageState(0, D3DTSS_COLORARG2), DWORD(D3DTA_TEXTURE));
        EXPECT_EQ(gfxState().tint, c.recorded);
    }
    EXPECT_EQ(Device(D3DRS_TEXTUREFACTOR), 0xFF204060u);
}

TEST_F(RenderState, NamedSettersSetTheirStates)
{
    gfxSetColorWrite(false, true);
    EXPECT_EQ(Device(D3DRS_COLORWRITEENABLE), DWORD(D3DCOLORWRITEENABLE_ALPHA));
    gfxSetColorWrite(true, false);
    // Red, green and blue are bits 1, 2 and 4, together 7, without alpha.
    EXPECT_EQ(Device(D3DRS_COLORWRITEENABLE), 7u);
    gfxSetAlphaBlend(false);
    EXPECT_EQ(Device(D3DRS_ALPHABLENDENABLE), 0u);
    // Switching blending off switches the alpha test off with it.
    EXPECT_EQ(Device(D3DRS_ALPHATESTENABLE), 0u);
    gfxSetGouraud(false);
    EXPECT_EQ(Device(D3DRS_SHADEMODE), DWORD(D3DSHADE_FLAT));
    gfxSetTextureCoordGen(1, 2, true, 1, 0x10000);
    // The generation mode and the coordinate index share one value: 0x10000 | 1.
    EXPECT_EQ(gfxGetStageState(1, D3DTSS_TEXCOORDINDEX), 0x10001u);
    EXPECT_EQ(gfxGetStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS), 2u | D3DTTFF_PROJECTED);
    gfxSetStageOp(1, D3DTOP_ADD);
    EXPECT_EQ(gfxGetStageState(1, D3DTSS_ALPHAOP), DWORD(D3DTOP_ADD));
}

TEST_F(RenderState, FogDistancesAndAmbientFillTheirRegisters)
{
    gfxSetFogStart(10.0f);
    gfxSetFogEnd(50.0f);
    // The register holds end / (end - start) and 1 / (end - start), here 1.25 and 0.025. The first
    // minus distance times the second is 1 at distance 10 and 0 at 50.
    EXPECT_FLOAT_EQ(Register(15)[0], 50.0f / 40.0f);
    EXPECT_FLOAT_EQ(Register(15)[1], 1.0f / 40.0f);
    gfxSetAmbient(0xFF336699u);
    gfxSetAmbient(0xFF336699u);
    // Two calls come from the fog setters and two from the repeated ambient colour, which is not
    // cached.
    EXPECT_EQ(Calls("SetVertexShaderConstantF"), 4);   // the ambient register on every call
    EXPECT_FLOAT_EQ(Register(3)[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(Register(3)[2], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(Register(3)[3], 1.0f);
}

} // namespace

/*
 * Filters Direct3D 9 state changes through a cache, so that a value the device already holds is
 * not sent again. The named setters first note the requested value in a shared record where there
 * is a field for it, then pass it to one of three generic setters, which compare, send and update
 * the cache. Vertex-shader constants, the material and the scissor rectangle go straight to the
 * device. After the device is made or reset, gfxResetStateCaches must run before
 * gfxResetRenderStates, or stale cache entries would hold back the defaults.
 */
#include "racing/zel/src/gfx/pipeline/RenderState.h"

#include "racing/zel/src/gfx/material/Material.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include <cstring>

namespace {

// Only render states carry valid flags. Stages and samplers have none, so their arrays must match
// the device from the start, which gfxResetStateCaches arranges.
struct StateCache {
    bool  valid[D3DRS_COUNT] = {};
    DWORD renderStates[D3DRS_COUNT] = {};
    DWORD stages[D3D_MAX_STAGES][D3DTSS_COUNT] = {};
    DWORD samplers[D3D_MAX_STAGES][D3DSAMP_COUNT] = {};
};

StateCache g_cache;
gfxRenderStateRecord g_record;

// SetRenderState takes a DWORD, and float states expect the raw bits in it: 1.0f must go out as
// 0x3F800000, where a plain conversion would send 1.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// After either fog distance changes: register 15 = (end / (end - start), 1 / (end - start)).
void SendFogConstant()
{
    // Start and end must differ, as their distance is the divisor. With 1 and 200 the register
    // gets about 1.005 and 0.005025; the first minus d times the second is (end - d) / (end -
    // start), the linear fog factor at distance d.
    const float range = g_record.fogEnd - g_record.fogStart;
    const float constant[4] = {g_record.fogEnd / range, 1.0f / range, 0.0f, 0.0f};
    PIPE.Device()->SetVertexShaderConstantF(15, constant, 1);
}

struct BlendPair {
    DWORD source, destination;
};

// Presets 8, 15 and 16 (and numbers above 18) change nothing.
bool Preset(int preset, BlendPair& pair)
{
    static const BlendPair table[19] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},   {D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE},           {D3DBLEND_SRCALPHA, D3DBLEND_ZERO},
        {D3DBLEND_INVSRCALPHA, D3DBLEND_ZERO},       {D3DBLEND_ZERO, D3DBLEND_SRCALPHA},
        {D3DBLEND_ZERO, D3DBLEND_ZERO},              {D3DBLEND_ONE, D3DBLEND_ONE},
        {0, 0},                                      {D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA},
        {D3DBLEND_INVDESTALPHA, D3DBLEND_DESTALPHA}, {D3DBLEND_DESTALPHA, D3DBLEND_ONE},
        {D3DBLEND_ONE, D3DBLEND_SRCALPHA},           {D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_ONE, D3DBLEND_ZERO},               {0, 0},
        {0, 0},                                      {D3DBLEND_ONE, D3DBLEND_ZERO},
        {D3DBLEND_ONE, D3DBLEND_ZERO}};
    // No Direct3D blend factor is 0 (D3DBLEND_ZERO is 1), so a zero source marks an entry without
    // a preset.
    if (preset < 0 || preset > 18 || table[preset].source == 0)
        return false;
    pair = table[preset];
    return true;
}

} // namespace

gfxRenderStateRecord& gfxState() { return g_record; }

// Built once, on the first call. Changes made through the reference last, and gfxResetRenderStates
// sends them again instead of restoring white.
gfxMaterial& gfxDefaultMaterial()
{
    static gfxMaterial material = [] {
        gfxMaterial m{};
        m.Diffuse = {1, 1, 1, 1};
        m.Ambient = {1, 1, 1, 1};
        return m;
    }();
    return material;
}

void gfxSetRenderState(DWORD state, DWORD value)
{
    if (state >= D3DRS_COUNT)
        return;
    // The flag is needed because a cleared cache holds 0, which is also a real value: without it
    // the first request for 0 after a reset would be dropped.
    if (g_cache.valid[state] && g_cache.renderStates[state] == value)
        return;
    PIPE.Device()->SetRenderState(D3DRENDERSTATETYPE(state), value);
    g_cache.renderStates[state] = value;
    g_cache.valid[state] = true;
}

// Out-of-range samplers and states are ignored, which also keeps the array index valid.
void gfxSetSamplerState(DWORD sampler, DWORD state, DWORD value)
{
    if (sampler >= D3D_MAX_STAGES || state >= D3DSAMP_COUNT || g_cache.samplers[sampler][state] == value)
        return;
    PIPE.Device()->SetSamplerState(sampler, D3DSAMPLERSTATETYPE(state), value);
    g_cache.samplers[sampler][state] = value;
}

void gfxSetTextureStageState(DWORD stage, DWORD state, DWORD value)
{
    if (stage >= D3D_MAX_STAGES || state >= D3DTSS_COUNT || g_cache.stages[stage][state] == value)
        return;
    PIPE.Device()->SetTextureStageState(stage, D3DTEXTURESTAGESTATETYPE(state), value);
    g_cache.stages[stage][state] = value;
}

// Unlike the setters, these two do not check their arguments: stage or sampler must be below
// D3D_MAX_STAGES and the state below its count.
DWORD gfxGetStageState(DWORD stage, DWORD state) { return g_cache.stages[stage][state]; }
DWORD gfxGetSamplerState(DWORD sampler, DWORD state) { return g_cache.samplers[sampler][state]; }

// The record is written before the cache is asked, here and in the setters below, so it holds the
// request even when nothing is sent.
void gfxSetLighting(bool on)
{
    g_record.lighting = on;
    gfxSetRenderState(D3DRS_LIGHTING, on);
}

void gfxSetClipping(bool on) { gfxSetRenderState(D3DRS_CLIPPING, on); }

void gfxSetAlphaBlend(bool on)
{
    g_record.alphaBlend = on;
    gfxSetRenderState(D3DRS_ALPHABLENDENABLE, on);
    gfxSetRenderState(D3DRS_ALPHATESTENABLE, on);
}

void gfxSetCullMode(DWORD mode)
{
    g_record.cullMode = mode;
    gfxSetRenderState(D3DRS_CULLMODE, mode);
}

void gfxSetZFunc(DWORD compare)
{
    g_record.zFunc = compare;
    gfxSetRenderState(D3DRS_ZFUNC, compare);
}

void gfxSetZWrite(bool on)
{
    g_record.zWrite = on;
    gfxSetRenderState(D3DRS_ZWRITEENABLE, on);
}

void gfxSetAlphaFunc(DWORD compare)
{
    g_record.alphaFunc = compare;
    gfxSetRenderState(D3DRS_ALPHAFUNC, compare);
}

void gfxSetAlphaRef(std::uint8_t reference)
{
    g_record.alphaRef = reference;
    gfxSetRenderState(D3DRS_ALPHAREF, reference);
}

void gfxSetGouraud(bool on)
{
    g_record.gouraud = on;
    gfxSetRenderState(D3DRS_SHADEMODE, on ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
}

void gfxSetFog(bool on)
{
    g_record.fog = on;
    gfxSetRenderState(D3DRS_FOGENABLE, on);
}

void gfxSetFogVertexMode(DWORD mode)
{
    g_record.fogVertexMode = mode;
    gfxSetRenderState(D3DRS_FOGVERTEXMODE, mode);
}

void gfxSetFogColor(D3DCOLOR colour)
{
    g_record.fogColor = colour;
    gfxSetRenderState(D3DRS_FOGCOLOR, colour);
}

void gfxSetFogStart(float start)
{
    g_record.fogStart = start;
    gfxSetRenderState(D3DRS_FOGSTART, FloatBits(start));
    SendFogConstant();
}

void gfxSetFogEnd(float end)
{
    g_record.fogEnd = end;
    gfxSetRenderState(D3DRS_FOGEND, FloatBits(end));
    SendFogConstant();
}

// Builds the whole mask each time, so a channel group not asked for is switched off: colour alone
// gives 7, both give 15.
void gfxSetColorWrite(bool colour, bool alpha)
{
    const DWORD rgb = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE;
    gfxSetRenderState(D3DRS_COLORWRITEENABLE, (colour ? rgb : 0) | (alpha ? D3DCOLORWRITEENABLE_ALPHA : 0));
}

// These three leave the record alone, so blendMode still names the last preset after a direct
// change of factors.
void gfxSetSrcBlend(DWORD blend) { gfxSetRenderState(D3DRS_SRCBLEND, blend); }
void gfxSetDestBlend(DWORD blend) { gfxSetRenderState(D3DRS_DESTBLEND, blend); }
void gfxSetBlendOp(DWORD operation) { gfxSetRenderState(D3DRS_BLENDOP, operation); }

void gfxSetBlendMode(int preset, int value)
{
    g_record.blendMode = preset;
    g_record.blendValue = value;
    BlendPair pair;
    // The number is already recorded, but a preset without factors leaves the previous pair in
    // force.
    if (!Preset(preset, pair))
        return;
    gfxSetRenderState(D3DRS_SRCBLEND, pair.source);
    gfxSetRenderState(D3DRS_DESTBLEND, pair.destination);
}

void gfxSetAmbient(D3DCOLOR colour)
{
    g_record.ambient = colour;
    gfxSetRenderState(D3DRS_AMBIENT, colour);
    // Unpacks ARGB into red, green, blue from 0 to 1: 0xFF3F3F3F gives about 0.247 for each. The
    // fourth value is 1 whatever the colour's alpha.
    const float constant[4] = {float((colour >> 16) & 255) / 255.0f, float((colour >> 8) & 255) / 255.0f,
                               float(colour & 255) / 255.0f, 1.0f};
    PIPE.Device()->SetVertexShaderConstantF(3, constant, 1);
}

// Multiplies the texture by the tint when the stage operation is modulate. Both 0 and opaque white
// mean no tint and are recorded as 0, so 0 does not mean transparent black.
void gfxSetTintColor(D3DCOLOR colour)
{
    gfxSetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    gfxSetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    if (colour == 0 || colour == 0xFFFFFFFFu) {
        gfxSetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
        gfxSetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        g_record.tint = 0;
        return;
    }
    // Colour and alpha choose their source separately, and an all-ones part keeps the current
    // value, which at stage 0 is the diffuse colour. 0x80FFFFFF takes only alpha from the texture
    // factor; 0xFF102030 takes only colour.
    gfxSetTextureStageState(0, D3DTSS_COLORARG1, (colour & 0xFFFFFFu) == 0xFFFFFFu ? D3DTA_CURRENT : D3DTA_TFACTOR);
    gfxSetTextureStageState(0, D3DTSS_ALPHAARG1, (colour >> 24) == 255 ? D3DTA_CURRENT : D3DTA_TFACTOR);
    gfxSetRenderState(D3DRS_TEXTUREFACTOR, colour);
    g_record.tint = colour;
}

// The material must not be null, and the record keeps the pointer itself, so it must outlive its
// use there. The constant is the four floats of Diffuse.
void gfxSetMaterial(const gfxMaterial* material)
{
    g_record.material = material;
    PIPE.Device()->SetMaterial(material);
    PIPE.Device()->SetVertexShaderConstantF(11, &material->Diffuse.r, 1);
}

void gfxSetScissor(int x, int y, int width, int height)
{
    // The right and bottom edges are exclusive: x 10 with width 100 gives 10 to 110.
    const RECT rect{x, y, x + width, y + height};
    PIPE.Device()->SetScissorRect(&rect);
}

void gfxSetStageOp(DWORD stage, DWORD operation)
{
    gfxSetTextureStageState(stage, D3DTSS_COLOROP, operation);
    gfxSetTextureStageState(stage, D3DTSS_ALPHAOP, operation);
}

void gfxSetTextureCoordGen(DWORD stage, DWORD transformFlags, bool projected, DWORD index, DWORD generation)
{
    // The coordinate set sits in the low bits and the generation mode in the high 16, so both fit
    // in one value.
    gfxSetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, index | generation);
    gfxSetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, transformFlags | (projected ? D3DTTFF_PROJECTED : 0));
}

// Render states are only marked unknown. The stage values are written to the cache without being
// sent, so they must equal what a fresh device holds; a wrong one would make the setter skip a
// needed call.
void gfxResetStateCaches()
{
    std::memset(g_cache.valid, 0, sizeof g_cache.valid);
    std::memset(g_cache.renderStates, 0, sizeof g_cache.renderStates);
    for (DWORD stage = 0; stage < D3D_MAX_STAGES; ++stage) {
        DWORD* s = g_cache.stages[stage];
        std::memset(s, 0, sizeof g_cache.stages[stage]);
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        s[D3DTSS_COLORARG0] = s[D3DTSS_ALPHAARG0] = s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        DWORD* sampler = g_cache.samplers[stage];
        std::memset(sampler, 0, sizeof g_cache.samplers[stage]);
        sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
        sampler[D3DSAMP_DMAPOFFSET] = 256;
        // Sampler states are numbered from 1, so index 0 is never sent.
        for (DWORD state = 1; state < D3DSAMP_COUNT; ++state)
            PIPE.Device()->SetSamplerState(stage, D3DSAMPLERSTATETYPE(state), sampler[state]);
    }
    gfxForgetShaders();
}

// Goes through the ordinary setters, so the record is brought into line as well and values already
// cached are not sent twice.
void gfxResetRenderStates()
{
    gfxSetLighting(false);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(true);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(0, 0);
    gfxSetAlphaRef(0);
    // With reference 0, the test rejects just those pixels whose alpha is 0.
    gfxSetAlphaFunc(D3DCMP_NOTEQUAL);
    gfxSetCullMode(D3DCULL_NONE);
    gfxSetGouraud(true);
    gfxSetTintColor(0);
    gfxSetFogStart(1.0f);
    gfxSetFogEnd(200.0f);
    gfxSetFogVertexMode(D3DFOG_LINEAR);
    gfxSetMaterial(&gfxDefaultMaterial());
    gfxSetAmbient(0xFF3F3F3Fu);
    gfxLight& light = gfxDefaultLight();
    // Close to unit length: the squares 0.25, 0.5 and 0.25 add up to about 1.
    light.direction = {0.49999f, -0.7071f, 0.49999f};
    gfxSetLight(0, light);
    // Lights 1 and 2 are enabled below as well, so they get black diffuse and ambient colours
    // first.
    gfxLight dark;
    dark.diffuse = {0, 0, 0, 0};
    dark.ambient = {0, 0, 0, 0};
    gfxSetLight(1, dark);
    gfxSetLight(2, dark);
    for (int i = 0; i < 3; ++i)
        gfxEnableLight(i, true);
    gfxSetTextureCoordGen(0, D3DTTFF_DISABLE, false, 0, D3DTSS_TCI_PASSTHRU);
    Matrix44 identity;
    identity.Identity();
    gfxSetTextureMatrix(0, identity);
    gfxSetWorldMatrix44(identity);
    gfxSetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    gfxSetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    gfxSetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    gfxSetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    gfxSetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    gfxSetColorWrite(true, true);
}

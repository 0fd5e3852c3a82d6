/*
 * Turns arrays of sprites into draw calls, either as quads whose corners are worked out here and
 * sent already in screen space, or as points that the device transforms and sizes. gfxBeginSprites
 * must come first, with a viewport current: it fills the shared tables once, picks the rotation
 * bank matching the viewport's projection and saves the lighting and cull states. gfxDrawSprites
 * then reads those tables, and gfxEndSprites puts the saved states back. There is one slot for the
 * saved states, so a second begin before the end would overwrite them.
 */
#include "racing/zel/src/gfx/draw2d/Sprites.h"

#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int   kBatch = 64;
constexpr DWORD kQuadFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kPointFormat = D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE;

// Field order and size must match kQuadFormat, by which the device reads the array: 16 bytes of
// position, 4 of colour, 8 of texture coordinates.
struct QuadVertex {
    float         x, y, z, rhw;
    std::uint32_t colour;
    float         u, v;
};
static_assert(sizeof(QuadVertex) == 28);

// Corner offsets for 128 angles over half a turn, already multiplied by the projection's x and y
// scales, so they hold only for the scales kept beside them.
struct Bank {
    float entries[128][4];
    float sx = 0.0f, sy = 0.0f;
    bool  built = false;
};

float         g_cells[4][64][4];   // grids of 1, 2, 4 and 8
bool          g_cellsBuilt = false;
Bank          g_banks[2];
int           g_lastBuilt = 1;
const Bank*   g_bank = nullptr;
int           g_builds = 0;
std::uint16_t g_indices[kBatch * 6];
bool          g_savedLighting = false;
DWORD         g_savedCull = D3DCULL_NONE;

int GridIndex(int grid) { return grid >= 8 ? 3 : grid >= 4 ? 2 : grid >= 2 ? 1 : 0; }

void BuildCells()
{
    for (int g = 0; g < 4; ++g) {
        const int n = 1 << g;
        const float inset = 0.05f / float(n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Cells are numbered along a row first. For a grid of 4, cell 6 is i = 1, j = 2
                // and spans 0.5125 to 0.7375 across and 0.2625 to 0.4875 down; the inset, a
                // twentieth of a cell, keeps sampling away from the neighbours.
                float* cell = g_cells[g][i * n + j];
                cell[0] = float(j) / float(n) + inset;
                cell[1] = float(i) / float(n) + inset;
                cell[2] = float(j + 1) / float(n) - inset;
                cell[3] = float(i + 1) / float(n) - inset;
            }
    }
    for (int q = 0; q < kBatch; ++q) {
        const std::uint16_t base = std::uint16_t(4 * q);
        const std::uint16_t quad[6] = {base, std::uint16_t(base + 1), std::uint16_t(base + 2), std::uint16_t(base + 2),
                                       std::uint16_t(base + 1), std::uint16_t(base + 3)};
        std::memcpy(&g_indices[6 * q], quad, sizeof quad);
    }
    g_cellsBuilt = true;
}

void BuildBank(Bank& bank, float sx, float sy)
{
    for (int k = 0; k < 128; ++k) {
        const float a = float(k) * 2.0f * 3.14159265f / 256.0f;
        // At k = 0 the two stored corners are (-sx, -sy) and (sx, -sy); at k = 64, a quarter turn,
        // (sx, -sy) and (sx, sy). The opposite corners are their negatives, so they are not
        // stored.
        const float c = -std::cos(a), s = -std::sin(a);
        bank.entries[k][0] = (c - s) * sx;
        bank.entries[k][1] = (c + s) * sy;
        bank.entries[k][2] = -(c + s) * sx;
        bank.entries[k][3] = (c - s) * sy;
    }
    bank.sx = sx;
    bank.sy = sy;
    bank.built = true;
    ++g_builds;
}

// The bank built for the current projection's scales; the other one is rebuilt when neither is.
void ChooseBank()
{
    const Matrix44& projection = gfxGetCurrentViewport()->projection;
    const float sx = projection.m[0][0], sy = projection.m[1][1];
    // Two banks let two viewports alternate without a rebuild. With a third projection, the bank
    // that was not built last gives way, even if it was the one just used.
    for (const Bank& bank : g_banks)
        if (bank.built && bank.sx == sx && bank.sy == sy) {
            g_bank = &bank;
            return;
        }
    g_lastBuilt ^= 1;
    BuildBank(g_banks[g_lastBuilt], sx, sy);
    g_bank = &g_banks[g_lastBuilt];
}

void DrawQuads(int grid, const gfxSprite* sprites, const std::uint8_t* bytes, int count)
{
    gfxSetClipping(false);
    gfxSetVertexShader(nullptr);
    IDirect3DDevice9* device = PIPE.Device();
    device->SetVertexDeclaration(nullptr);
    device->SetFVF(kQuadFormat);
    if (gfxState().worldChanged)
        gfxUpdateMatrices();
    const Matrix44& m = gfxTransforms().worldViewProjection;
    const Matrix44& screen = gfxGetCurrentViewport()->screen;
    const float (*cells)[4] = g_cells[GridIndex(grid)];
    QuadVertex vertices[kBatch * 4];
    for (int first = 0; first < count; first += kBatch) {
        int visible = 0;
        for (int i = first; i < count && i < first + kBatch; ++i) {
            const gfxSprite& p = sprites[i];
            const float X = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
            const float Y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
            const float Z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
            const float W = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
            // Only the centre's depth is tested, as all four corners share it. Behind the camera W
            // is negative and no Z can pass, so such a sprite never reaches the division below.
            if (!(-W <= Z && Z <= W))
                continue;
            const std::uint8_t rotation = bytes[2 * i];
            const float* e = g_bank->entries[rotation & 127];
            // The top bit adds half a turn, which is the same as negating the offsets: rotation
            // 192 uses entry 64 with the size negated.
            const float size = rotation >= 128 ? -p.size : p.size;
            const float inverse = 1.0f / W;
            const float corners[4][2] = {{X + size * e[0], Y + size * e[1]}, {X + size * e[2], Y + size * e[3]},
                                         {X - size * e[2], Y - size * e[3]}, {X - size * e[0], Y - size * e[1]}};
            const float* cell = cells[bytes[2 * i + 1] & 63];
            const float uv[4][2] = {{cell[0], cell[1]}, {cell[2], cell[1]}, {cell[0], cell[3]}, {cell[2], cell[3]}};
            for (int k = 0; k < 4; ++k)
                vertices[4 * visible + k] = {corners[k][0] * inverse * screen.m[0][0] + screen.m[3][0],
                                             corners[k][1] * inverse * screen.m[1][1] + screen.m[3][1],
                                             Z * inverse, inverse, p.colour, uv[k][0], uv[k][1]};
            ++visible;
        }
        // Kept sprites are packed from the start of the array, so the same leading indices serve
        // whatever was skipped, and a batch with none kept makes no draw.
        if (visible)
            device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(4 * visible), UINT(2 * visible), g_indices,
                                           D3DFMT_INDEX16, vertices, sizeof(QuadVertex));
    }
    gfxSetClipping(true);
}

DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

void DrawPoints(const gfxSprite* sprites, int count)
{
    gfxSetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    gfxSetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    gfxSetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
    gfxSetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
    // With A and B zero the size in pixels is viewport height * size / (sqrt(0.45) * distance):
    // size 1 at distance 10 in a viewport 480 high comes to about 72.
    gfxSetRenderState(D3DRS_POINTSCALE_C, FloatBits(0.45f));
    gfxSetVertexShader(nullptr);
    IDirect3DDevice9* device = PIPE.Device();
    device->SetVertexDeclaration(nullptr);
    device->SetFVF(kPointFormat);
    // The sprites go in unconverted, which works only while gfxSprite's fields keep the order of
    // kPointFormat.
    device->DrawPrimitiveUP(D3DPT_POINTLIST, UINT(count), sprites, sizeof(gfxSprite));
    gfxSetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    gfxSetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
}

} // namespace

void gfxBeginSprites()
{
    if (!g_cellsBuilt)
        BuildCells();
    ChooseBank();
    if (!PIPE.HardwareVertexProcessing())
        PIPE.Device()->SetSoftwareVertexProcessing(TRUE);
    g_savedLighting = gfxState().lighting;
    g_savedCull = gfxState().cullMode;
    gfxSetLighting(false);
    gfxSetCullMode(D3DCULL_NONE);
}

void gfxDrawSprites(int grid, const gfxSprite* sprites, const std::uint8_t* bytes, int count)
{
    if (count <= 0)
        return;
    if (bytes)
        DrawQuads(grid, sprites, bytes, count);
    else
        DrawPoints(sprites, count);
}

void gfxEndSprites()
{
    gfxSetLighting(g_savedLighting);
    gfxSetCullMode(g_savedCull);
    if (!PIPE.HardwareVertexProcessing())
        PIPE.Device()->SetSoftwareVertexProcessing(FALSE);
}

const float* gfxSpriteCell(int grid, int cell)
{
    if (!g_cellsBuilt)
        BuildCells();
    return g_cells[GridIndex(grid)][cell & 63];
}

int gfxSpriteBankBuilds() { return g_builds; }

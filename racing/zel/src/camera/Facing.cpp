/*
 * Draws camera-facing quads from a table of pre-turned axes, so no quad needs its own sine and
 * cosine. fxBillboardBasis fills the table from the current camera and must run again after the
 * camera changes, before quads are written. A batch then goes through fxBillboardBegin,
 * fxBillboardQuad and fxBillboardEnd, with the texture rectangles taken from the selected slot.
 * The table, the slot and the counters are shared by the whole file, so only one batch can be open
 * at a time.
 */
#include "racing/zel/src/camera/Facing.h"

#include <cmath>
#include <cstring>

#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/view/Transform.h"

namespace {

constexpr int kVertexSize = 24;

struct Axes {
    Vector3 right, up;
};

Axes                 g_table[kFacingSteps];
const vglFacingRect  kWholeTexture{0.0f, 0.0f, 1.0f, 1.0f};
// Slot 0 has no rectangles, so quads drawn with it are dropped; slot 1 is the whole texture.
// vglFacingUVTable refuses to replace either.
const vglFacingRect* g_slots[kFacingSlots] = {nullptr, &kWholeTexture};
int                  g_slotCounts[kFacingSlots] = {0, 1};
int                  g_slot = 1;
int                  g_reserved = 0;   // quads begun
int                  g_written = 0;    // quads written

struct FacingVertex {
    float         x, y, z;
    std::uint32_t colour;
    float         u, v;
};
// Quads are copied into the ring as raw bytes, so the struct must have no padding: 12 bytes of
// position, 4 of colour and 8 of texture coordinates.
static_assert(sizeof(FacingVertex) == kVertexSize);

// v turned about the unit axis k by the angle whose cosine and sine are given.
Vector3 Turned(const Vector3& v, const Vector3& k, float cosine, float sine)
{
    Vector3 across;
    across.Cross(k, v);
    // Rodrigues' rotation formula, which holds only for a unit k. The last term keeps the part of
    // v along the axis, which the turn must not change.
    Vector3 out = v * cosine;
    out.AddScaled(across, sine);
    out.AddScaled(k, k.Dot(v) * (1.0f - cosine));
    return out;
}

} // namespace

std::int16_t FastRound16(float value)
{
    // Floats of this size are spaced 1 apart, so the addition itself rounds and leaves the integer
    // in the low bits: 2.6 gives 3, and -1 gives 0xFFFF, read back as -1. Results outside 16 bits
    // wrap.
    const float   shifted = value + 12582912.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    return static_cast<std::int16_t>(bits & 0xFFFFu);
}

int vglFacingIndex(float angle)
{
    if (!std::isfinite(angle))
        return 0;
    // The mask wraps whole turns and negative angles into the table, which needs kFacingSteps to
    // be a power of two: one step below zero becomes the last entry.
    return FastRound16(angle * (static_cast<float>(kFacingSteps) / 6.2831855f)) & (kFacingSteps - 1);
}

const Vector3& vglFacingRight(int entry) { return g_table[entry & (kFacingSteps - 1)].right; }
const Vector3& vglFacingUp(int entry) { return g_table[entry & (kFacingSteps - 1)].up; }

void fxBillboardBasis()
{
    const Matrix44& camera = gfxTransforms().camera;
    const Vector3   right{camera.m[0][0], camera.m[0][1], camera.m[0][2]};
    const Vector3   up{camera.m[1][0], camera.m[1][1], camera.m[1][2]};
    Vector3         back{camera.m[2][0], camera.m[2][1], camera.m[2][2]};
    // Turned needs a unit axis; right and up keep the length they have in the camera matrix.
    back.Normalize();
    for (int i = 0; i < kFacingSteps; ++i) {
        const float t = static_cast<float>(i) * (6.2831855f / static_cast<float>(kFacingSteps));
        const float cosine = i == 0 ? 1.0f : std::cos(t), sine = i == 0 ? 0.0f : std::sin(t);
        g_table[i].right = Turned(right, back, cosine, sine);
        g_table[i].up = Turned(up, back, cosine, sine);
    }
}

// The slot keeps the pointer and does not copy the rectangles, so the array must outlive its use.
// An empty table or a null pointer leaves a count of zero, which makes fxBillboardQuad drop its
// quads.
void vglFacingUVTable(int slot, const vglFacingRect* rects, int count)
{
    if (slot < 2 || slot >= kFacingSlots)
        return;
    g_slots[slot] = count > 0 ? rects : nullptr;
    g_slotCounts[slot] = count > 0 && rects ? count : 0;
}

void vglFacingUVSet(int slot)
{
    if (slot >= 0 && slot < kFacingSlots)
        g_slot = slot;
}

void fxBillboardSetFrames(int n)
{
    constexpr int kLargest = 8;
    static vglFacingRect grids[kLargest + 1][kLargest * kLargest];
    // The grids are filled once, on the first call. Each cell is inset by 1/128 of its size, which
    // keeps the corners off the neighbouring frames: the first cell of a 2 by 2 grid runs from
    // 0.0039 to 0.4961.
    static const bool built = [] {
        constexpr float kInset = 1.0f / 128.0f;
        for (int size = 2; size <= kLargest; ++size)
            for (int row = 0; row < size; ++row)
                for (int column = 0; column < size; ++column) {
                    const float n = static_cast<float>(size);
                    const float c = static_cast<float>(column), r = static_cast<float>(row);
                    grids[size][row * size + column] = {(c + kInset) / n, (r + kInset) / n,
                                                        (c + 1.0f - kInset) / n, (r + 1.0f - kInset) / n};
                }
        return true;
    }();
    (void)built;
    if (n == 1) {
        vglFacingUVSet(1);
    } else if (n >= 2 && n <= kLargest) {
        // The size doubles as the slot number, so this replaces a table that a caller has put in
        // slot n. Sizes outside 1 to 8 leave the current slot selected.
        vglFacingUVTable(n, grids[n], n * n);
        vglFacingUVSet(n);
    }
}

void fxBillboardBegin(int count)
{
    const vglRing* ring = vglCurrentRing();
    // A refused batch reserves nothing: its quads are then dropped and fxBillboardEnd does
    // nothing, so callers need no check of their own.
    g_reserved = count > 0 && count <= kFacingBatch && ring && ring->vertexSize == kVertexSize ? count : 0;
    g_written = 0;
    if (g_reserved > 0)
        vglBegin(4, g_reserved * 6);
}

void fxBillboardQuad(int rect, float angle, float x, float y, float z, float halfWidth, float halfHeight,
                   std::uint32_t colour)
{
    // The rectangle is checked against the slot selected now, so the slot must be set before the
    // quad is written.
    if (g_written >= g_reserved || rect < 0 || rect >= g_slotCounts[g_slot])
        return;
    const Axes&          axes = g_table[vglFacingIndex(angle)];
    const vglFacingRect& uv = g_slots[g_slot][rect];
    const Vector3        r = axes.right * halfWidth, u = axes.up * halfHeight;
    const Vector3        a{x - r.x - u.x, y - r.y - u.y, z - r.z - u.z};
    const Vector3        b{x + r.x - u.x, y + r.y - u.y, z + r.z - u.z};
    const Vector3        c{x + r.x + u.x, y + r.y + u.y, z + r.z + u.z};
    const Vector3        d{x - r.x + u.x, y - r.y + u.y, z - r.z + u.z};
    // Two triangles, a b c and a c d, share the diagonal from a to c. The sizes are halves: 1 and
    // 2 on unturned unit axes make a quad 2 wide and 4 high.
    const FacingVertex   quad[6] = {{a.x, a.y, a.z, colour, uv.u0, uv.v0}, {b.x, b.y, b.z, colour, uv.u1, uv.v0},
                                    {c.x, c.y, c.z, colour, uv.u1, uv.v1}, {a.x, a.y, a.z, colour, uv.u0, uv.v0},
                                    {c.x, c.y, c.z, colour, uv.u1, uv.v1}, {d.x, d.y, d.z, colour, uv.u0, uv.v1}};
    // A reference to the ring's own write position, so advancing it by the quad's 144 bytes also
    // moves the place for the next write.
    std::uint8_t*& write = vglWritePosition();
    std::memcpy(write, quad, sizeof quad);
    write += sizeof quad;
    ++g_written;
}

void fxBillboardEnd()
{
    if (g_reserved == 0)
        return;
    // Reports the vertices really written, which are fewer than reserved when quads were dropped.
    vglEndCount(g_written * 6);
    g_reserved = g_written = 0;
}

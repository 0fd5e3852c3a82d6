/*
 * Draws a pane of glass as one quad while its prop is whole and as flying shards once it is
 * broken. Shatter cuts the rectangle into shards around the impact point and stores them in a pool
 * shared by the panes. Drawing then works out each shard's place from the time since the break
 * alone, reseeding the random generator per shard so that the same shard gets the same motion in
 * every frame. Nothing is stepped or stored between frames.
 */
#include "racing/vleffects/impacts/GlassPane.h"

#include "racing/vleffects/PackColor.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/props/Banger.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int   kEdgeSegments = 6;
constexpr int   kRings = 5;
constexpr int   kShardsPerBatch = 170;   // 1020 vertices: within the immediate-mode ring
constexpr float kGravity = 9.8f;
constexpr int   kLightCount = 5;

struct Shard {
    Matrix34 matrix;     // identity rotation, the centre in pane coordinates
    Vector3  corners[4]; // offsets from the centre
    float    uv[4][2];
};

// Slots are handed out in turn and not given back, so after kSlots further shatterings a pane's
// shards are overwritten by a newer pane's.
struct ShardPool {
    Shard shards[vlGlassPane::kSlots][vlGlassPane::kShardsPerSlot];
    int   counts[vlGlassPane::kSlots] = {};
    int   nextSlot = 0;
};

ShardPool g_pool;

// A random value / 32768 - 0.5: within [-0.5, 0.5).
float Centred() { return static_cast<float>(coreRand()) / 32768.0f - 0.5f; }

Vector3 LightAt(const Vector3& position)
{
    const vlCityLevel* city = vlCityLevel::GetInstance();
    return city ? city->GetLightColor(position, kLightCount) : Vector3(1.0f, 1.0f, 1.0f);
}

std::uint32_t Channel(float value) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(value * 255.0f)) & 0xFFu; }

void EmitVertex(const Vector3& p, const float uv[2], std::uint32_t colour)
{
    vglCurrentColor(colour);
    vglTexCoord2f(uv[0], uv[1]);
    vglVertex(p.x, p.y, p.z);
}

} // namespace

// The matrix is copied once, so the pane does not follow a prop that moves later. The prop is kept
// by pointer and must outlive the pane.
vlGlassPane::vlGlassPane(const vlBanger& prop) : m_prop(&prop)
{
    m_matrix = prop.WorldMatrix();
    m_matrix.d.y += kRaise;
}

int vlGlassPane::ShardCount(int slot) { return slot >= 0 && slot < kSlots ? g_pool.counts[slot] : 0; }

// Gives a shard a seed that stays the same from frame to frame. Index 3 at (10, 2, -4) gives -240,
// which wraps to 4294967056.
std::uint32_t vlGlassPane::ShardSeed(int index, const Vector3& position)
{
    // NaN and values of 2^63 or more cannot be converted to a 64-bit integer with a defined
    // result, so they become seed 0.
    const float product = static_cast<float>(index) * position.x * position.z * position.y;
    if (std::isnan(product) || std::fabs(product) >= 9.2233720e18f)
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(product));
}

void vlGlassPane::UpdateColour()
{
    const Vector3 light = LightAt(m_prop->GetPosition());
    m_colour = 0xFF000000u | Channel(light.x) << 16 | Channel(light.y) << 8 | Channel(light.z);
}

// Expects impactPoint to be set beforehand, in the pane's own coordinates. Four edges of 6
// segments with 5 rings make 120 shards, and kShardsPerSlot has to match that, as it both sizes
// the array and is stored as the count.
void vlGlassPane::Shatter()
{
    m_slot = g_pool.nextSlot;
    g_pool.nextSlot = (g_pool.nextSlot + 1) % kSlots;
    const vlBangerGlass* glass = m_prop->glass;
    const float hw = glass ? std::fabs(glass->width) * 0.5f : 0.0f;
    const float hh = glass ? std::fabs(glass->height) * 0.5f : 0.0f;
    // Cleared before the early return, so a pane without area does not show the slot's previous
    // shards.
    g_pool.counts[m_slot] = 0;
    if (!(hw > 0.0f && hh > 0.0f))  // no area to break (NaN too)
        return;

    // The rectangle's edges in order: top, bottom (both left to right), left, right (upwards).
    const Vector3 edges[4][2] = {
        {{-hw, hh, 0.0f}, {hw, hh, 0.0f}},
        {{-hw, -hh, 0.0f}, {hw, -hh, 0.0f}},
        {{-hw, -hh, 0.0f}, {-hw, hh, 0.0f}},
        {{hw, -hh, 0.0f}, {hw, hh, 0.0f}},
    };
    Shard* out = g_pool.shards[m_slot];
    for (const auto& edge : edges) {
        for (int k = 0; k < kEdgeSegments; ++k) {
            const float f0 = static_cast<float>(k) / kEdgeSegments, f1 = static_cast<float>(k + 1) / kEdgeSegments;
            Vector3 a = edge[0] + (edge[1] - edge[0]) * f0;
            Vector3 b = edge[0] + (edge[1] - edge[0]) * f1;
            // Works inwards from an edge segment to the impact point. The inner corners go a
            // random part of the way, less than r / 12 * 2: under a third at r = 2, under two
            // thirds at r = 4. At r = 6 both land on the impact point itself and close the wedge.
            for (int r = 2; r <= 2 * kRings; r += 2) {
                Vector3 ra = impactPoint, rb = impactPoint;
                if (r != 6) {
                    const float pa = static_cast<float>(coreRand()) / 16384.0f;
                    const float pb = static_cast<float>(coreRand()) / 16384.0f;
                    ra = a + (impactPoint - a) * (pa * static_cast<float>(r) / 12.0f);
                    rb = b + (impactPoint - b) * (pb * static_cast<float>(r) / 12.0f);
                }
                const Vector3 corners[4] = {a, b, ra, rb};
                Shard& shard = *out++;
                Vector3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
                shard.matrix.Identity();
                shard.matrix.d = centre;
                for (int c = 0; c < 4; ++c) {
                    // Corners are kept relative to the centre so that a shard spins about its own
                    // middle.
                    shard.corners[c] = corners[c] - centre;
                    // Maps the pane's width and height to 0 to scaleU and 0 to scaleV, so a shard
                    // shows the piece of texture it was cut from.
                    shard.uv[c][0] = (corners[c].x + hw) / (2.0f * hw) * glass->scaleU;
                    shard.uv[c][1] = (corners[c].y + hh) / (2.0f * hh) * glass->scaleV;
                }
                // The inner corners become the next ring's outer ones, so neighbouring rings meet
                // without a gap.
                a = ra;
                b = rb;
            }
        }
    }
    g_pool.counts[m_slot] = kShardsPerSlot;
}

void vlGlassPane::Draw()
{
    const vlBangerGlass* glass = m_prop->glass;
    if (!glass || glass->width == 0.0f || glass->height == 0.0f)
        return;
    if (m_prop->IsBroken())
        DrawShards();
    else
        DrawIntact();
}

void vlGlassPane::DrawIntact() const
{
    const vlBangerGlass& glass = *m_prop->glass;
    const float sw = glass.width * 0.5f, sh = glass.height * 0.5f;
    const gfxViewport* view = gfxGetCurrentViewport();
    const Vector3& at = m_matrix.d;
    // Half width plus half height is at least the half diagonal, so the sphere encloses the whole
    // pane.
    if (!view || !view->SphereVisible(at.x, at.y, at.z, sw + sh, nullptr))
        return;
    gfxSetTexture(glass.texture);
    const Vector3 corners[4] = {{-sw, -sh, 0.0f}, {-sw, sh, 0.0f}, {sw, -sh, 0.0f}, {sw, sh, 0.0f}};
    const float   uv[4][2] = {{0.0f, 0.0f}, {0.0f, glass.scaleV}, {glass.scaleU, 0.0f}, {glass.scaleU, glass.scaleV}};
    vglBegin(D3DPT_TRIANGLESTRIP, 4);
    for (int i = 0; i < 4; ++i) {
        Vector3 p;
        m_matrix.Transform(corners[i], p);
        EmitVertex(p, uv[i], m_colour);
    }
    vglEnd();
}

void vlGlassPane::DrawShards() const
{
    const float t = m_prop->TimeSinceBreak();
    // Written as a negated test so that a NaN time also draws nothing.
    if (!(t <= kLifeSeconds))
        return;
    const vlBangerGlass& glass = *m_prop->glass;
    const Vector3 light = LightAt(m_prop->GetPosition());
    const float   lit[4] = {light.x, light.y, light.z, 1.0f};
    const std::uint32_t colour = PackColorARGB(lit);
    gfxSetTexture(glass.texture);

    const float   radius2 = shatterRadius * shatterRadius;
    const float   width2 = glass.width * glass.width;
    const Shard*  shards = g_pool.shards[m_slot];
    const int     count = g_pool.counts[m_slot];
    for (int first = 0; first < count; first += kShardsPerBatch) {
        const int batch = std::min(kShardsPerBatch, count - first);
        vglBegin(D3DPT_TRIANGLELIST, batch * 6);
        for (int i = first; i < first + batch; ++i) {
            const Shard& shard = shards[i];
            // The draws that follow must keep their order and number: they are axis, spin, then
            // three for the offset, and changing them changes every shard's flight.
            coreSrand(ShardSeed(i, m_matrix.d));
            Vector3 axis;
            axis.x = Centred() * 2.0f;
            axis.y = Centred() * 2.0f;
            axis.z = Centred() * 2.0f;
            axis.Normalize();
            const float spin = static_cast<float>(coreRand());
            const float d2 = shard.matrix.d.Dist2(impactPoint);
            float   angle = 0.0f;
            Vector3 offset(0.0f, 0.0f, 0.0f);
            if (d2 >= radius2) {
                // Dropping: each shard waits by its distance beyond the radius, then falls.
                const float wait = (d2 - radius2) / width2;
                const float a = Centred(), b = Centred(), c = Centred();
                if (t > wait) {
                    const float tau = t - wait;
                    offset.Set(tau * a, tau * b - kGravity * tau * tau, tau * c);
                }
            } else {
                // Turns at up to just under 30 radians a second; a draw of 16384 gives 15. The
                // scatter below is within 5 a second along x and z and 10 along y, on top of
                // impactVelocity.
                angle = spin * (30.0f / 32768.0f) * t;
                const float q1 = Centred(), q2 = Centred(), q3 = Centred();
                offset.Set((2.0f * q1 * 5.0f + impactVelocity.x) * t,
                           (q2 * 4.0f * 5.0f + impactVelocity.y) * t - kGravity * t * t,
                           (2.0f * q3 * 5.0f + impactVelocity.z) * t);
            }
            Matrix34 local;
            // An axis of zero length has no direction to turn about, so the shard keeps its
            // orientation.
            if (axis.Mag2() > 0.0f)
                local.MakeRotate(axis, angle);
            else
                local.Identity3x3();
            local.d = shard.matrix.d + offset;
            Matrix34 world;
            // The offset is applied before the pane's matrix, so impactVelocity and the fall are
            // measured along the pane's own axes, not the world's.
            world.Product(local, m_matrix);
            Vector3 p[4];
            for (int c = 0; c < 4; ++c)
                world.Transform(shard.corners[c], p[c]);
            static constexpr int kOrder[6] = {0, 1, 2, 1, 3, 2};
            for (int v : kOrder)
                EmitVertex(p[v], shard.uv[v], colour);
        }
        vglEnd();
    }
}

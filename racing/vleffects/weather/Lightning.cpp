/*
 * Builds a lightning bolt by repeatedly splitting a line and shifting the midpoints, then draws it
 * as two crossed strips and adds branches by calling itself. Working values live in one shared
 * module object, so each bolt, branches included, overwrites the points and colours of the one
 * before. The order in Draw matters: the points come first, then the growth that colouring reads,
 * then the strips, and branch starts are copied out before any branch is drawn.
 */
#include "racing/vleffects/weather/Lightning.h"

#include "racing/vleffects/PackColor.h"
#include "racing/vleffects/Random.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"

#include <algorithm>

namespace {

struct LightningModule {
    // A limit of n yields 2^n starting points plus the end point, so the depth clamp is what
    // bounds this array: a limit of 2 fills 5 entries.
    Vector3     points[vlLightning::kMaxPoints];
    int         count = 0;
    int         depth = 0;
    int         limit = 0;
    float       scale = 0.0f;
    // Half the squared length of the unplaced line, the squared distance over which the first
    // colour turns into the second.
    float       falloff = 0.0f;
    Vector4     first{};
    Vector4     second{};
    Vector3     bend{};
    float       growthArgument = 0.0f;
    float       growth = 0.0f;
    float       halfWidth = 0.0f;
    vlRandom    random{1};
    gfxTexture* texture = nullptr;   // a reference while the race is loaded
};
LightningModule g;

// Maps a draw to a signed offset: 0 gives -scale, 16384 gives 0, and 32767 gives just under
// +scale.
float Jitter(float scale) { return (2.0f * (static_cast<float>(g.random.Next()) / 32768.0f) - 1.0f) * scale; }

void Subdivide(const Vector3& a, const Vector3& b)
{
    // Scale and depth are changed on entry and undone on exit, so both halves of a split see the
    // same values. For a line of length 10 the scale starts at 3 and is 0.75 at the second level,
    // the first that jitters.
    g.scale *= 0.5f;
    ++g.depth;
    if (g.depth <= g.limit) {
        Vector3 m = (a + b) * 0.5f;
        // The first midpoint takes the caller's bend and draws no random numbers, so the bend sets
        // the overall curve and the jitter only roughens it.
        if (g.depth == 1) {
            m = m + g.bend;
        } else {
            m.x += Jitter(g.scale);
            m.y += Jitter(g.scale);
            m.z += Jitter(g.scale);
        }
        Subdivide(a, m);
        Subdivide(m, b);
    } else {
        // Only the start of each piece is stored, because its end is the next piece's start. The
        // caller appends the final end point.
        g.points[g.count++] = a;
    }
    --g.depth;
    g.scale *= 2.0f;
}

void DrawStrip(const Vector3& side, const std::uint32_t* colours)
{
    vglBegin(D3DPT_TRIANGLESTRIP, 2 * g.count);
    for (int i = 0; i < g.count; ++i) {
        const Vector3& p = g.points[i];
        vglCurrentColor(colours[i]);
        vglTexCoord2f(0.0f, 0.0f);
        vglVertex(p.x + side.x, p.y + side.y, p.z + side.z);
        vglTexCoord2f(1.0f, 1.0f);
        vglVertex(p.x - side.x, p.y - side.y, p.z - side.z);
    }
    vglEnd();
}

void DrawBolt()
{
    if (g.count == 0)
        return;
    Matrix34 identity;
    identity.Identity();
    // The points were already placed in the world before splitting, so a placement here would be
    // applied twice.
    gfxSetWorldMatrix(identity);
    gfxSetTexture(g.texture);
    const Matrix44& camera = gfxTransforms().camera;
    const Vector3   right = Vector3{camera.m[0][0], camera.m[0][1], camera.m[0][2]} * g.halfWidth;
    const Vector3   up = Vector3{camera.m[1][0], camera.m[1][1], camera.m[1][2]} * g.halfWidth;
    std::uint32_t   colours[vlLightning::kMaxPoints];
    for (int i = 0; i < g.count; ++i) {
        const Vector4 c = vlLightning::ColourAt(i);
        const float   channels[4] = {c.x, c.y, c.z, c.w};
        colours[i] = PackColorARGB(channels);
    }
    // One strip is widened along the camera's up axis and the other along its right axis. A bolt
    // running straight up the screen would have no visible width with the first alone.
    DrawStrip(up, colours);
    DrawStrip(right, colours);
}

}  // namespace

void vlLightning::LoadTexture()
{
    if (g.texture == nullptr)
        g.texture = gfxGetTexture("fx_lightning", true, false);
}

void vlLightning::ReleaseTexture()
{
    gfxReleaseTexture(g.texture);
    // Clearing the pointer lets a later LoadTexture fetch the texture again, since it does nothing
    // while one is held.
    g.texture = nullptr;
}

void vlLightning::Draw(const Vector3& start, const Vector3& end, const Matrix34& placement, const Vector4& first,
                       const Vector4& second, int depth, std::uint32_t seed, int branches, const Vector3& bend,
                       float growth, bool jitter, float width)
{
    const float length2 = start.Dist2(end);
    g.bend = bend;
    g.growthArgument = growth;
    g.limit = std::clamp(depth, 0, kMaxDepth);
    g.count = 0;
    // This offset goes to both sides of the line, so a width of 1 gives a strip 0.4 across.
    g.halfWidth = width * 0.2f;
    g.depth = 0;
    g.scale = 0.3f * std::sqrt(length2);
    g.first = first;
    g.second = second;
    g.random.Seed(seed);
    g.falloff = 0.5f * length2;

    Vector3 s, e;
    placement.Transform(start, s);
    placement.Transform(end, e);
    Subdivide(s, e);
    g.points[g.count++] = e;
    // Growth moves the centre of the first colour along the bolt: 0.05 puts it halfway and 0.1 at
    // the end.
    g.growth = growth * 10.0f;
    g.bend = {0.0f, 0.0f, 0.0f};
    DrawBolt();

    branches = std::clamp(branches, 0, kMaxBranches);
    Vector3 branchStart[kMaxBranches];
    Vector4 branchColour[kMaxBranches];
    for (int k = 0; k < branches; ++k) {
        const int r = g.random.Next();
        // For draws up to 32767 the last point is never chosen: with 9 points, 32767 x 8 / 32768
        // truncates to 7. A branch therefore has some distance left to the end.
        const int j = static_cast<int>(static_cast<float>(r) * static_cast<float>(g.count - 1) * (1.0f / 32768.0f));
        branchStart[k] = g.points[j];
        branchColour[k] = ColourAt(j);
    }
    Matrix34 identity;
    identity.Identity();
    // Each level asks for one branch fewer, which ends the recursion: a bolt with 2 branches leads
    // to 2 + 2 x 1 = 4 more bolts.
    for (int k = 0; k < branches; ++k) {
        Vector3 branchEnd = e;
        if (jitter) {
            branchEnd.x += Jitter(2.0f * g.scale);
            branchEnd.y += Jitter(2.0f * g.scale);
            branchEnd.z += Jitter(2.0f * g.scale);
        }
        const auto branchSeed = static_cast<std::uint32_t>(static_cast<float>(g.random.Next()) * 1.999969482421875f);
        // The branch reseeds the generator; this bolt goes on from the state the branch left.
        Draw(branchStart[k], branchEnd, identity, branchColour[k], second, depth - 1, branchSeed, branches - 1,
             {0.0f, 0.0f, 0.0f}, 0.0f, jitter, 1.0f);
    }
}

int vlLightning::PointCount() { return g.count; }

// Points into the shared storage, which the next Draw overwrites. After a bolt with branches it
// holds the last branch drawn.
const Vector3* vlLightning::Points() { return g.points; }

Vector4 vlLightning::ColourAt(int i)
{
    const Vector3 target = g.points[0] + (g.points[g.count - 1] - g.points[0]) * g.growth;
    // With a length of 10 the falloff is 50, so a point 5 units from the target gets 25/50 = 0.5,
    // an even mix. A line of no length takes the second colour, which avoids dividing by zero.
    const float   t = g.falloff > 0.0f ? std::clamp(g.points[i].Dist2(target) / g.falloff, 0.0f, 1.0f) : 1.0f;
    return {g.first.x + (g.second.x - g.first.x) * t, g.first.y + (g.second.y - g.first.y) * t,
            g.first.z + (g.second.z - g.first.z) * t, g.first.w + (g.second.w - g.first.w) * t};
}

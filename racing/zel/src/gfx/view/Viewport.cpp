/*
 * Manages screen rectangles with their projections, and tests points and spheres against them.
 * Changes to a window or projection set dirty bits, and Apply sends just the marked parts to the
 * device. Switching viewports stores the shared camera and world in the old one and loads those of
 * the new one, which also refreshes the combined matrices. The visibility tests use side planes
 * worked out when the perspective is set.
 */
#include "racing/zel/src/gfx/view/Viewport.h"

#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/memory/New.h"

#include <cmath>

namespace {

gfxViewport* g_list = nullptr;
gfxViewport* g_current = nullptr;
Matrix44     g_cull[2];
constexpr float kPixelAspect = 1.0f;
// Keeps the far end of the depth range just below 1.
constexpr float kDepthScale = 0.999999f;

void ReleaseAllAtShutdown() { gfxReleaseAllViewports(); }

} // namespace

gfxViewport* gfxCreateViewport()
{
    // Registered whenever the list is empty; releasing an empty list does nothing.
    if (!g_list)
        PIPE.AtShutdown(ReleaseAllAtShutdown);
    auto* viewport = new ("winpipe.c", 302) gfxViewport;
    if (!viewport)
        return nullptr;
    viewport->projection.Identity();
    viewport->screen.Identity();
    viewport->camera.Identity();
    viewport->world.Identity();
    viewport->next = g_list;
    g_list = viewport;
    // The window comes first, because an aspect of 0 below means the window's own.
    viewport->SetFullScreen();
    viewport->SetPerspective(60.0f, 0.0f, 1.0f, 1000.0f);
    return viewport;
}

gfxViewport* gfxFirstViewport() { return g_list; }
gfxViewport* gfxGetCurrentViewport() { return g_current; }
// Unlike gfxSetViewport(nullptr), this does not store the camera and world in the viewport being
// left.
void         gfxClearCurrentViewport() { g_current = nullptr; }
const Matrix44& gfxCullMatrix(int which) { return g_cull[which]; }

// Drops references until each viewport is freed, however many are held, so pointers kept elsewhere
// are dead afterwards. Freeing unlinks the head, which moves the outer loop on.
void gfxReleaseAllViewports()
{
    while (g_list)
        while (!g_list->Release()) {
        }
}

// Clips the rectangle to the display: x -10 with width 100 becomes x 0 with width 90. The window
// must overlap the display, as the aspect divides by the remaining height.
void gfxViewport::SetWindow(int newX, int newY, int newWidth, int newHeight, float newMin, float newMax)
{
    const gfxDisplayOptions& display = gfxGetDisplayOptions();
    if (newX < 0) {
        newWidth += newX;
        newX = 0;
    }
    if (newX + newWidth > display.width)
        newWidth = display.width - newX;
    if (newY < 0) {
        newHeight += newY;
        newY = 0;
    }
    if (newY + newHeight > display.height)
        newHeight = display.height - newY;
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    minZ = newMin * kDepthScale;
    maxZ = newMax * kDepthScale;
    aspect = float(width) / float(height) * kPixelAspect;
    gfxSetScissor(x, y, width, height);
    screen.Zero();
    // For 640 x 480 at the origin, x becomes 320x + 320 and y becomes -240y + 240, so y = 1 lands
    // on the top row.
    screen.m[0][0] = float(width >> 1);
    screen.m[1][1] = float((-height) >> 1);
    screen.m[2][2] = maxZ - minZ;
    screen.m[3][0] = float((width >> 1) + x);
    screen.m[3][1] = float((height >> 1) + y);
    screen.m[3][2] = minZ;
    screen.m[3][3] = 1.0f;
    dirty |= kDirtyViewport;
    // A new window may change the aspect, so a perspective is rebuilt, and that call also applies
    // it. An orthographic projection is kept as set.
    if (!(flags & kOrthographic))
        SetPerspective(fieldOfView, requestedAspect, nearZ, farZ);
    else if (g_current == this)
        Apply();
}

void gfxViewport::SetFullScreen()
{
    const gfxDisplayOptions& display = gfxGetDisplayOptions();
    SetWindow(0, 0, display.width, display.height, 0.0f, 1.0f);
}

// The field of view is vertical and in degrees. 60 gives a half angle of 30 degrees, t = 0.577 and
// a vertical scale of 1.732; at an aspect of 4:3 the horizontal scale is 1.299. Near and far must
// differ.
void gfxViewport::SetPerspective(float fov, float newAspect, float newNear, float newFar)
{
    fieldOfView = fov;
    requestedAspect = newAspect;
    const float used = newAspect != 0.0f ? newAspect : aspect;
    nearZ = newNear;
    farZ = newFar;
    const float half = fov * 0.008726646f;
    const float t = std::tan(half);
    tanVertical = t;
    tanHorizontal = t * used;
    const float across = std::atan(t * used);
    // Each pair is a unit normal pointing out of the view, so x or y and depth give a signed
    // distance, positive outside. At 90 degrees and aspect 1, x = 10 at depth 5 lies 3.54 beyond
    // the right side.
    const float sides0[8] = {-std::cos(across), -std::sin(across), std::cos(across), -std::sin(across),
                             -std::cos(half), -std::sin(half), std::cos(half), -std::sin(half)};
    for (int i = 0; i < 8; ++i)
        sides[i] = sides0[i];
    projection.Zero();
    projection.m[0][0] = (1.0f / t) / used;
    projection.m[1][1] = 1.0f / t;
    // The camera looks along -z and w becomes the depth. After the division, near maps to 0 and
    // far to 1.
    projection.m[2][2] = -newFar / (newFar - newNear);
    projection.m[2][3] = -1.0f;
    projection.m[3][2] = -(newFar * newNear) / (newFar - newNear);
    flags &= ~kOrthographic;
    dirty |= kDirtyProjection;
    if (g_current == this)
        Apply();
}

// Maps left to -1 and right to 1, so with 0 and 640 an x of 160 gives -0.5. Sends nothing itself:
// the projection reaches the device at the next Apply.
void gfxViewport::SetOrtho(float l, float r, float b, float t, float n, float f)
{
    projection.Zero();
    projection.m[0][0] = 2.0f / (r - l);
    projection.m[1][1] = 2.0f / (t - b);
    projection.m[2][2] = -2.0f / (f - n);
    projection.m[3][0] = -(l + r) / (r - l);
    projection.m[3][1] = -(b + t) / (t - b);
    projection.m[3][2] = -(n + f) / (f - n);
    projection.m[3][3] = 1.0f;
    dirty |= kDirtyProjection;
    flags |= kOrthographic;
}

// Leaves the combined matrices alone; they pick up a new projection or window at the next
// gfxUpdateMatrices.
void gfxViewport::Apply()
{
    IDirect3DDevice9* device = PIPE.Device();
    if (dirty & kDirtyViewport) {
        const D3DVIEWPORT9 rect{DWORD(x), DWORD(y), DWORD(width), DWORD(height), minZ, maxZ};
        device->SetViewport(&rect);
    }
    if (dirty & kDirtyProjection)
        device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(&projection));
    dirty = 0;
}

void gfxViewport::Unlink()
{
    // Walks the links rather than the nodes, so the head needs no special case.
    for (gfxViewport** link = &g_list; *link; link = &(*link)->next)
        if (*link == this) {
            *link = next;
            break;
        }
    next = nullptr;
}

bool gfxViewport::Release()
{
    if (--refCount > 0)
        return false;
    Unlink();
    // Otherwise the next switch would store the camera into freed memory.
    if (g_current == this)
        g_current = nullptr;
    delete this;
    return true;
}

// Takes no reference, so the caller must keep the viewport alive while it is current.
void gfxSetViewport(gfxViewport* viewport)
{
    if (viewport == g_current) {
        if (viewport && viewport->dirty)
            viewport->Apply();
        return;
    }
    if (g_current) {
        g_current->camera = gfxTransforms().camera;
        g_current->world = gfxTransforms().world;
    }
    // Must precede the camera call below, which combines the matrices with the current viewport's
    // projection.
    g_current = viewport;
    if (!viewport)
        return;
    // The device still holds the other viewport's settings, so both parts are sent whatever the
    // bits said.
    viewport->dirty = gfxViewport::kDirtyViewport | gfxViewport::kDirtyProjection;
    viewport->Apply();
    gfxSetCameraMatrix44(viewport->camera);
    // Set after the camera, so the world-changed flag stays up and the combined matrices are
    // redone with this world when next needed.
    gfxSetWorldMatrix44(viewport->world);
}

// Works from the shared matrices, so the result belongs to the current viewport, whichever object
// is asked. The point must not lie in the camera's own plane, where w is 0.
void gfxViewport::Project(float out[4], const float point[3])
{
    if (gfxState().worldChanged)
        gfxUpdateMatrices();
    Vector4 result;
    TransformVector4(result, Vector4{point[0], point[1], point[2], 1.0f}, gfxTransforms().toScreen);
    const float w = 1.0f / result.w;
    out[0] = result.x * w;
    out[1] = result.y * w;
    out[2] = result.z * w;
    out[3] = w;
}

// Takes a world-space centre and writes the depth even for a sphere that is outside. The first
// match wins: one crossing both near and a side returns 3. Planes are tested singly, so a sphere
// just off a corner can still count as visible.
int gfxViewport::SphereVisible(float px, float py, float pz, float r, float* depth) const
{
    Vector4 v;
    TransformVector4(v, Vector4{px, py, pz, 1.0f}, gfxTransforms().view);
    const float d = -v.z;
    if (depth)
        *depth = d;
    const float left = v.x * sides[0] + d * sides[1];
    const float right = v.x * sides[2] + d * sides[3];
    const float bottom = v.y * sides[4] + d * sides[5];
    const float top = v.y * sides[6] + d * sides[7];
    if (d + r < nearZ || d - r > farZ || left > r || right > r || bottom > r || top > r)
        return 0;
    if (std::fabs(d - nearZ) < r)
        return 3;
    if (std::fabs(farZ - d) < r)
        return 4;
    if (std::fabs(left) < r || std::fabs(right) < r || std::fabs(bottom) < r || std::fabs(top) < r)
        return 2;
    return 1;
}

void gfxViewport::BuildCullMatrices(const Matrix44* view) const
{
    // Columns map a camera-space point (x, y, z, 1), whose depth is -z, to the plane distances.
    Matrix44 first, second;
    // The side planes' depth coefficients are negated because they multiply z here. Apart from the
    // depth column and the unused last one, a negative result means inside: near 1 and z -5 give
    // -4.
    first.Zero();
    second.Zero();
    first.m[0][0] = sides[0];
    first.m[2][0] = -sides[1];
    first.m[0][1] = sides[2];
    first.m[2][1] = -sides[3];
    first.m[2][2] = 1.0f;          // near - depth = near + z
    first.m[3][2] = nearZ;
    first.m[2][3] = -1.0f;         // depth
    second.m[1][0] = sides[4];
    second.m[2][0] = -sides[5];
    second.m[1][1] = sides[6];
    second.m[2][1] = -sides[7];
    second.m[2][2] = -1.0f;        // depth - far
    second.m[3][2] = -farZ;
    const Matrix44& source = view ? *view : gfxTransforms().view;
    // Shared by all viewports, so each call replaces the previous result.
    g_cull[0] = source;
    g_cull[0].Multiply(first);
    g_cull[1] = source;
    g_cull[1].Multiply(second);
}

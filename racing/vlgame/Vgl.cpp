/*
 * Gathers vertices into a primitive under construction, which vglEnd copies to the one that
 * vglLastPrimitive returns. Colour and texture coordinates are current values stamped on each
 * vertex as it is added, so they must be set before vglVertex3f.
 */
#include "racing/vlgame/Vgl.h"

namespace {

gfxViewport     g_fullScreen;
gfxViewport*    g_viewport = &g_fullScreen;
int             g_cullMode = 0;
std::uint32_t   g_colour = 0xFFFFFFFFu;
float           g_u = 0.0f, g_v = 0.0f;
vglPrimitive    g_building;
vglPrimitive    g_last;

} // namespace

gfxViewport* gfxFullScreenViewport() { return &g_fullScreen; }
void         gfxSetViewport(gfxViewport* viewport) { g_viewport = viewport; }
gfxViewport* gfxGetViewport() { return g_viewport; }
void         gfxSetWorldMatrix44(const Matrix44&) {}
void         gfxSetCullMode(int mode) { g_cullMode = mode; }
int          gfxGetCullMode() { return g_cullMode; }

void vglBegin(int type, int count)
{
    g_building.type = type;
    g_building.vertices.clear();
    // The count is only a reservation, so extra vertices still fit; a negative one becomes 0,
    // since the cast would turn -1 into a huge size.
    g_building.vertices.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
}

void vglCurrentColor(std::uint32_t colour) { g_colour = colour; }

void vglTexCoord2f(float u, float v)
{
    g_u = u;
    g_v = v;
}

void vglVertex3f(float x, float y, float z) { g_building.vertices.push_back({x, y, z, g_u, g_v, g_colour}); }

void vglEnd() { g_last = g_building; }

const vglPrimitive& vglLastPrimitive() { return g_last; }
void                vglForget() { g_last = vglPrimitive(); g_building = vglPrimitive(); }

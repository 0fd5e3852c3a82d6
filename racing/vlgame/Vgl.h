#pragma once
// Immediate-mode drawing and the render states it uses, standing in until the rendering
// subsystem exists: the viewport, world-transform and culling setters keep their values, and
// each primitive between vglBegin and vglEnd is kept (type, and per vertex the position, the
// texture coordinates and the current colour) until the next one replaces it. Main thread only.

#include <cstdint>
#include <vector>

class Matrix44;

struct gfxViewport {};
gfxViewport* gfxFullScreenViewport();
void         gfxSetViewport(gfxViewport* viewport);
gfxViewport* gfxGetViewport();
void         gfxSetWorldMatrix44(const Matrix44& matrix);
void         gfxSetCullMode(int mode);
int          gfxGetCullMode();

enum : int { vglTriangleStrip = 5 };

struct vglVertexRecord {
    float         x, y, z;
    float         u, v;
    std::uint32_t colour;
};
struct vglPrimitive {
    int                          type = 0;
    std::vector<vglVertexRecord> vertices;
};

void vglBegin(int type, int count);
void vglCurrentColor(std::uint32_t colour);
void vglTexCoord2f(float u, float v);
void vglVertex3f(float x, float y, float z);
void vglEnd();
// The last primitive ended; empty before any (and after vglForget).
const vglPrimitive& vglLastPrimitive();
void                vglForget();

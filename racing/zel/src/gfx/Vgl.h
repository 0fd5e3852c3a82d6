#pragma once
// vgl: immediate-mode drawing. vglBegin reserves room for a known number of vertices in a ring
// of dynamic vertex buffers, the caller writes them (vglVertex, or six words each straight at
// the write position for the engine's 24-byte format), and vglEnd draws them. A buffer is only
// overwritten with a discard lock, so the device never waits for vertices it still draws.
// Main thread only; one primitive is open at a time.

#include "platform/direct3d9/Direct3D9.h"

#include <cstdint>

class Matrix34;
struct Vector3;

struct vglRing {
    std::uint16_t            bufferCount = 0;
    std::uint16_t            verticesPerBuffer = 0;
    IDirect3DVertexBuffer9** buffers = nullptr;  // owned
    std::uint8_t*            write = nullptr;      // borrowed: into the locked buffer; where the next vertex goes
    std::uint16_t            cursor = 0;           // the first free vertex of the current buffer
    std::uint16_t            current = 0;          // the current buffer
    DWORD                    formatOverride = 0;
    void (*writer)(float x, float y, float z) = nullptr;
    UINT                     vertexSize = 0;
    DWORD                    format = 0;
};

constexpr int vglMaxRings = 10;

// Makes the ring of this format and size current, creating it when there is none (nothing
// for format 0).
void vglSetFormat(DWORD format, int bufferCount, int verticesPerBuffer);
vglRing* vglCurrentRing();
void vglBegin(int type, int count);
void vglVertex(float x, float y, float z);
// The current vertex attributes. Colour channels are held to 0..1 (NaN as 0), then packed.
void vglColor4f(float red, float green, float blue, float alpha);
// Red, green, blue and alpha from four floats.
void vglColor4fv(const float* colour);
void vglCurrentColor(D3DCOLOR colour);
void vglTexCoord2f(float u, float v);
std::uint8_t*& vglWritePosition();
void vglEnd();
// Fewer vertices than reserved were written.
void vglEndCount(int count);
// The next primitive starts a fresh buffer (the end of every frame).
void vglEndFrame();
void vglShutdown();
void vglUseDefaultViewport(bool on);
void vglResetWorld();
UINT vglVertexSize(DWORD format);
UINT vglComponentOffset(DWORD format, DWORD component);
// A wire sphere of line strips in the current colour.
void vglDrawSphere(float radius, const Matrix34& matrix, int segments, bool meridians);
void vglDrawSphereAt(float radius, const Vector3& position, int segments, bool meridians);

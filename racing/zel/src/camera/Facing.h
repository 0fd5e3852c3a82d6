#pragma once
// Camera-facing sprite quads. Once a frame, after the camera is set, fxBillboardBasis copies the
// renderer's camera axes and builds a table of 128 pairs of right and up axes turned about the
// view axis by i x 2 pi / 128; each quad then picks its pair by angle (quantised to about 2.8
// degrees, wrapping), so sprites need no trigonometry of their own. A quad's texture rectangle
// comes from the current UV table: slot 1 is the whole texture (the default), slots 2 to 8 are
// filled by the effects that own them or by fxBillboardSetFrames (their arrays are borrowed and
// must outlive their use).
//
// Quads go out as two triangles each through the immediate-mode ring (24-byte vertices), at
// most kFacingBatch between fxBillboardBegin and fxBillboardEnd; quads beyond the count begun, with
// a rectangle index outside the current table, or with a slot that has no table, are dropped,
// and fxBillboardEnd draws only what was written. A non-finite angle takes entry 0. Main thread
// only; nothing allocates.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

constexpr int kFacingSteps = 128;
constexpr int kFacingSlots = 9;
constexpr int kFacingBatch = 32;

// A texture rectangle: umin, vmin, umax, vmax.
struct vglFacingRect {
    float u0, v0, u1, v1;
};

void fxBillboardBasis();
// Fills slot 2..7 with `count` rectangles (none or a count below 1 empties it).
void vglFacingUVTable(int slot, const vglFacingRect* rects, int count);
void vglFacingUVSet(int slot);
// Selects frame table n: 1 the whole texture, 2 to 8 an n by n grid of cells row by row, each
// inset by 1/128 of a cell (the grids are built once and take slots 2 to 8). Other n: no change.
void fxBillboardSetFrames(int n);
void fxBillboardBegin(int count);
void fxBillboardQuad(int rect, float angle, float x, float y, float z, float halfWidth, float halfHeight,
                   std::uint32_t colour);
void fxBillboardEnd();

// The table entry of an angle: nearest step, wrapped; 0 for a non-finite angle.
int vglFacingIndex(float angle);
// The right and up axes of a table entry (0..127).
const Vector3& vglFacingRight(int entry);
const Vector3& vglFacingUp(int entry);

// The nearest integer of a float, by adding 1.5 x 2^23 and taking the low 16 bits as signed.
std::int16_t FastRound16(float value);

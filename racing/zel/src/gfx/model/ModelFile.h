#pragma once
// The model file in its text and binary forms: a 14-byte header naming the form and version,
// the shared vertex arrays, the material blocks and the packet records (Geometry.h), read into a
// gfxModel by gfxModel::Load and gfxModel::Read. Counts beyond the format's 16-bit (vertex
// arrays) and 8-bit (materials) fields are refused. Main thread only.

struct gfxModelHeader {
    bool binary;
    int  version;
};

// From the file's first 14 bytes.
gfxModelHeader gfxReadModelHeader(const char (&bytes)[14]);

// A per-axis size measure: the centre is the mean cut to sixteenths toward zero; the radius
// the largest of the largest absolute coordinate minus the centre on each axis.
void gfxComputeBoundingSphere(const float* positions, int count, float out[4]);

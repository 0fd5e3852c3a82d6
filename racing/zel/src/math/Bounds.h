#pragma once
// Bounding box and bounding sphere of a point set.
//
// Contract: points lie `stride` bytes apart, each starting with its x, y, z floats (no alignment
// is assumed). Every output may be null; count <= 0 zeroes the outputs given. The sphere holds
// every point (up to float rounding) but is not the smallest one.

#include "racing/zel/src/math/Vector.h"

void ComputeBounds(int count, const void* points, int stride, Vector3* boxMin, Vector3* boxMax, Vector3* centre,
                   float* radius);

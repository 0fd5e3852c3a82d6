#pragma once
// Pivots: the named placement matrices of a car model ("whl0", "axle1", "shock2", "engine" ...),
// in the model's frame. A pivot's full name is "<model>_<pivot>", cut to 63 characters. It is
// looked for among the loaded resources of type "PIV0", then in the program-wide cache, then in
// the file "geometry/<full name>.mtx": exactly 48 bytes, twelve little-endian IEEE floats, the
// rows a, b, c and d of the matrix, each x, y, z.
//
// The cache remembers found matrices and missing pivots alike, so each name opens its file at
// most once until ClearPivotCache (a layer calls it when it has finished loading). A file or
// resource shorter than 48 bytes, or one holding a number that is not finite, is a missing
// pivot. The cache owns its matrices. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"

struct datResourceInfo;

constexpr int kVehPivotFileSize = 48;

// True with the matrix in `out` when the pivot exists; `out` is untouched otherwise.
bool GetPivot(Matrix34& out, const char* model, const char* pivot);
// Whether the pivot exists and reads as one (it is then cached like a GetPivot).
bool HasPivot(const char* model, const char* pivot);
// How many of "<base>0" .. "<base>(maximum - 1)" exist.
int  CountPivots(const char* model, const char* base, int maximum);
void ClearPivotCache();

// The 48 bytes decoded; false when a number is not finite.
bool vehDecodePivot(const std::uint8_t* bytes, Matrix34& out);
// The resource handler of "PIV0" entries: pivots are read in place, so it only reports short ones.
void vehPivotFixUp(const datResourceInfo& resource);

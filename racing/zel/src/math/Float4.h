#pragma once
// Float4: four floats in one vector register (the vector extension of GCC and clang), for the
// few routines of the engine's math that gain from working on three lanes at once. Each lane
// does IEEE single-precision arithmetic like scalar code, so a routine keeps its results to the
// bit when every lane does the operations of the scalar formula in the same order. Lane 3 is
// padding.

#include "racing/zel/src/math/Vector.h"

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

inline Float4 Float4Abs(Float4 v) { return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & 0x7FFFFFFF); }

// The larger of each pair of lanes (the second where they compare unordered).
inline Float4 Float4Larger(Float4 p, Float4 q) { return p > q ? p : q; }

// The largest of lanes 0 to 2 (the later lane where two compare unordered).
inline float Float4Largest3(Float4 v)
{
    const float p = v[0] > v[1] ? v[0] : v[1];
    return p > v[2] ? p : v[2];
}

// Whether every lane of a comparison's result is true.
inline bool Float4AllTrue(Int4 mask) { return (mask[0] & mask[1] & mask[2] & mask[3]) != 0; }

// The columns of the 3x3 matrix with rows a, b, c; and its cofactors by columns: lane i of
// column j is component j of the cross product that Cross gives for row i (row a: b x c, row b:
// c x a, row c: a x b), each lane computed as Cross computes it.
struct Columns3 {
    Float4 x, y, z;
};

inline Columns3 ColumnsOf(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return {Float4{a.x, b.x, c.x, 0.0f}, Float4{a.y, b.y, c.y, 0.0f}, Float4{a.z, b.z, c.z, 0.0f}};
}

inline Columns3 CofactorColumns(const Columns3& m)
{
    // Lane i of the next row's values and of the row after it.
    const auto next = [](Float4 v) { return __builtin_shufflevector(v, v, 1, 2, 0, 3); };
    const auto after = [](Float4 v) { return __builtin_shufflevector(v, v, 2, 0, 1, 3); };
    return {next(m.y) * after(m.z) - next(m.z) * after(m.y), next(m.z) * after(m.x) - next(m.x) * after(m.z),
            next(m.x) * after(m.y) - next(m.y) * after(m.x)};
}

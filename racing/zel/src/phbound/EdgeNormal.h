#pragma once
// phPackedEdgeNormal: an edge's normal (x, y, z) and the cosine between it and the edge's faces
// (w), each in [-1, 1] packed into 16 bits: q = trunc(v * 32768 + 32768.5) clamped to 0..65535,
// read back as (q - 32768) / 32768. So 1.0 reads back as 0.999969 and -1.0 and 0.0 exactly.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

struct phPackedEdgeNormal {
    std::uint16_t q[4];

    void    SetNormal(const Vector3& normal);
    void    SetCosine(float cosine);
    void    Set(const Vector3& normal, float cosine);
    Vector3 Normal() const;
    float   Cosine() const;

    static std::uint16_t Pack(float value);
    static float         Unpack(std::uint16_t packed);
};

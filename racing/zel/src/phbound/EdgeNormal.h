#pragma once
// phPackedEdgeNormal: an edge's normal (x, y, z) and the cosine between it and the edge's faces
// (w), each in [-1, 1] packed into 16 bits: q = trunc(v * 32768 + 32768.5) clamped to 0..65535,
// read back as (q - 32768) / 32768. So 1.0 reads back as 0.999969 and -1.0 and 0.0 exactly.
// Inline: a mesh load packs and reads back thousands of them.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

struct phPackedEdgeNormal {
    std::uint16_t q[4];

    void SetNormal(const Vector3& normal)
    {
        q[0] = Pack(normal.x);
        q[1] = Pack(normal.y);
        q[2] = Pack(normal.z);
    }
    void SetCosine(float cosine) { q[3] = Pack(cosine); }
    void Set(const Vector3& normal, float cosine)
    {
        SetNormal(normal);
        SetCosine(cosine);
    }
    Vector3 Normal() const { return {Unpack(q[0]), Unpack(q[1]), Unpack(q[2])}; }
    float   Cosine() const { return Unpack(q[3]); }
    // Cosine() < -0.5 (as a cosine not set yet, packed from -1, is), without unpacking.
    bool    CosineBelowHalf() const { return q[3] < 16384; }

    static std::uint16_t Pack(float value)
    {
        // The integer conversion truncates as trunc() would on this range, without a library
        // call: below 1 (NaN included) packs to 0 and from 65535 up to 65535.
        const float scaled = value * 32768.0f + 32768.5f;
        if (!(scaled >= 1.0f))
            return 0;
        return scaled >= 65535.0f ? 65535 : static_cast<std::uint16_t>(static_cast<int>(scaled));
    }
    static float Unpack(std::uint16_t packed) { return (static_cast<int>(packed) - 32768) * (1.0f / 32768.0f); }
};

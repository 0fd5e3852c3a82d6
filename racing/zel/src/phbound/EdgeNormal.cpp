/*
 * Packs an edge's normal into q[0] to q[2] and its cosine into q[3], so that either can be
 * rewritten without disturbing the other.
 */
#include "racing/zel/src/phbound/EdgeNormal.h"

#include <cmath>

std::uint16_t phPackedEdgeNormal::Pack(float value)
{
    const float scaled = std::trunc(value * 32768.0f + 32768.5f);
    // The negated test also catches NaN. In range, 0.5 scales to 49152.5, is stored as 49152 and
    // reads back as 0.5.
    if (!(scaled >= 0.0f))
        return 0;
    return scaled > 65535.0f ? 65535 : static_cast<std::uint16_t>(scaled);
}

float phPackedEdgeNormal::Unpack(std::uint16_t packed) { return (static_cast<int>(packed) - 32768) * (1.0f / 32768.0f); }

void phPackedEdgeNormal::SetNormal(const Vector3& normal)
{
    q[0] = Pack(normal.x);
    q[1] = Pack(normal.y);
    q[2] = Pack(normal.z);
}

void phPackedEdgeNormal::SetCosine(float cosine) { q[3] = Pack(cosine); }

void phPackedEdgeNormal::Set(const Vector3& normal, float cosine)
{
    SetNormal(normal);
    SetCosine(cosine);
}

Vector3 phPackedEdgeNormal::Normal() const { return {Unpack(q[0]), Unpack(q[1]), Unpack(q[2])}; }

float phPackedEdgeNormal::Cosine() const { return Unpack(q[3]); }

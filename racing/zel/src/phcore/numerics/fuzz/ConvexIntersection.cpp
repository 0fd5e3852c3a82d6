// Two small polygons intersected with a given room for corners. The first byte picks the vertex
// counts (3 or 4 each) and the room (0 to 15); each vertex is two signed bytes in quarter units,
// so that vertices on each other's edge lines, repeated vertices and wrong windings are common.
// The walk must end, stay within the room, name only edges and vertices that exist and give
// crossings finite fractions.
// Inputs up to 64 bytes: a choice byte and at most eight vertices of two bytes.

#include "racing/zel/src/phcore/numerics/ConvexIntersection2D.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int n = 3 + (data[0] & 1), m = 3 + (data[0] >> 1 & 1), capacity = data[0] >> 2 & 15;
    if (size < 1 + 2 * static_cast<std::size_t>(n + m))
        return 0;
    std::vector<Vector2> P(n), Q(m);
    const std::uint8_t* next = data + 1;
    for (auto* shape : {&P, &Q})
        for (Vector2& v : *shape) {
            v.Set(static_cast<std::int8_t>(next[0]) * 0.25f, static_cast<std::int8_t>(next[1]) * 0.25f);
            next += 2;
        }
    std::vector<phPolygonCorner> corners(capacity);
    const int count = phIntersectConvexPolygons2D(n, P.data(), m, Q.data(), corners.data(), capacity);
    if (count < 0 || count > capacity)
        std::abort();
    for (int i = 0; i < count; ++i) {
        const phPolygonCorner& c = corners[i];
        if (c.kind < 0 || c.kind > 2 || c.a < 0 || c.a >= n || c.b < 0 || c.b >= m)
            std::abort();
        if (c.kind == phPolygonCorner::kCrossing && !(std::isfinite(c.tP) && std::isfinite(c.tQ)))
            std::abort();
    }
    return 0;
}

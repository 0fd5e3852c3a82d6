// Sutherland-Hodgman clipping of a 28.4 polygon against a pixel rectangle, one plane at a time
// (left, top, right, bottom), running only the planes some vertex crosses.

#include "rpg/graphics2d/polygons/RasterPolygon.h"

#include <cmath>

namespace {

enum : std::uint32_t { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

struct ClipVertex {
    RasterVertex  v;
    std::uint32_t outcode;
};

std::vector<ClipVertex> g_first, g_second;
std::vector<RasterVertex> g_result;

std::uint32_t Outcode(const RasterVertex& v, const RECT& clip)
{
    std::uint32_t code = 0;
    if (v.x < std::int64_t{clip.left} * 16)
        code |= kLeft;
    if (v.x > std::int64_t{clip.right} * 16)
        code |= kRight;
    if (v.y < std::int64_t{clip.top} * 16)
        code |= kTop;
    if (v.y > std::int64_t{clip.bottom} * 16)
        code |= kBottom;
    return code;
}

// a x b / c rounded to nearest (halves away from zero). The product of two 33-bit differences
// does not fit 64-bit integers; a double holds it to well within the rounding, and the result
// lies between the ends of the clipped edge.
std::int32_t MulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return static_cast<std::int32_t>(std::llround(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c)));
}

// The point of a-b on the plane: the plane's coordinate fixed, the other interpolated.
RasterVertex Intersect(const RasterVertex& a, const RasterVertex& b, std::uint32_t plane, const RECT& clip)
{
    const bool vertical = plane == kLeft || plane == kRight;
    const std::int32_t bound = 16 * (plane == kLeft ? clip.left : plane == kRight ? clip.right
                                     : plane == kTop ? clip.top : clip.bottom);
    if (vertical)
        return {bound, a.y + MulDivRounded(std::int64_t{b.y} - a.y, std::int64_t{bound} - a.x, std::int64_t{b.x} - a.x)};
    return {a.x + MulDivRounded(std::int64_t{b.x} - a.x, std::int64_t{bound} - a.y, std::int64_t{b.y} - a.y), bound};
}

// One plane: reads `in`, writes `out`, answers the OR of the output outcodes.
std::uint32_t ClipPlane(const std::vector<ClipVertex>& in, std::vector<ClipVertex>& out, std::uint32_t plane,
                        const RECT& clip)
{
    out.clear();
    std::uint32_t all = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % in.size()];
        const bool aOut = (a.outcode & plane) != 0, bOut = (b.outcode & plane) != 0;
        if (!aOut) {
            out.push_back(a);
            all |= a.outcode;
        }
        if (aOut != bOut) {
            const RasterVertex v = Intersect(a.v, b.v, plane, clip);
            const std::uint32_t code = Outcode(v, clip);
            out.push_back({v, code});
            all |= code;
        }
    }
    return all;
}

}  // namespace

const std::vector<RasterVertex>& CRasterPolygon::ClipToRect(const RECT& clip) const
{
    std::uint32_t all = 0;
    for (const RasterVertex& v : m_vertices)
        all |= Outcode(v, clip);
    if (all == 0)
        return m_vertices;

    g_first.clear();
    for (const RasterVertex& v : m_vertices)
        g_first.push_back({v, Outcode(v, clip)});
    std::vector<ClipVertex>* in = &g_first;
    std::vector<ClipVertex>* out = &g_second;
    for (const std::uint32_t plane : {kLeft, kTop, kRight, kBottom}) {
        if ((all & plane) == 0)
            continue;
        all = ClipPlane(*in, *out, plane, clip);
        std::swap(in, out);
        if (all == 0)
            break;
    }
    g_result.clear();
    for (const ClipVertex& c : *in)
        g_result.push_back(c.v);
    return g_result;
}

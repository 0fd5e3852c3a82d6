/*
 * Holds a triangle or quad as indices into a vertex array that the caller passes to each call,
 * works out its normal and area, and tests probes and segments against it. The indices and normal
 * must be set before a probe test, since both probe tests use the stored normal; when vertices
 * move, ComputeNormalAndArea has to run again. A quad is split into two triangles that share
 * vertex 0. The float that holds the area also carries the material index in its low eight bits.
 */
#include "racing/zel/src/phcore/Polygon.h"

#include <cmath>
#include <cstring>

#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "racing/zel/src/phcore/ProbeHit.h"

bool phPolygonSkipInit = false;

namespace {

// Compared with the squared length of the cross product, so the limit is a length of 1e-6, or a
// triangle area of 5e-7.
constexpr float kDegenerateNormal2 = 1e-12f;

std::uint32_t BitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOf(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The polygon does not know its own index: the bound that owns it sets the element.
void FillHit(phProbeHit& hit, const Vector3& position, const Vector3& normal, float t, float depth, bool front)
{
    hit.position = position;
    hit.normal = normal;
    hit.fraction = t;
    hit.depth = depth;
    hit.front = front ? 1 : 0;
    hit.part = 0;
}

} // namespace

phPolygon::phPolygon()
{
    // Returns before the normal and indices are set, so while the flag is on they must be filled
    // in by other means.
    if (phPolygonSkipInit)
        return;
    normal.Set(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        vertex[i] = edge[i] = 0;
}

int phPolygon::MaterialIndex() const { return static_cast<int>(BitsOf(area) & 0xFF); }

void phPolygon::SetMaterialIndex(int index)
{
    // The index is cut to eight bits, so 300 is stored as 44. For a normal float, swapping these
    // lowest bits shifts the area by less than 0.004 percent.
    area = FloatOf((BitsOf(area) & ~0xFFu) | (static_cast<std::uint32_t>(index) & 0xFF));
}

void phPolygon::StoreArea(float value)
{
    // Must be read before the assignment, which overwrites the bits that hold it.
    const int material = MaterialIndex();
    area = value;
    SetMaterialIndex(material);
}

void phPolygon::ComputeNormalAndArea(const Vector3* vertices)
{
    const Vector3& q0 = vertices[vertex[0]];
    const Vector3& q1 = vertices[vertex[1]];
    const Vector3& q2 = vertices[vertex[2]];
    // Corners (0,0,0), (1,0,0), (1,1,0) give (0,0,1): the front is the side from which they run
    // counter-clockwise. The length 1 is halved to an area of 0.5. A quad's fourth vertex adds
    // area but does not affect the normal.
    const Vector3 n = Cross(q2 - q1, q0 - q1);
    const float n2 = n.Mag2();
    float sum;
    if (n2 > kDegenerateNormal2) {
        const float length = std::sqrt(n2);
        normal = n * (1.0f / length);
        sum = length * 0.5f;
    } else {
        // Too short to divide by its length, so the normal stays unnormalised here.
        normal = n;
        sum = n2;
    }
    if (IsQuad()) {
        const Vector3& q3 = vertices[vertex[3]];
        sum += Cross(q2 - q0, q3 - q0).Mag() * 0.5f;
    }
    StoreArea(sum);
}

void phPolygon::SetTriangle(int i0, int i1, int i2, const Vector3* vertices)
{
    SetQuad(i0, i1, i2, 0, vertices);
}

void phPolygon::SetQuad(int i0, int i1, int i2, int i3, const Vector3* vertices)
{
    vertex[0] = static_cast<std::uint16_t>(i0);
    vertex[1] = static_cast<std::uint16_t>(i1);
    vertex[2] = static_cast<std::uint16_t>(i2);
    vertex[3] = static_cast<std::uint16_t>(i3);
    ComputeNormalAndArea(vertices);
}

bool phPolygon::TestProbe(const Vector3* vertices, const phProbe& probe, phProbeHit& hit, float maxFraction) const
{
    // A front-to-back crossing of the plane, in the first triangle or, when it lies beyond the
    // first triangle's far edges, in the quad's second; the division comes last, once the cheap
    // tests have passed.
    const Vector3& q0 = vertices[vertex[0]];
    const Vector3 w = probe.start - q0;
    const float dStart = w.Dot(normal);
    if (dStart < 0.0f)
        return false;
    // A start on the plane counts and an end on it does not, so a path split at the plane is hit
    // by one piece only. It also keeps the later divisor above zero: from 3 in front to 1 behind,
    // the fraction is 3 / 4.
    const float dEnd = (probe.end - q0).Dot(normal);
    if (dEnd >= 0.0f)
        return false;
    const Vector3 d = probe.end - probe.start, e2 = vertices[vertex[2]] - q0;
    int code = LineCrossesTriangle(d, w, vertices[vertex[1]] - q0, e2, true);
    if (code >= 2 && IsQuad())
        code = LineCrossesTriangle(d, w, e2, vertices[vertex[3]] - q0, true);
    if (code != 0)
        return false;
    const float t = dStart / (dStart - dEnd);
    // Written so that a fraction that is not a number never counts as a hit.
    if (!(t >= 0.0f && t <= 1.0f && t <= maxFraction))
        return false;
    FillHit(hit, probe.start + d * t, normal, t, -dStart, true);
    return true;
}

// Drops crossings strictly between the two bounds: with 0.3 and 0.7, a fraction of 0.5 fails while
// 0.2 and 0.8 pass.
bool phPolygon::TestProbeBothWays(const Vector3* vertices, const phProbe& probe, phProbeHit& hit, float nearest,
                                  float farthest) const
{
    const Vector3 d = probe.end - probe.start;
    float dStart, dEnd, t;
    const int code = SegmentTriangleOrQuad(probe.start, d, probe.end, normal, vertices[vertex[0]],
                                           vertices[vertex[1]], vertices[vertex[2]],
                                           IsQuad() ? &vertices[vertex[3]] : nullptr, dStart, dEnd, t);
    // A start and end at +0 and -0 from a plane pass the side test with a fraction of 0 / 0.
    if (code != 0 || !std::isfinite(t) || (t > nearest && t < farthest))
        return false;
    const bool front = dStart > 0.0f;
    // The depth is how far the end behind the plane lies from it: 1 for a probe from 3 to -1, and
    // 2 for one from -2 to 1.
    FillHit(hit, probe.start + d * t, normal, t, front ? -dEnd : -dStart, front);
    return true;
}

bool phPolygon::LineCrosses(const Vector3* vertices, const Vector3& start, const Vector3& end, bool frontOnly) const
{
    const Vector3& q0 = vertices[vertex[0]];
    const Vector3 d = end - start, w = start - q0, e2 = vertices[vertex[2]] - q0;
    if (LineCrossesTriangle(d, w, vertices[vertex[1]] - q0, e2, frontOnly) == 0)
        return true;
    // Any nonzero code sends a quad on to its second triangle here, whereas TestProbe goes on only
    // from 2 upwards.
    return IsQuad() && LineCrossesTriangle(d, w, e2, vertices[vertex[3]] - q0, frontOnly) == 0;
}

bool phPolygon::SegmentCrossesFront(const Vector3* vertices, const Vector3& start, const Vector3& end) const
{
    return LineCrosses(vertices, start, end, true);
}

bool phPolygon::SegmentCrosses(const Vector3* vertices, const Vector3& start, const Vector3& end) const
{
    return LineCrosses(vertices, start, end, false);
}

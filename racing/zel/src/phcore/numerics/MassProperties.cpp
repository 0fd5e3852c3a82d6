/*
 * Computes mass and moments in closed form for simple shapes and by summation for meshes. A mesh
 * is cut into tetrahedra that join the reference point to its faces; each adds its volume and
 * second moments with the sign of the face's height, and the sums are scaled by density at the
 * end. If a principal frame is wanted, the products of inertia go on to phPrincipalAxes. The
 * accumulator then merges finished parts one at a time, moving the common centre as it goes.
 */
#include "racing/zel/src/phcore/numerics/MassProperties.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/numerics/PrincipalAxes.h"

namespace {

constexpr float kTwelfth = 0.083333336f;
constexpr float kThird = 0.33333334f;

} // namespace

// The factor is about 4/3 pi times the 1000 of water: radius 0.5 at density 1 gives 0.125 x
// 4188.78, about 523.6.
float phSphereMass(float density, float radius) { return density * radius * radius * radius * 4188.78f; }

void phSphereInertia(float mass, float radius, Vector3& inertia)
{
    const float moment = 0.4f * mass * radius * radius;
    inertia.Set(moment, moment, moment);
}

void phSphereMassProperties(float density, float radius, float& mass, Vector3& inertia)
{
    mass = phSphereMass(density, radius);
    phSphereInertia(mass, radius, inertia);
}

float phCapsuleMass(float density, float radius, float length)
{
    // The two half-spheres hold as much as a cylinder of length 4/3 radius, so the whole is
    // treated as one longer cylinder.
    return (1.3333333f * radius + length) * density * radius * radius * 3141.5928f;
}

void phCapsuleInertia(float mass, float radius, float length, Vector3& inertia)
{
    // mass * k is the mass per unit of that equivalent length. Radius and length must not both be
    // zero, or k is infinite.
    const float k = 1.0f / (1.3333334f * radius + length);
    const float r2 = radius * radius;
    // Sums the cylinder's and the half-spheres' moments, the latter shifted out to the ends. At
    // length 0 both this and the moment along the axis fall to 0.4 mass r2, as for a sphere.
    const float across = ((0.25f * length + radius) * length * length + (1.6f * radius + 2.25f * length) * r2) * k *
                         mass * kThird;
    const float along = (1.0666667f * radius + length) * r2 * k * mass * 0.5f;
    inertia.Set(across, along, across);
}

void phCapsuleMassProperties(float density, float radius, float length, float& mass, Vector3& inertia)
{
    mass = phCapsuleMass(density, radius, length);
    phCapsuleInertia(mass, radius, length, inertia);
}

float phBoxMass(float density, float x, float y, float z) { return density * x * y * z * 1000.0f; }

void phBoxInertia(float mass, float x, float y, float z, Vector3& inertia)
{
    // The sides are full lengths, not half extents, which is what makes the factor a twelfth.
    const float k = mass * kTwelfth;
    inertia.Set(k * (y * y + z * z), k * (x * x + z * z), k * (x * x + y * y));
}

void phBoxMassProperties(float density, float x, float y, float z, float& mass, Vector3& inertia)
{
    mass = phBoxMass(density, x, y, z);
    phBoxInertia(mass, x, y, z, inertia);
}

void phClampInertia(Vector3& inertia)
{
    // Indexes the vector as an array, which needs x, y and z to lie next to each other in that
    // order.
    float* moments = &inertia.x;
    const int largest = MaxIndex3(inertia.x, inertia.y, inertia.z);
    const float top = moments[largest];
    // With moments 100, 3 and 40, only the 3 is raised, to 5, since 20 x 3 is below 100. All-zero
    // moments stay zero.
    for (int i = 0; i < 3; ++i)
        if (i != largest && 20.0f * moments[i] < top)
            moments[i] = 0.05f * top;
}

void phTriangleMoments(const Vector3 triangle[3], Vector3& diagonal, Vector3& products)
{
    // Start at a corner from which the third vertex's foot on the first edge lies within it;
    // the corners at the longest edge always qualify.
    Vector3 p[3] = {triangle[0], triangle[1], triangle[2]};
    // Two tests are enough: if neither of the first two edges qualifies, the second rotation
    // brings up the remaining one, which must. The sums below are symmetric in the corners, so
    // rotating does not change the result.
    for (int turn = 0; turn < 2; ++turn) {
        if ((p[2] - p[0]).Dot(p[1] - p[0]) >= 0.0f && (p[2] - p[1]).Dot(p[0] - p[1]) >= 0.0f)
            break;
        std::rotate(p, p + 1, p + 3);
    }
    const Vector3 edge = p[1] - p[0];
    const float edge2 = edge.Mag2();
    diagonal.Zero();
    products.Zero();
    // Coincident first corners mean no area, and stopping here avoids dividing by zero below.
    // Corners on one line pass this test but get a zero height, hence k = 0.
    if (!(edge2 > 0.0f))
        return;
    const Vector3 foot = p[0] + edge * ((p[2] - p[0]).Dot(edge) / edge2);
    // Base times height over 60 is a thirtieth of the area. Multiplied by the caller's height h it
    // becomes a tenth of the tetrahedron's volume, the factor for its second moments.
    const float k = std::sqrt(edge2) * (p[2] - foot).Mag() * 0.016666668f;

    const auto square = [&](float Vector3::*axis) {
        const float a = p[0].*axis, b = p[1].*axis, c = p[2].*axis;
        return k * (a * a + b * b + c * c + a * b + a * c + b * c);
    };
    // The minus sign makes these the off-diagonal entries of the inertia tensor, the form
    // phPrincipalAxes works with.
    const auto product = [&](float Vector3::*u, float Vector3::*v) {
        const float u0 = p[0].*u, u1 = p[1].*u, u2 = p[2].*u;
        const float v0 = p[0].*v, v1 = p[1].*v, v2 = p[2].*v;
        return -(k * 0.5f) *
               (2.0f * (u0 * v0 + u1 * v1 + u2 * v2) + u0 * v1 + u0 * v2 + u1 * v0 + u1 * v2 + u2 * v0 + u2 * v1);
    };
    const float sxx = square(&Vector3::x), syy = square(&Vector3::y), szz = square(&Vector3::z);
    // A moment about an axis takes the squares along the other two.
    diagonal.Set(syy + szz, sxx + szz, sxx + syy);
    products.Set(product(&Vector3::x, &Vector3::y), product(&Vector3::x, &Vector3::z),
                 product(&Vector3::y, &Vector3::z));
}

void phMeshMassProperties(float density, const Vector3* vertices, const phPolygon* polygons, int count,
                          const Vector3& reference, float& mass, Vector3& inertia, Matrix34* principal,
                          Matrix34& frame)
{
    const float rho = density * 1000.0f;
    float volume = 0.0f;
    Vector3 diagonal{0, 0, 0}, products{0, 0, 0};
    const auto addTriangle = [&](const phPolygon& polygon, int i0, int i1, int i2, float h) {
        const Vector3 triangle[3] = {vertices[polygon.vertex[i0]] - reference, vertices[polygon.vertex[i1]] - reference,
                                     vertices[polygon.vertex[i2]] - reference};
        Vector3 d, p;
        phTriangleMoments(triangle, d, p);
        diagonal.AddScaled(d, h);
        products.AddScaled(p, h);
    };
    for (int i = 0; i < count; ++i) {
        const phPolygon& polygon = polygons[i];
        // For a unit normal this is the signed height of the face's plane over the reference
        // point. Faces seen from behind subtract, so the reference may lie outside the mesh. For a
        // unit cube about one of its corners, three faces give 0 and three give 1 x 1; the sum of
        // 3, times a third, is the volume 1.
        const float h = (vertices[polygon.vertex[0]] - reference).Dot(polygon.normal);
        volume += polygon.Area() * h;
        addTriangle(polygon, 0, 1, 2, h);
        // The second half of a quad shares h because both triangles are taken to lie in one plane.
        if (polygon.IsQuad())
            addTriangle(polygon, 0, 2, 3, h);
    }
    // Normals that all point inwards flip the sign of the whole sum, which the absolute value
    // undoes; the facing must still be the same across the mesh.
    mass = std::fabs(volume) * rho * kThird;
    inertia.Set(std::fabs(diagonal.x) * rho, std::fabs(diagonal.y) * rho, std::fabs(diagonal.z) * rho);
    if (!principal)
        return;
    products.Scale(rho);
    const float smallest = std::min({inertia.x, inertia.y, inertia.z});
    const float largestProduct = std::max({products.x, products.y, products.z});
    // inertia can be both input and output here because phPrincipalAxes copies its inputs before
    // writing.
    if (smallest < 0.05f * largestProduct)
        phPrincipalAxes(inertia, products, inertia, frame, *principal);
}

void phMeshMassPropertiesForMass(float mass, const Vector3* vertices, const phPolygon* polygons, int count,
                                 const Vector3& reference, Vector3& inertia, Matrix34* principal, Matrix34& frame)
{
    float found = 0.0f;
    // Moments grow in proportion to density, so a trial run at density 1 is enough: if it finds
    // mass 1000 and 250 is wanted, the moments are quartered.
    phMeshMassProperties(1.0f, vertices, polygons, count, reference, found, inertia, principal, frame);
    inertia.Scale(found > 0.0f ? mass / found : 0.0f);
}

namespace {
// The moments of a point mass at offset d about the origin, along the axes.
Vector3 PointMoments(float mass, const Vector3& d)
{
    return Vector3{mass * (d.y * d.y + d.z * d.z), mass * (d.x * d.x + d.z * d.z), mass * (d.x * d.x + d.y * d.y)};
}
}   // namespace

void phMassAccumulator::Add(float partMass, const Vector3& partInertia, const Matrix34& placement)
{
    const float total = mass + partMass;
    if (!(total > 0.0f))
        return;
    // Kept apart from centre because the old centre is still needed for the shift below. Mass 2 at
    // x = 0 joined by 1 at x = 3 gives centre 1, and the shifts add 2 x 1 + 1 x 4 = 6 about y and
    // z.
    const Vector3 newCentre = (centre * mass + placement.d * partMass) * (1.0f / total);
    // The part's moments along the body's axes: each body axis j takes R[i][j]^2 of moment i.
    Vector3 rotated{0.0f, 0.0f, 0.0f};
    // The rows are the part's axes seen from the body and must be unit length, so that the squares
    // in a row sum to one and the total of the three moments is kept.
    const Vector3* rows[3] = {&placement.a, &placement.b, &placement.c};
    const float    moments[3] = {partInertia.x, partInertia.y, partInertia.z};
    for (int i = 0; i < 3; ++i) {
        const Vector3& r = *rows[i];
        rotated = rotated + Vector3{r.x * r.x, r.y * r.y, r.z * r.z} * moments[i];
    }
    // For the first part the old mass is 0, so the first shift vanishes, and so does the last
    // because the new centre is the part's own.
    inertia = inertia + PointMoments(mass, centre - newCentre) + rotated + PointMoments(partMass, placement.d - newCentre);
    mass = total;
    centre = newCentre;
}

/*
 * Checks the equation solvers, the mass properties of solids and meshes, and the principal axes
 * against values known in closed form. BoxMesh supplies a closed mesh whose results must agree
 * with the box formulas. Rotated builds a tensor from chosen moments and axes, and ExpectEigenRows
 * tests a result by the eigenvector equation instead of by fixed axes, since an axis may come out
 * with either sign and repeated moments leave the axes free.
 */
#include "racing/zel/src/phcore/numerics/Equations.h"
#include "racing/zel/src/phcore/numerics/MassProperties.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/numerics/PrincipalAxes.h"

#include "racing/zel/src/math/tests/MathTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

TEST(EquationsTest, CubeRootsAndAngles)
{
    EXPECT_FLOAT_EQ(phCubeRoot(-8), -2);
    EXPECT_FLOAT_EQ(phCubeRoot(27), 3);
    EXPECT_EQ(phCubeRoot(0), 0);
    // The first argument is the sine side and the second the cosine side. The third quadrant is
    // expected as 5 pi / 4, not as atan2's -3 pi / 4, and (0, 0) has the fixed answer -pi / 2.
    EXPECT_FLOAT_EQ(phAngleOf(1, -1), 3 * kPi / 4);
    EXPECT_FLOAT_EQ(phAngleOf(-1, -1), 5 * kPi / 4);
    EXPECT_FLOAT_EQ(phAngleOf(1, 1), kPi / 4);
    EXPECT_FLOAT_EQ(phAngleOf(0, 0), -kPi / 2);
    EXPECT_FLOAT_EQ(phAngleOf(2, 0), kPi / 2);
}

// Coefficients belong to x^2 + b x + c. Roots are compared unsorted, so the smaller one must come
// first: b = -5, c = 6 gives 2, then 3. A double root counts once.
TEST(EquationsTest, QuadraticRoots)
{
    const struct {
        float b, c;
        int count;
        float root1, root2;
    } cases[] = {{-2, 1, 1, 1, 0}, {0, -1, 2, -1, 1}, {0, 1, 0, 0, 0}, {-5, 6, 2, 2, 3}};
    for (const auto& q : cases) {
        float r1 = 0, r2 = 0;
        ASSERT_EQ(phSolveQuadratic(q.b, q.c, &r1, &r2, 0), q.count) << q.b << " " << q.c;
        if (q.count >= 1) {
            EXPECT_FLOAT_EQ(r1, q.root1);
        }
        if (q.count == 2) {
            EXPECT_FLOAT_EQ(r2, q.root2);
        }
    }
    // Null root pointers are allowed when only the count is wanted.
    EXPECT_EQ(phSolveQuadratic(0, -1, nullptr, nullptr, 0), 2);
}

TEST(EquationsTest, CubicRoots)
{
    const struct {
        float a, b, c;
        std::vector<float> roots;
    } cases[] = {
        {-6, 11, -6, {1, 2, 3}},   // (x - 1)(x - 2)(x - 3)
        {0, 0, 0, {0}},            // x^3
        {0, -1, 0, {-1, 0, 1}},    // x^3 - x
        {-4, 5, -2, {2, 1}},       // (x - 1)^2 (x - 2): the single root first
        {0, 0, -8, {2}},           // x^3 - 8
        {3, 3, 1, {-1}},           // (x + 1)^3: a triple root
    };
    for (const auto& c : cases) {
        float r[3] = {};
        const int count = phSolveCubic(c.a, c.b, c.c, &r[0], &r[1], &r[2], 0.001f);
        ASSERT_EQ(count, static_cast<int>(c.roots.size())) << c.a << " " << c.b << " " << c.c;
        std::vector<float> got(r, r + count), want = c.roots;
        // Three roots may come in any order and are sorted before comparing. Two are compared as
        // returned, which pins the single root ahead of the double one.
        if (count == 3) {
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
        }
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(got[i], want[i], 2e-3f) << i;
    }
}

TEST(MassPropertiesTest, SpheresCapsulesAndBoxes)
{
    float mass;
    Vector3 inertia;
    phSphereMassProperties(1, 1, mass, inertia);
    // Density 1 stands for 1000 mass units per cubic unit: 4/3 pi * 1000 = 4188.8, and the moment
    // is 2/5 of that for radius 1.
    EXPECT_FLOAT_EQ(mass, 4188.78f);
    EXPECT_TRUE(Near3(inertia, {1675.512f, 1675.512f, 1675.512f}, 1e-2f));

    phBoxMassProperties(1, 1, 2, 3, mass, inertia);
    EXPECT_FLOAT_EQ(mass, 6000);
    // Each moment is m / 12 times the sum of the other two sizes squared: 6000 / 12 * (4 + 9) =
    // 6500 about x.
    EXPECT_TRUE(Near3(inertia, {6500, 5000, 2500}, 1e-2f));

    // A capsule of no length is a sphere; a long thin one nears a rod (m L^2 / 12 across).
    phCapsuleMassProperties(1, 1, 0, mass, inertia);
    EXPECT_NEAR(mass, 4188.78f, 0.05f);
    EXPECT_TRUE(Near3(inertia, {1675.512f, 1675.512f, 1675.512f}, 0.1f));
    phCapsuleInertia(12, 1e-3f, 10, inertia);
    EXPECT_NEAR(inertia.x, 100, 0.05f);
    // The capsule's own axis is y, so that moment nearly vanishes with the radius.
    EXPECT_NEAR(inertia.y, 0, 1e-4f);
    EXPECT_EQ(inertia.z, inertia.x);
}

TEST(MassPropertiesTest, ClampRaisesOnlyTinyMoments)
{
    // The floor is a twentieth of the largest moment: with 100 as the largest, 1 and 4.9 rise to 5
    // while 6 stays. All zeros give a floor of zero and remain unchanged.
    const struct {
        Vector3 in, out;
    } cases[] = {{{1, 100, 50}, {5, 100, 50}}, {{4.9f, 4.9f, 100}, {5, 5, 100}}, {{6, 100, 7}, {6, 100, 7}},
                 {{0, 0, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        Vector3 inertia = c.in;
        phClampInertia(inertia);
        EXPECT_TRUE(Near3(inertia, c.out, 1e-5f));
    }
}

TEST(MassPropertiesTest, TriangleMomentsIgnoreVertexOrderAndDegenerateTriangles)
{
    const Vector3 triangle[3] = {{0, 0, 1}, {2, 0, 1}, {0, 1, 1}};
    Vector3 diagonal, products;
    phTriangleMoments(triangle, diagonal, products);
    for (int turn = 1; turn < 3; ++turn) {
        // The turns are cyclic, so the winding stays the same.
        const Vector3 turned[3] = {triangle[turn % 3], triangle[(turn + 1) % 3], triangle[(turn + 2) % 3]};
        Vector3 d, p;
        phTriangleMoments(turned, d, p);
        EXPECT_TRUE(Near3(d, diagonal, 1e-5f));
        EXPECT_TRUE(Near3(p, products, 1e-5f));
    }
    const Vector3 degenerate[3] = {{1, 1, 1}, {1, 1, 1}, {2, 0, 0}};
    phTriangleMoments(degenerate, diagonal, products);
    // Two equal vertices span no area; the zero tolerance demands exact zeros, which also excludes
    // NaN.
    EXPECT_TRUE(Near3(diagonal, {0, 0, 0}, 0));
    EXPECT_TRUE(Near3(products, {0, 0, 0}, 0));
}

// A closed box mesh of the given size with its corner at `corner`, faces as quads wound
// outward. Vertex 0 is a spare so that no quad has 0 as its fourth index.
struct BoxMesh {
    std::vector<Vector3>   vertices{{0, 0, 0}};
    std::vector<phPolygon> polygons;

    BoxMesh(const Vector3& size, const Vector3& corner)
    {
        // Bits 0, 1 and 2 of i choose the far side in x, y and z. Corner i is stored at index i +
        // 1 behind the spare: i = 5 is far in x and z and becomes vertex 6.
        for (int i = 0; i < 8; ++i)
            vertices.push_back({corner.x + (i & 1 ? size.x : 0), corner.y + (i & 2 ? size.y : 0),
                                corner.z + (i & 4 ? size.z : 0)});
        const Vector3 centre = corner + size * 0.5f;
        const std::array<int, 4> faces[6] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        for (auto face : faces) {
            phPolygon polygon;
            polygon.area = 0;
            polygon.SetQuad(face[0] + 1, face[1] + 1, face[2] + 1, face[3] + 1, vertices.data());
            // A normal pointing toward the centre means the quad is wound inward, so its vertices
            // are set again in reverse. The face table therefore needs no consistent winding.
            if ((vertices[polygon.vertex[0]] - centre).Dot(polygon.normal) < 0)
                polygon.SetQuad(face[3] + 1, face[2] + 1, face[1] + 1, face[0] + 1, vertices.data());
            polygons.push_back(polygon);
        }
    }
};

TEST(MassPropertiesTest, ClosedMeshOfABoxMatchesTheBoxFormulas)
{
    // The corner is minus half the size, which centres the box on the origin and makes its
    // products of inertia vanish.
    const BoxMesh box({1, 2, 3}, {-0.5f, -1, -1.5f});
    float mass;
    Vector3 inertia;
    Matrix34 frame, principal;
    frame.Identity();
    principal.Identity();
    phMeshMassProperties(1, box.vertices.data(), box.polygons.data(), 6, {0, 0, 0}, mass, inertia, &principal, frame);
    EXPECT_NEAR(mass, 6000, 0.05f);
    EXPECT_TRUE(Near3(inertia, {6500, 5000, 2500}, 0.5f));
    // Without products there is nothing to diagonalise, so the frame must stay exactly the
    // identity.
    EXPECT_TRUE(Near34(frame, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, 0));

    phMeshMassPropertiesForMass(60, box.vertices.data(), box.polygons.data(), 6, {0, 0, 0}, inertia, nullptr, frame);
    // Mass 60 is a hundredth of the 6000 above, and the moments scale with it.
    EXPECT_TRUE(Near3(inertia, {65, 50, 25}, 1e-2f));
}

// T = R^T diag(moments) R for a rotation R.
void Rotated(const Vector3& moments, const Matrix34& r, Vector3& diagonal, Vector3& products)
{
    // The rows of r are the principal axes, so the tensor is the sum of each moment times its
    // row's outer product. Products are stored in the order xy, xz, yz.
    const Vector3* rows[3] = {&r.a, &r.b, &r.c};
    const float* m = &moments.x;
    diagonal.Zero();
    products.Zero();
    for (int k = 0; k < 3; ++k) {
        const Vector3& p = *rows[k];
        diagonal.AddScaled({p.x * p.x, p.y * p.y, p.z * p.z}, m[k]);
        products.AddScaled({p.x * p.y, p.x * p.z, p.y * p.z}, m[k]);
    }
}

void ExpectEigenRows(const Vector3& diagonal, const Vector3& products, const Vector3& moments,
                     const Matrix34& principal)
{
    const Vector3* rows[3] = {&principal.a, &principal.b, &principal.c};
    const float* m = &moments.x;
    for (int k = 0; k < 3; ++k) {
        const Vector3& v = *rows[k];
        const Vector3 tv{diagonal.x * v.x + products.x * v.y + products.y * v.z,
                         products.x * v.x + diagonal.y * v.y + products.z * v.z,
                         products.y * v.x + products.z * v.y + diagonal.z * v.z};
        // Checks T v = m v, which holds for v and -v alike. A zero row would pass it too, hence
        // the length check that follows.
        EXPECT_TRUE(Near3(tv, v * m[k], 2e-3f)) << "row " << k;
        EXPECT_NEAR(v.Mag(), 1, 1e-5f);
    }
    // A determinant of +1 rules out a mirrored set of axes.
    EXPECT_NEAR(principal.Determinant3x3(), 1, 1e-4f);
}

TEST(PrincipalAxesTest, RecoversMomentsAndAxesOfRotatedTensors)
{
    // Two of the cases repeat a moment, where any perpendicular pair in the shared plane is a
    // valid answer.
    const Vector3 cases[] = {{1, 2, 3}, {1, 2, 2}, {3, 1, 1}, {0.5f, 8, 2}};
    for (const Vector3& moments : cases) {
        Matrix34 rotation;
        rotation.Identity();
        // RotateUnitAxis takes a unit axis, and (1, 2, 3) has length sqrt(14).
        rotation.RotateUnitAxis(Vector3{1, 2, 3} * (1 / std::sqrt(14.0f)), 0.7f);
        Vector3 diagonal, products, got;
        Rotated(moments, rotation, diagonal, products);
        Matrix34 frame, principal;
        frame.Identity();
        phPrincipalAxes(diagonal, products, got, frame, principal);
        // Moments follow the row their axis lands in, so their order can differ from the input's
        // and both sides are sorted.
        std::array<float, 3> sortedGot{got.x, got.y, got.z}, sortedWant{moments.x, moments.y, moments.z};
        std::sort(sortedGot.begin(), sortedGot.end());
        std::sort(sortedWant.begin(), sortedWant.end());
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(sortedGot[i], sortedWant[i], 2e-3f) << moments.x << moments.y << moments.z;
        ExpectEigenRows(diagonal, products, got, principal);
        // The frame began as the identity, so the principal rotation times it is the principal
        // rotation itself.
        EXPECT_TRUE(Near34(frame, principal, 1e-5f));
    }
}

TEST(PrincipalAxesTest, EigenvectorWithoutAnXComponentHasNoNaN)
{
    // The tensor's yz block couples y and z only: the eigenvectors of its eigenvalues lie in the
    // yz plane, where the direct formula has no pivot.
    const Vector3 diagonal{5, 2, 2}, products{0, 0, 1};
    // The eigenvalues are 1, 3 and 5. The 2 is not one of them and has no eigenvector, so only
    // finite components are asked for.
    for (float lambda : {1.0f, 3.0f, 2.0f}) {
        Vector3 v;
        phEigenvectorFor(v, diagonal, lambda, products);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << lambda;
    }
    Vector3 v;
    phEigenvectorFor(v, diagonal, 3, products);
    EXPECT_TRUE(Near3(v, Vector3{0, 1, 1} * (1 / std::sqrt(2.0f)), 1e-5f) ||
                Near3(v, Vector3{0, -1, -1} * (1 / std::sqrt(2.0f)), 1e-5f));
}

TEST(AddMassPropertiesTest, PartsMoveTheCentreAndAddParallelAxisTerms)
{
    Matrix34 body, principal, part;
    body.Identity();
    part.Identity();
    float bodyMass = 0;
    Vector3 bodyMoments{0, 0, 0};

    part.d.Set(1, 0, 0);
    // The body starts without mass, so the common centre is the part's own position. The principal
    // frame then sits at minus that shift, x = -1.
    phAddMassProperties(1, {0, 0, 0}, part, body, bodyMass, bodyMoments, &principal);
    EXPECT_TRUE(Near3(body.d, {1, 0, 0}, 0));
    EXPECT_TRUE(Near34(principal, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}}, 0));

    part.d.Set(-1, 0, 0);   // in body space, relative to the body's centre
    phAddMassProperties(1, {0, 0, 0}, part, body, bodyMass, bodyMoments, &principal);
    EXPECT_EQ(bodyMass, 2);
    EXPECT_TRUE(Near3(body.d, {0, 0, 0}, 1e-6f));
    // Two unit masses, each one unit from the common centre, give 1 + 1 = 2 about y and z. Both
    // lie on the x axis, so nothing is added there.
    EXPECT_TRUE(Near3(bodyMoments, {0, 2, 2}, 1e-5f));

    // Nothing to add to nothing.
    float none = 0;
    // Starts at 1 so that the zeros expected below must have been written by the call.
    Vector3 noMoments{1, 1, 1};
    phAddMassProperties(0, {0, 0, 0}, part, body, none, noMoments, &principal);
    EXPECT_TRUE(Near3(noMoments, {0, 0, 0}, 0));
}

TEST(AddMassPropertiesTest, OffAxisPartGivesPrincipalAxes)
{
    Matrix34 body, principal, part;
    body.Identity();
    part.Identity();
    float bodyMass = 1;
    Vector3 bodyMoments{1, 1, 1};
    // An offset in both x and y is what creates a product: -(1 * 1 / 2) * 1 * 1 = -0.5 for xy. An
    // offset along one axis alone would give none and skip the diagonalising.
    part.d.Set(1, 1, 0);
    phAddMassProperties(1, {1, 1, 1}, part, body, bodyMass, bodyMoments, &principal);
    EXPECT_TRUE(Near3(body.d, {0.5f, 0.5f, 0}, 0));
    // The products -0.5 (xy) diagonalised with the part's moments: 0.5, 1 and 1.5.
    std::array<float, 3> got{bodyMoments.x, bodyMoments.y, bodyMoments.z};
    std::sort(got.begin(), got.end());
    EXPECT_NEAR(got[0], 0.5f, 2e-3f);
    EXPECT_NEAR(got[1], 1.0f, 2e-3f);
    EXPECT_NEAR(got[2], 1.5f, 2e-3f);
    ExpectEigenRows({1, 1, 1}, {-0.5f, 0, 0}, bodyMoments, principal);
}

} // namespace

#include "racing/zel/src/phcore/numerics/PrincipalAxes.h"

#include <cmath>

#include "racing/zel/src/phcore/numerics/Equations.h"

namespace {

constexpr float kInvSqrt3 = 0.57735026f;

// Where an axis goes: row a when it leans along x, else row b along y, else row c; turned
// round to point along the positive axis of its row (x is never turned).
int RowFor(Vector3& axis)
{
    if (axis.x >= kInvSqrt3)
        return 0;
    if (axis.y < 0.0f)
        axis.Negate();
    if (axis.y >= kInvSqrt3)
        return 1;
    if (axis.z < 0.0f)
        axis.Negate();
    return 2;
}

Vector3& Row(Matrix34& m, int row) { return row == 0 ? m.a : row == 1 ? m.b : m.c; }

// The row that neither `first` nor `second` holds, made the cross product that completes a
// right-handed frame.
void CompleteFrame(Matrix34& m, int first, int second)
{
    const int last = 3 - first - second;
    const int next = (last + 1) % 3, after = (last + 2) % 3;
    Row(m, last).Cross(Row(m, next), Row(m, after));
}

// A unit vector that the rows of (T - lambda I) are all perpendicular to, for the cases where
// the pivots of the direct formula vanish.
Vector3 NullDirection(const Vector3& diagonal, float lambda, const Vector3& products)
{
    const Vector3 rows[3] = {{diagonal.x - lambda, products.x, products.y},
                             {products.x, diagonal.y - lambda, products.z},
                             {products.y, products.z, diagonal.z - lambda}};
    Vector3 best{1, 0, 0};
    float bestMag2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const Vector3 candidate = Cross(rows[i], rows[(i + 1) % 3]);
        if (candidate.Mag2() > bestMag2) {
            best = candidate;
            bestMag2 = candidate.Mag2();
        }
    }
    best.Normalize();
    return best;
}

} // namespace

void phEigenvectorFor(Vector3& out, const Vector3& diagonal, float lambda, const Vector3& products)
{
    const float ixy = products.x, ixz = products.y, iyz = products.z;
    const float k = 1.0f / (lambda - diagonal.z);
    const float y = (k * ixz * iyz + ixy) / ((lambda - diagonal.y) - k * iyz * iyz);
    const float z = (y * iyz + ixz) * k;
    const float n2 = 1.0f + y * y + z * z;
    // An eigenvector without x component, or a lambda equal to a diagonal element, leaves the
    // formula without a pivot.
    if (!std::isfinite(n2)) {
        out = NullDirection(diagonal, lambda, products);
        return;
    }
    out.Set(1.0f, y, z);
    out.Scale(1.0f / std::sqrt(n2));
}

void phPrincipalAxes(const Vector3& diagonalIn, const Vector3& productsIn, Vector3& moments, Matrix34& frame,
                     Matrix34& principal)
{
    const Vector3 diagonal = diagonalIn, products = productsIn;
    const float ixx = diagonal.x, iyy = diagonal.y, izz = diagonal.z;
    const float ixy = products.x, ixz = products.y, iyz = products.z;
    const float a = -(ixx + iyy + izz);
    const float b = iyy * izz + (iyy + izz) * ixx - ixy * ixy - ixz * ixz - iyz * iyz;
    const float c = ixx * iyz * iyz + iyy * ixz * ixz + izz * ixy * ixy - 2.0f * ixy * ixz * iyz - ixx * iyy * izz;
    float roots[3];
    const int count = phSolveCubic(a, b, c, &roots[0], &roots[1], &roots[2], 0.001f);
    principal.Identity();
    float* moment = &moments.x;
    if (count < 2) {
        moments.Set(roots[0], roots[0], roots[0]);
    } else {
        Vector3 first;
        phEigenvectorFor(first, diagonal, roots[0], products);
        const int firstRow = RowFor(first);
        Row(principal, firstRow) = first;
        moment[firstRow] = roots[0];
        int secondRow;
        if (count == 2) {
            // The repeated root spans the plane across the first axis.
            static constexpr int kAcross[3] = {1, 0, 0};
            secondRow = kAcross[firstRow];
            Vector3 across = firstRow == 0 ? Vector3{-first.y, first.x, 0}
                           : firstRow == 1 ? Vector3{first.y, -first.x, 0}
                                           : Vector3{first.z, 0, -first.x};
            across.Normalize();
            Row(principal, secondRow) = across;
            moment[secondRow] = roots[1];
            moment[3 - firstRow - secondRow] = roots[1];
        } else {
            Vector3 second;
            phEigenvectorFor(second, diagonal, roots[1], products);
            const float overlap = second.Dot(first);
            if (overlap != 0.0f) {
                second.AddScaled(first, -overlap);
                second.Normalize();
            }
            secondRow = RowFor(second);
            if (secondRow == firstRow)   // the first axis keeps its row; the second takes the next
                secondRow = (firstRow + 1) % 3;
            Row(principal, secondRow) = second;
            moment[secondRow] = roots[1];
            moment[3 - firstRow - secondRow] = roots[2];
        }
        CompleteFrame(principal, firstRow, secondRow);
    }
    Matrix34 turned = principal;
    turned.Multiply3x3(frame);
    frame.a = turned.a;
    frame.b = turned.b;
    frame.c = turned.c;
    frame.a.Normalize();
    frame.b.Normalize();
    frame.c.Normalize();
}

void phAddMassProperties(float mass, const Vector3& moments, const Matrix34& part, Matrix34& body, float& bodyMass,
                         Vector3& bodyMoments, Matrix34* principal)
{
    const float oldMass = bodyMass;
    const float total = mass + oldMass;
    if (total == 0.0f) {
        bodyMass = 0.0f;
        bodyMoments.Zero();
        if (principal)
            principal->Identity();
        return;
    }
    Vector3 centre = part.d;
    if (oldMass > 0.0f)
        centre.Subtract(body.d);
    const Vector3 shift = centre * (mass / total);
    if (oldMass > 0.0f)
        body.d.Add(shift);
    else
        body.d = shift;
    const Vector3 r = centre - shift;

    // The part's tensor in body axes: P^T diag(moments) P, of which only the products are used.
    const Vector3* axes[3] = {&part.a, &part.b, &part.c};
    const float* m = &moments.x;
    Vector3 products{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const Vector3& p = *axes[k];
        products.x += m[k] * p.x * p.y;
        products.y += m[k] * p.x * p.z;
        products.z += m[k] * p.y * p.z;
    }
    bodyMass = total;
    bodyMoments.x += moments.x + mass * (r.y * r.y + r.z * r.z) + oldMass * (shift.y * shift.y + shift.z * shift.z);
    bodyMoments.y += moments.y + mass * (r.x * r.x + r.z * r.z) + oldMass * (shift.x * shift.x + shift.z * shift.z);
    bodyMoments.z += moments.z + mass * (r.x * r.x + r.y * r.y) + oldMass * (shift.x * shift.x + shift.y * shift.y);
    products.x -= mass * r.x * r.y + oldMass * shift.x * shift.y;
    products.y -= mass * r.x * r.z + oldMass * shift.x * shift.z;
    products.z -= mass * r.y * r.z + oldMass * shift.y * shift.z;

    if (products.x == 0.0f && products.y == 0.0f && products.z == 0.0f) {
        if (oldMass <= 0.0f)
            body.Identity3x3();
        if (principal) {
            principal->Identity();
            principal->d = -shift;
        }
        return;
    }
    if (principal)
        phPrincipalAxes(moments, products, bodyMoments, body, *principal);
}

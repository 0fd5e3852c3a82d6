#pragma once
// Principal axes of a symmetric inertia tensor and the combination of two bodies' mass
// properties. A tensor is given as its diagonal (xx, yy, zz) and products (xy, xz, yz). Single
// precision; free functions without state.

#include "racing/zel/src/math/Matrix34.h"

// The principal moments go to `moments` and the principal axes to the rows of `principal`
// (position zero), each axis in the row of its largest component as far as the axes allow;
// `frame`'s rotation becomes the principal rotation times its own, rows normalised. A tensor
// with one distinct eigenvalue gives that value three times and the identity.
void phPrincipalAxes(const Vector3& diagonal, const Vector3& products, Vector3& moments, Matrix34& frame,
                     Matrix34& principal);

// The unit eigenvector of the tensor for the eigenvalue lambda.
void phEigenvectorFor(Vector3& out, const Vector3& diagonal, float lambda, const Vector3& products);

// Adds a part of the given mass, principal moments and frame (its position in body space) to a
// body whose centre is body's position row: the mass adds up, the centre moves to the common
// centre of mass, and the moments gain the parallel-axis terms of both. When the combination has
// products of inertia and a principal frame is asked for, the moments are diagonalised and the
// body frame turned into the principal axes; without products the principal frame (when given)
// is the identity at minus the centre's shift.
void phAddMassProperties(float mass, const Vector3& moments, const Matrix34& part, Matrix34& body, float& bodyMass,
                         Vector3& bodyMoments, Matrix34* principal);

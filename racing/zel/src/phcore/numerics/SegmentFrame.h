#pragma once
// Frames built from a rotation vector and from a segment. Free functions without state.

#include "racing/zel/src/math/Matrix34.h"

// Turns by |r| radians about r / |r| (the identity for a zero r); the position row is position.
Matrix34 phFrameFromRotationVector(const Vector3& position, const Vector3& r);

// A frame whose y axis runs along the segment p0 -> p1 and whose position is its midpoint, as the
// capsule bounds lay out their axis; axis = p1 - p0 and length = |axis|. A segment of no length
// gives the identity rotation and length 0.
void phFrameFromSegment(const Vector3& p0, const Vector3& p1, Matrix34& frame, Vector3& axis, float& length);

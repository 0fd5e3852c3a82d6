/*
 * Builds frames from a rotation vector or a segment, giving zero-length input the identity
 * rotation instead of dividing by its length.
 */
#include "racing/zel/src/phcore/numerics/SegmentFrame.h"

#include <cmath>

Matrix34 phFrameFromRotationVector(const Vector3& position, const Vector3& r)
{
    Matrix34 frame;
    frame.Identity();
    const float angle2 = r.Mag2();
    if (angle2 > 0.0f) {
        const float angle = std::sqrt(angle2);
        frame.RotateUnitAxis(r * (1.0f / angle), angle);
    }
    frame.d = position;
    return frame;
}

void phFrameFromSegment(const Vector3& p0, const Vector3& p1, Matrix34& frame, Vector3& axis, float& length)
{
    frame.d = (p0 + p1) * 0.5f;
    axis = p1 - p0;
    length = axis.Mag();
    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0.0f)) {
        frame.Identity3x3();
        length = 0.0f;
        return;
    }
    const Vector3 b = axis * (1.0f / length);
    // Start from the world axis least aligned with the segment and remove its part along b.
    Vector3 a = std::fabs(b.x) < 0.9f ? Vector3{1.0f - b.x * b.x, -b.y * b.x, -b.z * b.x}
                                      : Vector3{-b.x * b.y, 1.0f - b.y * b.y, -b.z * b.y};
    // What remains is at least about 0.43 long, so this division is well conditioned.
    a.Normalize();
    frame.a = a;
    frame.b = b;
    // a and b are perpendicular unit vectors, so c needs no normalising.
    frame.c.Cross(a, b);
}

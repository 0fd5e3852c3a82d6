#pragma once
// A part's frame turned in place so that its third row points from its position at `target`:
// its first row becomes its rest up row crossed with the new third row, its up row the third
// row crossed with the new first. A target at the position, or along the rest up row, leaves
// the rest frame.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"

inline Matrix34 vlAimThirdRowAt(const Matrix34& rest, const Vector3& target)
{
    Vector3 third = target - rest.d;
    third.Normalize();
    Vector3 first = Cross(rest.b, third);
    first.Normalize();
    if (first.Mag2() == 0.0f)
        return rest;
    Matrix34 aimed = rest;
    aimed.c = third;
    aimed.a = first;
    aimed.b = Cross(third, first);
    return aimed;
}

#include "racing/zel/src/phcore/numerics/Lines2D.h"

#include <algorithm>
#include <cmath>

bool phIntersectLines2D(float a1, float b1, float c1, float a2, float b2, float c2, float& x, float& y)
{
    const float tolerance = std::max(1e-6f * std::max({a1, b1, c1, a2, b2, c2}), 1e-12f);
    const float det = a1 * b2 - b1 * a2;
    if (std::fabs(det) > tolerance) {
        x = (b1 * c2 - c1 * b2) / det;
        y = (c1 * a2 - a1 * c2) / det;
        return true;
    }
    if (!(std::fabs(a1 * c2 - c1 * a2) < tolerance))
        return false;
    // The same line twice: a point on the diagonal x = y when the line crosses it, else (with
    // b = -a) the point whose x is twice its y.
    if (std::fabs(a1 + b1) > tolerance) {
        x = y = -c1 / (a1 + b1);
    } else if (std::fabs(a2 + b2) > tolerance) {
        x = y = -c2 / (a2 + b2);
    } else if (std::fabs(a1) > tolerance) {
        y = -c1 / a1;
        x = 2.0f * y;
    } else if (std::fabs(a2) > tolerance) {
        y = -c2 / a2;
        x = 2.0f * y;
    } else {
        return false;
    }
    return true;
}

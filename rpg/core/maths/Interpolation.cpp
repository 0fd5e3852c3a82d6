/*
 * Evaluates the segment on x's side of x1, testing for equal ends first to avoid dividing by zero.
 */
#include "rpg/core/maths/Interpolation.h"

float InterpolateThroughThreePoints(float x, float x0, float y0, float x1, float y1, float x2, float y2)
{
    if (x > x1) return x2 == x1 || y2 == y1 ? y1 : y1 + (x - x1) / (x2 - x1) * (y2 - y1);
    return x1 == x0 || y1 == y0 ? y0 : y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

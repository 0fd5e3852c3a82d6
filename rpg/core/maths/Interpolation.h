#pragma once
// Piecewise-linear curves through three points (x0, y0), (x1, y1), (x2, y2): the lower segment
// up to x1, the upper one past it. A flat or vertical segment gives its first point's y. Inputs
// outside [x0, x2] are extrapolated, and points out of order give whatever the segments give.

float InterpolateThroughThreePoints(float x, float x0, float y0, float x1, float y1, float x2, float y2);

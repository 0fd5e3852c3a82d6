#pragma once
// The meeting point of two lines in the plane, each given as a x + b y + c = 0.

// Writes the point where the lines meet and answers true. Lines that coincide give one point of
// the line; parallel lines, or lines without a usable coefficient, answer false and leave x and y
// as they were. The tolerance is relative to the larger signed coefficient of either line.
bool phIntersectLines2D(float a1, float b1, float c1, float a2, float b2, float c2, float& x, float& y);

#pragma once
// Real roots of quadratic and cubic equations with a tolerance for repeated roots, and the
// helpers they rest on. Single precision; free functions without state. Each root pointer may be
// null, and a root is written only when its pointer is given.

// x^(1/3), keeping the sign of x.
float phCubeRoot(float x);
// The angle of (x, y) in [-pi/2, 3pi/2): atan(y / x) for x > 0, pi + atan(y / x) for x < 0;
// pi/2 or -pi/2 for x = 0 (-pi/2 also for y = 0).
float phAngleOf(float y, float x);
// Roots of x^2 + b x + c = 0 in rising order; d = b^2/4 - c is compared with c * eps, so the
// tolerance scales with c. Answers 0, 1 or 2.
int phSolveQuadratic(float b, float c, float* root1, float* root2, float eps);
// Real roots of x^3 + a x^2 + b x + c = 0 by Cardano's method; the discriminant D is compared
// with r^2 * eps. Answers 1 (one root), 2 (a single root, then the repeated one) or 3.
int phSolveCubic(float a, float b, float c, float* root1, float* root2, float* root3, float eps);

#pragma once
// Small dense solvers for the contact systems (up to six unknowns). Free functions without state.

// Solves a x = b for the n x n row-major matrix a (n <= 6) by Gaussian elimination with partial
// pivoting, overwriting b with x; a is destroyed. False when a pivot is below 1e-12 times the
// largest element (nearly singular).
bool phSolveDense(float* a, float* b, int n);

// Solves a x = b for the n x n row-major matrix a (n <= 6) in the least-squares sense with a
// small Tikhonov term: x minimises |a x - b|^2 + lambda |x|^2, lambda being 1e-9 of the mean
// squared column length. Along directions that a acts on it is the exact solution to about that
// fraction; along directions that a (nearly) sends to zero it adds (nearly) nothing, as the
// minimum-norm solution does, so a singular system still gets its smallest sound answer.
// Overwrites b with x and leaves a alone. False, and b unchanged, for a zero or non-finite matrix
// or a result that is not finite.
bool phSolveRegularised(const float* a, float* b, int n);

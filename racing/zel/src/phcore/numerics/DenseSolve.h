#pragma once
// Gaussian elimination with partial pivoting for the small dense systems of the contact solvers
// (up to six unknowns). Free function without state.

// Solves a x = b for the n x n row-major matrix a (n <= 6), overwriting b with x; a is
// destroyed. False when a pivot is below 1e-12 times the largest element (nearly singular).
bool phSolveDense(float* a, float* b, int n);

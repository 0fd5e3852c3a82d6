#pragma once
// Solvers that spread weights over a body's elements (contact points, wheels) so that they sum
// to zero and balance a target moment, and the index sort one of them rests on. Free functions
// without state working on caller-owned arrays; nothing allocates.

#include "racing/zel/src/math/Vector.h"

// order[0..n-1] = the indices of values by decreasing value, the lower index first among equals.
// A value that is not above -FLT_MAX (or not a number) is never chosen: its places stay -1.
void phSortIndicesByValue(const float* values, int* order, int n);

// The most values phFindZeroSumWeights takes.
constexpr int kZeroSumMaxValues = 64;

// Weights w[0..n-1] with sum 0 and sum w * value = S, scaled to a tenth of the mean |value|:
// +1 and -1 on all but a pivot pair, the pair solved for the two sums. With points given, pivot
// pairs are tried until the weighted point sum (written to `sum`) is not zero. False when no pair
// serves, for fewer than 2 or more than kZeroSumMaxValues values, for values that cannot be
// ordered, and when every value is 0.
bool phFindZeroSumWeights(const float* values, float S, int n, float* weights, const Vector3* points, Vector3& sum);

// x[0..n-1] with sum x = 0, sum x * a = A and sum x * b = B, where every element whose flag is
// negative gets one common value below -margin and the others two common values above it (three
// elements are solved directly and must fall on the side of -margin that their flag asks for).
// False when no such split is found.
bool phDistributeMoment(const float* a, float A, const float* b, float B, int n, float* x, float margin,
                        const float* flags);

#pragma once
// The front end's ease curves, shared by the kit's slides: each maps 0..1 onto 0..1, held at
// the ends. They are the math library's curves under the names the slides use.

#include "racing/zel/src/math/Scalar.h"

// 0 for t <= 0, 1 for t >= 1, else (1 - cos(pi t)) / 2.
inline float CosineEaseInOut(float t) { return SmoothEase(t); }

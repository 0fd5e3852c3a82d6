#pragma once
// The front end's ease curves, shared by the kit's slides: each maps 0..1 onto 0..1, held at
// the ends. The quarter-sine ease is the math library's SinEase.

#include "racing/zel/src/math/Scalar.h"

// 0 for t <= 0, 1 for t >= 1, else (1 - cos(pi t)) / 2.
float CosineEaseInOut(float t);

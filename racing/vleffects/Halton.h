#pragma once
// The Halton low-discrepancy sequence of one base, produced incrementally, and the samplers
// that turn a pair of numbers in 0..1 into a point of the unit disc or the unit sphere. Effects
// scatter points with them so that a handful of samples cover an area evenly.
//
// An rtHalton is a plain value: copy it to fork a sequence. A base below 2 is taken as 2 (the
// radical inverse has no digits otherwise). Values stay in [0, 1); should rounding push one to
// the top, GetNum reports the numerical problem and steps on as if little room were left.
// Main thread or any thread; nothing allocates.

#include "racing/zel/src/math/Vector.h"

class rtHalton {
public:
    // Starts at the radical inverse of `index` in `base`; an index below 1 starts at 0.
    void Init(int index, int base);
    // Advances to the next element and returns it.
    float GetNum();
    float Value() const { return value_; }

private:
    float value_ = 0.0f;
    float invBase_ = 0.5f;
};

// (cos 2 pi u x sqrt v, sin 2 pi u x sqrt v).
void rtDiskSample(float u, float v, Vector2& out);
// s = sqrt((1 - v) v): (2 s cos 2 pi u, 1 - 2 v, 2 s sin 2 pi u).
void rtSphereSample(float u, float v, Vector3& out);

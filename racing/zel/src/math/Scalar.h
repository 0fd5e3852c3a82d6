#pragma once
// Scalar helpers of the math library: moving a value toward a target, small determinants and
// the index of the largest or smallest of three or four values.
//
// Contract: pure functions. The comparisons count a NaN as "less" and "greater", so a NaN never
// stops an index search from moving on; ties always go to the lower index.

// Moves value toward target by rate * dt without passing it; true when value equals target.
bool Approach(float& value, float target, float rate, float dt);

// Eases 0..1 in along a quarter sine: 0 for t <= 0 (or NaN), 1 for t >= 1, else sin(pi/2 t).
float SinEase(float t);
// The other two ease curves, held at the ends the same way: 1 - cos(pi/2 t), starting slowly,
// and (1 - cos(pi t)) / 2, slow at both ends.
float CosEase(float t);
float SmoothEase(float t);
// Where v lies between lo and hi: 0 at or below lo (and for NaN), 1 at or above hi, linear
// between; an empty or reversed span answers 0 below hi and 1 from it, never a division by 0.
float Ratio(float v, float lo, float hi);

inline float Det2x2(float a, float b, float c, float d) { return a * d - b * c; }
// The determinant of the 3x3 matrix given row by row.
float Det3x3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
             float m22);

inline bool LessThan(float a, float b) { return !(a >= b); }
inline bool GreaterThan(float a, float b) { return !(a <= b); }

int MaxIndex3(float a, float b, float c);
int MaxIndex4(float a, float b, float c, float d);
int MinIndex3(float a, float b, float c);
int MinIndex4(float a, float b, float c, float d);

#pragma once
// Table-driven trigonometry and square root, and the small numeric helpers that go with them.
//
// `BuildMathTables` fills the sine and cosine tables (4001 entries over [0, 2π], one step
// 2π / 4000), the arctangent table (1001 entries of atan(i / 1000)) and the square-root
// mantissa table. It runs once at start-up; the tables are never freed. Look-ups truncate to
// the table entry below the angle and never interpolate, so results are pinned to the table
// (about 0.1% in angle, 1% in square root) and identical on every machine.
// Main thread only; every function is safe on any float (angles far outside [0, 2π) wrap).

#include <cstdint>

constexpr int   kTrigTableSteps = 4000;           // entries 0 … 4000
constexpr int   kAtanTableSteps = 1000;           // entries 0 … 1000
constexpr float kTwoPi          = 6.2831855f;
constexpr float kPi             = 3.1415927f;
constexpr float kHalfPi         = 1.5707964f;
constexpr float kAngleStep      = 0.0015707964f;  // 2π / 4000
constexpr float kAngleToIndex   = 636.61975f;     // 4000 / 2π
constexpr float kInverseTwoPi   = 0.15915494f;    // 1 / 2π

void BuildMathTables();

float TableSin(float angle);
float TableCos(float angle);
void  TableSinCos(float angle, float& sine, float& cosine);
float TableAtan2(float y, float x);       // radians in (−π, π]; 0 when either is NaN

// Square root with a 7-bit mantissa (about 1% off); 0 for 0 and for negative values.
float FastSqrt(float x);

// Floor and ceiling through the processor's round-to-nearest, corrected by one. The integer
// forms saturate at the 32-bit limits and give 0 for NaN.
std::int32_t FloorToInt(float x);
float        FloorFloat(float x);
std::int32_t CeilToInt(float x);
float        CeilFloat(float x);

int HighestBitIndex(std::uint32_t v);     // −1 for 0
int BitLength(std::uint32_t v);           // 0 for 0

// Intersection of the lines through (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4).
// 1: the point is written; 2: the lines are (nearly) parallel; 0: with `bounded`, the segments
// do not meet.
int IntersectSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      float& x, float& y, bool bounded);

// Brings `angle` into [low, high) by one turn, else answers the nearer end it ran past.
float ClampAngle(float angle, float low, float high);

// Piecewise-linear curve through three points, extended beyond both ends.
float InterpolateThreePoints(float x0, float y0, float x1, float y1, float x2, float y2, float x);

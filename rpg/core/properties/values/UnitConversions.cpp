/*
 * Defines the shared conversion objects and the square's way back; g_SquareRoot keeps a reference
 * to g_Square, so a stored 9 shows as FastSqrt(9) and a shown 3 is stored as 9.
 */
#include "rpg/core/properties/values/UnitConversions.h"

#include "rpg/core/maths/MathTables.h"

float CSquareConversion::Unconvert(float value) const { return FastSqrt(value); }

constinit const CScaleConversion      g_RadiansAsDegrees(57.29578f);
constinit const CScaleConversion      g_FractionAsPercent(100.0f);
constinit const CScaleConversion      g_SecondsAsMilliseconds(1000.0f);
constinit const COffsetConversion     g_ZeroBasedAsOneBased(1.0f);
constinit const CReciprocalConversion g_Reciprocal;
constinit const CSquareConversion     g_Square;
constinit const CInverseConversion    g_SquareRoot(g_Square);

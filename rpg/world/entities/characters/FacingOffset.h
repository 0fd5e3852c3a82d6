#pragma once
// FacingOffset
//
// A point given in a character's own frame (x along the facing, y across it) turned to a facing
// angle and squashed to the map's isometric vertical scale: where a weapon's muzzle or a
// scripted effect lies relative to the character on the map. Uses the sine/cosine tables so
// that every caller lands on the same pixels.

#include "rpg/core/maths/MathTables.h"
#include "rpg/world/parts/LayerPart.h"

inline SFloatPoint FacingOffset(float forward, float lateral, float angle)
{
    const float s = TableSin(-angle), c = TableCos(-angle);
    return {c * forward + s * lateral, (-s * forward + c * lateral) * kMapVerticalScale};
}

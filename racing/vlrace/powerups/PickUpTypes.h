#pragma once
// vlPickUpTypes: the world pickups' table of the fifteen power-up types: each type's colour
// (the power-up kinds tint their sparkles and beams with it) and its icon model "pickup<type>"
// (the kinds draw it over a car that holds the power-up). The colours and names are fixed here,
// so the content tool that makes the icons and the game agree on them.
//
// The icons are loaded together (LoadIcons, one reference each) and released together; a type
// whose icon did not load, or a type outside 0..14, draws nothing and answers white. Main
// thread only; drawing allocates nothing.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class Matrix34;
class gfxModel;

class vlPickUpTypes {
public:
    static constexpr int kTypes = 15;

    static bool IsType(std::int32_t type) { return type >= 0 && type < kTypes; }
    static const Vector4& Colour(std::int32_t type);
    // "pickup0" .. "pickup14", null outside the table.
    static const char* IconName(std::int32_t type);

    static void LoadIcons();
    static void ReleaseIcons();
    static gfxModel* Icon(std::int32_t type);
    // The icon at the matrix, scaled, raised by `offset` metres along the matrix's up axis.
    static void DrawIcon(std::int32_t type, const Matrix34& matrix, float scale, float offset);
};

#pragma once
// CIntProperty: a signed 32-bit member (IntegerProperty.h). Text "%d", read with `atoi` and
// clamped to [minimum, maximum] when the two differ; binary 4 bytes; network the ranged code of
// [minimum, maximum] (BitLength of the range, or one bit fewer for middle values), or 32 bits
// when minimum equals maximum.

#include "rpg/core/properties/values/IntegerProperty.h"

using CIntProperty = TIntegerProperty<std::int32_t>;

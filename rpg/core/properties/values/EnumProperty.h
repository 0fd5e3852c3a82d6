#pragma once
// CEnumProperty: an unsigned 32-bit member whose particular values may have names (-1 "Infinite",
// -1 "Nutral" ...), IntegerProperty.h. Text is the name of the first record with the value, else
// "%u"; reading takes a number that is a named value as it is, else a name, else the number
// clamped (unsigned) to [minimum, maximum]. Registered with equal minimum and maximum, the range
// becomes 0 to 0xFFFFFFFF (0xFFFFFFFE with units). Binary 4 bytes; network the ranged code of
// [minimum, maximum] (the member clamped, signed), or 32 bits when the maximum is 0x7FFFFFFF or
// more.

#include "rpg/core/properties/values/IntegerProperty.h"

using CEnumProperty = TIntegerProperty<std::uint32_t>;

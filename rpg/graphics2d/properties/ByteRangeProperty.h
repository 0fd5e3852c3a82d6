#pragma once
// CByteRangeProperty: an enumerated integer property whose values are limited to 0 .. 255, for
// members that end up as bytes (terrain heights). Everything else is CEnumProperty's: a number
// read from text outside the range is clamped (compared unsigned, so negative numbers give 255).

#include "rpg/core/properties/values/EnumProperty.h"

class CByteRangeProperty : public CEnumProperty {
public:
    CByteRangeProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, bool key,
                       std::uint32_t defaultValue, Setter setter)
        : CEnumProperty(name, fieldOffset, valueSize, key ? 1 : 0, defaultValue, setter, 0, 255)
    {
    }

    CProperty* Clone() const override { return new CByteRangeProperty(*this); }
};

#pragma once
// CVector3Property, CPlainFloatProperty
//
// Three floats (text "%g,%g,%g", always written) and one float without range or unit (text
// "%g", written unless it equals its default exactly); a float takes more digits where six would
// not read back exactly. Binary: 4 raw little-endian bytes per
// float. Never sent over the network. The rest as the pair kinds (PairProperty.h).
//
// Contract: main thread only.

#include "rpg/core/properties/values/PairProperty.h"

struct SVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const SVector3&) const = default;
};

void FormatValueText(const SVector3& value, CStr& text);
bool ParseValueText(const char* text, SVector3& value);
bool IsFiniteValue(const SVector3& value);

class CVector3Property : public TFixedValueProperty<SVector3> {
public:
    CVector3Property(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                     float defaultX, float defaultY, float defaultZ, Setter setter);

    CProperty* Clone() const override { return new CVector3Property(*this); }
};

class CPlainFloatProperty : public TFixedValueProperty<float> {
public:
    CPlainFloatProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                        std::uint32_t descriptionFlag, float defaultValue, Setter setter);

    CProperty* Clone() const override { return new CPlainFloatProperty(*this); }
};

#pragma once
// CValueTripleProperty
//
// The stored form of a character attribute or skill: three floats, value, minimum and maximum
// (SVector3's x, y and z), text "%g,%g,%g". Each component read from text or a file is limited
// to -9999..9999.
//
// Contract: main thread only.

#include "rpg/core/properties/values/VectorProperty.h"

class CValueTripleProperty : public CVector3Property {
public:
    CValueTripleProperty(const char* name, std::uint32_t fieldOffset, float defaultValue, float defaultMinimum,
                         float defaultMaximum);

    CProperty* Clone() const override { return new CValueTripleProperty(*this); }
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
};

#pragma once
// A minimal integer property for the object-model tests: a signed 32-bit member with a default,
// written "%d", read with atoi, 4 bytes in binary. The real kinds live beside the object model;
// this one keeps these tests about the base machinery.

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/properties/Property.h"

#include <cstdio>
#include <cstdlib>

class CTestIntProperty : public CProperty {
public:
    CTestIntProperty(const char* name, std::uint32_t offset, int defaultValue = 0, std::uint32_t description = 0)
        : CProperty(name, nullptr, offset, sizeof(int), description), m_nDefault(defaultValue)
    {
    }

    CProperty* Clone() const override { return new CTestIntProperty(*this); }
    bool IsSingleValue() const override { return true; }
    void CopyValue(void* to, const void* from, const CProperty& fromProperty) const override
    {
        MemberAs<int>(to) = fromProperty.MemberAs<int>(from);
    }
    bool IsEqual(const void* a, const void* b, const CProperty& propertyB) const override
    {
        return MemberAs<int>(a) == propertyB.MemberAs<int>(b);
    }
    void ConstructValue(void* holder) const override { MemberAs<int>(holder) = 0; }
    void SetToDefault(void* holder) const override { MemberAs<int>(holder) = m_nDefault; }
    bool IsDefault(const void* holder) const override { return MemberAs<int>(holder) == m_nDefault; }
    void GetValueText(const void* holder, CStr& text) const override { text.Format("%d", MemberAs<int>(holder)); }
    void ReadValueText(void* holder, const char* text, CFileStream*) const override
    {
        MemberAs<int>(holder) = std::atoi(text);
    }
    void WriteBinary(const void* holder, CFileStream& stream) const override
    {
        stream.WriteDword(static_cast<std::uint32_t>(MemberAs<int>(holder)));
    }
    bool ReadBinary(void* holder, CFileStream& stream) const override
    {
        std::uint32_t value = 0;
        if (!stream.ReadDword(value)) return false;
        MemberAs<int>(holder) = static_cast<int>(value);
        return true;
    }

private:
    int m_nDefault;
};

#pragma once
// CEnumProperty
//
// A 32-bit member whose particular values may have names (-1 "Infinite", -1 "Nutral" ...). Text
// is the name of the first record with the value, else "%u"; reading takes a number that is a
// named value as it is, else a name, else the number clamped (unsigned) to [minimum, maximum].
// Binary 4 bytes; network the ranged code of [minimum, maximum] (the member clamped, signed), or
// 32 bits when the maximum is 0x7FFFFFFF or more.
//
// Registered with equal minimum and maximum, the range becomes 0 to 0xFFFFFFFF (0xFFFFFFFE with
// units). The property owns its value-name list (made by the first AddValueName); a clone gets
// its own copy. Bad text reads as 0 before names are tried. Main thread only.

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/PropertySetter.h"

#include <cstdint>

class CNamedValueArray;

class CEnumProperty : public CProperty {
public:
    using Setter = void (*)(CObject& object, std::uint32_t value);

    CEnumProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                  std::uint32_t defaultValue, Setter setter, std::uint32_t minimum, std::uint32_t maximum);
    CEnumProperty(const char* name, const char* unitText, std::uint32_t fieldOffset, std::uint32_t valueSize,
                  std::uint32_t descriptionFlag, std::uint32_t defaultValue, Setter setter, std::uint32_t minimum,
                  std::uint32_t maximum);
    CEnumProperty(const CEnumProperty& other);
    ~CEnumProperty() override;

    void AddValueName(std::uint32_t value, const char* name);
    // The index of the first record with the value; kNoIndex when none (or no list).
    std::uint32_t FindValue(std::uint32_t value) const;
    const CNamedValueArray* GetValueNames() const { return m_pValueNames; }

    std::uint32_t GetMinimum() const { return m_nMinimum; }
    std::uint32_t GetMaximum() const { return m_nMaximum; }

    std::uint32_t GetValue(const CObject& object) const;       // the dynamic value or the default
    void          SetValue(CObject& object, std::uint32_t value) const;
    virtual void  SetFromDisplayText(void* holder, const char* text) const;

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;  // 0
    void       SetToDefault(void* holder) const override;
    bool       IsDefault(const void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;

private:
    bool SendsWholeValue() const { return m_nMaximum >= 0x7FFFFFFFu; }
    void Store(void* holder, std::uint32_t value) const;

    std::uint32_t     m_nMinimum;
    std::uint32_t     m_nMaximum;
    std::uint32_t     m_nDefault;
    Setter            m_pSetter;
    CNamedValueArray* m_pValueNames = nullptr;  // owned
};

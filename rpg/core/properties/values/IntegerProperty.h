#pragma once
// TIntegerProperty<Integer>: a 32-bit integer member, signed (CIntProperty, IntProperty.h) or
// unsigned (CEnumProperty, EnumProperty.h), whose particular values may have names.
//
// Text is the name of the first record with the value, else the number ("%d" or "%u"); reading
// takes a name of the list, else the number (`atoi`), which is clamped to [minimum, maximum]
// (compared as Integer) when the two differ, unless it is a named value. Binary 4 bytes; network
// the ranged code of [minimum, maximum], or 32 bits for a signed property without a range and an
// unsigned one whose maximum is 0x7FFFFFFF or more. An unsigned property registered with equal
// minimum and maximum takes the range 0 to 0xFFFFFFFF (0xFFFFFFFE with units).
//
// Contract: bad text reads as 0 before names are tried; the network read stores minimum + the
// offset received, which is always within the range. The property owns its value-name list
// (made by the first AddValueName); a clone gets its own copy. Shared by every instance of its
// class; main thread only.

#include "rpg/core/properties/values/ScalarProperty.h"

#include <cstdint>

class CNamedValueArray;

template <typename Integer>
class TIntegerProperty : public TScalarProperty<Integer> {
public:
    using typename TScalarProperty<Integer>::Setter;

    TIntegerProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                     std::uint32_t descriptionFlag, Integer defaultValue, Setter setter, Integer minimum,
                     Integer maximum);
    TIntegerProperty(const char* name, const char* unitText, std::uint32_t fieldOffset, std::uint32_t valueSize,
                     std::uint32_t descriptionFlag, Integer defaultValue, Setter setter, Integer minimum,
                     Integer maximum);
    TIntegerProperty(const TIntegerProperty& other);
    TIntegerProperty& operator=(const TIntegerProperty&) = delete;
    ~TIntegerProperty() override;

    void AddValueName(Integer value, const char* name);
    // The index of the first record with the value; kNoIndex when none (or no list).
    std::uint32_t           FindValue(Integer value) const;
    const CNamedValueArray* GetValueNames() const { return m_pValueNames; }

    Integer GetMinimum() const { return m_nMinimum; }
    Integer GetMaximum() const { return m_nMaximum; }
    bool    HasRange() const   { return m_nMinimum != m_nMaximum; }

    // `atoi` of the text through the setter or into the member; no clamp.
    virtual void SetFromDisplayText(void* holder, const char* text) const;

    CProperty* Clone() const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;

private:
    bool SendsWholeValue() const;

    Integer           m_nMinimum;
    Integer           m_nMaximum;
    CNamedValueArray* m_pValueNames = nullptr;  // owned; null until a value is named
};

#pragma once
// CBoolProperty, CBitFlagProperty
//
// CBoolProperty: a one-byte member holding 0 or 1. Text "%u", read with `atoi` (any non-zero
// number is 1; words such as "true" read as 0); binary one byte (any non-zero byte is 1); network
// one bit. Written only when it differs from the default, unless the always-write flag is set.
//
// CBitFlagProperty: one or more bits (the mask) of a 32-bit member, true when any of them is set.
// Text "1" or "0", binary one byte, network one bit; reading sets or clears all masked bits.
// Neither can be the element of an array.
//
// An optional setter of the owning class receives 0 or 1 from text reads and SetValue; defaults
// and copies store directly. Main thread only.

#include "rpg/core/properties/values/ScalarProperty.h"

#include <cstdint>

class CBoolProperty : public TScalarProperty<bool, std::uint8_t> {
public:
    CBoolProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                  bool defaultValue, Setter setter);

    // The object's dynamic value; the default when it carries none or the object is null.
    bool GetValue(const CObject* object) const;

    CProperty* Clone() const override;
    bool       ShouldWrite(const void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;
};

class CBitFlagProperty : public TScalarProperty<bool, std::uint32_t> {
public:
    CBitFlagProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                     std::uint32_t descriptionFlag, std::uint32_t mask, bool defaultValue, Setter setter);

    bool IsSet(const void* holder) const { return Load(holder, *this); }

    CProperty*    Clone() const override;
    void          GetValueText(const void* holder, CStr& text) const override;
    void          ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void          WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void          ReadFromMessage(void* holder, CMessageBlock& message) const override;
};

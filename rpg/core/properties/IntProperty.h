#pragma once
// CIntProperty
//
// A signed 32-bit member. Text "%d", read with `atoi` and clamped to [minimum, maximum] when the
// two differ; binary 4 bytes; network the ranged code of [minimum, maximum] (BitLength of the
// range, or one bit fewer for middle values), or 32 bits when minimum equals maximum. An optional
// setter of the owning class receives values read from text and set through SetValue and
// SetFromDisplayText; every other path stores into the member.
//
// Contract: bad text reads as 0 (then clamped); the network read stores minimum + the offset
// received, which is always within the range. Shared by every instance of its class; main thread
// only.

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/PropertySetter.h"

#include <cstdint>

class CIntProperty : public CProperty {
public:
    using Setter = void (*)(CObject& object, std::int32_t value);

    CIntProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                 std::int32_t defaultValue, Setter setter, std::int32_t minimum, std::int32_t maximum);
    CIntProperty(const char* name, const char* unitText, std::uint32_t fieldOffset, std::uint32_t valueSize,
                 std::uint32_t descriptionFlag, std::int32_t defaultValue, Setter setter, std::int32_t minimum,
                 std::int32_t maximum);

    std::int32_t GetMinimum() const { return m_nMinimum; }
    std::int32_t GetMaximum() const { return m_nMaximum; }
    std::int32_t GetDefault() const { return m_nDefault; }
    bool         HasRange() const   { return m_nMinimum != m_nMaximum; }

    // The object's dynamic value, or the default when it carries none.
    std::int32_t GetValue(const CObject& object) const;
    // Creates the object's dynamic value on demand; through the setter when there is one.
    void         SetValue(CObject& object, std::int32_t value) const;
    // `atoi` of the text through the setter or into the member; no clamp.
    virtual void SetFromDisplayText(void* holder, const char* text) const;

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
    void Store(void* holder, std::int32_t value) const;  // through the setter, else the member

    std::int32_t m_nMinimum;
    std::int32_t m_nMaximum;
    std::int32_t m_nDefault;
    Setter       m_pSetter;
};

#pragma once
// TScalarProperty<Value, Member>
//
// What every scalar property kind (integers, enumerations, booleans, bit flags, named flags,
// floats) shares: a member of type Member that holds one value, the default, and an optional
// setter of the owning class that receives values of type Value read from text and set through
// SetValue and SetFromDisplayText; every other path stores into the member. Copies, comparisons
// and defaults work on the member; the binary form is the member's bytes, little-endian (a
// boolean value is one byte and reads back as 0 or 1). Each kind adds its text and network forms.
//
// A kind whose GetBitMask is not 0 owns only the masked bits of an integer member that it shares
// with others: it reads them (a boolean value is true when any is set), compares them and stores
// into them alone, leaving the other bits as they are.
//
// Contract: a short binary read leaves the member as it was. Shared by every instance of its
// class; main thread only.

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/PropertySetter.h"

#include <cstdint>

template <typename Value, typename Member = Value>
class TScalarProperty : public CProperty {
public:
    using Setter = void (*)(CObject& object, Value value);

    Value GetDefault() const { return m_Default; }
    // The object's dynamic value, or the default when it carries none.
    Value GetValue(const CObject& object) const;
    // Creates the object's dynamic value on demand; through the setter when there is one.
    void  SetValue(CObject& object, Value value) const;

    bool IsSingleValue() const override { return true; }
    void CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void ConstructValue(void* holder) const override;  // 0
    void SetToDefault(void* holder) const override;
    bool IsDefault(const void* holder) const override;
    void WriteBinary(const void* holder, CFileStream& stream) const override;
    bool ReadBinary(void* holder, CFileStream& stream) const override;

protected:
    TScalarProperty(const char* name, const char* unitText, std::uint32_t fieldOffset, std::uint32_t valueSize,
                    std::uint32_t descriptionFlag, Value defaultValue, Setter setter);

    void Store(void* holder, Value value) const;  // through the setter, else the member
    void Put(void* holder, Value value) const;    // into the member (its masked bits)
    Member Bits(Value value) const;               // the owned bits that hold the value
    // The property's value in the holder as the property (of this kind) sees it.
    static Value Load(const void* holder, const CProperty& property);
    // The default that SetToDefault stores and IsDefault compares with; a kind may build it late.
    virtual Value DefaultValue() const { return m_Default; }

    Value  m_Default;
    Setter m_pSetter;
};

#pragma once
// Fixed-size property kinds of a few 32-bit numbers: CIntPairProperty, CFloatPairProperty,
// CFloatPointProperty (the second float-pair kind), and the template they share with the vector
// and plain-float kinds (VectorProperty.h).
//
// Text: the numbers separated by commas ("%d,%d" for integers, "%f,%f" for float pairs, a float
// in more digits where those would not read back exactly); a
// text that does not give every number leaves the member as it was. Binary: each number as 4
// raw little-endian bytes. A float that is NaN or infinite, in text or binary, is no number:
// the member keeps its value. Never sent over the network: two values always count as equal. A
// setter of the owning class, which receives the address of the new value, is called only by
// the copy operation and by SetValue; readers store into the member directly.
//
// Contract: main thread only.

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/PropertySetter.h"

#include <cstdint>
#include <new>

class CFileStream;

struct SIntPair {
    std::int32_t first  = 0;
    std::int32_t second = 0;
    bool operator==(const SIntPair&) const = default;
};

struct SFloatPair {
    float first  = 0.0f;
    float second = 0.0f;
    bool operator==(const SFloatPair&) const = default;
};

// The text forms of the values: formatting, and parsing that fails unless every number is given
// and finite.
void FormatValueText(const SIntPair& value, CStr& text);
void FormatValueText(const SFloatPair& value, CStr& text);
bool ParseValueText(const char* text, SIntPair& value);
bool ParseValueText(const char* text, SFloatPair& value);
void FormatValueText(float value, CStr& text);  // "%g"
bool ParseValueText(const char* text, float& value);
// Every number of the value is finite (integers always are).
inline bool IsFiniteValue(const SIntPair&) { return true; }
bool        IsFiniteValue(const SFloatPair& value);
bool        IsFiniteValue(float value);

// The binary form: each 32-bit number in turn, little-endian.
void WriteWords(CFileStream& stream, const void* value, std::uint32_t words);
bool ReadWords(CFileStream& stream, void* value, std::uint32_t words);

template <typename Value>
class TFixedValueProperty : public CProperty {
public:
    using Setter = void (*)(CObject& object, const Value* value);

    TFixedValueProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                        std::uint32_t descriptionFlag, const Value& defaultValue, Setter setter, bool alwaysWritten)
        : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag),
          m_Default(defaultValue),
          m_pSetter(setter),
          m_bAlwaysWritten(alwaysWritten)
    {
    }

    const Value& GetDefault() const { return m_Default; }

    bool IsSingleValue() const override { return true; }
    void CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override
    {
        const Value& value = sourceProperty.MemberAs<Value>(source);
        if (m_pSetter)
            m_pSetter(HolderObject(destination), &value);
        else
            MemberAs<Value>(destination) = value;
    }
    void ConstructValue(void* holder) const override { new (GetMember(holder)) Value{}; }
    void SetToDefault(void* holder) const override { MemberAs<Value>(holder) = m_Default; }
    bool IsDefault(const void* holder) const override { return !m_bAlwaysWritten && MemberAs<Value>(holder) == m_Default; }
    void GetValueText(const void* holder, CStr& text) const override { FormatValueText(MemberAs<Value>(holder), text); }
    void ReadValueText(void* holder, const char* text, CFileStream*) const override
    {
        Value value;
        if (ParseValueText(text, value)) MemberAs<Value>(holder) = value;
    }
    void WriteBinary(const void* holder, CFileStream& stream) const override
    {
        WriteWords(stream, GetMember(holder), kWords);
    }
    bool ReadBinary(void* holder, CFileStream& stream) const override
    {
        Value value;
        if (!ReadWords(stream, &value, kWords)) return false;
        if (IsFiniteValue(value)) MemberAs<Value>(holder) = value;
        return true;
    }

protected:
    static constexpr std::uint32_t kWords = sizeof(Value) / 4;
    static_assert(sizeof(Value) % 4 == 0, "values are made of 32-bit numbers");

    // Through the setter, else into the member.
    void Store(CObject& object, void* holder, const Value& value) const
    {
        if (m_pSetter)
            m_pSetter(object, &value);
        else
            MemberAs<Value>(holder) = value;
    }

    Value  m_Default;
    Setter m_pSetter;
    bool   m_bAlwaysWritten;
};

class CIntPairProperty : public TFixedValueProperty<SIntPair> {
public:
    // `defaultPair` null: 0, 0.
    CIntPairProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                     const SIntPair* defaultPair, Setter setter);
    CIntPairProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                     std::int32_t defaultFirst, std::int32_t defaultSecond, Setter setter);

    // The object's dynamic pair, or the default pair when it carries none.
    const SIntPair* GetValue(const CObject& object) const;

    CProperty* Clone() const override { return new CIntPairProperty(*this); }
};

class CFloatPairProperty : public TFixedValueProperty<SFloatPair> {
public:
    CFloatPairProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                       std::uint32_t descriptionFlag, float defaultFirst, float defaultSecond, Setter setter);

    // Creates the object's dynamic pair on demand and stores through the setter or directly.
    void SetValue(CObject& object, const SFloatPair& pair) const;

    CProperty* Clone() const override { return new CFloatPairProperty(*this); }
};

// The second float-pair kind: its default is given by address, and it is always written.
class CFloatPointProperty : public TFixedValueProperty<SFloatPair> {
public:
    // `defaultPair` null: 0, 0.
    CFloatPointProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                        std::uint32_t descriptionFlag, const SFloatPair* defaultPair, Setter setter);

    CProperty* Clone() const override { return new CFloatPointProperty(*this); }
};

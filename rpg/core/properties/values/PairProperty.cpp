/*
 * Supplies the text, finiteness and word-stream helpers for fixed-size values, followed by the
 * pair property classes built on TFixedValueProperty. The overloads of FormatValueText and
 * ParseValueText are chosen by value type, so a new type needs a matching set. Parsing reports
 * success by its result and may already have changed its output when it fails. Word streaming
 * treats a value as a run of 4-byte words, whatever its type.
 */
#include "rpg/core/properties/values/PairProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/properties/values/ScalarProperties.h"

#include <cmath>
#include <cstdio>
#include <cstring>

void FormatValueText(const SIntPair& value, CStr& text) { text.Format("%d,%d", value.first, value.second); }

// Needs two buffers because both formatted numbers are in use during the same Format call; one
// shared buffer would print the second number twice.
void FormatValueText(const SFloatPair& value, CStr& text)
{
    char first[40];
    char second[40];
    text.Format("%s,%s", FormatExactReal(value.first, "%f", first), FormatExactReal(value.second, "%f", second));
}

void FormatValueText(float value, CStr& text)
{
    char exact[40];
    text = FormatExactReal(value, "%g", exact);
}

bool IsFiniteValue(float value) { return std::isfinite(value); }

// One infinite or NaN component rejects the whole pair.
bool IsFiniteValue(const SFloatPair& value) { return std::isfinite(value.first) && std::isfinite(value.second); }

// Text such as "inf" converts successfully in sscanf, so the finiteness check is what rejects it.
// Text after the number is ignored.
bool ParseValueText(const char* text, float& value)
{
    return text && std::sscanf(text, "%g", &value) == 1 && IsFiniteValue(value);
}

// Both numbers must convert: "3,4" gives true, while "3" sets first to 3 and returns false, so use
// the value only on true. A space after the comma is accepted, one before it is not.
bool ParseValueText(const char* text, SIntPair& value)
{
    return text && std::sscanf(text, "%d,%d", &value.first, &value.second) == 2;
}

bool ParseValueText(const char* text, SFloatPair& value)
{
    return text && std::sscanf(text, "%f,%f", &value.first, &value.second) == 2 && IsFiniteValue(value);
}

// A count of 2 copies bytes 0-3 and then 4-7. The value must span 4 * words bytes; memcpy moves
// the bits without needing the value to be an integer or aligned.
void WriteWords(CFileStream& stream, const void* value, std::uint32_t words)
{
    for (std::uint32_t i = 0; i < words; ++i) {
        std::uint32_t word;
        std::memcpy(&word, static_cast<const char*>(value) + 4 * i, 4);
        stream.WriteDword(word);
    }
}

// Stops at the first failed read, with the earlier words already copied into the value, so a false
// result can leave it half updated.
bool ReadWords(CFileStream& stream, void* value, std::uint32_t words)
{
    for (std::uint32_t i = 0; i < words; ++i) {
        std::uint32_t word;
        if (!stream.ReadDword(word)) return false;
        std::memcpy(static_cast<char*>(value) + 4 * i, &word, 4);
    }
    return true;
}

// A null default pair is accepted and gives a value-initialized pair; otherwise the pair is
// copied, so the caller's one need not outlive the property.
CIntPairProperty::CIntPairProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                   std::uint32_t descriptionFlag, const SIntPair* defaultPair, Setter setter)
    : TFixedValueProperty(name, fieldOffset, valueSize, descriptionFlag, defaultPair ? *defaultPair : SIntPair{}, setter,
                          false)
{
}

CIntPairProperty::CIntPairProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                   std::uint32_t descriptionFlag, std::int32_t defaultFirst,
                                   std::int32_t defaultSecond, Setter setter)
    : TFixedValueProperty(name, fieldOffset, valueSize, descriptionFlag, SIntPair{defaultFirst, defaultSecond}, setter,
                          false)
{
}

// The result is not null: it points at the object's own value or at this property's default. The
// default is shared, so the pointer must not be kept beyond the property's life.
const SIntPair* CIntPairProperty::GetValue(const CObject& object) const
{
    const void* value = object.GetDynamicValue(*this);
    return value ? static_cast<const SIntPair*>(value) : &m_Default;
}

CFloatPairProperty::CFloatPairProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                       std::uint32_t descriptionFlag, float defaultFirst, float defaultSecond,
                                       Setter setter)
    : TFixedValueProperty(name, fieldOffset, valueSize, descriptionFlag, SFloatPair{defaultFirst, defaultSecond}, setter,
                          false)
{
}

// There is no comparison with the default first, so a pair equal to it still asks the object for
// storage and is stored.
void CFloatPairProperty::SetValue(CObject& object, const SFloatPair& pair) const
{
    Store(object, object.GetOrCreateDynamicValue(*this), pair);
}

CFloatPointProperty::CFloatPointProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                         std::uint32_t descriptionFlag, const SFloatPair* defaultPair, Setter setter)
    : TFixedValueProperty(name, fieldOffset, valueSize, descriptionFlag, defaultPair ? *defaultPair : SFloatPair{},
                          setter, true)
{
}

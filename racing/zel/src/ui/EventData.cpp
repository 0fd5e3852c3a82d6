/*
 * Implements how event payloads are compared and how a string table record is filled and matched.
 * Comparisons first cast the other payload to their own class, so a mismatch gives false instead
 * of a misread value.
 */
#include "racing/zel/src/ui/EventData.h"

#include <cstring>

bool uiEventData::IsA(const char* name) const { return std::strcmp(name, GetClassName()) == 0; }
// Kinds that do not override this are never equal, not even to themselves.
bool uiEventData::Equals(const uiEventData&) const { return false; }
bool uiEventData::LessThan(const uiEventData&) const { return false; }

bool IntegerEventData::IsA(const char* name) const
{
    return std::strcmp(name, "IntegerEventData") == 0 || uiEventData::IsA(name);
}

bool IntegerEventData::Equals(const uiEventData& other) const
{
    const auto* o = dynamic_cast<const IntegerEventData*>(&other);
    return o && o->value == value;
}

bool IntegerEventData::LessThan(const uiEventData& other) const
{
    const auto* o = dynamic_cast<const IntegerEventData*>(&other);
    return o && value < o->value;
}

bool ASCIIStringEventData::IsA(const char* name) const
{
    return std::strcmp(name, "ASCIIStringEventData") == 0 || uiEventData::IsA(name);
}

bool ASCIIStringEventData::Equals(const uiEventData& other) const
{
    const auto* o = dynamic_cast<const ASCIIStringEventData*>(&other);
    // A null text counts as empty, so the two compare equal.
    return o && std::strcmp(text ? text : "", o->text ? o->text : "") == 0;
}

bool ASCIIStringEventData::LessThan(const uiEventData& other) const
{
    const auto* o = dynamic_cast<const ASCIIStringEventData*>(&other);
    return o && std::strcmp(text ? text : "", o->text ? o->text : "") < 0;
}

void uiStringTableRecord::Assign(const char* text, std::int32_t lang, std::int32_t value)
{
    // A 40-character name keeps its first 31. strncpy writes no terminator when it fills its
    // limit, hence the next line.
    std::strncpy(name, text ? text : "", kNameSize - 1);
    name[kNameSize - 1] = '\0';
    language = lang;
    third = value;
}

bool uiStringTableRecord::Matches(const uiStringTableRecord& other) const
{
    // Names are compared as stored, so two that differ only after character 31 match.
    return language == other.language && third == other.third && std::strcmp(name, other.name) == 0;
}

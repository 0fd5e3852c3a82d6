/*
 * Gives the three-float value its text form, its parser and its finite check, and passes the two
 * property kinds' defaults to TFixedValueProperty, whose last argument makes vectors always
 * written and plain floats not.
 */
#include "rpg/core/properties/values/VectorProperty.h"

#include "rpg/core/properties/values/ScalarProperties.h"

#include <cmath>
#include <cstdio>

void FormatValueText(const SVector3& value, CStr& text)
{
    // One buffer per number, since the three texts must exist together when Format runs.
    char x[40];
    char y[40];
    char z[40];
    text.Format("%s,%s,%s", FormatExactReal(value.x, "%g", x), FormatExactReal(value.y, "%g", y),
                FormatExactReal(value.z, "%g", z));
}

bool ParseValueText(const char* text, SVector3& value)
{
    // Numbers are stored as they are scanned: "1,2" overwrites x and y before the answer is false.
    return text && std::sscanf(text, "%g,%g,%g", &value.x, &value.y, &value.z) == 3 && IsFiniteValue(value);
}

bool IsFiniteValue(const SVector3& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

CVector3Property::CVector3Property(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                   std::uint32_t descriptionFlag, float defaultX, float defaultY, float defaultZ,
                                   Setter setter)
    : TFixedValueProperty(name, fieldOffset, valueSize, descriptionFlag, SVector3{defaultX, defaultY, defaultZ}, setter,
                          true)
{
}

CPlainFloatProperty::CPlainFloatProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                         std::uint32_t descriptionFlag, float defaultValue, Setter setter)
    : TFixedValueProperty(name, fieldOffset, valueSize, descriptionFlag, defaultValue, setter, false)
{
}

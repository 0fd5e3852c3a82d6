#include "rpg/core/properties/values/ScalarProperties.h"

#include "rpg/session/net/messages/MessageBlock.h"

#include <charconv>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

std::int32_t ParseIntText(const char* text)
{
    // atoi's reading (leading white space, a sign, decimal digits), by hand: values are parsed
    // for every number of every text object file, and strtoll costs several times as much.
    if (!text)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    constexpr std::int64_t kBeyond = std::int64_t(INT32_MAX) + 1;  // saturated: more digits change nothing
    std::int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > kBeyond)
            magnitude = kBeyond;
    }
    if (negative)
        return static_cast<std::int32_t>(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(magnitude);
}

double ParseFloatText(const char* text)
{
    if (!text)
        return 0.0;
    // A plain decimal number (digits, a point, an exponent) reads the same through the library's
    // exactly rounded decimal conversion, at a fraction of atof's cost for every float of every
    // text object file. Hexadecimal numbers, infinities, NaNs, a "+" and values beyond the range
    // take atof's own way.
    const char* at = text;
    while (*at == ' ' || (*at >= '\t' && *at <= '\r'))
        ++at;
    const char* number = at + (*at == '-');
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const bool hex = number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
    if (!hex && (isDigit(number[0]) || (number[0] == '.' && isDigit(number[1])))) {
        double value = 0;
        if (std::from_chars(at, at + std::strlen(at), value).ec == std::errc())
            return value;
    }
    return std::atof(text);
}

namespace {

// A float is read both through the double parser of the scalar properties and straight through
// strtof (the scanf of the pairs and vectors): the text must give the value either way.
bool ReadsBackAs(const char* text, float value)
{
    return static_cast<float>(ParseFloatText(text)) == value && std::strtof(text, nullptr) == value;
}

bool ReadsBackAs(const char* text, double value) { return ParseFloatText(text) == value; }

template <typename Real>
const char* FormatExact(Real value, const char* style, char (&text)[40], int mostDigits)
{
    std::snprintf(text, sizeof text, style, static_cast<double>(value));
    for (int digits = 7; !ReadsBackAs(text, value) && digits <= mostDigits; ++digits)
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    return text;
}

}  // namespace

const char* FormatExactReal(float value, const char* style, char (&text)[40])
{
    return FormatExact(value, style, text, 9);
}

const char* FormatExactReal(double value, const char* style, char (&text)[40])
{
    return FormatExact(value, style, text, 17);
}

void WriteRangedInt(CMessageBlock& message, std::int32_t value, std::int32_t minimum, std::int32_t maximum)
{
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    const std::uint32_t range  = static_cast<std::uint32_t>(maximum) - static_cast<std::uint32_t>(minimum);
    const std::uint32_t offset = static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(minimum);
    message.WriteTruncated(offset, range);
}

std::int32_t ReadRangedInt(CMessageBlock& message, std::int32_t minimum, std::int32_t maximum)
{
    const std::uint32_t range = static_cast<std::uint32_t>(maximum) - static_cast<std::uint32_t>(minimum);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(minimum) + message.ReadTruncated(range));
}

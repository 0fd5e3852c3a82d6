#include "rpg/core/properties/ScalarProperties.h"

#include "rpg/session/net/MessageBlock.h"

#include <cstdint>
#include <cstdlib>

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

double ParseFloatText(const char* text) { return text ? std::atof(text) : 0.0; }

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

#include "rpg/core/properties/ScalarProperties.h"

#include "rpg/session/MessageBlock.h"

#include <cerrno>
#include <cstdlib>

std::int32_t ParseIntText(const char* text)
{
    if (!text)
        return 0;
    const int savedErrno = errno;
    const long long value = std::strtoll(text, nullptr, 10);
    errno = savedErrno;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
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

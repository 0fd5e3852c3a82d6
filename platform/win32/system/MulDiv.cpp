/*
 * Divides magnitudes as unsigned numbers and applies the sign last.
 */
#include "platform/win32/system/MulDiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t divisor = c < 0 ? std::uint64_t(-std::int64_t(c)) : std::uint64_t(c);
    // Adding half the divisor rounds: 7 / 2 gives (7 + 1) / 2 = 4, and -7 / 2 gives -4.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    // A negative result may reach 2147483648.
    if (quotient > std::uint64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
        return -1;
    return negative ? static_cast<int>(-static_cast<std::int64_t>(quotient)) : static_cast<int>(quotient);
}

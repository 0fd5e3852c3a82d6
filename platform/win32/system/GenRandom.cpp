/*
 * Fills the buffer by calling getrandom until every byte has arrived.
 */
#include "platform/win32/system/GenRandom.h"

#include <cerrno>
#include <cstdint>
#include <sys/random.h>

BOOL RtlGenRandom(void* buffer, ULONG length)
{
    auto*       bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = getrandom(bytes + got, length - got, 0);
        // A signal interrupted the call before any byte came, so ask again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FALSE;
        got += static_cast<std::size_t>(n);
    }
    return TRUE;
}

/*
 * Decides a match by filling a table of pattern positions against name positions, keeping two rows
 * of it, so the work stays within pattern length times name length.
 */
#include "platform/win32/files/paths/WindowsWildcard.h"

#include <cstring>
#include <vector>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool MatchesWindowsWildcard(const char* pattern, const char* name)
{
    if (!pattern || !name)
        return false;
    const std::size_t patternLength = std::strlen(pattern);
    const std::size_t nameLength = std::strlen(name);
    const char* lastDot = std::strrchr(name, '.');
    // Without a dot this is the name's end, so the '*' of "*." may take the whole name.
    const std::size_t dotAt = lastDot ? static_cast<std::size_t>(lastDot - name) : nameLength;

    // Row i holds, for each j, whether pattern[i..] matches name[j..]; filled from the pattern's
    // end, so every name is read once per pattern character and stars never backtrack.
    std::vector<char> next(nameLength + 1, 0), row(nameLength + 1, 0);
    next[nameLength] = 1;
    for (std::size_t i = patternLength; i-- > 0;) {
        const char c = pattern[i];
        const char after = pattern[i + 1];
        for (std::size_t j = nameLength + 1; j-- > 0;) {
            const bool more = j < nameLength;
            bool match;
            if (c == '*') {
                // For "*." and "car.veh" the star stops at the dot, at 3; if it could take all 7
                // characters, the '.' would match the end.
                const bool mayTake = more && (after != '.' || j < dotAt);
                // Either the star takes nothing, or one character and stays; row[j + 1] is ready
                // because j runs downwards.
                match = next[j] || (mayTake && row[j + 1]);
            } else if (c == '?') {
                match = more && next[j + 1];
            } else if (c == '.' && (after == '*' || after == '?' || after == '\0')) {
                match = (more && name[j] == '.' && next[j + 1]) || (!more && next[j]);
            } else {
                match = more && Lower(name[j]) == Lower(c) && next[j + 1];
            }
            row[j] = match;
        }
        next.swap(row);
    }
    return next[0] != 0;
}
